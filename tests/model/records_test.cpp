/*
 * Checks the record types that hold definitions in memory: texts of limited length, triggers with
 * slots for conditions, lists searched by name, and an index over those names. Limits and edge
 * cases are spelled out first. Longer runs of edits, growth and additions are then compared after
 * each step with a simple reference: a vector of strings, a plain string, or a search through the
 * list. Those references repeat the rules of the real types, so a changed rule has to be changed
 * in both.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/records.h"

namespace orvale {
namespace {

TEST(FixedText, CutsLongTextToItsCapacityAndReportsIt)
{
    ShortText t;
    // The result tells whether text was lost, not whether the call worked: 63 characters fit and
    // give false, 64 are cut and give true.
    EXPECT_FALSE(t.assign(std::string(63, 'a')));
    EXPECT_EQ(t.size(), 63u);
    EXPECT_TRUE(t.assign(std::string(64, 'b')));
    EXPECT_EQ(t.view(), std::string(63, 'b'));
    // The terminator stands after the 63 characters and does not count towards the capacity.
    EXPECT_EQ(t.c_str()[63], '\0');

    LongText l;
    EXPECT_TRUE(l.assign(std::string(300, 'c')));
    EXPECT_EQ(l.size(), 255u);
}

TEST(FixedText, AppendStopsAtCapacityAndTextEndsAtNul)
{
    ShortText t("abc");
    // Three characters are there already, so 60 of the 70 fit and the rest are dropped. What fits
    // is kept, and the result is true as for a cut in assign.
    EXPECT_TRUE(t.append(std::string(70, 'x')));
    EXPECT_EQ(t.size(), 63u);
    EXPECT_EQ(t.view().substr(0, 4), "abcx");

    // The length of 5 is given because a view made from the bare literal would itself end at the
    // NUL. The cut to "ab" is thus made by ShortText.
    ShortText n(std::string_view("ab\0cd", 5));
    EXPECT_EQ(n.view(), "ab");
}

TEST(FixedText, ComparesByTextOnly)
{
    ShortText a("longer text");
    a = "x";
    ShortText b("x");
    EXPECT_EQ(a, b);  // what stood beyond the text before does not matter
}

TEST(RecordList, FindByNameTakesTheFirstExactMatch)
{
    RecordList list;
    EXPECT_EQ(list.findByName("a"), -1);
    // The name "scribe" stands at 0 and at 2, and the lower position has to win. The empty name is
    // an ordinary key, found at 3, and -1 means that no record matches.
    for (const char* name : {"scribe", "Scribe", "scribe", ""}) list.appendEmpty().name = name;
    EXPECT_EQ(list.findByName("scribe"), 0);
    EXPECT_EQ(list.findByName("Scribe"), 1);
    EXPECT_EQ(list.findByName("SCRIBE"), -1);
    EXPECT_EQ(list.findByName("scribe "), -1);
    EXPECT_EQ(list.findByName(""), 3);
}

TEST(TriggerRecord, ConditionCountEndsAtTheFirstEmptySlot)
{
    TriggerRecord t;
    EXPECT_EQ(t.conditionCount(), 0);
    t.setCondition(0, "A");
    t.setCondition(1, "B");
    t.setCondition(2, "C");
    // Slot 3 stays empty, so the count is 3 although slot 4 holds a text. Code that loops up to
    // conditionCount does not reach "E".
    t.setCondition(4, "E");
    EXPECT_EQ(t.conditionCount(), 3);

    TriggerRecord emptyFirst;
    emptyFirst.setCondition(1, "B");
    EXPECT_EQ(emptyFirst.conditionCount(), 0);
}

TEST(TriggerRecord, HoldsAtMostFifteenConditionsWithAnEmptySlotAfterThem)
{
    TriggerRecord t;
    // Here true means that the condition was stored, the opposite sense to the texts, where true
    // reports a cut.
    for (int i = 0; i < 15; ++i) EXPECT_TRUE(t.appendCondition("C" + std::to_string(i)));
    EXPECT_FALSE(t.appendCondition("sixteenth"));
    EXPECT_FALSE(t.setCondition(15, "slot 15"));
    EXPECT_EQ(t.conditionCount(), 15);
    // Slot 15 can be read but not set, so a loop that runs until an empty slot finds its end even
    // in a full trigger.
    EXPECT_TRUE(t.condition(15).empty());

    // The later conditions move down by one: "C1" goes from slot 1 to slot 0, and slot 14 becomes
    // empty.
    t.removeCondition(0);
    EXPECT_EQ(t.conditionCount(), 14);
    EXPECT_EQ(t.condition(0), "C1");
    EXPECT_TRUE(t.condition(14).empty());
}

TEST(Records, CopyWholeAsValues)
{
    AncillaryRecord a;
    a.name = "scribe";
    a.trigger.appendCondition("EndedInSettlement");
    AncillaryRecord b = a;
    // The copy has its own conditions, so this edit must not reach the first record. Setting the
    // same text again makes the two equal once more.
    b.trigger.setCondition(0, "other");
    EXPECT_EQ(a.trigger.condition(0), "EndedInSettlement");
    EXPECT_NE(a, b);
    b.trigger.setCondition(0, "EndedInSettlement");
    EXPECT_EQ(a, b);
}


// Every edit of the conditions is checked against a plain list of slots that follows the same rules (cut to 63 characters, stop at
// NUL, no empty slots kept at the end, 15 slots at most).
TEST(TriggerRecord, ConditionEditsMatchAPlainListOfSlots)
{
    struct Model {
        std::vector<std::string> slots;
        void trim()
        {
            while (!slots.empty() && slots.back().empty()) slots.pop_back();
        }
        void set(int slot, std::string text)
        {
            // The cut at NUL comes before the cut to 63. With no NUL, find gives npos and substr
            // keeps the whole text.
            text = text.substr(0, text.find('\0')).substr(0, 63);
            if (slot >= static_cast<int>(slots.size())) {
                // An empty text beyond the end changes nothing. Any other text there first fills
                // the gap with empty slots. The limit of 15 is not modelled, so the steps have to
                // stay within slots 0 to 14.
                if (text.empty()) return;
                slots.resize(static_cast<std::size_t>(slot) + 1);
            }
            slots[static_cast<std::size_t>(slot)] = text;
            trim();
        }
        void remove(int slot)
        {
            // A slot beyond the end is ignored. Otherwise erase moves the later ones down, which
            // may leave an empty slot last for trim to take off.
            if (slot < static_cast<int>(slots.size())) slots.erase(slots.begin() + slot);
            trim();
        }
    };
    const std::string longest(63, 'L');
    struct Step {
        char op;  // 's' set, 'r' remove, 'c' copy and compare
        int slot;
        std::string text;
    };
    // The order matters, as each step works on what the one before left. Removing 0 and then 7
    // brings 15 slots to 13, so setting slot 14 leaves slot 13 empty. Removing 13 then closes that
    // gap and moves "last slot" down to 13.
    const std::vector<Step> steps = {
        {'s', 0, "EndedInSettlement"},
        {'s', 1, "not IsGeneral"},
        {'s', 4, "gap before me"},
        {'s', 1, ""},                       // an empty slot inside
        {'s', 1, longest + "cut"},          // grows a slot in the middle
        {'s', 2, std::string("nul\0hidden", 10)},
        {'c', 0, ""},
        {'s', 4, ""},                       // empties the last: the tail shrinks
        {'r', 0, ""},
        {'r', 7, ""},
        {'s', 14, "last slot"},
        {'s', 0, "x"},
        {'c', 0, ""},
        {'r', 13, ""},
        {'r', 12, ""},
        {'s', 0, ""},
        {'r', 0, ""},
        {'r', 0, ""},
    };
    TriggerRecord t;
    Model model;
    for (int i = 0; i < 15; ++i) {  // fifteen slots of the full width first
        t.setCondition(i, longest);
        model.set(i, longest);
    }
    EXPECT_EQ(t.conditionCount(), 15);
    for (std::size_t n = 0; n < steps.size(); ++n) {
        const Step& step = steps[n];
        if (step.op == 's') {
            t.setCondition(step.slot, step.text);
            model.set(step.slot, step.text);
        } else if (step.op == 'r') {
            t.removeCondition(step.slot);
            model.remove(step.slot);
        } else {
            // The move takes from the copy, so t keeps its conditions for the checks below and for
            // the next step.
            TriggerRecord copy = t;
            EXPECT_EQ(copy, t) << "step " << n;
            TriggerRecord moved = std::move(copy);
            EXPECT_EQ(moved, t) << "step " << n;
        }
        // The count is worked out from the model by the rule for conditionCount: stop at the first
        // empty slot, even if later ones are filled.
        int count = 0;
        while (count < static_cast<int>(model.slots.size()) && !model.slots[static_cast<std::size_t>(count)].empty())
            ++count;
        ASSERT_EQ(t.conditionCount(), count) << "step " << n;
        // Goes to 15, one past the last usable slot, which must read as empty like the others
        // beyond the end.
        for (int slot = 0; slot < 16; ++slot) {
            const std::string expected =
                slot < static_cast<int>(model.slots.size()) ? model.slots[static_cast<std::size_t>(slot)] : "";
            ASSERT_EQ(t.condition(slot), expected) << "step " << n << " slot " << slot;
        }
        // Built from the final slots alone, without the edits that led to them. Equality must
        // depend on what the slots hold and not on how they came to hold it.
        TriggerRecord rebuilt;
        for (std::size_t slot = 0; slot < model.slots.size(); ++slot)
            rebuilt.setCondition(static_cast<int>(slot), model.slots[slot]);
        EXPECT_EQ(rebuilt, t) << "equal slots compare equal, step " << n;
    }
}

}  // namespace
}  // namespace orvale

namespace orvale {
namespace {

// Texts grow piece by piece up to and past their capacity, and copies and
// moves keep every text whole; a plain string is the reference.
TEST(FixedText, GrowsCopiesAndMovesLikeAStringCutToItsCapacity)
{
    // Pieces of 7 reach 252 characters after 36 rounds, so the next adds just 3. Pieces of 64 are
    // cut in the fourth round, at 256, while pieces of 1 end at 40 and never reach the limit.
    for (const std::size_t piece : {1u, 7u, 13u, 29u, 30u, 31u, 64u}) {
        LongText text;
        std::string expected;
        for (int round = 0; round < 40; ++round) {
            // The letter changes with each round, so a piece that is lost or put in the wrong
            // place shows in the comparison.
            const std::string add(piece, static_cast<char>('a' + round % 26));
            text.append(add);
            expected = (expected + add).substr(0, 255);
            ASSERT_EQ(text.view(), expected) << "piece " << piece << " round " << round;

            LongText copy = text;
            EXPECT_EQ(copy.view(), expected);
            LongText moved = std::move(copy);
            EXPECT_EQ(moved.view(), expected);
            EXPECT_TRUE(copy.empty());  // NOLINT(bugprone-use-after-move): a moved-from text is empty

            ShortText shortOne("short");
            // Then a one-letter text is assigned to the same object, so nothing of the longer text
            // may remain.
            shortOne = moved;  // a long text into a short field is cut
            EXPECT_EQ(shortOne.view(), expected.substr(0, 63));
            shortOne = ShortText("x");
            EXPECT_EQ(shortOne.view(), "x");
        }
    }
}

}  // namespace
}  // namespace orvale

#include "model/name_index.h"

namespace orvale {
namespace {

// The index against a search through the list, as records are added one by
// one: the first record of a name is found, exactly by its bytes.
TEST(NameIndex, FindsWhatASearchThroughTheListFinds)
{
    const std::vector<std::string> added = {"scribe", "Scribe", "scribe", "", "poet", std::string(63, 'n'), "poet"};
    const std::vector<std::string> asked = {"scribe", "Scribe", "SCRIBE", "scribe ", "", "poet", std::string(63, 'n'),
                                            "bard"};
    RecordList records;
    NameIndex index;
    for (const std::string& name : added) {
        records.appendEmpty().name = name;
        // The record has to be in the list first, since its position is count() - 1. Adding
        // "scribe" again at 2 must leave the answer at 0, as findByName gives it.
        index.add(records.back().name.view(), records.count() - 1);
        for (const std::string& name2 : asked)
            EXPECT_EQ(index.find(name2), records.findByName(name2)) << name2 << " after " << records.count();
    }
    // Seven names were added, but "scribe" and "poet" came twice and count once. "Scribe" and the
    // empty name count as names of their own.
    EXPECT_EQ(index.size(), 5u);
    EXPECT_TRUE(index.contains("poet"));
    EXPECT_FALSE(index.contains("bard"));

    // An index built from the whole list must answer like the one filled step by step. This has to
    // be compared before clear empties the latter.
    const NameIndex rebuilt(records);
    for (const std::string& name : asked) EXPECT_EQ(rebuilt.find(name), index.find(name)) << name;
    index.clear();
    EXPECT_EQ(index.find("scribe"), -1);
}

}  // namespace
}  // namespace orvale

/*
 * Exercises TextList and ListPair through their public calls, comparing the whole list of entries
 * and the selected index after each step. Where the order of a bulk assignment matters, the
 * expected result comes from adding the same texts one by one, so add is the yardstick for each
 * form of assign. Later tests cover exact lookup, the mode that ignores trailing blanks, and moves
 * between the two lists of a pair. A move works on the selected entry, so the tests select first
 * and then check where the selection went.
 */
#include "workspace/list_pair.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "support/case_name.h"

namespace orvale {
namespace {

// Returns a copy, so a result a test holds on to does not change with later moves.
std::vector<std::string> texts(const TextList& list) { return list.entries(); }

// The assignment leaves nothing selected, so a test has to select an entry before it moves one.
ListPair pairOf(std::vector<std::string> available)
{
    ListPair pair;
    pair.available.assign(std::move(available));
    return pair;
}

TEST(TextList, SortedWithoutRegardToCase)
{
    // The constructor's first flag turns sorting on. Entries that are equal without regard to case
    // keep the order of their arrival: "Alpha" was added before "alpha" and stays before it.
    TextList list(true);
    list.add("beta");
    list.add("Alpha");
    list.add("alpha");
    list.add("Gamma");
    EXPECT_EQ(list.entries(), (std::vector<std::string>{"Alpha", "alpha", "beta", "Gamma"}));
}

TEST(TextList, AssignGivesTheOrderOfAddingOneByOne)
{
    // Worked through by adding, each text lands behind those equal to it: "b", "B", "a", "A", "c",
    // "b" becomes "a", "A", "b", "B", "b", "c".
    const std::vector<std::string> texts{"b", "B", "a", "A", "c", "b"};
    TextList added(true);
    for (const auto& t : texts) added.add(t);
    TextList assigned(true);
    assigned.assign(texts);
    EXPECT_EQ(assigned.entries(), added.entries());
    // Input that is already in order must come out unchanged, ties included. A sort that reordered
    // equal texts would show here.
    TextList again(true);
    again.assign(assigned.entries());
    EXPECT_EQ(again.entries(), added.entries());
}

// The list as adding the texts one by one leaves it.
std::vector<std::string> addedOneByOne(const std::vector<std::string>& texts)
{
    TextList list(true);
    for (const auto& t : texts) list.add(t);
    return list.entries();
}

// The texts stand in their order of arrival, which decides between entries that differ only in
// case.
struct OrderCase {
    const char* what;
    std::vector<std::string> texts;
};

class TextListOrder : public ::testing::TestWithParam<OrderCase> {};

// Every way of assigning, into an empty list or one that held other
// entries, gives the order of adding one by one.
TEST_P(TextListOrder, EveryAssignGivesTheOrderOfAddingOneByOne)
{
    const std::vector<std::string>& texts = GetParam().texts;
    const std::vector<std::string> expected = addedOneByOne(texts);
    // The views point into the parameter's strings, which live for the whole test, so no view is
    // left dangling.
    const std::vector<std::string_view> views(texts.begin(), texts.end());
    // Old contents with duplicates, an empty text and a long one. Anything left over from them
    // after a refill would break the comparison, most plainly in the case without texts.
    const std::vector<std::string> before{"zz", "a longer entry than any here", "A", "", "m", "m", "q", "r", "s"};
    for (const bool refilled : {false, true}) {
        TextList moved(true), copied(true), fromViews(true);
        if (refilled) {
            for (TextList* list : {&moved, &copied, &fromViews}) {
                list->assign(before);
                // A selection is set so that the check for -1 below shows that assigning drops it.
                list->select(1);
            }
        }
        // A temporary copy is given away here, because texts itself is still needed by the two
        // assignments that follow.
        moved.assign(std::vector<std::string>(texts));
        copied.assign(texts);
        fromViews.assignCopies(views);
        for (const TextList* list : {&moved, &copied, &fromViews}) {
            EXPECT_EQ(list->entries(), expected) << refilled;
            EXPECT_EQ(list->selected(), -1);
        }
    }
    // Without sorting the order given is kept, and the nine earlier entries must be replaced, not
    // added to.
    TextList unsorted(false);
    unsorted.assign(before);
    unsorted.assignCopies(views);
    EXPECT_EQ(unsorted.entries(), texts);
}

// Few letters in both cases, lengths about the eight bytes that are compared
// first: many texts that differ only late or only in case. With `common`,
// each text starts with one of the spellings of one word of eight letters.
std::vector<std::string> randomTexts(unsigned seed, bool common = false)
{
    // The standard fixes the numbers this generator yields for a seed, and plain remainders are
    // used instead of a distribution, whose results may differ between libraries. A failing case
    // therefore repeats everywhere.
    std::mt19937 random(seed);
    // The last two bytes differ only in the bit that separates the cases of ASCII letters (0x20).
    // Folding that reaches beyond A to Z would wrongly treat them as equal.
    const std::string letters = "aAbB_\x01\xE9\xC9";
    const std::string starts[] = {"abcdEFGH", "ABCDefgh", "abcdefgh"};
    std::vector<std::string> texts;
    for (int i = 0; i < 600; ++i) {
        // Lengths run from 0 to 12 on their own. After a common word of eight letters they run
        // from 0 to 3, which makes 8 to 11 in all.
        std::string text(random() % (common ? 4 : 13), 'a');
        for (char& c : text) c = letters[random() % letters.size()];
        texts.push_back(common ? starts[random() % 3] + text : text);
    }
    return texts;
}

// No expected order is written down for these cases; the test derives it from add. A new case
// needs only a label and its texts.
INSTANTIATE_TEST_SUITE_P(
    Texts, TextListOrder,
    ::testing::Values(
        OrderCase{"empty", {}}, OrderCase{"one", {"x"}},
        OrderCase{"in order already", {"a", "B", "c", "D"}},
        OrderCase{"equal without regard to case", {"b", "B", "a", "A", "c", "b", "bB", "Bb", "BB"}},
        OrderCase{"about the eighth byte",
                  {"abcdefgh", "ABCDEFGH", "abcdefg", "abcdefghi", "ABCDEFGHa", "abcdefgH", "abcdefgha", "ABCDEFGHA",
                   "abcdefg\x7f", "abcdefgh\x01", "Abcdefgh", "a", "", "A"}},
        OrderCase{"letters beside the punctuation between the cases", {"[", "_", "`", "Z", "z", "{", "a_", "A[", "@"}},
        OrderCase{"bytes above 127 keep their case", {"\xE9t\xE9", "\xC9T\xC9", "et\xE9", "ET\xC9", "\xFF", "\x80"}},
        OrderCase{"a NUL inside", {std::string("ab\0c", 4), "ab", std::string("ab\0", 3), std::string("AB\0b", 4), "ab\x01"}},
        OrderCase{"random 1", randomTexts(1)}, OrderCase{"random 2", randomTexts(2)},
        OrderCase{"numbered names of four to nine digits",
                  [] {
                      std::vector<std::string> texts;
                      // Every seventh name is in capitals: i = 7 gives "ANC_49" and i = 8 gives
                      // "anc_56". From i = 1429 on the number has five digits, so those names
                      // reach a ninth byte.
                      for (int i = 0; i < 1500; ++i) texts.push_back((i % 7 ? "anc_" : "ANC_") + std::to_string(i * 7));
                      return texts;
                  }()},
        OrderCase{"random after one word", randomTexts(3, true)},
        OrderCase{"many of one prefix, then others", [] {
                      // The first 600 texts agree in their first eight letters apart from case,
                      // and the 600 after them are free to differ at once. Both kinds have to be
                      // merged into one order.
                      std::vector<std::string> texts = randomTexts(4, true);
                      const std::vector<std::string> others = randomTexts(5);
                      texts.insert(texts.end(), others.begin(), others.end());
                      return texts;
                  }()}),
    test::CaseName());

TEST(TextList, AssigningItsOwnEntriesSortsThemAsBefore)
{
    TextList unsorted(false);
    unsorted.assign({"b", "C", "a", "B"});
    TextList sorted(true);
    sorted.assign(unsorted.entries());
    // The source is the list being filled, so assign must not empty its storage before it has read
    // the argument.
    sorted.assign(sorted.entries());
    EXPECT_EQ(sorted.entries(), (std::vector<std::string>{"a", "b", "B", "C"}));
}

TEST(TextList, EveryAssignIsAChangeOfTheEntries)
{
    TextList list(true);
    const std::vector<std::string> texts{"a"};
    const std::vector<std::string_view> views{"a"};
    // The revision is read again before each step, so each form of assign has to raise it by
    // itself, even when the entries end up the same as before.
    std::uint64_t revision = list.revision();
    list.assign(texts);
    EXPECT_GT(list.revision(), revision);
    revision = list.revision();
    list.assignCopies(views);
    EXPECT_GT(list.revision(), revision);
    revision = list.revision();
    list.assign(std::vector<std::string>(texts));
    EXPECT_GT(list.revision(), revision);
}

TEST(TextList, FindTakesTheFirstExactMatchInSortedAndUnsortedLists)
{
    TextList sorted(true);
    sorted.assign({"abc", "ABC", "Abc", "abd", "x"});
    EXPECT_EQ(sorted.entries(), (std::vector<std::string>{"abc", "ABC", "Abc", "abd", "x"}));
    // Three entries tie when case is ignored, so finding the place in the order is not enough: the
    // search has to go through the ties to the exact spelling, here at index 2.
    EXPECT_EQ(sorted.find("Abc"), 2);
    for (int i = 0; i < sorted.count(); ++i) EXPECT_EQ(sorted.find(sorted.text(i)), i);
    // Equal to three entries without regard to case but to none exactly, so it is not found.
    EXPECT_EQ(sorted.find("aBc"), -1);
    EXPECT_EQ(sorted.find(""), -1);
    EXPECT_EQ(sorted.find("y"), -1);
    sorted.add("abc");
    EXPECT_EQ(sorted.text(sorted.find("abc")), "abc");
    // The added copy goes behind the three ties, to index 3. A result below 3 is therefore the
    // earlier entry.
    EXPECT_LT(sorted.find("abc"), 3);

    TextList unsorted(false);
    unsorted.add("b");
    unsorted.add("a");
    unsorted.add("b");
    EXPECT_EQ(unsorted.find("b"), 0);
    EXPECT_EQ(unsorted.find("a"), 1);
}

// Effect names: texts that differ only in the blanks they end with are one
// entry, the first one given kept, across both lists of a pair.
TEST(TextList, AListThatIgnoresTrailingBlanksHoldsEachTextOnce)
{
    // The second flag makes texts equal when they differ only in the blanks at their end.
    TextList list(true, true);
    list.assign({"Influence   ", "Command  ", "Influence  ", "Influence\t", "Influence", "influence  "});
    // The spellings after the first "Influence   " are dropped, but "influence  " differs in case
    // and stays. It sorts first because order still looks at the blanks: with two instead of three
    // it is the shorter text.
    EXPECT_EQ(list.entries(), (std::vector<std::string>{"Command  ", "influence  ", "Influence   "}));
    EXPECT_EQ(list.find("Influence"), 2);
    // The text asked for loses its trailing blanks and tabs as well. Leading blanks still count,
    // as the next check shows.
    EXPECT_EQ(list.find("Influence \t "), 2);
    EXPECT_EQ(list.find(" Influence"), -1);
    const std::uint64_t revision = list.revision();
    // Adding a text the list already holds returns the index of the entry kept and is no change,
    // so the revision stays.
    EXPECT_EQ(list.add("Influence "), 2);
    EXPECT_EQ(list.revision(), revision);
    EXPECT_EQ(list.count(), 3);
    EXPECT_EQ(withoutTrailingBlanks("a b \t "), "a b");
    EXPECT_EQ(withoutTrailingBlanks("   "), "");

    TextList plain(true);
    plain.assign({"Influence   ", "Influence  "});
    EXPECT_EQ(plain.count(), 2);
    EXPECT_EQ(plain.find("Influence"), -1);
}

TEST(ListPair, APairThatIgnoresTrailingBlanksMovesEachTextOnce)
{
    // The flag reaches both lists, so a spelling held by one is recognised when it arrives from
    // the other.
    ListPair pair(true);
    pair.available.assign({"Alpha  ", "Beta ", "Alpha   "});
    EXPECT_EQ(texts(pair.available), (std::vector<std::string>{"Alpha  ", "Beta "}));
    pair.current.add("Beta  ");
    pair.available.select(1);
    pair.MoveToCurrent(true);  // Current holds it under the other spelling
    EXPECT_EQ(texts(pair.current), (std::vector<std::string>{"Beta  "}));
    EXPECT_EQ(pair.available.count(), 2);
    // "Alpha  " is not in Current under any spelling, so this move goes through where the one
    // before was refused.
    pair.available.select(0);
    pair.MoveToCurrent(true);
    pair.current.select(1);
    pair.MoveBack();
    pair.current.select(0);
    pair.MoveBack();
    // "Beta " was there already: one entry still.
    EXPECT_EQ(texts(pair.available), (std::vector<std::string>{"Alpha  ", "Beta "}));
    EXPECT_TRUE(pair.current.empty());
}

TEST(ListPair, MoveToCurrentRefusesANameCurrentHolds)
{
    ListPair pair = pairOf({"a", "b", "c"});
    pair.current.add("b");
    pair.available.select(1);
    // The refusal comes before anything is removed: Available keeps its entry and its selection,
    // and Current does not grow.
    pair.MoveToCurrent(true);
    EXPECT_EQ(texts(pair.available), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(pair.available.selected(), 1);
    EXPECT_EQ(pair.current.count(), 1);
}

TEST(ListPair, MoveToCurrentWithoutRemoveAppendsAgainAndAgain)
{
    ListPair pair = pairOf({"a", "b"});
    pair.available.select(1);
    // With false the entry stays in Available and Current is not searched for the name. The
    // selection stays too, so the second call copies "b" again.
    pair.MoveToCurrent(false);
    pair.MoveToCurrent(false);
    EXPECT_EQ(texts(pair.current), (std::vector<std::string>{"b", "b"}));
    EXPECT_EQ(texts(pair.available), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(pair.available.selected(), 1);
}

TEST(ListPair, MovingTheLastAndTheOnlyEntry)
{
    ListPair pair = pairOf({"a", "b", "c"});
    pair.available.select(2);
    pair.MoveToCurrent(true);
    // Index 2 was the last of three and is gone, so the selection steps back to 1, the new last
    // entry.
    EXPECT_EQ(pair.available.selected(), 1);
    ListPair single = pairOf({"a"});
    single.available.select(0);
    single.MoveToCurrent(true);
    EXPECT_EQ(single.available.selected(), -1);
    EXPECT_EQ(texts(single.current), (std::vector<std::string>{"a"}));
    // Receiving an entry does not select it in Current.
    EXPECT_EQ(single.current.selected(), -1);
}

TEST(ListPair, MoveBackOfANameAvailableHoldsGivesTwoEntries)
{
    ListPair pair = pairOf({"a", "b"});
    pair.available.select(0);
    pair.MoveToCurrent(false);
    pair.current.select(0);
    // Available never lost "a", and a pair that does not ignore blanks accepts it a second time on
    // the way back.
    pair.MoveBack();
    EXPECT_EQ(texts(pair.available), (std::vector<std::string>{"a", "a", "b"}));
    EXPECT_TRUE(pair.current.empty());
    EXPECT_EQ(pair.current.selected(), -1);
}

TEST(ListPair, MoveBackSelectsTheEntryThatTookThePlace)
{
    ListPair pair = pairOf({"a", "b", "c"});
    for (int i = 0; i < 3; ++i) {
        // Taking index 0 three times moves the entries in the order a, b, c.
        pair.available.select(0);
        pair.MoveToCurrent(true);
    }
    pair.current.select(1);
    pair.MoveBack();
    EXPECT_EQ(texts(pair.current), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(pair.current.selected(), 1);
    // Nothing is selected anew: the first move back took "b" and left "c" selected at index 1.
    // This one takes "c", and the selection falls back to 0, the only entry left.
    pair.MoveBack();
    EXPECT_EQ(pair.current.selected(), 0);
    EXPECT_EQ(texts(pair.available), (std::vector<std::string>{"b", "c"}));
}

TEST(ListPair, NothingSelectedDoesNothing)
{
    ListPair pair = pairOf({"a"});
    // Both lists hold an entry, so a move that fell back to the first one would be noticed.
    pair.current.add("z");
    pair.MoveToCurrent(true);
    pair.MoveBack();
    EXPECT_EQ(texts(pair.available), (std::vector<std::string>{"a"}));
    EXPECT_EQ(texts(pair.current), (std::vector<std::string>{"z"}));
}

}  // namespace
}  // namespace orvale

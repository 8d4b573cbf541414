#include <gtest/gtest.h>

#include <string>

#include "model/records.h"

namespace orvale {
namespace {

TEST(FixedText, CutsLongTextToItsCapacityAndReportsIt)
{
    ShortText t;
    EXPECT_FALSE(t.assign(std::string(63, 'a')));
    EXPECT_EQ(t.size(), 63u);
    EXPECT_TRUE(t.assign(std::string(64, 'b')));
    EXPECT_EQ(t.view(), std::string(63, 'b'));
    EXPECT_EQ(t.c_str()[63], '\0');

    LongText l;
    EXPECT_TRUE(l.assign(std::string(300, 'c')));
    EXPECT_EQ(l.size(), 255u);
}

TEST(FixedText, AppendStopsAtCapacityAndTextEndsAtNul)
{
    ShortText t("abc");
    EXPECT_TRUE(t.append(std::string(70, 'x')));
    EXPECT_EQ(t.size(), 63u);
    EXPECT_EQ(t.view().substr(0, 4), "abcx");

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
    t.setCondition(4, "E");
    EXPECT_EQ(t.conditionCount(), 3);

    TriggerRecord emptyFirst;
    emptyFirst.setCondition(1, "B");
    EXPECT_EQ(emptyFirst.conditionCount(), 0);
}

TEST(TriggerRecord, HoldsAtMostFifteenConditionsWithAnEmptySlotAfterThem)
{
    TriggerRecord t;
    for (int i = 0; i < 15; ++i) EXPECT_TRUE(t.appendCondition("C" + std::to_string(i)));
    EXPECT_FALSE(t.appendCondition("sixteenth"));
    EXPECT_FALSE(t.setCondition(15, "slot 15"));
    EXPECT_EQ(t.conditionCount(), 15);
    EXPECT_TRUE(t.condition(15).empty());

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
    b.trigger.setCondition(0, "other");
    EXPECT_EQ(a.trigger.condition(0), "EndedInSettlement");
    EXPECT_NE(a, b);
    b.trigger.setCondition(0, "EndedInSettlement");
    EXPECT_EQ(a, b);
}

}  // namespace
}  // namespace orvale

namespace orvale {
namespace {

// Texts grow piece by piece across the inline size and the heap's steps, and
// copies and moves keep every text whole; a plain string is the reference.
TEST(FixedText, GrowsCopiesAndMovesLikeAStringCutToItsCapacity)
{
    for (const std::size_t piece : {1u, 7u, 13u, 29u, 30u, 31u, 64u}) {
        LongText text;
        std::string expected;
        for (int round = 0; round < 40; ++round) {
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
            shortOne = moved;  // a long text into a short field is cut
            EXPECT_EQ(shortOne.view(), expected.substr(0, 63));
            shortOne = ShortText("x");  // back to a short text in a heap buffer
            EXPECT_EQ(shortOne.view(), "x");
        }
    }
}

}  // namespace
}  // namespace orvale

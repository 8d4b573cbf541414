#include "workspace/list_pair.h"

#include <gtest/gtest.h>

namespace orvale {
namespace {

std::vector<std::string> texts(const TextList& list) { return list.entries(); }

ListPair pairOf(std::vector<std::string> available)
{
    ListPair pair;
    pair.available.assign(std::move(available));
    return pair;
}

TEST(TextList, SortedWithoutRegardToCase)
{
    TextList list(true);
    list.add("beta");
    list.add("Alpha");
    list.add("alpha");
    list.add("Gamma");
    EXPECT_EQ(list.entries(), (std::vector<std::string>{"Alpha", "alpha", "beta", "Gamma"}));
}

TEST(TextList, AssignGivesTheOrderOfAddingOneByOne)
{
    const std::vector<std::string> texts{"b", "B", "a", "A", "c", "b"};
    TextList added(true);
    for (const auto& t : texts) added.add(t);
    TextList assigned(true);
    assigned.assign(texts);
    EXPECT_EQ(assigned.entries(), added.entries());
    TextList again(true);
    again.assign(assigned.entries());
    EXPECT_EQ(again.entries(), added.entries());
}

TEST(TextList, FindTakesTheFirstExactMatchInSortedAndUnsortedLists)
{
    TextList sorted(true);
    sorted.assign({"abc", "ABC", "Abc", "abd", "x"});
    EXPECT_EQ(sorted.entries(), (std::vector<std::string>{"abc", "ABC", "Abc", "abd", "x"}));
    EXPECT_EQ(sorted.find("Abc"), 2);
    for (int i = 0; i < sorted.count(); ++i) EXPECT_EQ(sorted.find(sorted.text(i)), i);
    EXPECT_EQ(sorted.find("aBc"), -1);
    EXPECT_EQ(sorted.find(""), -1);
    EXPECT_EQ(sorted.find("y"), -1);
    sorted.add("abc");
    EXPECT_EQ(sorted.text(sorted.find("abc")), "abc");
    EXPECT_LT(sorted.find("abc"), 3);

    TextList unsorted(false);
    unsorted.add("b");
    unsorted.add("a");
    unsorted.add("b");
    EXPECT_EQ(unsorted.find("b"), 0);
    EXPECT_EQ(unsorted.find("a"), 1);
}

TEST(ListPair, MoveToCurrentRefusesANameCurrentHolds)
{
    ListPair pair = pairOf({"a", "b", "c"});
    pair.current.add("b");
    pair.available.select(1);
    pair.MoveToCurrent(true);
    EXPECT_EQ(texts(pair.available), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(pair.available.selected(), 1);
    EXPECT_EQ(pair.current.count(), 1);
}

TEST(ListPair, MoveToCurrentWithoutRemoveAppendsAgainAndAgain)
{
    ListPair pair = pairOf({"a", "b"});
    pair.available.select(1);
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
    EXPECT_EQ(pair.available.selected(), 1);
    ListPair single = pairOf({"a"});
    single.available.select(0);
    single.MoveToCurrent(true);
    EXPECT_EQ(single.available.selected(), -1);
    EXPECT_EQ(texts(single.current), (std::vector<std::string>{"a"}));
    EXPECT_EQ(single.current.selected(), -1);
}

TEST(ListPair, MoveBackOfANameAvailableHoldsGivesTwoEntries)
{
    ListPair pair = pairOf({"a", "b"});
    pair.available.select(0);
    pair.MoveToCurrent(false);
    pair.current.select(0);
    pair.MoveBack();
    EXPECT_EQ(texts(pair.available), (std::vector<std::string>{"a", "a", "b"}));
    EXPECT_TRUE(pair.current.empty());
    EXPECT_EQ(pair.current.selected(), -1);
}

TEST(ListPair, MoveBackSelectsTheEntryThatTookThePlace)
{
    ListPair pair = pairOf({"a", "b", "c"});
    for (int i = 0; i < 3; ++i) {
        pair.available.select(0);
        pair.MoveToCurrent(true);
    }
    pair.current.select(1);
    pair.MoveBack();
    EXPECT_EQ(texts(pair.current), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(pair.current.selected(), 1);
    pair.MoveBack();
    EXPECT_EQ(pair.current.selected(), 0);
    EXPECT_EQ(texts(pair.available), (std::vector<std::string>{"b", "c"}));
}

TEST(ListPair, NothingSelectedDoesNothing)
{
    ListPair pair = pairOf({"a"});
    pair.current.add("z");
    pair.MoveToCurrent(true);
    pair.MoveBack();
    EXPECT_EQ(texts(pair.available), (std::vector<std::string>{"a"}));
    EXPECT_EQ(texts(pair.current), (std::vector<std::string>{"z"}));
}

}  // namespace
}  // namespace orvale

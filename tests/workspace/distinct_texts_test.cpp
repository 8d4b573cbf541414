/*
 * Checks that a DistinctTexts built over a vector appends to that vector the texts it does not yet
 * hold, and that add() returns true just when it appended. The table of cases compares the vector
 * and the texts reported as new with one expected list, so contents, order and return value are
 * tested together. Two further tests cover growth to 5000 texts and a vector that is not empty at
 * the start.
 */
#include "workspace/distinct_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/case_name.h"

namespace orvale {
namespace {

struct GatherCase {
    const char* what;
    std::vector<std::string> given;
    std::vector<std::string> gathered;
};

class DistinctTextsGather : public ::testing::TestWithParam<GatherCase> {};

// Each text once, in the order of first coming; add() tells which came first.
TEST_P(DistinctTextsGather, KeepsEachTextOnceInTheOrderOfFirstComing)
{
    std::vector<std::string> texts;
    // distinct works on texts itself, so what add() appends is read from texts afterwards.
    DistinctTexts distinct(texts);
    std::vector<std::string> appended;
    for (const std::string& text : GetParam().given)
        if (distinct.add(text)) appended.push_back(text);
    EXPECT_EQ(texts, GetParam().gathered);
    EXPECT_EQ(appended, GetParam().gathered);
}

// The NUL texts are built with a length: from the bare literal "a\0b" a std::string would stop at
// the NUL and equal "a".
INSTANTIATE_TEST_SUITE_P(
    Texts, DistinctTextsGather,
    ::testing::Values(
        GatherCase{"none", {}, {}},
        GatherCase{"the empty text counts", {"", "a", "", "a"}, {"", "a"}},
        GatherCase{"letter case and blanks tell texts apart",
                   {"Influence  ", "influence  ", "Influence ", "Influence  ", "Influence"},
                   {"Influence  ", "influence  ", "Influence ", "Influence"}},
        GatherCase{"a text and its longer forms",
                   {"CharacterTurnEnd", "CharacterTurnEndInSettlement", "CharacterTurn", "CharacterTurnEnd"},
                   {"CharacterTurnEnd", "CharacterTurnEndInSettlement", "CharacterTurn"}},
        GatherCase{"a NUL is a character", {std::string("a\0b", 3), "a", std::string("a\0b", 3), std::string("a\0", 2)},
                   {std::string("a\0b", 3), "a", std::string("a\0", 2)}}),
    test::CaseName());

// Many distinct texts, through every growth of the table, each given twice.
TEST(DistinctTexts, ManyTextsThroughEveryGrowth)
{
    std::vector<std::string> texts;
    DistinctTexts distinct(texts);
    std::vector<std::string> expected;
    for (int i = 0; i < 5000; ++i) {
        const std::string text = "effect_" + std::to_string(i);
        EXPECT_TRUE(distinct.add(text)) << i;
        EXPECT_FALSE(distinct.add(text)) << i;
        expected.push_back(text);
        if (i % 97 == 0) {
            // Looks up texts added long before: at i = 97 these are 0, 13, 26 and so on to 91.
            for (int j = 0; j <= i; j += 13) EXPECT_FALSE(distinct.add("effect_" + std::to_string(j))) << j;
        }
    }
    EXPECT_EQ(texts, expected);
}

// Texts gathered before, in another list, are known from the start.
TEST(DistinctTexts, TextsHeldAlreadyAreKnown)
{
    std::vector<std::string> texts{"b", "a"};
    DistinctTexts distinct(texts);
    EXPECT_FALSE(distinct.add("a"));
    EXPECT_FALSE(distinct.add("b"));
    EXPECT_TRUE(distinct.add("c"));
    EXPECT_EQ(texts, (std::vector<std::string>{"b", "a", "c"}));
}

}  // namespace
}  // namespace orvale

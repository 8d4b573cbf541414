// Effects: the Current and Available lists and the pending "Value:" text.
#include <gtest/gtest.h>

#include "session_fixture.h"

namespace orvale::test {
namespace {

using Names = std::vector<std::string>;

const char* const kEffects =
    "Ancillary a\n"
    "    Effect Alpha  1\n"
    "    Effect Beta  2\n"
    "    Effect Gamma  3\n"
    "Ancillary b\n"
    "    Effect Delta  4\n"
    "Ancillary c\n";

class Effects : public SessionTest {};

TEST_F(Effects, AValueTypedIsFoldedInWhenTheSelectionMovesOn)
{
    load(kEffects);
    EXPECT_EQ(panel().value, "1");
    panel().value = "5";
    pickEffect("Beta  ");
    EXPECT_EQ(ws().workingCopy.effects, "Alpha  5/Beta  2/Gamma  3/");
    EXPECT_EQ(panel().value, "2");
    EXPECT_EQ(ws().valueIndex, 1);
    EXPECT_TRUE(window.messages.empty());
}

TEST_F(Effects, ValuesFoldedOnSelectionChangeReachTheEditedCopy)
{
    load(kEffects);
    panel().value = "9";
    pickEffect("Gamma  ");
    panel().value = "-4";
    pick("b");
    ASSERT_NE(editedCopy("a"), nullptr);
    EXPECT_EQ(editedCopy("a")->effects, "Alpha  9/Beta  2/Gamma  -4/");
    EXPECT_EQ(record("a").effects, "Alpha  1/Beta  2/Gamma  3/");
}

TEST_F(Effects, ANegativeValueIsStoredAndReadBack)
{
    load("Ancillary a\n    Effect Influence  1\nAncillary b\n");
    panel().value = "-3";
    pickEffect("Influence  ");
    EXPECT_EQ(ws().workingCopy.effects, "Influence  -3/");
    EXPECT_EQ(panel().value, "-3");
    EXPECT_EQ(session->LookupEffectValue(0), "-3");

    // Saved and loaded again: the catalogue gains a name with three blanks,
    // while the display still looks for the name with two.
    ASSERT_TRUE(session->SaveAll());
    EXPECT_EQ(ws().effectCatalogue, Names{"Influence   "});
    EXPECT_EQ(window.messages, Names{"Effect not found"});
    EXPECT_TRUE(panel().effects.current.empty());
}

TEST_F(Effects, OnlyTheFirst14CharactersOfTheValueAreTaken)
{
    load(kEffects);
    panel().value = "12345678901234567890";
    EXPECT_EQ(session->FormatEffects(0), "Alpha  12345678901234/Beta  2/Gamma  3/");
}

TEST_F(Effects, AValueThatIsNotANumberIsStoredAsTypedThenReadAsZero)
{
    load(kEffects);
    panel().value = "abc";
    pickEffect("Beta  ");
    EXPECT_EQ(ws().workingCopy.effects, "Alpha  abc/Beta  2/Gamma  3/");
    pickEffect("Gamma  ");
    EXPECT_EQ(ws().workingCopy.effects, "Alpha  0/Beta  2/Gamma  3/");
}

TEST_F(Effects, RemovingTheOnlyEffectEmptiesTheValueAndTheCommitDropsIt)
{
    load("Ancillary a\n    Effect Influence  1\nAncillary b\n");
    choose(panel().effects.current, "Influence  ");
    session->RemoveEffect();
    EXPECT_TRUE(panel().effects.current.empty());
    EXPECT_EQ(texts(panel().effects.available), Names{"Influence  "});
    EXPECT_EQ(panel().value, "");
    EXPECT_EQ(ws().workingCopy.effects, "Influence  1/");
    EXPECT_EQ(session->CommitRecord().effects, "");
    EXPECT_TRUE(window.messages.empty());
}

TEST_F(Effects, RemovingTheLastSelectedEffectMayCrashOnceAndKeepsTheOthers)
{
    load(kEffects);
    panel().value = "7";
    pickEffect("Beta  ");  // Alpha 7 folded in
    pickEffect("Gamma  ");
    panel().value = "8";  // pending for Gamma, dropped with it
    session->RemoveEffect();
    EXPECT_EQ(window.messages, Names{"FormatEffects() may crash"});
    EXPECT_EQ(texts(panel().effects.current), (Names{"Alpha  ", "Beta  "}));
    EXPECT_EQ(ws().workingCopy.effects, "Alpha  7/Beta  2/");
    EXPECT_EQ(panel().effects.current.selected(), 1);
    EXPECT_EQ(ws().valueIndex, 1);
    EXPECT_EQ(panel().value, "2");
}

TEST_F(Effects, RemovingAMiddleEffectGivesTheNextOneItsOwnValue)
{
    load(kEffects);
    pickEffect("Beta  ");
    session->RemoveEffect();
    EXPECT_EQ(texts(panel().effects.current), (Names{"Alpha  ", "Gamma  "}));
    EXPECT_EQ(ws().workingCopy.effects, "Alpha  1/Gamma  3/");
    EXPECT_EQ(panel().value, "3");
    EXPECT_TRUE(window.messages.empty());
}

TEST_F(Effects, ALongerNameContainingTheBareNameIsFoundFirst)
{
    load("Ancillary a\n    Effect NavalCommand  2\n    Effect Command  1\n");
    pickEffect("Command  ");
    EXPECT_EQ(panel().value, "2");
    EXPECT_EQ(session->LookupEffectValue(1), "2");
}

TEST_F(Effects, AnAddedEffectTakesZeroOrThePendingValue)
{
    load(kEffects);
    pick("b");
    choose(panel().effects.available, "Alpha  ");
    session->AddEffect();
    EXPECT_EQ(texts(panel().effects.current), (Names{"Delta  ", "Alpha  "}));
    EXPECT_EQ(panel().effects.current.selected(), 0);
    EXPECT_EQ(panel().value, "4");
    EXPECT_EQ(session->CommitRecord().effects, "Delta  4/Alpha  0/");
    // Selected and given a value, it keeps it.
    pickEffect("Alpha  ");
    panel().value = "6";
    EXPECT_EQ(session->CommitRecord().effects, "Delta  4/Alpha  6/");
}

TEST_F(Effects, EffectsAddedToARecordShownWithoutThemTakeTheValueLeftInTheBox)
{
    load(kEffects);
    pick("b");  // Value 4, valueIndex 0
    pick("c");  // no effects: both kept
    choose(panel().effects.available, "Beta  ");
    session->AddEffect();
    EXPECT_EQ(panel().effects.current.selected(), -1);
    EXPECT_EQ(session->CommitRecord().effects, "Beta  4/");
}

TEST_F(Effects, WithNoCurrentSelectionTheValueStaysWithItsEntry)
{
    load(kEffects);
    pick("c");
    choose(panel().effects.available, "Beta  ");
    session->AddEffect();
    choose(panel().effects.available, "Alpha  ");
    session->AddEffect();
    panel().value = "5";
    session->SelectEffect();  // run without a selection (as the exclusions' add does)
    EXPECT_EQ(ws().workingCopy.effects, "Beta  5/Alpha  0/");
    EXPECT_EQ(ws().valueIndex, 0);
    EXPECT_EQ(panel().value, "5");
    session->SelectEffect();
    EXPECT_EQ(ws().workingCopy.effects, "Beta  5/Alpha  0/");
    session->RemoveEffect();  // nothing selected: nothing removed
    EXPECT_EQ(panel().effects.current.count(), 2);
    EXPECT_EQ(ws().workingCopy.effects, "Beta  5/Alpha  0/");
    EXPECT_TRUE(window.messages.empty());
}

TEST_F(Effects, FormatEffectsWithAnIndexPastTheListMayCrashAndLooksEveryValueUp)
{
    load(kEffects);
    panel().value = "99";
    window.forget();
    EXPECT_EQ(session->FormatEffects(3), "Alpha  1/Beta  2/Gamma  3/");
    EXPECT_EQ(session->FormatEffects(-1), "Alpha  1/Beta  2/Gamma  3/");
    EXPECT_EQ(window.messages, (Names{"FormatEffects() may crash", "FormatEffects() may crash"}));
}

TEST_F(Effects, FormatEffectsOfAnEmptyListIsEmptyAndSilent)
{
    load(kEffects);
    pick("c");
    EXPECT_EQ(session->FormatEffects(5), "");
    EXPECT_TRUE(window.messages.empty());
}

TEST_F(Effects, AddingWithoutASelectionOrTwiceDoesNothing)
{
    load(kEffects);
    // The display leaves Available's selection where its last move put it.
    EXPECT_EQ(panel().effects.available.selected(), 0);
    panel().effects.available.select(-1);
    session->AddEffect();
    EXPECT_EQ(panel().effects.current.count(), 3);
    choose(panel().effects.available, "Delta  ");
    session->AddEffect();
    EXPECT_EQ(panel().effects.current.count(), 4);
    EXPECT_TRUE(panel().effects.available.empty());
    session->AddEffect();
    EXPECT_EQ(panel().effects.current.count(), 4);
    choose(panel().effects.current, "Delta  ");
    session->RemoveEffect();
    choose(panel().effects.available, "Delta  ");
    panel().effects.current.add("Delta  ");  // as if Current held it already
    session->AddEffect();
    EXPECT_EQ(texts(panel().effects.available), Names{"Delta  "});
}

TEST_F(Effects, TheDisplayFoldsNothingOfThePreviousAncillary)
{
    load(kEffects);
    panel().value = "5";
    pick("b");  // a's pending 5 reaches its edited copy, not b
    EXPECT_EQ(ws().workingCopy.effects, "Delta  4/");
    EXPECT_EQ(panel().value, "4");
    EXPECT_EQ(editedCopy("a")->effects, "Alpha  5/Beta  2/Gamma  3/");
}

}  // namespace
}  // namespace orvale::test

// Effects: the Current and Available lists and the pending "Value:" text.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <utility>

#include "session_fixture.h"
#include "workspace/panel_ops.h"

namespace orvale::test {
namespace {

using Names = std::vector<std::string>;

// Three records with three, one and no effects, for the cases of many, last and none. The blanks
// before a value belong to the effect's name, so the lists show "Alpha  " and the effects text of
// a is "Alpha  1/Beta  2/Gamma  3/".
const char* const kEffects =
    "Ancillary a\n"
    "    Effect Alpha  1\n"
    "    Effect Beta  2\n"
    "    Effect Gamma  3\n"
    "Ancillary b\n"
    "    Effect Delta  4\n"
    "Ancillary c\n";

class Effects : public SessionTest {};

// The box belongs to the entry at valueIndex, not to the new selection. Choosing Beta first stores
// 5 in entry 0, then loads Beta's 2 into the box and moves valueIndex to 1; in the other order the
// 5 would land on Beta.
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

// Both ways of leaving a box fold it in: a change of effect stores 9 for Alpha, a change of
// ancillary stores -4 for Gamma. The result goes to the edited copy of a, while the loaded record
// keeps 1 and 3 because nothing has been saved.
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

// The minus must go with the value and not with the name, though a name may itself hold a "-".
// With one effect, choosing it again still folds the box in and reads the same entry back.
TEST_F(Effects, ANegativeValueIsStoredAndReadBack)
{
    load("Ancillary a\n    Effect Influence  1\nAncillary b\n");
    panel().value = "-3";
    pickEffect("Influence  ");
    EXPECT_EQ(ws().workingCopy.effects, "Influence  -3/");
    EXPECT_EQ(panel().value, "-3");
    EXPECT_EQ(session->LookupEffectValue(0), "-3");

    // Saved and loaded again: the catalogue's name has three blanks, and is
    // the same effect as the name with two that the display looks for.
    ASSERT_TRUE(session->SaveAll());
    EXPECT_EQ(ws().effectCatalogue, Names{"Influence   "});
    EXPECT_TRUE(window.messages.empty());
    EXPECT_EQ(texts(panel().effects.current), Names{"Influence   "});
    EXPECT_TRUE(panel().effects.available.empty());
    EXPECT_EQ(panel().value, "-3");
}

// FormatEffects(0) puts the box's text in entry 0 and looks the others up. It cuts the twenty
// digits to 14 and does not apply the whole number check, since 12345678901234 is beyond the range
// the refusal message gives.
TEST_F(Effects, OnlyTheFirst14CharactersOfTheValueAreTaken)
{
    load(kEffects);
    panel().value = "12345678901234567890";
    EXPECT_EQ(session->FormatEffects(0), "Alpha  12345678901234/Beta  2/Gamma  3/");
}

// Every operation that would store the box's text refuses one that is not a
// whole number, and changes nothing: the box keeps the text for correction.
TEST_F(Effects, AValueThatIsNotAWholeNumberIsRefusedWhereItWouldBeStored)
{
    // The list covers letters, fractions, a plus sign, blanks on either side, misplaced or lone
    // minus signs, an exponent, and numbers just outside the range: 2147483648 is one above the
    // highest and -2147483649 one below the lowest.
    for (const char* typed : {"abc", "1.5", "+2", " 5", "5 ", "--1", "-", "2-", "1e3", "2147483648", "-2147483649",
                              "12345678901234567890"}) {
        SCOPED_TRACE(typed);
        // Loaded anew for each text, so that the correction at the end of one round does not reach
        // the next.
        load(kEffects);
        const std::string before = folder.read(kDefinitions);
        panel().value = typed;
        const std::vector<std::string> refused{valueRefusalMessage(typed)};

        pickEffect("Beta  ");  // a change of effect
        EXPECT_EQ(window.messages, refused);
        // The window has already moved its selection when the session is told, so a refusal has to
        // put it back on entry 0. Otherwise the list would show Beta chosen while the box still
        // held Alpha's text.
        EXPECT_EQ(panel().effects.current.selected(), 0);
        EXPECT_EQ(ws().valueIndex, 0);
        EXPECT_EQ(ws().workingCopy.effects, "Alpha  1/Beta  2/Gamma  3/");

        window.forget();
        pick("b");  // a change of ancillary
        EXPECT_EQ(window.messages, refused);
        EXPECT_EQ(shownName(), "a");
        // The list of ancillaries is put back on a in the same way, and no edited copy of a is
        // made.
        EXPECT_EQ(panel().ancillaries.selected(), panel().ancillaries.find("a"));
        EXPECT_TRUE(panel().edited.empty());
        EXPECT_EQ(window.repaints, 0);

        window.forget();
        choose(panel().excluded.available, "c");  // an exclusion, which folds the value in
        session->AddExclusion();
        EXPECT_EQ(window.messages, refused);
        EXPECT_TRUE(panel().excluded.current.empty());

        window.forget();
        // The refusal comes before anything is written: the file keeps its bytes and no edited
        // record is left behind, so Save can be tried again once the box is right.
        EXPECT_FALSE(session->SaveAll());
        EXPECT_EQ(window.messages, refused);
        EXPECT_EQ(folder.read(kDefinitions), before);
        EXPECT_TRUE(ws().editedRecords.empty());
        EXPECT_EQ(panel().value, typed);

        // Corrected, every one of them goes ahead.
        window.forget();
        panel().value = "-2";
        pickEffect("Beta  ");
        EXPECT_EQ(ws().workingCopy.effects, "Alpha  -2/Beta  2/Gamma  3/");
        pick("b");
        EXPECT_EQ(shownName(), "b");
        EXPECT_TRUE(window.messages.empty());
    }
}

// Moving on from b with 8 typed puts b in the edited list. The later refusal has no row for a to
// return to in that list, so its selection becomes -1, and calling SelectEdited() again without a
// new choice leaves a shown. Choosing b afresh then shows its edited value 8, not the loaded 4.
TEST_F(Effects, ARefusedChoiceInTheEditedListLeavesItOnTheAncillaryShown)
{
    load(kEffects);
    pick("b");
    panel().value = "8";
    pick("c");  // b edited
    pick("a");
    panel().value = "x";
    choose(panel().edited, "b");
    session->SelectEdited();
    EXPECT_EQ(window.messages, Names{valueRefusalMessage("x")});
    EXPECT_EQ(shownName(), "a");
    EXPECT_EQ(panel().edited.selected(), -1);  // a is not edited
    panel().value = "1";
    session->SelectEdited();  // nothing chosen there now
    EXPECT_EQ(shownName(), "a");
    choose(panel().edited, "b");
    session->SelectEdited();
    EXPECT_EQ(shownName(), "b");
    EXPECT_EQ(panel().value, "8");
}

// The message quotes a long text by its first 40 characters followed by "...", so 5000 pasted
// digits do not fill the message box.
TEST(ValueRefusal, SaysWhatToTypeAndQuotesTheText)
{
    EXPECT_EQ(valueRefusalMessage("abc"),
              "\"Value:\" takes a whole number from -2147483648 to 2147483647: digits, with a - before them for a "
              "negative value (such as 2 or -1). \"abc\" is not one; correct it, then try again.");
    const std::string pasted(5000, '7');
    EXPECT_NE(valueRefusalMessage(pasted).find("\"" + std::string(40, '7') + "...\" is not one"), std::string::npos);
}

// Both ends of the range are accepted. The text is stored and not the number it stands for: "007"
// stays "007".
TEST_F(Effects, WholeNumbersAreStoredAsTyped)
{
    for (const char* typed : {"0", "7", "-1", "007", "-2147483648", "2147483647"}) {
        SCOPED_TRACE(typed);
        load(kEffects);
        panel().value = typed;
        pickEffect("Beta  ");
        EXPECT_EQ(ws().workingCopy.effects, "Alpha  " + std::string(typed) + "/Beta  2/Gamma  3/");
        EXPECT_TRUE(window.messages.empty());
        EXPECT_TRUE(isWholeNumber(typed));
    }
}

// An empty box means that no value is pending, and is neither refused nor stored as an empty
// value. It is tried on Alpha through a change of selection, then on Beta through CommitRecord(),
// which leaves Beta's 2.
TEST_F(Effects, AnEmptiedBoxLeavesTheValueAsItWas)
{
    load(kEffects);
    panel().value.clear();
    pickEffect("Beta  ");
    EXPECT_EQ(ws().workingCopy.effects, "Alpha  1/Beta  2/Gamma  3/");
    panel().value.clear();
    EXPECT_EQ(session->CommitRecord().effects, "Alpha  1/Beta  2/Gamma  3/");
    EXPECT_TRUE(window.messages.empty());
}

// The pending text goes with the entry it belongs to, so a bad one does not stand in the way of
// removing that entry. Beta moves up to position 0 and the box takes its 2.
TEST_F(Effects, ABoxTheRemovedEntryHeldIsNotChecked)
{
    load(kEffects);
    panel().value = "abc";
    session->RemoveEffect();  // Alpha, whose box it was
    EXPECT_TRUE(window.messages.empty());
    EXPECT_EQ(texts(panel().effects.current), (Names{"Beta  ", "Gamma  "}));
    EXPECT_EQ(ws().workingCopy.effects, "Beta  2/Gamma  3/");
    EXPECT_EQ(panel().value, "2");
}

TEST_F(Effects, RemovingTheOnlyEffectEmptiesTheValueAndTheCommitDropsIt)
{
    load("Ancillary a\n    Effect Influence  1\nAncillary b\n");
    choose(panel().effects.current, "Influence  ");
    session->RemoveEffect();
    EXPECT_TRUE(panel().effects.current.empty());
    EXPECT_EQ(texts(panel().effects.available), Names{"Influence  "});
    EXPECT_EQ(panel().value, "");
    // With the list empty, the working copy's text still names the removed effect. CommitRecord()
    // gives the text without it, so read the committed record to learn what the ancillary now
    // holds.
    EXPECT_EQ(ws().workingCopy.effects, "Influence  1/");
    EXPECT_EQ(session->CommitRecord().effects, "");
    EXPECT_TRUE(window.messages.empty());
}

// Removing the entry at the end leaves its index past the list, so the selection and valueIndex
// both step back to the new last entry: from 2 to 1, then to 0, then to -1 for the selection of
// the empty list. The box follows each time, and Alpha's earlier 7 survives because it was already
// folded in.
TEST_F(Effects, RemovingTheLastSelectedEffectSelectsTheNewLastOneSilently)
{
    load(kEffects);
    panel().value = "7";
    pickEffect("Beta  ");  // Alpha 7 folded in
    pickEffect("Gamma  ");
    panel().value = "8";  // pending for Gamma, dropped with it
    session->RemoveEffect();
    EXPECT_TRUE(window.messages.empty());
    EXPECT_EQ(texts(panel().effects.current), (Names{"Alpha  ", "Beta  "}));
    EXPECT_EQ(ws().workingCopy.effects, "Alpha  7/Beta  2/");
    EXPECT_EQ(panel().effects.current.selected(), 1);
    EXPECT_EQ(ws().valueIndex, 1);
    EXPECT_EQ(panel().value, "2");

    // The last of two, then the only one.
    session->RemoveEffect();
    EXPECT_TRUE(window.messages.empty());
    EXPECT_EQ(texts(panel().effects.current), Names{"Alpha  "});
    EXPECT_EQ(panel().effects.current.selected(), 0);
    EXPECT_EQ(ws().valueIndex, 0);
    EXPECT_EQ(panel().value, "7");
    EXPECT_EQ(ws().workingCopy.effects, "Alpha  7/");
    session->RemoveEffect();
    EXPECT_TRUE(window.messages.empty());
    EXPECT_EQ(panel().effects.current.selected(), -1);
    EXPECT_EQ(panel().value, "");
    EXPECT_EQ(session->CommitRecord().effects, "");
    // An effect added then takes the value the working copy gives it, not
    // the emptied box.
    choose(panel().effects.available, "Beta  ");
    session->AddEffect();
    EXPECT_EQ(session->CommitRecord().effects, "Beta  0/");
    EXPECT_TRUE(window.messages.empty());
}

// Here the selection is 0 while valueIndex is still 2. The removal must store the 9 by valueIndex
// before entries shift; going by the selection would drop it with Alpha or give it to Beta.
TEST_F(Effects, RemovingAnEffectKeepsThePendingValueOfAnother)
{
    load(kEffects);
    pickEffect("Gamma  ");
    panel().value = "9";
    // Gamma's box, while Alpha is removed (as a window whose selection moved
    // without telling would ask).
    panel().effects.current.select(0);
    session->RemoveEffect();
    EXPECT_TRUE(window.messages.empty());
    EXPECT_EQ(ws().workingCopy.effects, "Beta  2/Gamma  9/");
}

// Gamma takes over index 1 when Beta goes. The box must be loaded again from the text, or Beta's 2
// would stay pending at that index and overwrite Gamma's 3.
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

// "Command" is also the end of "NavalCommand", which comes first in the text. A plain search for
// the name would give Command the value 2 instead of 1, and a fold would write 3 to the wrong
// entry.
TEST_F(Effects, EachEffectTakesTheValueOfItsOwnEntry)
{
    load("Ancillary a\n    Effect NavalCommand  2\n    Effect Command  1\n    Effect Influence -1\n");
    pickEffect("Command  ");
    EXPECT_EQ(panel().value, "1");
    EXPECT_EQ(session->LookupEffectValue(0), "2");
    EXPECT_EQ(session->LookupEffectValue(2), "-1");
    panel().value = "3";
    pickEffect("NavalCommand  ");
    EXPECT_EQ(ws().workingCopy.effects, "NavalCommand  2/Command  3/Influence  -1/");
}

// Names that differ only in the blanks they end with are one effect: Available
// lists it once, and never while Current holds it.
TEST_F(Effects, AvailableListsEachEffectOnceAndNoneThatCurrentHolds)
{
    // Influence is spelt with different blanks before its value in these records, and Looting
    // likewise. The lists show one spelling for each, "Influence   " and "Looting   ", whichever
    // spelling the shown record has, and the load reports no effect as missing.
    load("Ancillary a\n    Effect Influence  -2\n"
         "Ancillary b\n    Effect Influence  1\n"
         "Ancillary c\n    Effect Influence 1\n"
         "Ancillary d\n    Effect Looting   10\n"
         "Ancillary e\n    Effect Looting 5\n    Effect Influence -1\n");
    EXPECT_TRUE(loadMessages.empty());
    EXPECT_EQ(texts(panel().effects.current), Names{"Influence   "});
    EXPECT_EQ(panel().value, "-2");
    EXPECT_EQ(texts(panel().effects.available), Names{"Looting   "});
    for (const char* name : {"b", "c"}) {
        pick(name);
        EXPECT_EQ(texts(panel().effects.current), Names{"Influence   "});
        EXPECT_EQ(panel().value, "1");
        EXPECT_EQ(texts(panel().effects.available), Names{"Looting   "});
    }
    pick("e");
    EXPECT_EQ(texts(panel().effects.current), (Names{"Looting   ", "Influence   "}));
    EXPECT_EQ(panel().value, "5");
    EXPECT_TRUE(panel().effects.available.empty());
    EXPECT_EQ(session->LookupEffectValue(1), "-1");
    // Removed and added again, it is still one entry.
    session->RemoveEffect();
    EXPECT_EQ(texts(panel().effects.available), Names{"Looting   "});
    choose(panel().effects.available, "Looting   ");
    session->AddEffect();
    EXPECT_TRUE(panel().effects.available.empty());
    EXPECT_EQ(texts(panel().effects.current), (Names{"Influence   ", "Looting   "}));
    pick("a");
    EXPECT_TRUE(window.messages.empty());
}

// An entry the lists cannot show (Available does not know its name, or
// Current shows its effect already) stays where it stands in the effects
// text while the others are edited.
TEST_F(Effects, AnEntryTheListsCannotShowStaysInItsPlace)
{
    load("Ancillary a\n    Effect Alpha  1\n    Effect Anti-Cavalry 2\n    Effect Beta  2\n"
         "    Effect Alpha  4\n"
         "Ancillary b\n    Effect Gamma  3\n");
    // One message is for Anti-Cavalry and one for the second Alpha, whose name has left Available
    // for Current by the time it is reached. The list therefore has two rows for four entries of
    // the text.
    EXPECT_EQ(loadMessages, (Names{"Effect not found", "Effect not found"}));
    EXPECT_EQ(texts(panel().effects.current), (Names{"Alpha  ", "Beta  "}));
    EXPECT_EQ(session->CommitRecord().effects, "Alpha  1/Anti-Cavalry 2/Beta  2/Alpha  4/");
    panel().value = "5";
    // Beta is row 1 of the list but the third entry of the text, so a row cannot be used directly
    // as a position in the text.
    pickEffect("Beta  ");
    EXPECT_EQ(ws().workingCopy.effects, "Alpha  5/Anti-Cavalry 2/Beta  2/Alpha  4/");
    EXPECT_EQ(panel().value, "2");
    choose(panel().effects.available, "Gamma  ");
    session->AddEffect();
    // The selection is moved without SelectEffect(), leaving the box with Beta. The removal takes
    // out the first Alpha, the one the list shows; the later "Alpha  4" has no row and stays.
    panel().effects.current.select(0);
    session->RemoveEffect();
    EXPECT_EQ(texts(panel().effects.current), (Names{"Beta  ", "Gamma  "}));
    EXPECT_EQ(session->CommitRecord().effects, "Anti-Cavalry 2/Beta  2/Alpha  4/Gamma  0/");
    // Beta goes first, then Gamma, which takes the selection after it. The commit of an empty list
    // still gives the two entries that had no row, not an empty text.
    session->RemoveEffect();
    session->RemoveEffect();
    EXPECT_TRUE(panel().effects.current.empty());
    EXPECT_EQ(session->CommitRecord().effects, "Anti-Cavalry 2/Alpha  4/");
    EXPECT_EQ(window.messages, (Names{}));
    pick("b");
    ASSERT_NE(editedCopy("a"), nullptr);
    EXPECT_EQ(editedCopy("a")->effects, "Anti-Cavalry 2/Alpha  4/");
}

// Adding does not move the selection: Delta keeps the box and its 4, and Alpha starts at 0. The
// new entry gets a value of its own only after it is selected.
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

// Showing a record without effects leaves the box and valueIndex as they were, here 4 and 0 from
// b. Beta becomes entry 0, the entry the box now counts as belonging to, so the commit gives it 4
// and not 0.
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

// With nothing selected, SelectEffect() still folds the box into the entry at valueIndex but loads
// no other value and keeps the index. Running it twice gives the same text, so the 5 does not
// spread to Alpha.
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

// Three entries have indexes 0 to 2, so 3 and -1 both name none. Each call gives a message,
// ignores the 99 in the box and takes every value from the working copy.
TEST_F(Effects, FormatEffectsWithAnIndexPastTheListMayCrashAndLooksEveryValueUp)
{
    load(kEffects);
    panel().value = "99";
    window.forget();
    EXPECT_EQ(session->FormatEffects(3), "Alpha  1/Beta  2/Gamma  3/");
    EXPECT_EQ(session->FormatEffects(-1), "Alpha  1/Beta  2/Gamma  3/");
    EXPECT_EQ(window.messages, (Names{"FormatEffects() may crash", "FormatEffects() may crash"}));
}

// The empty list is dealt with before the index is looked at, so even 5 gives no message.
TEST_F(Effects, FormatEffectsOfAnEmptyListIsEmptyAndSilent)
{
    load(kEffects);
    pick("c");
    EXPECT_EQ(session->FormatEffects(5), "");
    EXPECT_TRUE(window.messages.empty());
}

// Delta is the one effect that a does not have, so Available holds a single entry. Adding is tried
// with no selection, with Available emptied, and with a name Current already shows; in the last
// case the name must also stay in Available.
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
    // Put straight into the list, past the session, since AddEffect() would have taken the name
    // out of Available.
    panel().effects.current.add("Delta  ");  // as if Current held it already
    session->AddEffect();
    EXPECT_EQ(texts(panel().effects.available), Names{"Delta  "});
}

// The pending 5 has to be committed to a before b is displayed, and b's own value then replaces it
// in the box. Otherwise entry 0 of b would take it and Delta would become 5.
TEST_F(Effects, TheDisplayFoldsNothingOfThePreviousAncillary)
{
    load(kEffects);
    panel().value = "5";
    pick("b");  // a's pending 5 reaches its edited copy, not b
    EXPECT_EQ(ws().workingCopy.effects, "Delta  4/");
    EXPECT_EQ(panel().value, "4");
    EXPECT_EQ(editedCopy("a")->effects, "Alpha  5/Beta  2/Gamma  3/");
}

// What Save needs to keep the spelling of the entries the user did not touch.
TEST(EffectsKeepingLoadedEntries, TakesTheLoadedSpellingOfEveryEntryTheEditLeftAlike)
{
    // loaded is the text as the file spells it, unedited what a commit gives with nothing changed,
    // and edited the commit after the user's changes. An edited entry found in unedited takes the
    // loaded spelling at the same position: "Morale  -1" becomes "Morale -1", while "Piety  -77"
    // has no match and stays. Matches keep their order, so after the swap B is paired and A, which
    // stands before it in unedited, is not.
    const struct {
        const char *loaded, *unedited, *edited, *expected;
    } cases[] = {
        {"Chivalry -1 /Piety -1 /Morale -1/", "Chivalry  -1/Piety  -1/Morale  -1/", "Chivalry  -1/Piety  -77/Morale  -1/",
         "Chivalry -1 /Piety  -77/Morale -1/"},
        // An entry removed, one added, two swapped.
        {"A 1/B 2/C 3/", "A  1/B  2/C  3/", "A  1/C  3/D  0/", "A 1/C 3/D  0/"},
        {"A 1/B 2/", "A  1/B  2/", "B  2/A  1/", "B 2/A  1/"},
        // Kept entries are alike in both.
        {"A 1/Anti-Cavalry 2/", "A  1/Anti-Cavalry 2/", "A  5/Anti-Cavalry 2/", "A  5/Anti-Cavalry 2/"},
        // Not paired: the edit as it is.
        {"A 1/B 2/", "A  1/", "A  1/", "A  1/"},
        {"", "", "A  1/", "A  1/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(effectsKeepingLoadedEntries(c.loaded, c.unedited, c.edited), c.expected) << c.edited;
}

// Each entry of an effects text as its effect (up to the first "-" or digit)
// and its value, both without trailing blanks.
std::vector<std::pair<std::string, std::string>> effectsAndValues(const std::string& effects)
{
    // Blanks are dropped because the name and value of one effect may be spelt with different
    // blanks before and after a save.
    const auto untilBlanks = [](std::string text) {
        while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
        return text;
    };
    std::vector<std::pair<std::string, std::string>> entries;
    std::size_t start = 0;
    // An entry counts once its "/" is found, so text after the last "/" is ignored and an empty
    // text gives no entries.
    for (std::size_t end = effects.find('/'); end != std::string::npos; start = end + 1, end = effects.find('/', start)) {
        const std::string entry = effects.substr(start, end - start);
        // find_first_of gives npos when there is no "-" or digit; min turns that into the entry's
        // length, and the value is then empty. "Influence  -1" is cut at the "-" into "Influence"
        // and "-1".
        const std::size_t cut = std::min(entry.find_first_of("-0123456789"), entry.size());
        entries.emplace_back(untilBlanks(entry.substr(0, cut)), untilBlanks(entry.substr(cut)));
    }
    return entries;
}

// On a real mod: a new value for one effect of an ancillary with several
// rewrites effect lines of that ancillary alone, the others keeping their
// effects and values.
TEST_F(Effects, AValueEditOnARealModRewritesNothingButThatAncillarysEffects)
{
    for (const char* mod : {"kingdoms", "rop"}) {
        SCOPED_TRACE(mod);
        const std::string path = std::string(ORVALE_CORPUS_DIR) + "/" + mod + "/data/export_descr_ancillaries.txt";
        // Opened as binary so that the line ends reach the test folder as they are in the mod.
        std::ifstream in(path, std::ios::binary);
        if (!in) GTEST_SKIP() << "corpus not present: " << path;
        load(std::string(std::istreambuf_iterator<char>(in), {}));
        const std::string before = folder.read(kDefinitions);
        std::string name;
        // Looks for a record with at least three entries, one "/" each, that findRecord() also
        // finds by its name. The second condition passes over a record whose name leads to another
        // one, since pick() and record() go by name. Subtracting the addresses gives the record's
        // index in the list.
        for (const AncillaryRecord& r : ws().records)
            if (std::count(r.effects.view().begin(), r.effects.view().end(), '/') >= 3 &&
                session->findRecord(r.name.view()) == static_cast<int>(&r - &ws().records[0])) {
                name = r.name.str();
                break;
            }
        ASSERT_FALSE(name.empty());
        // Copied to a string before the edit, because saving loads the records again.
        const std::string loadedEffects = record(name).effects.str();
        pick(name);
        // The list may show fewer effects than the text has entries, so the rows used below are
        // checked as well.
        ASSERT_GE(panel().effects.current.count(), 3);
        pickEffect(panel().effects.current.text(1));
        panel().value = "-77";
        // Moving to the third effect folds -77 into the second one before the save.
        pickEffect(panel().effects.current.text(2));
        ASSERT_TRUE(session->SaveAll());
        const std::string after = folder.read(kDefinitions);
        ASSERT_EQ(std::count(after.begin(), after.end(), '\n'), std::count(before.begin(), before.end(), '\n'));
        std::size_t head = 0;
        while (head < before.size() && before[head] == after[head]) ++head;
        // The tail stops where the common head ends, so that the two never count the same
        // character of before twice.
        std::size_t tail = 0;
        while (tail < before.size() - head && before[before.size() - 1 - tail] == after[after.size() - 1 - tail]) ++tail;
        // The lines from the first difference to the last.
        while (head > 0 && after[head - 1] != '\n') --head;
        while (tail > 0 && after[after.size() - tail] != '\n') --tail;
        // Both ends are widened to whole lines, and changed stops just before the last line's
        // newline. If "Effect A 7\n" becomes "Effect A -77\n", head goes from 9 back to 0 and tail
        // from 2 to 1, which leaves "Effect A -77".
        const std::string changed = after.substr(head, after.size() - head - tail);
        EXPECT_LE(std::count(changed.begin(), changed.end(), '\n'), panel().effects.current.count()) << changed;
        std::size_t at = 0;
        for (std::size_t end = changed.find('\n'); end != std::string::npos; at = end + 1, end = changed.find('\n', at))
            EXPECT_NE(changed.substr(at, end - at).find("Effect "), std::string::npos) << changed;
        EXPECT_NE(changed.find("-77"), std::string::npos) << changed;
        std::vector<std::pair<std::string, std::string>> expected = effectsAndValues(loadedEffects);
        // Only the second entry may differ from what was loaded; effectsAndValues() keeps mere
        // changes of blanks out of the comparison.
        expected[1].second = "-77";
        EXPECT_EQ(effectsAndValues(record(name).effects.str()), expected);
        EXPECT_TRUE(window.messages.empty());
    }
}

}  // namespace
}  // namespace orvale::test

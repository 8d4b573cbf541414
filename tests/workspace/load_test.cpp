// Loading a game folder's definitions file into the workspace and the panel.
#include <gtest/gtest.h>

#include <filesystem>

#include "session_fixture.h"

namespace orvale::test {
namespace {

using Names = std::vector<std::string>;

// Adds nothing to the shared fixture; it only gives these tests a suite name of their own.
class Load : public SessionTest {};

TEST_F(Load, FillsTheListsAndShowsTheFirstNameInAlphabeticalOrder)
{
    // The names stand in the reverse of their alphabetical order, so a list that merely followed
    // the file would be caught.
    load("Ancillary zeta\n"
         "    Image z.tga\n"
         "    Effect Influence  1\n"
         "Ancillary Beta\n"
         "    Effect Command  2\n"
         "Ancillary alpha\n"
         "    Effect Influence  2\n"
         "    Effect Management  1\n"
         "Trigger trigger_zeta\n"
         "    WhenToTest CharacterTurnEnd\n"
         "    AcquireAncillary zeta chance 5\n");
    EXPECT_EQ(texts(panel().ancillaries), (Names{"alpha", "Beta", "zeta"}));
    EXPECT_EQ(ws().records.count(), 3);
    // The records keep the order of the file; only the panel's list is sorted. An index in one is
    // not an index in the other: "zeta" is record 0 but entry 2.
    EXPECT_EQ(ws().records[0].name, "zeta");
    EXPECT_EQ(panel().count, "3 Ancillaries");
    // Effects are listed once each, in the order in which the file first uses them. The two blanks
    // before the number belong to the name.
    EXPECT_EQ(ws().effectCatalogue, (Names{"Influence  ", "Command  ", "Management  "}));
    // "zeta" brings the event of its trigger. The two records without a trigger share one empty
    // entry.
    EXPECT_EQ(ws().eventList, (Names{"CharacterTurnEnd", ""}));
    EXPECT_TRUE(loadMessages.empty());

    // alpha is shown: its effects left Available, its exclusions too.
    EXPECT_EQ(shownName(), "alpha");
    EXPECT_EQ(panel().ancillaries.selected(), 0);
    EXPECT_EQ(ws().workingCopy.name, "alpha");
    EXPECT_EQ(texts(panel().effects.current), (Names{"Influence  ", "Management  "}));
    // Available is the catalogue less what Current holds: three effects, two of them alpha's,
    // leave only "Command  ".
    EXPECT_EQ(texts(panel().effects.available), (Names{"Command  "}));
    EXPECT_EQ(texts(panel().excluded.available), (Names{"alpha", "Beta", "zeta"}));
    // The value of the first effect in Current, "Influence  "; "Management  " would give 1.
    EXPECT_EQ(panel().value, "2");
    EXPECT_FALSE(panel().undoEnabled);
    EXPECT_TRUE(panel().edited.empty());
}

TEST_F(Load, AFileWithoutAncillariesLeavesEverythingEmpty)
{
    open();
    // Set by hand as a marker: with no record to show, the load must leave the working copy alone.
    session->workingCopy().name = "kept";
    folder.write(kDefinitions, ";only a comment\n");
    // A file that can be read counts as loaded even when it has no ancillary in it; only a missing
    // one gives false.
    EXPECT_TRUE(session->LoadWorkspace());
    EXPECT_EQ(panel().count, "0 Ancillaries");
    EXPECT_TRUE(panel().ancillaries.empty());
    EXPECT_TRUE(panel().excluded.available.empty());
    EXPECT_TRUE(panel().effects.available.empty());
    EXPECT_EQ(panel().ancillaries.selected(), -1);
    EXPECT_EQ(ws().shownIndex, -1);
    EXPECT_EQ(ws().workingCopy.name, "kept");
    EXPECT_EQ(window.repaints, 0);
}

TEST_F(Load, AMissingFileEmptiesEverythingSilently)
{
    // The record fills one control after another, so that the checks for emptiness below have
    // something to prove.
    load("Ancillary a\n    Effect Influence  1\n    ExcludedAncillaries a\n    Unique\n"
         "    ExcludeCultures roman, greek\n    Description a_desc\n    EffectsDescription a_fx\n");
    // Guards the later check that the box is cleared, which would mean nothing if it had never
    // been ticked.
    ASSERT_TRUE(panel().unique);
    std::filesystem::remove(folder.file(kDefinitions));
    EXPECT_FALSE(session->LoadWorkspace());
    EXPECT_TRUE(window.messages.empty());
    EXPECT_TRUE(ws().records.empty());
    EXPECT_TRUE(ws().effectCatalogue.empty());
    EXPECT_TRUE(ws().eventList.empty());
    EXPECT_EQ(ws().shownIndex, -1);
    EXPECT_TRUE(panel().ancillaries.empty());
    EXPECT_TRUE(panel().effects.available.empty());
    EXPECT_TRUE(panel().effects.current.empty());
    EXPECT_TRUE(panel().excluded.current.empty());
    EXPECT_EQ(panel().count, "0 Ancillaries");
    EXPECT_EQ(panel().value, "");
    EXPECT_EQ(panel().excludedLine, "");
    EXPECT_EQ(panel().image, "");
    // Every other control is emptied too, the check boxes included.
    EXPECT_FALSE(panel().unique);
    // The empty braces stand for an array in which each culture is false.
    EXPECT_EQ(panel().cultures, (std::array<bool, kCultureCount>{}));
    EXPECT_EQ(panel().culturesLine, "");
    EXPECT_EQ(panel().description, "");
    EXPECT_EQ(panel().effectsDescription, "");
    EXPECT_FALSE(panel().undoEnabled);
}

TEST_F(Load, RecordsWithoutATriggerGiveTheEmptyEventOnce)
{
    load("Ancillary a\nAncillary b\n"
         "Trigger trigger_b\n    WhenToTest CharacterTurnStart\n    AcquireAncillary b chance 1\n"
         "Ancillary c\n");
    // Events are gathered record by record, not in the order of the triggers: "a" gives the empty
    // one, "b" its event, and "c" repeats the empty one, which is not listed again.
    EXPECT_EQ(ws().eventList, (Names{"", "CharacterTurnStart"}));
}

TEST_F(Load, TwoRecordsOfOneNameAreBothListed)
{
    load("Ancillary twin\n    Image first.tga\nAncillary twin\n    Image second.tga\n");
    EXPECT_EQ(texts(panel().ancillaries), (Names{"twin", "twin"}));
    EXPECT_EQ(texts(panel().excluded.available), (Names{"twin", "twin"}));
    // Both entries read the same, and the first in the file is the one shown.
    EXPECT_EQ(ws().workingCopy.image, "first.tga");
}

TEST_F(Load, EffectNamesKeepTheirBlanksAndADashBecomesOne)
{
    load("Ancillary a\n    Effect Influence  1\n"
         "Ancillary b\n    Effect Influence -1\n"
         "Ancillary c\n    Effect Influence 1\n"
         "Ancillary d\n    Effect NoValue\n    Effect \n    Effect Command  3\n");
    // The blanks tell names apart in the catalogue, so "Influence  " and "Influence " are two
    // entries. A name without a value is listed as well, while the line with nothing after Effect
    // adds no entry.
    EXPECT_EQ(ws().effectCatalogue, (Names{"Influence  ", "Influence ", "NoValue", "Command  "}));
    // a is shown, its effect in Current; every other effect is Available
    // ("Influence " is the effect Current holds).
    EXPECT_EQ(texts(panel().effects.current), Names{"Influence  "});
    EXPECT_EQ(texts(panel().effects.available), (Names{"Command  ", "NoValue"}));
}

TEST_F(Load, ALoadAfterEditsDropsThem)
{
    load("Ancillary a\nAncillary b\n");
    panel().unique = true;
    // Leaving "a" is what turns the change on the panel into an edited record; before that it
    // exists only in the controls.
    pick("b");
    ASSERT_EQ(editedNames(), Names{"a"});
    EXPECT_TRUE(session->LoadWorkspace());
    EXPECT_TRUE(ws().editedRecords.empty());
    EXPECT_TRUE(panel().edited.empty());
    EXPECT_FALSE(session->hasUnsavedEdits());
    EXPECT_EQ(shownName(), "a");
    // "a" is shown again from the file, so the box has lost the tick as well, not just the list of
    // edits.
    EXPECT_FALSE(panel().unique);
}

TEST_F(Load, TriggersWithoutTheirAncillaryAreListedInOneMessage)
{
    load("Ancillary a\n"
         "Trigger trigger_ghost\n    WhenToTest CharacterTurnEnd\n    AcquireAncillary ghost chance 1\n"
         "Trigger trigger_shade\n    WhenToTest CharacterTurnEnd\n    AcquireAncillary shade chance 1\n");
    EXPECT_EQ(loadMessages, Names{"could not find the ancillaries of these triggers, which are kept in the file as "
                                  "they stand:\ntrigger_ghost (line 2)\ntrigger_shade (line 5)"});
    EXPECT_EQ(session->lastReadReport().unmatchedTriggerCount(), 2u);
}

TEST_F(Load, LinesTheGrammarDoesNotKnowAreReadPastAndToldOncePerFolder)
{
    std::string file = "Ancillary a\n    Image a.tga\n; a comment\n    Unknown line here\n";
    for (int i = 0; i < 13; ++i) file += "    Hidden\n";
    file += "Ancillary b\nTrigger trigger_b\n    WhenToTest CharacterTurnEnd\n    AcquireAncillary b chance 1\n";
    load(file);
    ASSERT_EQ(loadMessages.size(), 1u);
    std::string expected = "export_descr_ancillaries.txt holds 14 lines that the editor does not know. They are kept "
                           "in the file as they stand, and Save leaves them there, but the editor cannot change them:"
                           "\nline 4: Unknown line here";
    for (int line = 5; line <= 15; ++line) expected += "\nline " + std::to_string(line) + ": Hidden";
    expected += "\nand 2 more";
    EXPECT_EQ(loadMessages[0], expected);
    EXPECT_EQ(keptLinesMessage(session->lastReadReport()), loadMessages[0]);
    EXPECT_EQ(texts(panel().ancillaries), (Names{"a", "b"}));
    // Reading went on behind the unknown lines, as far as the trigger of "b".
    EXPECT_EQ(record("b").trigger.chance, "1");

    // Not again for the same folder in this run: neither a new load nor a save's.
    EXPECT_TRUE(session->LoadWorkspace());
    // Gives the save something to write, so that its own reading of the file is covered as well.
    panel().unique = true;
    ASSERT_TRUE(session->SaveAll());
    EXPECT_TRUE(window.messages.empty());
}

TEST_F(Load, ShowingTheFirstAncillaryRepaintsThePreviewOnce)
{
    load("Ancillary a\n");
    EXPECT_EQ(window.repaints, 0);  // forgotten by load(); count afresh
    int repaintsSeen = 0;
    // The check runs during the repaint, not after the load, because that is when a window would
    // read the picture's name. The counter is captured by reference, so the callback must not be
    // called once this test has returned.
    window.onRepaint = [&] {
        ++repaintsSeen;
        EXPECT_EQ(session->workspace().workingCopy.name, "a");
    };
    session->LoadWorkspace();
    EXPECT_EQ(repaintsSeen, 1);
}

}  // namespace
}  // namespace orvale::test

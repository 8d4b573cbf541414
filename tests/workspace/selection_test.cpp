// Showing one ancillary at a time, reading it back, and keeping its edits.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>
#include <utility>

#include "session_fixture.h"

namespace orvale::test {
namespace {

using Names = std::vector<std::string>;

// The three records differ on purpose: a carries text fields, a culture, an effect and the only
// trigger, b is unique and excludes a, and c has nothing but a picture. Loading shows a first, so
// a test that wants to see a being selected must pick another entry before it.
const char* const kThree =
    "Ancillary a\n"
    "    Image a.tga\n"
    "    ExcludeCultures roman\n"
    "    Description a_desc\n"
    "    EffectsDescription a_effects_desc\n"
    "    Effect Influence  1\n"
    "Ancillary b\n"
    "    Image b.tga\n"
    "    Unique\n"
    "    ExcludedAncillaries a\n"
    "    Effect Command  2\n"
    "Ancillary c\n"
    "    Image c.tga\n"
    "Trigger trigger_a\n"
    "    WhenToTest CharacterTurnEnd\n"
    "    Condition EndedInSettlement\n"
    "    AcquireAncillary a chance 10\n";

class Selection : public SessionTest {};

TEST_F(Selection, DisplayFillsEveryControl)
{
    // Going from b back to a checks clearing as well as filling: whatever b put into the controls
    // has to be gone once a is shown.
    load(kThree);
    pick("b");
    EXPECT_TRUE(panel().unique);
    EXPECT_EQ(panel().image, "b.tga");
    EXPECT_EQ(panel().excludedLine, "a");
    EXPECT_EQ(texts(panel().excluded.current), Names{"a"});
    // Available holds every name that is not in Current, the shown ancillary's own name included,
    // which is why b is offered to itself.
    EXPECT_EQ(texts(panel().excluded.available), (Names{"b", "c"}));
    // The two trailing blanks belong to the name: "Effect Command  2" is cut before its digit, and
    // the rest becomes the value. The first effect is selected at once, so the value control
    // already reads "2".
    EXPECT_EQ(texts(panel().effects.current), Names{"Command  "});
    EXPECT_EQ(panel().effects.current.selected(), 0);
    EXPECT_EQ(panel().value, "2");
    EXPECT_EQ(panel().culturesLine, "");
    EXPECT_EQ(panel().description, "");

    pick("a");
    EXPECT_FALSE(panel().unique);
    EXPECT_TRUE(panel().culture(Culture::Roman));
    EXPECT_EQ(panel().culturesLine, "roman");
    EXPECT_EQ(panel().description, "a_desc");
    EXPECT_EQ(panel().effectsDescription, "a_effects_desc");
    EXPECT_TRUE(panel().excluded.current.empty());
    // a was in b's Current list a moment ago and must return to Available, otherwise each visit
    // would shrink the choice for the next ancillary.
    EXPECT_EQ(texts(panel().excluded.available), (Names{"a", "b", "c"}));
    EXPECT_EQ(texts(panel().effects.current), Names{"Influence  "});
    EXPECT_EQ(texts(panel().effects.available), Names{"Command  "});
    // The trigger is read from the working copy because it was joined to a through its
    // AcquireAncillary line.
    EXPECT_EQ(ws().workingCopy.trigger.whenToTest, "CharacterTurnEnd");
    EXPECT_TRUE(window.messages.empty());
}

TEST_F(Selection, ChoosingTheShownEntryDoesNothingNotEvenARepaint)
{
    load(kThree);
    panel().unique = true;
    // The selection still stands on a, so the call has to return before it refills the controls. A
    // refill would wipe the tick just made, and treating the call as a departure would list a as
    // edited.
    session->SelectAncillary();
    EXPECT_EQ(window.repaints, 0);
    EXPECT_TRUE(panel().unique);
    EXPECT_TRUE(panel().edited.empty());
}

TEST_F(Selection, EachShownAncillaryRepaintsThePreviewWithItsWorkingCopy)
{
    load(kThree);
    std::vector<std::string> painted;
    // The callback reads the working copy during the repaint itself, so it fails if the repaint is
    // asked for before the new record has been put there.
    window.onRepaint = [&] { painted.push_back(session->workspace().workingCopy.image.str()); };
    pick("c");
    pick("b");
    EXPECT_EQ(painted, (Names{"c.tga", "b.tga"}));
}

TEST_F(Selection, LookingWithoutTouchingAddsNothing)
{
    load(kThree);
    pick("b");
    pick("c");
    pick("a");
    // b is visited twice so that a return to an ancillary already seen is covered too. Leaving
    // compares what the controls hold with what was shown, and equal content is not stored.
    pick("b");
    EXPECT_TRUE(panel().edited.empty());
    EXPECT_TRUE(ws().editedRecords.empty());
    EXPECT_FALSE(session->hasUnsavedEdits());
    EXPECT_TRUE(window.messages.empty());
}

// The road of one typical edit: tick "Unique" on a, pick b, save.
TEST_F(Selection, TheRoadOfOneTypicalEdit)
{
    load(kThree);
    ASSERT_EQ(shownName(), "a");
    panel().unique = true;
    // The tick counts as unsaved before anything is stored: the edited list is still empty here
    // and is filled only by the pick that follows.
    EXPECT_TRUE(session->hasUnsavedEdits());
    pick("b");
    EXPECT_EQ(editedNames(), Names{"a"});
    EXPECT_EQ(panel().edited.selected(), 0);
    ASSERT_NE(editedCopy("a"), nullptr);
    EXPECT_EQ(editedCopy("a")->unique, 1);
    // Edits live in a separate copy. The loaded record keeps its old value until SaveAll, which is
    // what the same check after the save shows changing to 1.
    EXPECT_EQ(record("a").unique, 0);
    EXPECT_FALSE(panel().undoEnabled);  // it follows b, which is not edited
    EXPECT_EQ(shownName(), "b");

    // Saving must keep b on show although the edit belonged to a, and it empties the edited list.
    ASSERT_TRUE(session->SaveAll());
    EXPECT_TRUE(window.messages.empty());
    EXPECT_EQ(shownName(), "b");
    EXPECT_TRUE(panel().edited.empty());
    EXPECT_EQ(record("a").unique, 1);
    EXPECT_FALSE(session->hasUnsavedEdits());
    // One line more, in the file's own line end.
    std::string expected = kThree;
    // The new line goes after Image and before ExcludeCultures, and everything else must match to
    // the byte. The find hits a's block, the only one with that culture line.
    expected.insert(expected.find("    ExcludeCultures roman\n"), "    Unique\n");
    EXPECT_EQ(folder.read(kDefinitions), expected);
}

TEST_F(Selection, AnEditedAncillaryShowsItsEditedCopyAndEnablesUndo)
{
    load(kThree);
    panel().unique = true;
    pick("b");
    // The second visit must take a from its edited copy. Showing the loaded record instead would
    // bring back an unticked box, and the next departure would lose the edit.
    pick("a");
    EXPECT_TRUE(panel().unique);
    EXPECT_TRUE(panel().undoEnabled);
    EXPECT_EQ(ws().workingCopy.unique, 1);
    pick("c");
    EXPECT_FALSE(panel().undoEnabled);
}

TEST_F(Selection, LeavingAnEditedAncillaryStoresIntoItsCopy)
{
    load(kThree);
    panel().unique = true;
    pick("b");
    pick("a");
    // This is a second change to an ancillary that already has a copy. The copy is replaced, so
    // the count stays 1, and the earlier tick survives because the copy was what the controls
    // showed.
    panel().image = "new.tga";
    pick("c");
    ASSERT_EQ(ws().editedRecords.count(), 1);
    EXPECT_EQ(editedCopy("a")->image, "new.tga");
    EXPECT_EQ(editedCopy("a")->unique, 1);
    EXPECT_EQ(editedNames(), Names{"a"});
}

TEST_F(Selection, ChangesLeftForAnEditedAncillaryAreKept)
{
    load(kThree);
    panel().unique = true;
    pick("b");  // a edited
    ASSERT_EQ(editedNames(), Names{"a"});
    // Two things meet in the next pick: b has changes to store, and a has a stored copy to show. b
    // must be stored first, since filling the controls with a overwrites the only place where
    // "changed.tga" exists.
    panel().image = "changed.tga";  // b changed, not yet edited
    pick("a");  // to an edited ancillary
    EXPECT_EQ(editedNames(), (Names{"a", "b"}));
    ASSERT_NE(editedCopy("b"), nullptr);
    EXPECT_EQ(editedCopy("b")->image, "changed.tga");
    EXPECT_EQ(shownName(), "a");
    EXPECT_TRUE(panel().unique);
    EXPECT_EQ(panel().image, "a.tga");
}

TEST_F(Selection, APictureOrTriggerChangeMakesTheAncillaryEdited)
{
    load(kThree);
    // SetPicture changes the control and the working copy together and repaints once, unlike a
    // name typed into the control, which leaves the working copy as it was.
    session->SetPicture("found.tga");
    EXPECT_EQ(panel().image, "found.tga");
    EXPECT_EQ(ws().workingCopy.image, "found.tga");
    EXPECT_EQ(window.repaints, 1);
    pick("b");
    ASSERT_NE(editedCopy("a"), nullptr);
    EXPECT_EQ(editedCopy("a")->image, "found.tga");

    // The trigger is changed straight in the working copy, with no control touched, so leaving b
    // has to compare the trigger as well as the controls.
    session->workingCopy().trigger.chance = "99";
    pick("c");
    ASSERT_NE(editedCopy("b"), nullptr);
    EXPECT_EQ(editedCopy("b")->trigger.chance, "99");
}

TEST_F(Selection, ATypedPictureNameReachesOnlyTheCommitNotTheWorkingCopy)
{
    load(kThree);
    panel().image = "typed.tga";
    EXPECT_EQ(ws().workingCopy.image, "a.tga");
    EXPECT_EQ(session->CommitRecord().image, "typed.tga");
}

TEST_F(Selection, ASelectedNameWithoutARecordIsNotFound)
{
    load(kThree);
    pick("b");
    // The name is put into the list alone, with no record behind it, to reach the failing lookup.
    panel().ancillaries.add("ghost");
    const int shown = ws().shownIndex;
    // Picking b has already repainted once, so the window is cleared here for the zero below to
    // speak of the failed pick alone.
    window.forget();
    pick("ghost");
    EXPECT_EQ(window.messages, Names{"Not Found"});
    // A failed lookup must leave index, working copy and controls all on b. If only some of them
    // moved on, a later departure would store b's content under the wrong ancillary.
    EXPECT_EQ(ws().shownIndex, shown);
    EXPECT_EQ(ws().workingCopy.name, "b");
    EXPECT_EQ(panel().image, "b.tga");
    EXPECT_EQ(window.repaints, 0);
}

TEST_F(Selection, EffectsOfTwoSpellingsShowInTheirOrder)
{
    // Both spellings give one catalogue name: "Influence -1" is cut to "Influence -" and its dash
    // becomes a blank, which equals the "Influence  " of y. Available is therefore empty while x
    // is shown.
    load("Ancillary x\n    Effect Brave  1\n    Effect Influence -1\n"
         "Ancillary y\n    Effect Influence  2\n");
    EXPECT_EQ(texts(panel().effects.current), (Names{"Brave  ", "Influence  "}));
    EXPECT_TRUE(panel().effects.available.empty());
    EXPECT_EQ(panel().value, "1");
}

TEST_F(Selection, ANegativeValueAfterTwoBlanksIsFoundUnderTheCataloguesName)
{
    load("Ancillary a\n    Effect Influence  -3\n    Effect Command  2\n");
    EXPECT_TRUE(loadMessages.empty());
    // "Influence  -3" is cut to "Influence  -" and the dash turns into a third blank, while a
    // display name ends in two. The effect must still be found, and its value keeps the minus
    // sign.
    EXPECT_EQ(ws().effectCatalogue, (Names{"Influence   ", "Command  "}));
    EXPECT_EQ(texts(panel().effects.current), (Names{"Influence   ", "Command  "}));
    EXPECT_EQ(panel().value, "-3");
}

TEST_F(Selection, AnEffectNotAvailableIsAnnouncedAndTheRestShown)
{
    // The display looks for "Anti  ", the catalogue holds "Anti Cavalry ".
    load("Ancillary a\n    Effect Anti-Cavalry 3\n    Effect Command  2\n");
    EXPECT_EQ(loadMessages, Names{"Effect not found"});
    EXPECT_EQ(texts(panel().effects.current), Names{"Command  "});
    // The entry that could not be shown is still committed, in its old place and spelling. Commit
    // therefore can't be built from the Current list alone, or a mere look would delete the
    // effect.
    EXPECT_EQ(session->CommitRecord().effects, "Anti-Cavalry 3/Command  2/");
}

TEST_F(Selection, AnEffectNamedTwiceShowsOnceIsAnnouncedAndIsKept)
{
    load("Ancillary a\n    Effect Influence  1\n    Effect Influence  2\n");
    // The first entry moves "Influence  " out of Available, so the second finds nothing to move
    // and is announced. Both values are still committed, in order.
    EXPECT_EQ(loadMessages, Names{"Effect not found"});
    EXPECT_EQ(texts(panel().effects.current), Names{"Influence  "});
    EXPECT_EQ(session->CommitRecord().effects, "Influence  1/Influence  2/");
}

// A box is ticked by its own word, letter case significant; a word that only
// contains it ticks nothing and stays as it is.
TEST_F(Selection, CulturesAreTickedByTheirOwnWordsAlone)
{
    load("Ancillary a\n    ExcludeCultures greek,roman\n"
         "Ancillary b\n    ExcludeCultures romans\n"
         "Ancillary c\n    ExcludeCultures Greek\n"
         "Ancillary d\n    ExcludeCultures middle_eastern, eastern_european\n");
    EXPECT_TRUE(panel().culture(Culture::Greek));
    EXPECT_TRUE(panel().culture(Culture::Roman));
    EXPECT_EQ(panel().culturesLine, "greek, roman");
    const struct {
        const char* name;
        const char* line;
    } others[] = {{"b", "romans"}, {"c", "Greek"}, {"d", "middle_eastern, eastern_european"}};
    for (const auto& other : others) {
        pick(other.name);
        // With no box ticked, the line and the committed text must still carry the unknown words
        // exactly as written.
        for (bool ticked : panel().cultures) EXPECT_FALSE(ticked) << other.name;
        EXPECT_EQ(panel().culturesLine, other.line);
        EXPECT_EQ(session->CommitRecord().excludeCultures, other.line);
    }
    // This covers a as well: its "greek,roman" is shown as "greek, roman", and that change of
    // spacing alone must not make it edited.
    EXPECT_TRUE(panel().edited.empty());
}

TEST_F(Selection, ExclusionPiecesAreNamesWithoutTheBlanksAroundThem)
{
    // The pieces have a blank before, a blank after and a tab before the name, and x excludes
    // itself, which is allowed. The line keeps the text as written; only the list entries are
    // trimmed.
    load("Ancillary x\n    ExcludedAncillaries a, b,c ,\tx\n"
         "Ancillary a\nAncillary b\nAncillary c\n");
    pick("x");
    EXPECT_EQ(panel().excludedLine, "a, b,c ,\tx");
    EXPECT_EQ(texts(panel().excluded.current), (Names{"a", "b", "c", "x"}));
    EXPECT_TRUE(panel().excluded.available.empty());
}

TEST_F(Selection, ANameExcludedTwiceEndsUpOnceAndUnknownNamesAreKeptSilently)
{
    load("Ancillary x\n    ExcludedAncillaries a, a, nobody\nAncillary a\n");
    pick("x");
    EXPECT_EQ(texts(panel().excluded.current), Names{"a"});
    // The repeated a is written once, while "nobody", which has no record and so no list entry, is
    // carried through without a message.
    EXPECT_EQ(session->CommitRecord().excludedAncillaries, "a, nobody");
    EXPECT_TRUE(window.messages.empty());
}

TEST_F(Selection, ARecordWithoutEffectsLeavesTheValueAlone)
{
    load(kThree);
    pick("b");
    const int valueIndex = ws().valueIndex;
    pick("c");
    // c has no effect to select, so the value and its index stay as b left them. An empty Current
    // list, not an empty value, is the sign that there is nothing to edit.
    EXPECT_EQ(panel().value, "2");
    EXPECT_EQ(ws().valueIndex, valueIndex);
    EXPECT_TRUE(panel().effects.current.empty());
}

TEST_F(Selection, CommitReadsTheControlsAndTheWorkingCopysTrigger)
{
    load(kThree);
    // Both long texts exceed what a record holds: 300 characters are cut to 254 for the
    // description, and 80 to 63 for the picture.
    panel().description = std::string(300, 'd');
    panel().effectsDescription = "fx";
    panel().image = std::string(80, 'i');
    // Setting the box runs no handler, so it is the commit that brings the cultures line up to
    // date. roman was ticked by the file, and greek comes before it in the fixed order.
    panel().culture(Culture::Greek) = true;
    const AncillaryRecord r = session->CommitRecord();
    EXPECT_EQ(r.name, "a");
    EXPECT_EQ(r.description, std::string(254, 'd'));
    EXPECT_EQ(r.effectsDescription, "fx");
    EXPECT_EQ(r.image, std::string(63, 'i'));
    EXPECT_EQ(r.excludeCultures, "greek, roman");
    EXPECT_EQ(panel().culturesLine, "greek, roman");
    EXPECT_EQ(r.effects, "Influence  1/");
    EXPECT_EQ(r.trigger, ws().workingCopy.trigger);
    EXPECT_EQ(r.trigger.conditionCount(), 1);
    EXPECT_EQ(r.unique, 0);
}

TEST_F(Selection, NewAncillaryIsListedAndShownKeepingTheEditsOfTheOneBefore)
{
    load(kThree);
    pick("c");
    panel().unique = true;
    AncillaryRecord fresh;
    fresh.name = "Abc";
    fresh.effects = "Influence  1/";
    fresh.trigger.name = "trigger_Abc";
    session->AddNewAncillary(fresh);
    // The list is sorted without regard to letter case: by plain character codes "Abc" would stand
    // before "a".
    EXPECT_EQ(texts(panel().ancillaries), (Names{"a", "Abc", "b", "c"}));
    EXPECT_EQ(panel().count, "4 Ancillaries");
    EXPECT_EQ(shownName(), "Abc");
    EXPECT_EQ(ws().workingCopy.name, "Abc");
    EXPECT_EQ(texts(panel().effects.current), Names{"Influence  "});
    EXPECT_EQ(editedNames(), Names{"c"});
    EXPECT_EQ(editedCopy("c")->unique, 1);
    // The new name is not offered for exclusion yet; it joins Available after a save.
    EXPECT_EQ(texts(panel().excluded.available), (Names{"a", "b", "c"}));
    // The record is appended at index 3 although the list shows it at position 1, so a list
    // position must never be used as a record index.
    EXPECT_EQ(session->findRecord("Abc"), 3);
}

TEST_F(Selection, ANewAncillaryCountsAsUnsavedUntilSaved)
{
    load(kThree);
    AncillaryRecord fresh;
    fresh.name = "d";
    session->AddNewAncillary(fresh);
    // A new ancillary is no edited copy of a loaded record, so the edited list stays empty and the
    // unsaved state has to be known from elsewhere.
    EXPECT_TRUE(panel().edited.empty());
    EXPECT_TRUE(session->hasUnsavedEdits());
    ASSERT_TRUE(session->SaveAll());
    EXPECT_FALSE(session->hasUnsavedEdits());
    EXPECT_EQ(shownName(), "d");
    EXPECT_EQ(texts(panel().excluded.available), (Names{"a", "b", "c", "d"}));
}

TEST_F(Selection, ANewAncillaryInAnEmptyWorkspaceIsShown)
{
    // Nothing is loaded, so there is no previous ancillary whose changes could be stored before
    // the new one is shown.
    open();
    AncillaryRecord fresh;
    fresh.name = "only";
    session->AddNewAncillary(fresh);
    EXPECT_EQ(shownName(), "only");
    EXPECT_EQ(panel().count, "1 Ancillaries");
}

TEST_F(Selection, TheTooltipOfAnExcludedListNamesTheRecordsEffects)
{
    load(kThree);
    // Without a selection the tooltip is empty. With one it is the name, a colon and the record's
    // effects text, closing slash included.
    EXPECT_EQ(session->exclusionTooltip(panel().excluded.available), "");
    choose(panel().excluded.available, "a");
    EXPECT_EQ(session->exclusionTooltip(panel().excluded.available), "a: Influence  1/");
}

// ---- Real mods -------------------------------------------------------------

// The pieces of a comma-separated text without the blanks around them.
std::multiset<std::string> commaPieces(std::string_view text)
{
    // A multiset ignores order but counts repeats, so a word lost from a pair of equal ones is
    // still noticed.
    std::multiset<std::string> pieces;
    std::size_t start = 0;
    // The start may equal the size, as after the comma ending "a,": the last piece is then empty
    // and dropped, and the next start lies past the end, which stops the loop.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find(',', start), text.size());
        std::string_view piece = text.substr(start, end - start);
        while (!piece.empty() && (piece.front() == ' ' || piece.front() == '\t')) piece.remove_prefix(1);
        while (!piece.empty() && (piece.back() == ' ' || piece.back() == '\t')) piece.remove_suffix(1);
        if (!piece.empty()) pieces.emplace(piece);
        start = end + 1;
    }
    return pieces;
}

// Each entry of an effects text as its effect (the name up to the first "-" or
// digit) and the rest of the entry, both without trailing blanks, in order.
std::vector<std::pair<std::string, std::string>> effectEntries(std::string_view effects)
{
    std::vector<std::pair<std::string, std::string>> entries;
    std::size_t start = 0;
    while (start < effects.size()) {
        const std::size_t end = std::min(effects.find('/', start), effects.size());
        const std::string_view entry = effects.substr(start, end - start);
        if (!entry.empty()) {
            // "Influence  -3" becomes "Influence" and "-3", and "Anti-Cavalry 3" becomes "Anti"
            // and "-Cavalry 3". An entry with neither dash nor digit has an empty rest.
            std::size_t cut = 0;
            while (cut < entry.size() && entry[cut] != '-' && (entry[cut] < '0' || entry[cut] > '9')) ++cut;
            std::string_view name = entry.substr(0, cut);
            while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.remove_suffix(1);
            std::string_view rest = entry.substr(cut);
            while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t')) rest.remove_suffix(1);
            entries.emplace_back(std::string(name), std::string(rest));
        }
        start = end + 1;
    }
    return entries;
}

// Every ancillary of a real mod, shown and read back with nothing edited,
// keeps each of its effects with its value in its place, each culture word
// and each excluded name, also those no control can show.
TEST_F(Selection, EveryAncillaryOfARealModKeepsWhatItHoldsThroughDisplayAndCommit)
{
    for (const char* mod : {"rop", "rtwbi", "kingdoms"}) {
        SCOPED_TRACE(mod);
        const std::string path = std::string(ORVALE_CORPUS_DIR) + "/" + mod + "/data/export_descr_ancillaries.txt";
        std::ifstream in(path, std::ios::binary);
        // The skip ends the whole test, not just this round of the loop.
        if (!in) GTEST_SKIP() << "corpus not present: " << path;
        load(std::string(std::istreambuf_iterator<char>(in), {}));
        int notFound = 0;
        for (const std::string& name : panel().ancillaries.entries()) {
            const AncillaryRecord& loaded = record(name);
            window.forget();
            panel().ancillaries.select(panel().ancillaries.find(name));
            session->SelectAncillary();
            notFound += static_cast<int>(std::count(window.messages.begin(), window.messages.end(), "Effect not found"));
            const AncillaryRecord committed = session->CommitRecord();
            EXPECT_EQ(effectEntries(committed.effects.view()), effectEntries(loaded.effects.view())) << name;
            EXPECT_EQ(commaPieces(committed.excludeCultures.view()), commaPieces(loaded.excludeCultures.view())) << name;
            std::multiset<std::string> excluded = commaPieces(loaded.excludedAncillaries.view());
            // Commit writes a repeated name once, so the expectation is reduced likewise. From {a,
            // a, b} the first a is erased because two are counted, the second stays, and erase
            // hands back the next valid position.
            for (auto it = excluded.begin(); it != excluded.end();) it = excluded.count(*it) > 1 ? excluded.erase(it) : std::next(it);
            EXPECT_EQ(commaPieces(committed.excludedAncillaries.view()), excluded) << name;
        }
        EXPECT_TRUE(panel().edited.empty());
        std::cout << mod << ": " << panel().ancillaries.count() << " ancillaries shown, " << notFound
                  << " effect entries kept without being shown\n";
    }
}

}  // namespace
}  // namespace orvale::test

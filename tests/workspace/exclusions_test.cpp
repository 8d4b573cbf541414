// Excluded ancillaries and excluded cultures.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "session_fixture.h"
#include "workspace/panel_ops.h"

namespace orvale::test {
namespace {

using Names = std::vector<std::string>;

// x comes first in the file but last in the alphabet, so expecting c, x or b, c, x in a list shows
// that the list goes by name and not by file order.
const char* const kFour =
    "Ancillary x\n"
    "    Effect Influence  1\n"
    "Ancillary a\n"
    "Ancillary b\n"
    "Ancillary c\n";

class Exclusions : public SessionTest {
protected:
    // AddExclusion takes no name: it acts on the row selected in the Available list, so the row
    // has to be chosen first.
    void exclude(std::string_view name)
    {
        choose(panel().excluded.available, name);
        session->AddExclusion();
    }
    // The mirror of exclude: RemoveExclusion works on the selection in the Current list, so a name
    // that list does not hold cannot be removed this way.
    void unexclude(std::string_view name)
    {
        choose(panel().excluded.current, name);
        session->RemoveExclusion();
    }
};

// b is added before a and the line reads "b, a", so the line is not sorted although the lists are.
// Removing b puts it back at its alphabetical place in Available, before c, not at the end.
TEST_F(Exclusions, NamesJoinInTheOrderAdded)
{
    load(kFour);
    pick("x");
    exclude("b");
    exclude("a");
    EXPECT_EQ(panel().excludedLine, "b, a");
    EXPECT_EQ(texts(panel().excluded.available), (Names{"c", "x"}));
    unexclude("b");
    EXPECT_EQ(panel().excludedLine, "a");
    EXPECT_EQ(texts(panel().excluded.available), (Names{"b", "c", "x"}));
    EXPECT_EQ(session->CommitRecord().excludedAncillaries, "a");
}

TEST_F(Exclusions, AStoredLineIsShownVerbatimUntilTheFirstChange)
{
    load("Ancillary x\n    ExcludedAncillaries a,b\nAncillary a\nAncillary b\nAncillary c\n");
    pick("x");
    EXPECT_EQ(panel().excludedLine, "a,b");
    // Committing builds the line anew with ", " between names, so "a,b" comes back as "a, b", and
    // the panel then shows that form too.
    const AncillaryRecord committed = session->CommitRecord();
    EXPECT_EQ(committed.excludedAncillaries, "a, b");
    EXPECT_EQ(panel().excludedLine, "a, b");
    // The normalised form alone does not make x edited.
    pick("a");
    EXPECT_TRUE(panel().edited.empty());
    pick("x");
    exclude("c");
    EXPECT_EQ(panel().excludedLine, "a, b, c");
}

TEST_F(Exclusions, AddingAndRemovingWithoutASelectionDoNothing)
{
    load(kFour);
    session->AddExclusion();
    session->RemoveExclusion();
    EXPECT_TRUE(panel().excluded.current.empty());
    EXPECT_EQ(panel().excludedLine, "");
    exclude("a");
    // Clearing the selection leaves AddExclusion no row to take, so the line stays at "a" and no
    // neighbouring name slips in.
    panel().excluded.available.select(-1);
    session->AddExclusion();
    EXPECT_EQ(panel().excludedLine, "a");
}

TEST_F(Exclusions, AddingFoldsThePendingEffectValue)
{
    load(kFour);
    pick("x");
    // The 4 stands only in the value box at this point. Adding an exclusion has to carry it into
    // the working copy, or the effects would still say 1, and the box must keep showing 4
    // afterwards.
    panel().value = "4";
    exclude("a");
    EXPECT_EQ(ws().workingCopy.effects, "Influence  4/");
    EXPECT_EQ(panel().value, "4");
}

TEST_F(Exclusions, AnExclusionThatWouldNotFitIsRefused)
{
    std::string file = "Ancillary x\n";
    // Five names of 60 characters each. Four of them with three ", " between make 4 * 60 + 3 * 2 =
    // 246 characters; the fifth would bring the line to 246 + 2 + 60 = 308.
    for (char c = 'a'; c <= 'e'; ++c) file += "Ancillary " + std::string(60, c) + "\n";
    load(file);
    pick("x");
    window.defaultAnswer = true;  // a fourth name, past what the game reads
    for (char c = 'a'; c <= 'd'; ++c) exclude(std::string(60, c));
    EXPECT_EQ(panel().excludedLine.size(), 4u * 60 + 3 * 2);
    EXPECT_EQ(window.questions.size(), 1u);
    exclude(std::string(60, 'e'));
    // Still one question, the one for the fourth name: when the line has no room the name is
    // refused with a message, and the user is not asked about the number of names.
    EXPECT_EQ(window.questions.size(), 1u);
    EXPECT_EQ(window.messages, Names{std::string(kExclusionsFullMessage)});
    EXPECT_EQ(panel().excluded.current.count(), 4);
    EXPECT_EQ(session->CommitRecord().excludedAncillaries, panel().excludedLine);
}

TEST_F(Exclusions, CulturesComeInTheirFixedOrder)
{
    load(kFour);
    EXPECT_EQ(panel().culturesLine, "");
    session->ToggleCulture(Culture::Roman);
    EXPECT_EQ(panel().culturesLine, "roman");
    session->ToggleCulture(Culture::Roman);
    // Greek is ticked before Barbarian, yet barbarian comes first on the line: the order of
    // ticking does not matter.
    session->ToggleCulture(Culture::Greek);
    session->ToggleCulture(Culture::Barbarian);
    EXPECT_EQ(panel().culturesLine, "barbarian, greek");
    // Writing the box directly does not rebuild the line, which is what CultureClicked is for.
    // ToggleCulture changes the box and the line in one call.
    panel().culture(Culture::Egyptian) = true;  // as the window copies a click in
    session->CultureClicked();
    EXPECT_EQ(panel().culturesLine, "barbarian, egyptian, greek");
    for (int i = 0; i < kCultureCount; ++i) panel().cultures[static_cast<std::size_t>(i)] = true;
    session->CultureClicked();
    EXPECT_EQ(panel().culturesLine, "barbarian, carthaginian, eastern, egyptian, greek, roman");
}

// Cultures no box stands for stay, after the boxes' words, whatever the boxes
// are ticked to.
TEST_F(Exclusions, CulturesWithoutABoxAreKeptAfterTheBoxes)
{
    // The input mixes both kinds of word and both spacings. The words with a box, roman and
    // barbarian, are put in box order, then nomad and hun follow in the order they had. Unlike the
    // excluded ancillaries, the line is already in this form right after loading.
    load("Ancillary a\n    ExcludeCultures roman, nomad, barbarian,hun\nAncillary b\n");
    EXPECT_EQ(panel().culturesLine, "barbarian, roman, nomad, hun");
    EXPECT_EQ(session->CommitRecord().excludeCultures, "barbarian, roman, nomad, hun");
    session->ToggleCulture(Culture::Greek);
    EXPECT_EQ(panel().culturesLine, "barbarian, greek, roman, nomad, hun");
    // All three boxes are ticked by now, Greek by the toggle above and the other two from the
    // file, so one toggle each clears them and leaves just the kept words.
    for (const Culture c : {Culture::Greek, Culture::Roman, Culture::Barbarian}) session->ToggleCulture(c);
    EXPECT_EQ(panel().culturesLine, "nomad, hun");
    EXPECT_EQ(session->CommitRecord().excludeCultures, "nomad, hun");
    pick("b");
    // Picking b stores the changes to a as an edited copy. The assertion stops the test before the
    // next line would dereference a null pointer.
    ASSERT_NE(editedCopy("a"), nullptr);
    EXPECT_EQ(editedCopy("a")->excludeCultures, "nomad, hun");
    EXPECT_EQ(panel().culturesLine, "");
    pick("a");
    EXPECT_EQ(panel().culturesLine, "nomad, hun");
}

TEST_F(Exclusions, LookingAtCulturesWithoutABoxEditsNothing)
{
    load("Ancillary a\n    ExcludeCultures roman, persian\nAncillary b\n");
    // Moving to b leaves a with its boxes untouched, and persian, which has no box, must not make
    // a count as edited.
    pick("b");
    EXPECT_TRUE(panel().edited.empty());
}

// Names the lists do not hold (no ancillary of that name) stay, after the
// names of the Current list.
TEST_F(Exclusions, NamesTheListsDoNotHoldAreKeptAfterTheOthers)
{
    // ghost is written before a but comes out after it: the line is built from the Current list
    // first and the kept names are added behind.
    load("Ancillary x\n    ExcludedAncillaries ghost, a\nAncillary a\nAncillary b\n");
    pick("x");
    EXPECT_EQ(texts(panel().excluded.current), Names{"a"});
    EXPECT_EQ(session->CommitRecord().excludedAncillaries, "a, ghost");
    exclude("b");
    EXPECT_EQ(panel().excludedLine, "a, b, ghost");
    // Emptying the Current list does not empty the line, since ghost was never a row in it.
    unexclude("a");
    unexclude("b");
    EXPECT_EQ(panel().excludedLine, "ghost");
    pick("a");
    ASSERT_NE(editedCopy("x"), nullptr);
    EXPECT_EQ(editedCopy("x")->excludedAncillaries, "ghost");
    EXPECT_TRUE(window.messages.empty());
}

// The game reads at most three names on the line: a fourth (kept names
// counted) is added only when the user says so.
TEST_F(Exclusions, AFourthNameIsAddedOnlyAfterAYes)
{
    // Both answers start from the same file. The second pass relies on load to give back an
    // unedited x and an empty list of questions, which is checked before c is added.
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes);
        // a and the kept ghost make two names, so b is the third and c the fourth. Counting the
        // Current list alone would make c the third, and no question would be asked.
        load("Ancillary x\n    ExcludedAncillaries a, ghost\nAncillary a\nAncillary b\nAncillary c\n");
        pick("x");
        exclude("b");  // the third: no question
        EXPECT_TRUE(window.questions.empty());
        window.answers = {yes};
        exclude("c");
        EXPECT_EQ(window.questions, Names{tooManyExclusionsQuestion("c", 4)});
        EXPECT_EQ(texts(panel().excluded.current), yes ? (Names{"a", "b", "c"}) : (Names{"a", "b"}));
        EXPECT_EQ(panel().excludedLine, yes ? "a, b, c, ghost" : "a, b, ghost");
        EXPECT_EQ(texts(panel().excluded.available), yes ? (Names{"x"}) : (Names{"c", "x"}));
        EXPECT_TRUE(window.messages.empty());
    }
}

// The lines of `bytes` (line ends dropped) that `other` does not have at the
// same place; both must have as many lines.
std::vector<std::string> changedLines(const std::string& bytes, const std::string& other)
{
    // A last line without a line end still counts: find gives npos, min turns it into the text's
    // size, and start then passes the end. So "a\nb" and "a\nb\n" both split into a and b, and a
    // missing final line end is not reported as a change.
    const auto split = [](const std::string& text) {
        std::vector<std::string> lines;
        std::size_t start = 0;
        while (start < text.size()) {
            const std::size_t end = std::min(text.find('\n', start), text.size());
            lines.push_back(text.substr(start, end - start));
            start = end + 1;
        }
        return lines;
    };
    const std::vector<std::string> a = split(bytes), b = split(other);
    std::vector<std::string> changed;
    // Differing line counts give one descriptive entry instead of a comparison by position, where
    // everything after an inserted line would differ. A caller that expects one changed line must
    // therefore also look at its text, as the test below does.
    if (a.size() != b.size()) return {"(" + std::to_string(a.size()) + " lines against " + std::to_string(b.size()) + ")"};
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) changed.push_back(a[i]);
    return changed;
}

// On a real mod whose cultures have no box (nomad, hun): ticking a box of one
// ancillary that excludes them rewrites its one line, keeping them.
TEST_F(Exclusions, ATickOnARealModKeepsTheCulturesWithoutABox)
{
    const std::string path = std::string(ORVALE_CORPUS_DIR) + "/rtwbi/data/export_descr_ancillaries.txt";
    // Opened as binary so that the line ends reach load unchanged.
    std::ifstream in(path, std::ios::binary);
    if (!in) GTEST_SKIP() << "corpus not present: " << path;
    load(std::string(std::istreambuf_iterator<char>(in), {}));
    // Taken from the test's own folder after loading, so the comparison is with the bytes SaveAll
    // starts from.
    const std::string before = folder.read(kDefinitions);
    std::string name;
    // The record must exclude nomad but not yet greek; otherwise the toggle below would untick
    // Greek and take a word away.
    for (const AncillaryRecord& r : ws().records)
        if (r.excludeCultures.view().find("nomad") != std::string_view::npos &&
            r.excludeCultures.view().find("greek") == std::string_view::npos) {
            name = r.name.str();
            break;
        }
    ASSERT_FALSE(name.empty());
    pick(name);
    const std::string line = panel().culturesLine;
    session->ToggleCulture(Culture::Greek);
    ASSERT_TRUE(session->SaveAll());
    const std::vector<std::string> changed = changedLines(folder.read(kDefinitions), before);
    // The message guards against an empty list, because a size of 0 also fails here and changed[0]
    // would then be out of range.
    ASSERT_EQ(changed.size(), 1u) << (changed.empty() ? std::string() : changed[0]);
    for (const char* word : {"nomad", "greek"}) EXPECT_NE(changed[0].find(word), std::string::npos) << changed[0];
    // The saved line must have grown by exactly ", greek", 7 characters, so no other culture was
    // lost or doubled on the way.
    EXPECT_EQ(record(name).excludeCultures.view().size(), line.size() + std::string_view(", greek").size());
}

}  // namespace
}  // namespace orvale::test

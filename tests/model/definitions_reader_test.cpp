/*
 * Feeds short definitions texts to readDefinitions and checks both the records it fills and the
 * report it returns on the file: lines read past, cut texts, trigger matches and byte spans. Tests
 * go through read(), which gathers records, report and messages from one call. Tables hold the
 * cases that differ only in input and expected outcome, while the other tests each follow one rule
 * in detail. Line numbers in the report count from 1; record and trigger indexes count from 0,
 * with -1 for none.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/definitions_reader.h"

namespace orvale {
namespace {

// A read delivers its outcome in three ways: the list it is handed, the value it returns and the
// callback. Keeping them together lets a test check that they agree.
struct Read {
    RecordList records;
    ReadReport report;
    std::vector<std::string> messages;
};

Read read(std::string_view text)
{
    Read r;
    // Each message is copied into a string, so it does not matter how long the text behind the
    // view lives after the callback.
    r.report = readDefinitions(text, r.records, [&](std::string_view m) { r.messages.emplace_back(m); });
    return r;
}

// Keeps list order, repeated names and empty names, so one comparison checks the number of records
// and their order as well.
std::vector<std::string> names(const RecordList& list)
{
    std::vector<std::string> out;
    for (const auto& r : list) out.push_back(r.name.str());
    return out;
}

using Names = std::vector<std::string>;

TEST(DefinitionsReader, ReadsEveryFieldOfADefinitionAndItsTrigger)
{
    const Read r = read(
        "; header comment\r\n"
        "Ancillary scribe\r\n"
        "    Image scribe_ancillary.tga\r\n"
        "    Unique\r\n"
        "    ExcludedAncillaries poet, bard\r\n"
        "    ExcludeCultures greek, roman\r\n"
        "    Description scribe_desc\r\n"
        "    EffectsDescription scribe_effects_desc\r\n"
        "    Effect Influence  1 ; comment after\r\n"
        "    Effect Command -2\r\n"
        "\r\n"
        "Trigger trigger_scribe\r\n"
        "    WhenToTest CharacterTurnEnd\r\n"
        "    Condition EndedInSettlement\r\n"
        "          and not IsGeneral\r\n"
        "          and  Trait Smart >= 1 \r\n"
        "    AcquireAncillary scribe  chance  10\r\n");
    ASSERT_EQ(r.records.count(), 1);
    const AncillaryRecord& a = r.records[0];
    EXPECT_EQ(a.name, "scribe");
    EXPECT_EQ(a.image, "scribe_ancillary.tga");
    EXPECT_EQ(a.unique, 1);
    EXPECT_EQ(a.excludedAncillaries, "poet, bard");
    EXPECT_EQ(a.excludeCultures, "greek, roman");
    EXPECT_EQ(a.description, "scribe_desc");
    EXPECT_EQ(a.effectsDescription, "scribe_effects_desc");
    // Each Effect line adds its text and a slash. The two blanks inside the first entry stay, but
    // the one before the comment is dropped.
    EXPECT_EQ(a.effects, "Influence  1/Command -2/");
    EXPECT_EQ(a.trigger.name, "trigger_scribe");
    EXPECT_EQ(a.trigger.whenToTest, "CharacterTurnEnd");
    // The Condition line fills slot 0 and each line starting with "and" fills the next, so three
    // lines give slots 0 to 2.
    EXPECT_EQ(a.trigger.conditionCount(), 3);
    EXPECT_EQ(a.trigger.condition(0), "EndedInSettlement");
    EXPECT_EQ(a.trigger.condition(1), "not IsGeneral");
    // Just one blank after "and" belongs to the keyword. The second blank and the one at the end
    // of the line are part of the stored condition.
    EXPECT_EQ(a.trigger.condition(2), " Trait Smart >= 1 ");
    EXPECT_EQ(a.trigger.chance, "10");
    EXPECT_TRUE(r.report.keptLines.empty());
    EXPECT_TRUE(r.messages.empty());
    ASSERT_EQ(r.report.triggers.size(), 1u);
    EXPECT_TRUE(r.report.triggers[0].attached);
    EXPECT_TRUE(r.report.triggers[0].complete);
    EXPECT_EQ(r.report.triggers[0].line, 12u);
    EXPECT_EQ(r.report.ancillaryLines, (std::vector<std::size_t>{2}));
}

// Reduces the kept lines to their numbers, in the report's order, so that a table row can state
// them as a short list.
std::vector<std::size_t> keptLineNumbers(const ReadReport& report)
{
    std::vector<std::size_t> out;
    for (const auto& k : report.keptLines) out.push_back(k.line);
    return out;
}

using Lines = std::vector<std::size_t>;

// An empty string in expectedNames is a record without a name, which is not the same as no record:
// an AcquireAncillary line outside a trigger block makes one.
struct GrammarCase {
    const char* what;
    std::string text;
    Names expectedNames;
    Lines kept;  // lines the grammar does not know, read past
};

class Grammar : public testing::TestWithParam<GrammarCase> {};

// Both checks are EXPECT, so a failing case shows its names and its kept lines together.
TEST_P(Grammar, TakesInWhatTheGrammarAllowsAndReadsPastTheRest)
{
    const GrammarCase& c = GetParam();
    const Read r = read(c.text);
    EXPECT_EQ(names(r.records), c.expectedNames) << c.what;
    EXPECT_EQ(keptLineNumbers(r.report), c.kept) << c.what;
}

// Keywords are matched exactly once the comment is cut off: "Unique;x" leaves "Unique" and is
// known, while "Unique ;x" leaves a blank behind and is kept. In the last case the unknown lines
// stand at 2, 3, 5 and 6, and the second record and the trigger after them are still read.
INSTANTIATE_TEST_SUITE_P(
    Cases, Grammar,
    testing::Values(
        GrammarCase{"empty file", "", {}, {}},
        GrammarCase{"only comments", ";a\r\n;b\r\n", {}, {}},
        GrammarCase{"first line empty", "\r\nAncillary a\r\n", {"a"}, {}},
        GrammarCase{"tab instead of space is kept", "Ancillary a\r\nImage\tx.tga\r\nAncillary b\r\n", {"a", "b"}, {2}},
        GrammarCase{"Unique followed by a blank", "Ancillary a\r\nUnique \r\nAncillary b\r\n", {"a", "b"}, {2}},
        GrammarCase{"Unique, blank, comment", "Ancillary a\r\nUnique ;x\r\nAncillary b\r\n", {"a", "b"}, {2}},
        GrammarCase{"Unique directly before a comment", "Ancillary a\r\nUnique;x\r\nAncillary b\r\n", {"a", "b"}, {}},
        GrammarCase{"AcquireAncillary outside a block starts a record",
                    "Ancillary a\r\nAcquireAncillary a chance 5\r\n", {"a", ""}, {}},
        GrammarCase{"ExcludedAncillaries is no Ancillary line",
                    "Ancillary a\r\nExcludedAncillaries b\r\n", {"a"}, {}},
        GrammarCase{"a Trigger line with a tab is recognised",
                    "Ancillary a\r\nTrigger\ttrigger_a\r\nAcquireAncillary a chance 1\r\nAncillary b\r\n", {"a", "b"},
                    {}},
        GrammarCase{"lines of the expansion's grammar are read past, triggers included",
                    "Ancillary a\r\nType agent\r\n    Hidden\r\nAncillary b\r\nReligious_Belief pagan  1\r\n"
                    "Transferable 1\r\nTrigger trigger_a\r\nAcquireAncillary a chance 1\r\n",
                    {"a", "b"}, {2, 3, 5, 6}}));

TEST(DefinitionsReader, KeptLinesNameTheirLineTextKeywordAndBlock)
{
    const Read r = read(
        "Type before\r\n"
        "Ancillary a\r\n\r\n;c\r\n    Type spy ;c\r\n    Image a.tga\r\n"
        "Trigger trigger_a\r\n    odd line\r\n    AcquireAncillary a chance 1\r\n"
        "ShowStats 1\r\n");
    ASSERT_EQ(r.records.count(), 1);
    // The Image line comes after the unknown Type line and still reaches the record, so an unknown
    // line does not close the block.
    EXPECT_EQ(r.records[0].image, "a.tga");
    ASSERT_EQ(r.report.keptLines.size(), 4u);
    const auto& before = r.report.keptLines[0];
    EXPECT_EQ(before.line, 1u);
    // No Ancillary line has been read yet, so the line belongs to no record.
    EXPECT_EQ(before.record, -1);
    const auto& inside = r.report.keptLines[1];
    EXPECT_EQ(inside.line, 5u);
    // The indent and the comment are gone, but the blank before the comment stays, as in the file.
    EXPECT_EQ(inside.text, "Type spy ");
    EXPECT_EQ(inside.keyword, "Type");
    EXPECT_EQ(inside.record, 0);
    EXPECT_EQ(inside.trigger, -1);
    const auto& inTrigger = r.report.keptLines[2];
    EXPECT_EQ(inTrigger.line, 8u);
    EXPECT_EQ(inTrigger.keyword, "odd");
    // An index into report.triggers; the unknown line leaves the block open, and the
    // AcquireAncillary line after it still closes it.
    EXPECT_EQ(inTrigger.trigger, 0);
    const auto& after = r.report.keptLines[3];
    EXPECT_EQ(after.line, 10u);
    EXPECT_EQ(after.keyword, "ShowStats");
    EXPECT_EQ(after.record, -1);
}

// Every record after lines the grammar does not know is read, with its
// trigger: the way the sibling game's files and the expansion's mods are.
TEST(DefinitionsReader, ReadsEveryRecordAfterUnknownLinesInsideBlocks)
{
    std::string file;
    // The lines here end in a bare newline, where most of the other tests use a carriage return
    // and newline, so both endings are covered.
    for (int i = 0; i < 50; ++i) {
        const std::string n = "anc" + std::to_string(i);
        file += "Ancillary " + n + "\n    Type agent\n    Transferable 1\n    Image " + n + ".tga\n";
        file += "    Religious_Belief pagan  1\n    Effect Influence  1\n\n";
    }
    // All the triggers come after all the definitions, so each has to find its record by name and
    // not by standing next to it.
    for (int i = 0; i < 50; ++i) {
        const std::string n = "anc" + std::to_string(i);
        file += "Trigger trigger_" + n + "\n    WhenToTest E\n    AcquireAncillary " + n + " chance 5\n\n";
    }
    const Read r = read(file);
    ASSERT_EQ(r.records.count(), 50);
    for (const auto& rec : r.records) {
        EXPECT_EQ(rec.image, rec.name.str() + ".tga");
        EXPECT_EQ(rec.effects, "Influence  1/");
        EXPECT_EQ(rec.trigger.chance, "5");
    }
    // Three lines in each definition are unknown, Type, Transferable and Religious_Belief: 50 * 3
    // = 150.
    EXPECT_EQ(r.report.keptLines.size(), 150u);
}

TEST(DefinitionsReader, EffectsDescriptionIsNotTakenForDescription)
{
    // EffectsDescription comes first and contains the word Description, so a search anywhere in
    // the line would put a_fx into the wrong field.
    const Read r = read("Ancillary a\r\nEffectsDescription a_fx\r\nDescription a_desc\r\n");
    ASSERT_EQ(r.records.count(), 1);
    EXPECT_EQ(r.records[0].effectsDescription, "a_fx");
    EXPECT_EQ(r.records[0].description, "a_desc");
}

TEST(DefinitionsReader, EffectEntries)
{
    const Read r = read(
        "Ancillary a\r\n"
        "Effect Influence  1 \r\n"
        "Effect \r\n"  // "Effect " alone: an empty entry
        "Effect Command 2 ;c\r\n"
        "xEffect Farming 1\r\n");  // contains "Effect " but does not begin with it
    ASSERT_EQ(r.records.count(), 1);
    // Four lines give four entries. The bare "Effect " adds only its slash, and so does the
    // xEffect line, whose text is not taken over; hence the double slashes after 1 and after 2.
    EXPECT_EQ(r.records[0].effects, "Influence  1//Command 2//");
}

TEST(DefinitionsReader, TriggerBlocks)
{
    // The expected values describe record 0 alone, the ancillary named a. Empty strings and lists
    // mean that no trigger reached it or that the trigger left the field unset.
    struct Case {
        const char* what;
        std::string triggers;
        std::string whenToTest, chance;
        std::vector<std::string> conditions;
        std::vector<std::string> messages;
    };
    const std::string defs = "Ancillary a\r\n\r\nAncillary b\r\n\r\n";
    // A block lasts until its AcquireAncillary line, so a Trigger line inside an open block starts
    // nothing new. In that case E2 replaces E1, while D2 joins C1 in the next slot.
    const std::vector<Case> cases = {
        {"the first trigger of one ancillary is its trigger, the second is kept",
         "Trigger trigger_a\r\nWhenToTest E1\r\nCondition C1\r\nAcquireAncillary a chance 1\r\n"
         "Trigger trigger_a2\r\nWhenToTest E2\r\nCondition C2\r\nAcquireAncillary a chance 2\r\n",
         "E1", "1", {"C1"}, {}},
        {"a trigger named after one ancillary belongs to the one it acquires",
         "Trigger trigger_b\r\nWhenToTest E1\r\nAcquireAncillary a chance 1\r\n", "E1", "1", {}, {}},
        {"a trigger whose AcquireAncillary names none goes by its own name",
         "Trigger trigger_a\r\nWhenToTest E1\r\nAcquireAncillary\r\n", "E1", "", {}, {}},
        {"a second Condition line overwrites slot 0",
         "Trigger trigger_a\r\nCondition C1\r\nand D1\r\nCondition C2\r\nAcquireAncillary a chance 3\r\n", "", "3",
         {"C2", "D1"}, {}},
        {"Condition followed by nothing leaves slot 0 empty",
         "Trigger trigger_a\r\nCondition\r\nand D1\r\nAcquireAncillary a chance 3\r\n", "", "3", {}, {}},
        {"a block without AcquireAncillary swallows the next trigger",
         "Trigger trigger_a\r\nWhenToTest E1\r\nCondition C1\r\n"
         "Trigger trigger_b\r\nWhenToTest E2\r\nand D2\r\nAcquireAncillary a chance 7\r\n",
         "E2", "7", {"C1", "D2"}, {}},
        {"unknown lines inside a block are passed over",
         "Trigger trigger_a\r\nWhenToTest E1\r\nsomething odd\r\nAcquireAncillary a chance 4\r\n", "E1", "4", {}, {}},
        {"a trigger of an unknown ancillary is kept with one message",
         "Trigger trigger_zz\r\nWhenToTest E\r\nAcquireAncillary zz chance 1\r\n", "", "", {},
         {"could not find the ancillary of this trigger, which is kept in the file as it stands:\ntrigger_zz (line 5)"}},
    };
    for (const Case& c : cases) {
        const Read r = read(defs + c.triggers);
        // Triggers must not add records, whether they match or not. The ASSERT also protects the
        // access to record 0 below.
        ASSERT_EQ(r.records.count(), 2) << c.what;
        const TriggerRecord& t = r.records[0].trigger;
        EXPECT_EQ(t.whenToTest, c.whenToTest) << c.what;
        EXPECT_EQ(t.chance, c.chance) << c.what;
        std::vector<std::string> conditions;
        // The count stops at the first empty slot. After a Condition line without text, D1 is
        // therefore not counted and the list stays empty.
        for (int i = 0; i < t.conditionCount(); ++i) conditions.emplace_back(t.condition(i));
        EXPECT_EQ(conditions, c.conditions) << c.what;
        EXPECT_EQ(r.messages, c.messages) << c.what;
    }
}

TEST(DefinitionsReader, TriggersBeforeTheirAncillaryAreKeptAndToldOnce)
{
    const Read r = read(
        "Trigger trigger_a\r\nWhenToTest E\r\nAcquireAncillary a chance 1\r\n"
        "Ancillary a\r\n"
        "Trigger trigger_b\r\nAcquireAncillary b chance 1\r\n");
    ASSERT_EQ(r.records.count(), 1);
    EXPECT_TRUE(r.records[0].trigger.name.empty());
    // Both triggers share one message, worded in the plural, with the line on which each starts.
    EXPECT_EQ(r.messages, (std::vector<std::string>{
                              "could not find the ancillaries of these triggers, which are kept in the file as they "
                              "stand:\ntrigger_a (line 1)\ntrigger_b (line 5)"}));
    ASSERT_EQ(r.report.triggers.size(), 2u);
    // The triggers without a match stay in the report with name and line, so a caller can still
    // find them.
    EXPECT_EQ(r.report.unmatchedTriggerCount(), 2u);
    EXPECT_EQ(r.report.triggers[0].name, "trigger_a");
    EXPECT_EQ(r.report.triggers[0].line, 1u);
    EXPECT_EQ(r.report.triggers[1].name, "trigger_b");
    EXPECT_EQ(r.report.triggers[1].line, 5u);
}

// The spans a read keeps: each record's block, its attached trigger's block
// and the line of each field, as bytes of the file.
TEST(DefinitionsReader, KeepsWhereEachBlockAndFieldLineStands)
{
    // The spans are byte offsets into this text, so it is kept in a variable to cut them out of
    // again. The last line has no newline, which makes the final block end at the end of the file.
    const std::string file =
        ";head\n"
        "Ancillary a\n"
        "    Image a.tga\n"
        "    Type x\n"
        "    Effect Influence  1 ;c\n"
        "    Effect Command  2\n"
        "\n"
        "Trigger trigger_a\n"
        "    WhenToTest E\n"
        "    Condition C0\n"
        "          and C1\n"
        "    AcquireAncillary a chance 5\n"
        "Trigger trigger_a2\n"
        "    AcquireAncillary a chance 6";
    const Read r = read(file);
    ASSERT_EQ(r.report.layouts.size(), 1u);
    const DefinitionLayout& d = r.report.layouts[0];
    // Spans are half open: end is the offset just after the last byte, so the length is end -
    // begin.
    const auto text = [&](std::size_t begin, std::size_t end) { return file.substr(begin, end - begin); };
    // The block includes the unknown Type line and ends before the empty line that follows it.
    EXPECT_EQ(text(d.block.begin, d.block.end),
              "Ancillary a\n    Image a.tga\n    Type x\n    Effect Influence  1 ;c\n    Effect Command  2\n");
    EXPECT_EQ(text(d.ancillaryLine.begin, d.ancillaryLine.end), "Ancillary a\n");
    const BlockLines lines = r.report.definitionLines(0);
    ASSERT_EQ(lines[LineKind::Image].size(), 1u);
    EXPECT_EQ(lines[LineKind::Image][0].line, 3u);
    ASSERT_EQ(lines[LineKind::Effect].size(), 2u);
    const LineSpan& effect = lines[LineKind::Effect][0];
    // A line's span covers everything on it: indent, comment and newline.
    EXPECT_EQ(text(effect.begin, effect.end), "    Effect Influence  1 ;c\n");
    // An index into report.triggers. A second trigger for the same ancillary only raises
    // moreTriggers and does not replace this one.
    EXPECT_EQ(d.trigger, 0);
    EXPECT_EQ(d.moreTriggers, 1);
    ASSERT_EQ(r.report.triggers.size(), 2u);
    const auto& t = r.report.triggers[0];
    EXPECT_TRUE(t.attached);
    EXPECT_EQ(text(t.block.begin, t.block.end),
              "Trigger trigger_a\n    WhenToTest E\n    Condition C0\n          and C1\n    AcquireAncillary a chance 5\n");
    const BlockLines triggerLines = r.report.triggerLines(0);
    EXPECT_EQ(triggerLines[LineKind::Condition].size(), 1u);
    EXPECT_EQ(triggerLines[LineKind::And].size(), 1u);
    // Asking for a kind of line that the block does not have gives an empty list.
    EXPECT_EQ(triggerLines[LineKind::Image].size(), 0u);
    EXPECT_EQ(t.acquires, "a");
    const auto& more = r.report.triggers[1];
    EXPECT_TRUE(more.further);
    EXPECT_FALSE(more.attached);
    // The further trigger still knows its ancillary although it is not attached. The record keeps
    // the first trigger's chance of 5, not 6.
    EXPECT_EQ(more.ancillaryIndex, 0);
    EXPECT_EQ(text(more.block.begin, more.block.end), "Trigger trigger_a2\n    AcquireAncillary a chance 6");
    EXPECT_EQ(r.records[0].trigger.chance, "5");
}

// A trigger goes to the first ancillary of its name read before it, in
// whatever order the blocks come and however often a name is used.
TEST(DefinitionsReader, TriggersFindTheFirstAncillaryOfTheirName)
{
    // attachedTo has one entry for each trigger, in the same order. A second trigger for an
    // ancillary that already has one also counts as -1.
    struct Case {
        const char* what;
        std::vector<std::string> ancillaries;
        std::vector<std::string> triggers;  // names after "trigger_"
        std::vector<int> attachedTo;        // record index, -1 dropped
    };
    // The fourth case guards against searching on from the last match: b is record 1 and record 2
    // is named a, but the trigger must go to record 0. With a used twice, the second trigger does
    // not move on to record 1 either.
    const std::vector<Case> cases = {
        {"in file order", {"a", "b", "c"}, {"a", "b", "c"}, {0, 1, 2}},
        {"reversed", {"a", "b", "c"}, {"c", "b", "a"}, {2, 1, 0}},
        {"a name used twice: the first record, and its first trigger", {"a", "a", "b"}, {"a", "a", "b"}, {0, -1, 2}},
        {"the record after the last one found has the name but is not its first", {"a", "b", "a"}, {"b", "a"}, {1, 0}},
        {"unknown names between known ones", {"a", "b"}, {"a", "x", "b", ""}, {0, -1, 1, -1}},
        {"case and length matter", {"Scribe", "scribe"}, {"scribe", "scrib", "Scribe"}, {1, -1, 0}},
    };
    for (const Case& c : cases) {
        std::string file;
        for (const auto& name : c.ancillaries) file += "Ancillary " + name + "\r\n";
        // An empty name writes an AcquireAncillary line with nothing before "chance" and a trigger
        // called just "trigger_", which must match no record.
        for (const auto& name : c.triggers)
            file += "Trigger trigger_" + name + "\r\nWhenToTest T\r\nAcquireAncillary " + name + " chance 1\r\n";
        const Read r = read(file);
        ASSERT_EQ(r.report.triggers.size(), c.triggers.size()) << c.what;
        for (std::size_t i = 0; i < c.triggers.size(); ++i) {
            const auto& seen = r.report.triggers[i];
            // attached is asked first, because a further trigger has an ancillaryIndex too and
            // would otherwise pass for a match.
            EXPECT_EQ(seen.attached ? seen.ancillaryIndex : -1, c.attachedTo[i]) << c.what << ", trigger " << i;
        }
    }
}

TEST(DefinitionsReader, AnEmptyAndLineLeavesItsSlotEmpty)
{
    const Read r = read("Ancillary a\r\nTrigger trigger_a\r\nCondition C1\r\nand \r\nand D\r\n"
                        "AcquireAncillary a chance 1\r\n");
    const TriggerRecord& t = r.records[0].trigger;
    // The empty line uses up slot 1, so D goes to slot 2. The count ends at the gap and gives 1,
    // although slot 2 can still be read by its index.
    EXPECT_EQ(t.conditionCount(), 1);
    EXPECT_EQ(t.condition(1), "");
    EXPECT_EQ(t.condition(2), "D");
}

TEST(DefinitionsReader, ATriggerWithoutAcquireAncillaryIsReportedIncomplete)
{
    const Read r = read("Ancillary a\r\nTrigger trigger_a\r\nWhenToTest E\r\n");
    ASSERT_EQ(r.report.triggers.size(), 1u);
    // The file ends inside the block, so no line says which ancillary it acquires. The match comes
    // from the trigger's own name, trigger_a.
    EXPECT_TRUE(r.report.triggers[0].attached);
    EXPECT_FALSE(r.report.triggers[0].complete);
}

TEST(DefinitionsReader, DefinitionLinesBeforeTheFirstAncillaryAreOnlyReported)
{
    const Read r = read("Image x.tga\r\nEffect Influence 1\r\nUnique\r\nAncillary a\r\n");
    ASSERT_EQ(r.records.count(), 1);
    // Lines that come before any record must not be saved up for the first one that follows.
    EXPECT_TRUE(r.records[0].image.empty());
    EXPECT_TRUE(r.records[0].effects.empty());
    // Their numbers are reported, so that text which found no record does not vanish unnoticed.
    EXPECT_EQ(r.report.orphanLines, (std::vector<std::size_t>{1, 2, 3}));
}

TEST(DefinitionsReader, TextsLongerThanTheirFieldsAreCutAndCounted)
{
    const std::string longName(80, 'n');
    const std::string longRest(200, 'r');
    std::string text = "Ancillary " + longName + "\r\nDescription " + longRest + "\r\n";
    // Forty entries of 13 or 14 characters, slash included, come to 10 * 13 + 30 * 14 = 550, well
    // over the 255 the field holds.
    for (int i = 0; i < 40; ++i) text += "Effect Influence  " + std::to_string(i) + "\r\n";
    const Read r = read(text);
    ASSERT_EQ(r.records.count(), 1);
    // The name field holds 63 characters, so 17 of the 80 are lost.
    EXPECT_EQ(r.records[0].name.view(), longName.substr(0, 63));
    EXPECT_EQ(r.records[0].description.view(), longRest);  // 200 fits 255
    EXPECT_EQ(r.records[0].effects.size(), 255u);
    // The name and the effects are both cut. Only a lower bound is asked for, so the test does not
    // fix how often the many Effect lines count.
    EXPECT_GE(r.report.cutCount(), 2u);
    EXPECT_EQ(r.report.cutLines.front(), 1u);
}

TEST(DefinitionsReader, ConditionsBeyondTheFifteenthAreNotStored)
{
    std::string text = "Ancillary a\r\nTrigger trigger_a\r\nCondition C0\r\n";
    // One Condition line and 9999 lines with "and" make 10000 conditions for 15 slots.
    for (int i = 1; i < 10000; ++i) text += "and C" + std::to_string(i) + "\r\n";
    text += "AcquireAncillary a chance 1\r\n";
    const Read r = read(text);
    ASSERT_EQ(r.records.count(), 1);
    const TriggerRecord& t = r.records[0].trigger;
    EXPECT_EQ(t.conditionCount(), 15);
    EXPECT_EQ(t.condition(14), "C14");
    // Asking for the slot after the last one gives an empty text.
    EXPECT_TRUE(t.condition(15).empty());
    EXPECT_EQ(r.report.droppedConditions, 10000u - 15u);
    EXPECT_EQ(r.report.triggerLines(0)[LineKind::And].size(), 14u);
    // The Condition line takes one slot, which leaves 14 for lines with "and". The other 9985 are
    // listed under a kind of their own, and 14 + 9985 accounts for all 9999.
    EXPECT_EQ(r.report.triggerLines(0)[LineKind::ExtraAnd].size(), 10000u - 15u);
    // The AcquireAncillary line after the surplus conditions is still read, so dropping them does
    // not cut the block short.
    EXPECT_EQ(t.chance, "1");
}

TEST(DefinitionsReader, BadInputNeverCrashes)
{
    std::string binary;
    // 131 is odd, so every 256 steps run through each byte value once. The 4096 bytes hold each
    // value 16 times, line ends and zeros among them.
    for (int i = 0; i < 4096; ++i) binary.push_back(static_cast<char>((i * 131 + 7) & 0xFF));
    // Strings with zero bytes are built with an explicit length, since a plain literal would end
    // at the first zero. The others try lines of a megabyte and texts that stop in the middle of a
    // block.
    const std::vector<std::string> inputs = {
        std::string(1 << 20, 'A'),
        "Ancillary " + std::string(1 << 20, 'x'),
        std::string(64, '\0'),
        "Ancillary a\r\n" + std::string("\0\0Effect \0", 9),
        binary,
        "Trigger",
        "Trigger trigger_",
        "Ancillary a\r\nTrigger trigger_a\r\nand",
    };
    for (const auto& input : inputs) {
        const Read r = read(input);
        // What the records hold is left open for such input. Only the field limits are checked, 63
        // characters for a name and 15 conditions, along with the fact that the read returns.
        for (const auto& rec : r.records) {
            EXPECT_LE(rec.name.size(), 63u);
            EXPECT_LE(rec.trigger.conditionCount(), 15);
        }
    }
}

// A byte-order mark before the first line is passed over, and only there;
// a Git LFS pointer gives no records at all.
TEST(DefinitionsReader, PassesOverAByteOrderMarkAndReadsNothingOfAGitLfsPointer)
{
    const std::string file = "Ancillary scribe\r\n    Image scribe.tga\r\n";
    const Read plain = read(file);
    // These three bytes are the UTF-8 byte-order mark. Taken as text they would stand in front of
    // the first keyword, and the Ancillary line would not be recognised.
    const Read marked = read("\xEF\xBB\xBF" + file);
    EXPECT_FALSE(plain.report.byteOrderMark);
    EXPECT_TRUE(marked.report.byteOrderMark);
    EXPECT_EQ(marked.records, plain.records);
    EXPECT_TRUE(marked.report.keptLines.empty());
    EXPECT_EQ(marked.report.ancillaryLines, plain.report.ancillaryLines);

    // Elsewhere its bytes are text like any other: a name that holds them.
    const Read inside = read("Ancillary \xEF\xBB\xBF" "scribe\r\n");
    EXPECT_EQ(names(inside.records), Names{"\xEF\xBB\xBF" "scribe"});

    // The three lines would otherwise count as unknown ones. The empty keptLines shows that the
    // text is recognised as a pointer before any line is read as a definition.
    const Read pointer = read("version https://git-lfs.github.com/spec/v1\noid sha256:0123\nsize 583044\n");
    EXPECT_TRUE(pointer.report.gitLfsPointer);
    EXPECT_TRUE(pointer.records.empty());
    EXPECT_TRUE(pointer.report.keptLines.empty());
    EXPECT_TRUE(isGitLfsPointer("version https://git-lfs.github.com/spec/v1\n"));
    // The version line has to open the text; with a comment sign in front it is an ordinary
    // definitions file.
    EXPECT_FALSE(isGitLfsPointer("; version https://git-lfs.github.com/spec/v1\n"));
}

}  // namespace
}  // namespace orvale

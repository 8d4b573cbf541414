/*
 * Checks the way between a trigger's conditions and their editable text, and the splitting of one
 * condition into negation, name and expression. parseConditions reads lines, drops one leading
 * "Condition" or "and" from each and either stores the whole list or refuses and leaves the
 * trigger alone; conditionsText goes the other way. The part functions are used in a fixed order,
 * since conditionExpression needs the name that conditionName found, and composeCondition joins
 * the parts again. Tables cover the ordinary and refused forms, then come oversized inputs and
 * real definitions files if they are present.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "model/definitions_reader.h"
#include "model/definitions_writer.h"
#include "model/records.h"
#include "platform/files.h"
#include "triggers/condition_text.h"

namespace orvale {
namespace {

using namespace std::string_literals;

// Copies each condition into a string of its own, so the list stays valid after the trigger is
// gone; callers often pass a temporary.
std::vector<std::string> conditionsOf(const TriggerRecord& trigger)
{
    std::vector<std::string> out;
    for (int i = 0; i < trigger.conditionCount(); ++i) out.emplace_back(trigger.condition(i));
    return out;
}

// Drops the parse result. A refused text therefore comes back as a trigger without conditions,
// since a refusal stores nothing.
TriggerRecord parsed(std::string_view text)
{
    TriggerRecord t;
    parseConditions(t, text);
    return t;
}

// Seven characters over the limit of 63. It must stay above the refused cases, which use it while
// they are initialised: globals of one file are initialised in the order they are written.
const std::string k70(70, 'x');

struct ParseCase {
    const char* what;
    std::string text;
    std::vector<std::string> conditions;
};

// The conditions expected from numberedLines(n): C0 up to C(n-1).
std::vector<std::string> numbered(int n)
{
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) out.push_back("C" + std::to_string(i));
    return out;
}

// For n = 2 this gives "Condition C0" and "and C1", each with CR LF. With one condition to a line,
// condition number n stands on line n, which the refused cases count on.
std::string numberedLines(int n)
{
    std::string out;
    for (int i = 0; i < n; ++i) out += (i == 0 ? "Condition C" : "and C") + std::to_string(i) + "\r\n";
    return out;
}

// The leading word is dropped only when it stands alone in exact letter case, and only once, so
// "and and" leaves "and". In "Condition on" the remaining text also occurs inside the dropped
// word, so finding it by search would go wrong. The s suffix on the NUL row keeps the bytes behind
// the NUL in the string. In the last row a lone "and" follows fifteen conditions and must not
// count as a sixteenth.
const ParseCase kParseCases[] = {
    {"empty text", "", {}},
    {"blanks and line ends only", " \t\r\n \n\r\n\v\f  ", {}},
    {"text of a trigger without conditions", "    Condition ", {}},
    {"a lone Condition", "Condition", {}},
    {"one condition without a line end", "Condition EndedInSettlement", {"EndedInSettlement"}},
    {"a Condition line and an and line", "Condition EndedInSettlement\r\nand not EndedInSettlement",
     {"EndedInSettlement", "not EndedInSettlement"}},
    {"the conditions text as the writer makes it",
     "    Condition IsGeneral\r\n          and Trait Bug = 1\r\n          and not EndedInSettlement\r\n",
     {"IsGeneral", "Trait Bug = 1", "not EndedInSettlement"}},
    {"lines without a leading word", "IsGeneral\nTrait X = 1", {"IsGeneral", "Trait X = 1"}},
    {"a one-word line is a condition, the next line's and is dropped", "IsGeneral\nand Trait X = 1",
     {"IsGeneral", "Trait X = 1"}},
    {"any other first word belongs to the condition", "If IsGeneral\nwhatever Trait X = 1",
     {"If IsGeneral", "whatever Trait X = 1"}},
    {"a lone Condition line gives nothing, the next and is dropped", "Condition\nand EndedInSettlement",
     {"EndedInSettlement"}},
    {"a lone and gives nothing", "Condition A\r\nand", {"A"}},
    {"the word must stand alone", "Conditional X\nandrew Y\nConditionX", {"Conditional X", "andrew Y", "ConditionX"}},
    {"letter case matters", "condition X\nAnd Y", {"condition X", "And Y"}},
    {"only one leading word is dropped", "Condition Condition X\nand and", {"Condition X", "and"}},
    {"a tab after the word", "Condition\tIsGeneral\nand\t\tX", {"IsGeneral", "X"}},
    {"trailing blanks stay", "Condition IsGeneral  \t\nand X ", {"IsGeneral  \t", "X "}},
    {"leading blanks and blank lines are dropped", "   Condition   IsGeneral\n\n\r\n  \t  and\t X\n\n",
     {"IsGeneral", "X"}},
    {"lone CR ends a line", "Condition A\rand B\rand C", {"A", "B", "C"}},
    {"lone LF ends a line", "Condition A\nand B\n", {"A", "B"}},
    {"a condition of 63 characters", "Condition " + std::string(63, 'y'), {std::string(63, 'y')}},
    {"byte A0 is not a blank", "Condition \xA0Trait X\xA0= 1\xA0", {"\xA0Trait X\xA0= 1\xA0"}},
    {"the taken text also inside the first word", "Condition on\nand X", {"on", "X"}},
    {"the text ends at a NUL", "Condition A\nand B\0C\nand D"s, {"A", "B"}},
    {"fifteen conditions", numberedLines(15), numbered(15)},
    {"fifteen conditions among blank lines", "\r\n" + numberedLines(15) + "\r\n  \r\nand\r\n", numbered(15)},
};

TEST(ParseConditions, Cases)
{
    for (const ParseCase& c : kParseCases) {
        SCOPED_TRACE(c.what);
        TriggerRecord t;
        t.name = "trigger_Scribe";
        t.whenToTest = "CharacterTurnEnd";
        t.chance = "10";
        // Fills all fifteen places with old conditions, so that any the parser fails to clear show
        // up below.
        for (int i = 0; i < 15; ++i) t.setCondition(i, "Stale" + std::to_string(i));

        EXPECT_TRUE(parseConditions(t, c.text).ok());

        EXPECT_EQ(conditionsOf(t), c.conditions);
        // The places behind the new count must be emptied too; checking the count alone would miss
        // old text left there.
        for (int i = t.conditionCount(); i < TriggerRecord::kSlots; ++i) EXPECT_TRUE(t.condition(i).empty()) << i;
        // Parsing replaces the conditions only; the trigger's other fields keep their values.
        EXPECT_EQ(t.name, "trigger_Scribe");
        EXPECT_EQ(t.whenToTest, "CharacterTurnEnd");
        EXPECT_EQ(t.chance, "10");
    }
}

// The line counts from 1 and includes blank lines. The length is that of the condition that is too
// long, and 0 when the fault is the number of conditions.
struct RefusedCase {
    const char* what;
    std::string text;
    ConditionsFault fault;
    int line;
    std::size_t length;
};

const RefusedCase kRefusedCases[] = {
    {"sixteen conditions", numberedLines(16), ConditionsFault::tooManyConditions, 16, 0},
    {"forty conditions: the sixteenth line is named", numberedLines(40), ConditionsFault::tooManyConditions, 16, 0},
    {"blank lines count as lines", "\n\r\n" + numberedLines(16), ConditionsFault::tooManyConditions, 18, 0},
    {"a lone CR is a line end, CR LF one", "\r\r\n" + numberedLines(16), ConditionsFault::tooManyConditions, 18, 0},
    {"a condition of 64 characters", "Condition " + std::string(64, 'x'), ConditionsFault::conditionTooLong, 1, 64},
    {"a condition of 70 characters on line 2", "Condition A\r\nand " + k70 + "\r\nand X",
     ConditionsFault::conditionTooLong, 2, 70},
    {"trailing blanks count", "Condition " + std::string(60, 'x') + "    ", ConditionsFault::conditionTooLong, 1, 64},
    {"the first fault is named", "Condition " + k70 + "\n" + numberedLines(16), ConditionsFault::conditionTooLong, 1,
     70},
};

TEST(ParseConditions, WhatDoesNotFitIsRefusedAndNothingIsStored)
{
    for (const RefusedCase& c : kRefusedCases) {
        SCOPED_TRACE(c.what);
        TriggerRecord t;
        t.appendCondition("Stale");
        // Compared whole after the refusal. Conditions ahead of the faulty line must not have been
        // stored either, so the list has to be complete before the trigger is touched.
        const TriggerRecord before = t;

        const ConditionsParse result = parseConditions(t, c.text);

        EXPECT_FALSE(result.ok());
        EXPECT_EQ(result.fault, c.fault);
        EXPECT_EQ(result.line, c.line);
        EXPECT_EQ(result.length, c.length);
        EXPECT_EQ(t, before);
    }
}

TEST(ParseConditions, ReadsTheConditionsTextOfEveryTriggerBack)
{
    TriggerRecord t;
    // Forms that a careless round trip would change: a trailing blank, a trailing tab, a leading
    // "not" and a condition of the full 63 characters.
    const std::vector<std::string> forms = {"EndedInSettlement", "not IsGeneral", "Trait Bug = 1 ",
                                            "AgentType = family\t", std::string(63, 'q')};
    for (const std::string& f : forms) t.appendCondition(f);
    EXPECT_EQ(conditionsOf(parsed(conditionsText(t))), forms);
}

// The composed text equals the condition except where there were leading blanks or more than one
// blank after "not"; those are not kept.
struct PartsCase {
    const char* condition;
    const char* name;
    bool negated;
    const char* expression;  // with that name
    const char* composed;    // composeCondition of the three parts
};

// The expression starts with the separator after the name, as in " Bug = 1", so joining needs no
// blank of its own and a tab survives. For "Trait Trait = 1" the cut comes after the first
// occurrence, leaving " Trait = 1".
const PartsCase kPartsCases[] = {
    {"not EndedInSettlement", "EndedInSettlement", true, "", "not EndedInSettlement"},
    {"EndedInSettlement", "EndedInSettlement", false, "", "EndedInSettlement"},
    {"not", "not", false, "", "not"},
    {"Trait Bug = 1", "Trait", false, " Bug = 1", "Trait Bug = 1"},
    {"not Trait Bug = 1", "Trait", true, " Bug = 1", "not Trait Bug = 1"},
    {"Trait Trait = 1", "Trait", false, " Trait = 1", "Trait Trait = 1"},
    {"not   IsGeneral", "IsGeneral", true, "", "not IsGeneral"},  // one blank comes back
    {"  IsGeneral x", "IsGeneral", false, " x", "IsGeneral x"},
    {" not  IsGeneral x", "IsGeneral", true, " x", "not IsGeneral x"},
    // "not" is a negation only as a word of its own followed by a space.
    {"notable x", "notable", false, " x", "notable x"},
    {"not\tIsGeneral", "not", false, "\tIsGeneral", "not\tIsGeneral"},
    {"not ", "not", false, " ", "not "},
    {"not not IsGeneral", "not", true, " IsGeneral", "not not IsGeneral"},
    // A "not " further on belongs to the expression.
    {"AgentType not family", "AgentType", false, " not family", "AgentType not family"},
    // The name is looked for after the negation, not inside it.
    {"not o x", "o", true, " x", "not o x"},
    {"", "", false, "", ""},
};

TEST(ConditionParts, Cases)
{
    for (const PartsCase& c : kPartsCases) {
        SCOPED_TRACE(c.condition);
        // Taken first because conditionExpression looks for this name in the condition to know
        // where the expression begins.
        const std::string name = conditionName(c.condition);
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(isNegated(c.condition), c.negated);
        const std::string expression = conditionExpression(c.condition, name);
        EXPECT_EQ(expression, c.expression);
        EXPECT_EQ(composeCondition(isNegated(c.condition), name, expression), c.composed);
    }
}

// Runs all 96 combinations of negation, name and expression. "o", "n" and "t" also occur inside
// "not", and one expression repeats a name, so a search from the wrong place breaks the result.
// The longest condition has 39 characters, so the limit of 63 cuts nothing here.
TEST(ConditionParts, ComposingThePartsGivesTheConditionBack)
{
    const char* names[] = {"EndedInSettlement", "Trait", "IsRegionOneOf", "o", "n", "t", "not_yet", "A"};
    const char* expressions[] = {"", " Bug = 1", " >= 3  ", "\tx", " not family", " EndedInSettlement"};
    for (bool negated : {false, true})
        for (const char* name : names)
            for (const char* expression : expressions) {
                const std::string condition = (negated ? "not "s : ""s) + name + expression;
                SCOPED_TRACE(condition);
                const std::string n = conditionName(condition);
                EXPECT_EQ(n, name);
                EXPECT_EQ(composeCondition(isNegated(condition), n, conditionExpression(condition, n)), condition);
            }
}

TEST(ConditionParts, ExpressionOfANameThatDoesNotOccurIsEmpty)
{
    EXPECT_EQ(conditionExpression("Trait Bug = 1", "IsGeneral"), "");
    EXPECT_EQ(conditionExpression("Trait Bug = 1", "trait"), "");  // letter case matters
}

// The caller supplies the blank before the expression, hence "TraitBug". Two parts of 40
// characters keep 23 of the second; with "not " in front, which counts towards the 63, only 19
// remain.
TEST(ComposeCondition, JoinsWithNothingAddedAndCutsTo63)
{
    EXPECT_EQ(composeCondition(false, "Trait", "Bug"), "TraitBug");
    EXPECT_EQ(composeCondition(true, "IsGeneral", ""), "not IsGeneral");
    const std::string a(40, 'a');
    const std::string b(40, 'b');
    EXPECT_EQ(composeCondition(false, a, b), (a + b).substr(0, 63));
    EXPECT_EQ(composeCondition(true, a, b), ("not " + a + b).substr(0, 63));
    EXPECT_EQ(composeCondition(false, std::string(63, 'c'), ""), std::string(63, 'c'));
}

// Bad input: every result stays within the record's limits.
void expectWithinLimits(const TriggerRecord& t)
{
    EXPECT_LE(t.conditionCount(), 15);
    // The place behind the fifteenth condition can be read, but has to stay empty even when the
    // list is full.
    EXPECT_TRUE(t.condition(15).empty());
    for (int i = 0; i < t.conditionCount(); ++i) EXPECT_LE(t.condition(i).size(), 63u);
}

// Each input must come back within the limits, whether it is accepted or refused; the exact
// results follow for those where they matter.
TEST(ParseConditions, BadInput)
{
    std::string megabyte;
    megabyte.reserve(1 << 20);
    // Gives a line end at every seventh place and six characters from "!" to "z" between them. No
    // blanks or NULs occur, so each of these short lines is a condition and the limit is passed
    // early.
    for (unsigned i = 0; megabyte.size() < (1u << 20); ++i)
        megabyte += (i % 7 == 0) ? '\n' : static_cast<char>('!' + (i * 31) % 90);
    std::string oneLine(1 << 20, 'z');
    oneLine[0] = 'w';
    // A first word that is not a keyword stays in the condition, so the length reported for this
    // line is the full 1,048,576.
    oneLine[1] = ' ';
    std::string manyLines;
    for (int i = 0; i < 10000; ++i) manyLines += "and Line" + std::to_string(i) + "\r\n";
    std::string blankLines;
    for (int i = 0; i < 10000; ++i) blankLines += "   \t \r\n";
    std::string nuls(1000, '\0');
    // Puts a further condition behind a run of NULs; it must not be read, because the text ends at
    // the first one.
    std::string nulsInside = "Condition A\nand B\n";
    nulsInside += nuls;
    nulsInside += "and C\n";

    // The rows refer to the strings above instead of copying them, so those strings have to
    // outlive the table.
    const struct {
        const char* what;
        const std::string& text;
    } inputs[] = {{"1 MB of lines", megabyte}, {"1 MB in one line", oneLine}, {"10,000 lines", manyLines},
                  {"blank lines only", blankLines}, {"NULs only", nuls}, {"NULs inside", nulsInside}};
    for (const auto& input : inputs) {
        SCOPED_TRACE(input.what);
        expectWithinLimits(parsed(input.text));
    }
    TriggerRecord t;
    // The same trigger can serve for both calls, as a refusal leaves it unchanged.
    EXPECT_EQ(parseConditions(t, manyLines).line, 16);
    EXPECT_EQ(parseConditions(t, oneLine).length, 1u << 20);  // "w" is part of the condition
    EXPECT_EQ(parsed(blankLines).conditionCount(), 0);
    EXPECT_EQ(parsed(nuls).conditionCount(), 0);
    EXPECT_EQ(conditionsOf(parsed(nulsInside)), (std::vector<std::string>{"A", "B"}));
}

// The view ends at "B" with no NUL behind it. A parser that relied on a terminator would read on
// and find "BTAIL" and a third condition "C".
TEST(ParseConditions, ReadsNothingBeyondTheText)
{
    const std::string buffer = "Condition A\nand B" "TAIL\nand C";
    const std::string_view text(buffer.data(), buffer.find("TAIL"));
    EXPECT_EQ(conditionsOf(parsed(text)), (std::vector<std::string>{"A", "B"}));
    // The nine characters of "Condition" are followed by " A" in the buffer, so looking past the
    // end for the blank would find a condition.
    const std::string_view word(buffer.data(), 9);  // "Condition" alone
    EXPECT_EQ(parsed(word).conditionCount(), 0);
}

// Each mod's file is optional and a missing one is passed over. Triggers without conditions are
// not counted, and the test is skipped, not passed, when nothing was checked.
TEST(ParseConditions, EveryTriggerOfTheCorpusReadsBackFromItsConditionsText)
{
    int checked = 0;
    for (const char* mod : {"rop", "rtwbi", "kingdoms"}) {
        const std::string path = std::string(ORVALE_CORPUS_DIR) + "/" + mod + "/data/export_descr_ancillaries.txt";
        const std::optional<std::string> bytes = platform::readFile(path);
        if (!bytes) continue;
        RecordList records;
        // The callback discards what the reader reports, since only the records it produces matter
        // here.
        readDefinitions(*bytes, records, [](std::string_view) {});
        for (const AncillaryRecord& r : records) {
            if (r.trigger.conditionCount() == 0) continue;
            SCOPED_TRACE(std::string(mod) + ": " + r.name.str());
            EXPECT_EQ(conditionsOf(parsed(conditionsText(r.trigger))), conditionsOf(r.trigger));
            for (int i = 0; i < r.trigger.conditionCount(); ++i) {
                const std::string_view c = r.trigger.condition(i);
                const std::string name = conditionName(c);
                // Equality is stricter than the part rules: it holds only for conditions with no
                // leading blanks and a single blank after "not", so a corpus file with other
                // spacing would fail here.
                EXPECT_EQ(composeCondition(isNegated(c), name, conditionExpression(c, name)), c);
            }
            ++checked;
        }
    }
    if (checked == 0) GTEST_SKIP() << "no corpus at " << ORVALE_CORPUS_DIR;
}

}  // namespace
}  // namespace orvale

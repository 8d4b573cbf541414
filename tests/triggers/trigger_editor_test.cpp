/*
 * Drives the trigger editor without a dialog: the tests write the editor's public fields as typing
 * and clicking would, call its methods, and compare the record, the lists and the messages. Edits
 * pass through two stages. The editor first collects them in its own `record`, where `accept`
 * folds in the remaining fields or refuses with a message; `acceptTriggerEditor` then copies the
 * trigger into the caller's working copy. Fields that `initialise` reads, such as `moreTriggers`,
 * have to be set before it runs. The closing tests repeat the round trip on real definitions files
 * when these are present, and check opening and closing on their own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/definitions_reader.h"
#include "model/definitions_writer.h"
#include "platform/files.h"
#include "triggers/trigger_editor.h"

namespace orvale {
namespace {

// Answers every question with "no" or "nothing chosen" and keeps the messages in order. Tests can
// so compare the exact wording and number of refusals, and an empty list shows that nothing was
// refused.
class RecordingWindow : public WindowServices {
public:
    void showMessage(std::string_view text) override { messages.emplace_back(text); }
    bool askYesNo(std::string_view) override { return false; }
    void repaintPreview() override {}
    std::optional<std::string> chooseFolder(std::string_view) override { return std::nullopt; }
    std::optional<std::string> chooseOpenFile(const OpenFileRequest&) override { return std::nullopt; }
    std::vector<std::string> messages;
};

// Builds a record whose trigger is named "trigger_" plus the ancillary's name, so "Bard" gets
// "trigger_Bard". Tests that need an unnamed trigger clear that name afterwards. The default
// chance of 10 lies within the 0 to 100 that `accept` takes.
AncillaryRecord ancillary(const char* name, const char* event, std::vector<std::string> conditions,
                          const char* chance = "10")
{
    AncillaryRecord r;
    r.name = name;
    r.image = "scribe.tga";
    r.trigger.name = std::string("trigger_") + name;
    r.trigger.whenToTest = event;
    r.trigger.chance = chance;
    for (const std::string& c : conditions) r.trigger.appendCondition(c);
    return r;
}

// Copies the condition texts out, so a list taken before an edit can still be compared after the
// trigger has changed.
std::vector<std::string> conditionsOf(const TriggerRecord& trigger)
{
    std::vector<std::string> out;
    for (int i = 0; i < trigger.conditionCount(); ++i) out.emplace_back(trigger.condition(i));
    return out;
}

class TriggerEditorTest : public ::testing::Test {
protected:
    // The three records are chosen together. Scribe has a plain condition at index 0, a negated
    // one at 1 and one with an expression at 2, and many tests rely on these positions. IsGeneral
    // occurs in both Bard and Scribe, which shows that names are listed once. Mute has no
    // conditions at all.
    TriggerEditorTest()
    {
        records.append(ancillary("Bard", "CharacterTurnStart", {"IsGeneral", "Attribute Command >= 3"}));
        records.append(ancillary("Scribe", "CharacterTurnEnd", {"EndedInSettlement", "not IsGeneral", "Trait Bug = 1"}));
        records.append(ancillary("Mute", "CharacterTurnEnd", {}, "5"));
    }

    // Opens the editor on the working copy of `name`, as "Edit Trigger" does.
    TriggerEditor& open(const char* name)
    {
        // The result of `findByName` is used as an index without a check, so `name` has to be
        // among the records. Where two records share a name, the first is opened.
        workingCopy = records[records.findByName(name)];
        // Replacing the pointer destroys the previous editor, so a reference returned by an
        // earlier `open` must not be used after this line. Tests that open several times go
        // through `editor` instead.
        editor = std::make_unique<TriggerEditor>(workingCopy, events, records, window);
        editor->initialise();
        return *editor;
    }
    // The user picks entry `index` of "Used Conditions:".
    void selectUsed(int index)
    {
        // Selecting alone only moves the list. The second call first stores the "not" and the
        // expression shown for the entry at `pendingIndex`, then shows the newly selected one, so
        // both steps are needed to imitate a click.
        editor->conditions.current.select(index);
        editor->storeAndShowSelection();
    }
    void ok()
    {
        // A failed ASSERT leaves only this helper, not the test that called it. The working copy
        // then stays as it was, and the caller's later expectations run against the old values.
        ASSERT_TRUE(editor->accept());
        acceptTriggerEditor(*editor, workingCopy);
    }
    std::vector<std::string> used() const { return editor->conditions.current.entries(); }

    RecordList records;
    std::vector<std::string> events{"CharacterTurnStart", "PostBattle", "CharacterTurnEnd"};
    RecordingWindow window;
    AncillaryRecord workingCopy;
    // Declared after the records, events and window it is built with, so it is destroyed before
    // them.
    std::unique_ptr<TriggerEditor> editor;
};

// Three orders are pinned here. Events and available conditions are sorted, `ConditionNames`
// follows the order of first meeting (Bard gives IsGeneral and Attribute, Scribe adds
// EndedInSettlement and Trait), and the used list follows the trigger. The lists hold bare names:
// "not IsGeneral" appears as "IsGeneral" and "Trait Bug = 1" as "Trait". A `pendingIndex` of -1
// means that no entry is shown.
TEST_F(TriggerEditorTest, OpeningShowsTheTriggerAndEveryLoadedConditionName)
{
    TriggerEditor& e = open("Scribe");
    EXPECT_EQ(e.fullText, conditionsText(workingCopy.trigger));
    EXPECT_EQ(e.chance, "10");
    EXPECT_EQ(e.triggerName, "trigger_Scribe");
    EXPECT_EQ(e.eventChoice.entries(),
              (std::vector<std::string>{"CharacterTurnEnd", "CharacterTurnStart", "PostBattle"}));
    ASSERT_TRUE(e.eventChoice.selectedText());
    EXPECT_EQ(*e.eventChoice.selectedText(), "CharacterTurnEnd");
    EXPECT_EQ(e.ConditionNames, (std::vector<std::string>{"IsGeneral", "Attribute", "EndedInSettlement", "Trait"}));
    EXPECT_EQ(e.conditions.available.entries(),
              (std::vector<std::string>{"Attribute", "EndedInSettlement", "IsGeneral", "Trait"}));
    EXPECT_EQ(used(), (std::vector<std::string>{"EndedInSettlement", "IsGeneral", "Trait"}));
    EXPECT_FALSE(e.conditions.current.hasSelection());
    EXPECT_FALSE(e.notChecked);
    EXPECT_EQ(e.expression, "");
    EXPECT_EQ(e.pendingIndex, -1);
}

TEST_F(TriggerEditorTest, ATriggerWithoutConditionsIsOpenedAndAccepted)
{
    const AncillaryRecord before = records[2];
    TriggerEditor& e = open("Mute");
    // The keyword stands in the text even when no condition follows it. Accepting that text has to
    // give zero conditions again, not one empty condition.
    EXPECT_EQ(e.fullText, "    Condition ");
    EXPECT_TRUE(used().empty());
    ok();
    EXPECT_EQ(workingCopy, before);
}

// A condition is split into three parts: the "not" goes to the check box, the name to the list and
// the remainder to the expression. The expression keeps its leading blank, as in " Bug = 1", so
// that joining name and expression gives back the stored text exactly.
TEST_F(TriggerEditorTest, SelectingAUsedEntryShowsItsNegationAndExpression)
{
    open("Scribe");
    selectUsed(1);
    EXPECT_TRUE(editor->notChecked);
    EXPECT_EQ(editor->expression, "");
    EXPECT_EQ(editor->pendingIndex, 1);
    selectUsed(2);
    EXPECT_FALSE(editor->notChecked);
    EXPECT_EQ(editor->expression, " Bug = 1");
    EXPECT_EQ(editor->pendingIndex, 2);
    EXPECT_EQ(conditionsOf(editor->record.trigger), conditionsOf(workingCopy.trigger));  // stored unchanged
}

TEST_F(TriggerEditorTest, NotIsStoredWhenTheSelectionChanges)
{
    open("Scribe");
    selectUsed(0);
    editor->notChecked = true;
    editor->expression = " x";
    selectUsed(2);
    // The parts are joined without adding a blank before the expression: "not " +
    // "EndedInSettlement" + " x". The full text is rewritten from the record at the same moment.
    EXPECT_EQ(editor->record.trigger.condition(0), "not EndedInSettlement x");
    EXPECT_NE(editor->fullText.find("Condition not EndedInSettlement x\r\n"), std::string::npos);
    ok();
    EXPECT_EQ(workingCopy.trigger.condition(0), "not EndedInSettlement x");
}

// `parseText` takes the conditions from the full text, which still reads "EndedInSettlement"
// without a "not", and does not store the tick first. Entry 0 is then shown afresh from the
// record, which clears the box; otherwise the later OK would bring the dropped "not" back.
TEST_F(TriggerEditorTest, ParseTextDropsTheNotShownBefore)
{
    open("Scribe");
    selectUsed(0);
    editor->notChecked = true;
    editor->parseText();
    EXPECT_EQ(editor->record.trigger.condition(0), "EndedInSettlement");
    EXPECT_EQ(editor->conditions.current.selected(), 0);
    EXPECT_EQ(editor->pendingIndex, 0);
    EXPECT_FALSE(editor->notChecked);
    ok();
    EXPECT_EQ(workingCopy.trigger.condition(0), "EndedInSettlement");
}

TEST_F(TriggerEditorTest, OkStoresWhatWasTypedLast)
{
    const std::string typed = "Condition IsGeneral\r\nand Attribute Command >= 5";
    const std::vector<std::string> typedConditions{"IsGeneral", "Attribute Command >= 5"};
    const std::vector<std::string> shownConditions{"EndedInSettlement", "not IsGeneral", "Trait Bug = 7"};

    // The full text typed, with or without a Used entry selected.
    open("Scribe");
    // With no used entry selected, the full text is taken even though `lastTyped` was not set.
    editor->fullText = typed;
    ok();
    EXPECT_EQ(conditionsOf(workingCopy.trigger), typedConditions);

    open("Scribe");
    selectUsed(1);
    editor->fullText = typed;
    // Assigning a field does not tell the editor that the user typed, so the test sets `lastTyped`
    // itself. With an entry selected, this value decides whether the full text or the shown
    // condition is stored.
    editor->lastTyped = TriggerEditor::Typed::fullText;
    ok();
    EXPECT_EQ(conditionsOf(workingCopy.trigger), typedConditions);

    // Both typed: the one typed last wins.
    open("Scribe");
    selectUsed(2);
    editor->fullText = typed;
    editor->expression = " Bug = 7";
    editor->lastTyped = TriggerEditor::Typed::condition;
    ok();
    EXPECT_EQ(conditionsOf(workingCopy.trigger), shownConditions);

    open("Scribe");
    selectUsed(2);
    editor->expression = " Bug = 7";
    editor->fullText = typed;
    editor->lastTyped = TriggerEditor::Typed::fullText;
    ok();
    EXPECT_EQ(conditionsOf(workingCopy.trigger), typedConditions);

    // Typed into the full text, then shown again by a selection: the
    // expression typed after that wins.
    open("Scribe");
    editor->fullText = typed;
    editor->lastTyped = TriggerEditor::Typed::fullText;
    // The selection shows the record again and so discards the typed full text. The expression
    // typed afterwards is stored although `lastTyped` is not set again here, and the other two
    // conditions stay as they were opened.
    selectUsed(2);
    editor->expression = " Bug = 7";
    ok();
    EXPECT_EQ(conditionsOf(workingCopy.trigger), shownConditions);
}

TEST_F(TriggerEditorTest, APlainOkLeavesEveryConditionByteForByte)
{
    // These texts would change if they were split and joined carelessly: a byte 0xA0 next to the
    // operator, two blanks after "not", leading blanks, and a "not" inside the expression.
    records.append(ancillary("Odd", "CharacterTurnEnd",
                             {"Trait X\xA0= 1", "not  IsGeneral", "  Attribute Command >= 1", "Trait Y = 1 not z"}));
    const TriggerRecord before = records.back().trigger;
    open("Odd");
    // Changing the chance makes this an OK with a real change, so the conditions have to survive
    // even when the trigger is not simply handed back untouched.
    editor->chance = "20";
    ok();
    EXPECT_EQ(conditionsOf(workingCopy.trigger), conditionsOf(before));
    EXPECT_EQ(workingCopy.trigger.chance, "20");

    // Selecting entries shows them without storing them again.
    for (int i = 0; i < 4; ++i) {
        open("Odd");
        selectUsed(i);
        // The modulo wraps from entry 3 to entry 0, so over the four rounds each odd condition is
        // once the entry being left and once the entry being entered.
        selectUsed((i + 1) % 4);
        ok();
        EXPECT_EQ(workingCopy.trigger, before) << i;
    }
}

TEST_F(TriggerEditorTest, CancelLeavesTheWorkingCopyAsItWas)
{
    TriggerEditor& e = open("Scribe");
    const AncillaryRecord before = workingCopy;
    // From here nearly every kind of edit is made once. They all land in the editor's own record
    // or fields, so the working copy, compared as a whole ancillary, has to stay equal to
    // `before`.
    selectUsed(0);
    e.notChecked = true;
    e.conditions.available.select(0);
    e.addCondition();
    e.removeCondition();
    e.fullText = "Condition Other";
    e.parseText();
    e.chance = "99";
    e.eventChoice.select(2);
    // Cancel: the dialog closes without acceptTriggerEditor.
    editor.reset();
    EXPECT_EQ(workingCopy, before);
}

TEST_F(TriggerEditorTest, FifteenConditionsAreTheLimit)
{
    std::vector<std::string> fourteen;
    for (int i = 0; i < 14; ++i) fourteen.push_back("C" + std::to_string(i));
    records.append(ancillary("Sage", "CharacterTurnEnd", fourteen));
    TriggerEditor& e = open("Sage");
    // IsGeneral is available although Sage does not use it, because the available list gathers the
    // names from all loaded records.
    e.conditions.available.select(e.conditions.available.find("IsGeneral"));
    e.addCondition();
    EXPECT_EQ(e.record.trigger.conditionCount(), 15);
    EXPECT_EQ(e.record.trigger.condition(14), "IsGeneral");
    EXPECT_EQ(e.conditions.current.count(), 15);
    EXPECT_EQ(e.conditions.current.selected(), 14);
    EXPECT_TRUE(window.messages.empty());

    const TriggerRecord full = e.record.trigger;
    e.addCondition();
    // With nothing selected, `addCondition` normally returns without adding. At the limit it still
    // reports the problem, which is why two equal messages are expected: one for the call with a
    // selection and one for the call without.
    e.conditions.available.select(-1);
    e.addCondition();  // the limit is checked before the selection
    EXPECT_EQ(window.messages, (std::vector<std::string>(2, "Cannot add condition: limit exceeded!")));
    EXPECT_EQ(e.record.trigger, full);
    EXPECT_EQ(e.conditions.current.count(), 15);
}

// The shown condition is stored before the new one is appended: " Bug = 2" goes to index 2, then
// "Attribute" becomes index 3 and is shown. In the opposite order, the typed expression could be
// lost or end up on the new entry.
TEST_F(TriggerEditorTest, AddStoresTheShownConditionAndShowsTheNewOne)
{
    TriggerEditor& e = open("Scribe");
    selectUsed(2);
    e.expression = " Bug = 2";
    e.conditions.available.select(e.conditions.available.find("Attribute"));
    e.addCondition();
    EXPECT_EQ(conditionsOf(e.record.trigger),
              (std::vector<std::string>{"EndedInSettlement", "not IsGeneral", "Trait Bug = 2", "Attribute"}));
    EXPECT_EQ(used().back(), "Attribute");
    EXPECT_EQ(e.conditions.available.find("Attribute"), 0);  // still available
    EXPECT_EQ(e.pendingIndex, 3);
    EXPECT_FALSE(e.notChecked);
    EXPECT_EQ(e.expression, "");
    EXPECT_EQ(e.fullText, conditionsText(e.record.trigger));
    // Add without an available selection does nothing.
    e.conditions.available.select(-1);
    e.addCondition();
    EXPECT_EQ(e.record.trigger.conditionCount(), 4);
}

TEST_F(TriggerEditorTest, RemoveDropsWhatWasShownForTheRemovedCondition)
{
    TriggerEditor& e = open("Scribe");
    selectUsed(1);
    // The cleared tick belongs to the entry about to be removed. It must not be stored after the
    // removal, because by then index 1 holds "Trait Bug = 1", the entry that moved up.
    e.notChecked = false;
    e.removeCondition();
    EXPECT_EQ(conditionsOf(e.record.trigger), (std::vector<std::string>{"EndedInSettlement", "Trait Bug = 1"}));
    EXPECT_EQ(used(), (std::vector<std::string>{"EndedInSettlement", "Trait"}));
    EXPECT_EQ(e.conditions.current.selected(), 1);
    EXPECT_EQ(e.expression, " Bug = 1");
    e.removeCondition();  // the last entry: the selection moves to the new last
    EXPECT_EQ(e.conditions.current.selected(), 0);
    e.removeCondition();
    EXPECT_TRUE(used().empty());
    EXPECT_EQ(e.fullText, "    Condition ");
    e.removeCondition();  // nothing selected: nothing happens
    ok();
    EXPECT_EQ(workingCopy.trigger.conditionCount(), 0);
}

TEST_F(TriggerEditorTest, ParseText)
{
    TriggerEditor& e = open("Scribe");
    // A bare line feed separates conditions just as "\r\n" does. Since no entry is selected,
    // nothing is shown again afterwards and the text stays exactly as typed.
    e.fullText = "Condition IsGeneral\nand Trait Bug = 2\nand not Attribute Command >= 1";
    e.parseText();
    EXPECT_EQ(used(), (std::vector<std::string>{"IsGeneral", "Trait", "Attribute"}));
    EXPECT_FALSE(e.conditions.current.hasSelection());
    EXPECT_EQ(e.fullText, "Condition IsGeneral\nand Trait Bug = 2\nand not Attribute Command >= 1");  // as typed

    // An empty text and a blank one differ here: `parseText` leaves the three conditions alone for
    // "", but removes them all for blanks. OK treats "" differently, as
    // `OkFoldsChanceEventAndFullText` shows: there the empty text leaves no conditions.
    e.fullText = "";
    e.parseText();  // empty: nothing changes
    EXPECT_EQ(e.record.trigger.conditionCount(), 3);
    e.fullText = "  \r\n ";
    e.parseText();  // blanks only: every condition goes
    EXPECT_EQ(e.record.trigger.conditionCount(), 0);
    EXPECT_TRUE(used().empty());
}

// The shown position counts, not the condition's name. Position 2 no longer exists after parsing
// two conditions, so nothing is selected and the text stays as typed. Position 1 does exist the
// second time, so "C x" is shown with the expression " x" and the full text is rewritten in the
// editor's own layout.
TEST_F(TriggerEditorTest, ParseTextShowsTheConditionNowAtTheShownPosition)
{
    TriggerEditor& e = open("Scribe");
    selectUsed(2);
    e.fullText = "Condition A\nand B";
    e.parseText();
    EXPECT_FALSE(e.conditions.current.hasSelection());  // no entry 2 any more
    EXPECT_EQ(e.pendingIndex, -1);
    EXPECT_EQ(e.fullText, "Condition A\nand B");
    selectUsed(1);
    e.fullText = "Condition A\nand C x";
    e.parseText();
    EXPECT_EQ(e.conditions.current.selected(), 1);
    EXPECT_EQ(e.expression, " x");
    EXPECT_EQ(e.fullText, conditionsText(e.record.trigger));
}

TEST_F(TriggerEditorTest, OkFoldsChanceEventAndFullText)
{
    TriggerEditor& e = open("Scribe");
    e.chance = "75";
    e.eventChoice.select(e.eventChoice.find("PostBattle"));
    e.fullText = "";
    ok();
    EXPECT_EQ(workingCopy.trigger.chance, "75");
    EXPECT_EQ(workingCopy.trigger.whenToTest, "PostBattle");
    EXPECT_EQ(workingCopy.trigger.conditionCount(), 0);
    EXPECT_EQ(workingCopy.trigger.name, "trigger_Scribe");
}

// The trigger's event is not in the list, so nothing can be selected for it. OK must not overwrite
// it with an empty event, whether there is no selection or the empty entry is the one selected.
TEST_F(TriggerEditorTest, OkWithoutAnEventKeepsTheTriggersEvent)
{
    records.append(ancillary("Cook", "GovernorBuildingCompleted", {}));
    TriggerEditor& e = open("Cook");
    EXPECT_FALSE(e.eventChoice.hasSelection());
    ok();
    EXPECT_EQ(workingCopy.trigger.whenToTest, "GovernorBuildingCompleted");

    events.push_back("");  // an ancillary without a trigger was loaded
    open("Cook");
    editor->eventChoice.select(editor->eventChoice.find(""));
    ok();
    EXPECT_EQ(workingCopy.trigger.whenToTest, "GovernorBuildingCompleted");
}

TEST_F(TriggerEditorTest, OkKeepsFifteenLongConditions)
{
    std::vector<std::string> longOnes;
    // Each text has 70 or 71 characters, for example 5 for "Trait", 1 digit, 1 blank and 63 times
    // 'v'. That is more than the 63 the editor's messages allow, so the expectations compare with
    // the trigger as the record stored it, not with `longOnes`.
    for (int i = 0; i < 15; ++i) longOnes.push_back("Trait" + std::to_string(i) + " " + std::string(63, 'v'));
    records.append(ancillary("Sage", "CharacterTurnEnd", longOnes));
    TriggerEditor& e = open("Sage");
    ASSERT_GT(e.fullText.size(), 1023u);  // more than an edit control's usual buffer
    selectUsed(0);
    ok();
    EXPECT_EQ(workingCopy.trigger, records.back().trigger);

    // Typed text is read whole.
    open("Sage");
    // The added line break makes the text differ from the one shown, yet it has to give the same
    // fifteen conditions: an empty last line is not a condition.
    editor->fullText += "\r\n";
    ok();
    EXPECT_EQ(workingCopy.trigger, records.back().trigger);
}

TEST_F(TriggerEditorTest, NamesDifferingInCaseKeepTheirOwnEntries)
{
    // If names were matched without regard to case, Scribe's entry would take the spelling met
    // first, and leaving entry 1 would then write "not isgeneral" into the trigger.
    records[0].trigger.setCondition(0, "isgeneral");  // met before Scribe's "IsGeneral"
    TriggerEditor& e = open("Scribe");
    EXPECT_EQ(used(), (std::vector<std::string>{"EndedInSettlement", "IsGeneral", "Trait"}));
    selectUsed(1);
    selectUsed(0);
    EXPECT_EQ(e.record.trigger.condition(1), "not IsGeneral");
}

TEST_F(TriggerEditorTest, OnlyTheFirstRecordOfTheNameIsTheEditedOne)
{
    // The second Scribe must not supply the used list, but its condition still counts among the
    // available ones.
    records.append(ancillary("Scribe", "CharacterTurnEnd", {"Duplicate"}));
    TriggerEditor& e = open("Scribe");
    EXPECT_EQ(used(), (std::vector<std::string>{"EndedInSettlement", "IsGeneral", "Trait"}));
    EXPECT_GE(e.conditions.available.find("Duplicate"), 0);
}

TEST_F(TriggerEditorTest, AnAncillaryNotAmongTheRecordsListsItsOwnConditions)
{
    // Newcomer is in no record, so `open` cannot find it and the editor is built by hand. The used
    // list has to come from the ancillary passed in.
    workingCopy = ancillary("Newcomer", "CharacterTurnEnd", {"IsGeneral", "Fresh"});
    editor = std::make_unique<TriggerEditor>(workingCopy, events, records, window);
    editor->initialise();
    EXPECT_EQ(used(), (std::vector<std::string>{"IsGeneral", "Fresh"}));
}

TEST_F(TriggerEditorTest, EditsOfTheTriggerShowInTheListsWhenRebuilt)
{
    TriggerEditor& e = open("Mute");
    e.conditions.available.select(e.conditions.available.find("Trait"));
    e.addCondition();
    // Rebuilding has to read the editor's own record. In `records`, Mute still has no conditions,
    // so a rebuild from there would lose the one just added.
    e.rebuildConditionLists();
    EXPECT_EQ(used(), (std::vector<std::string>{"Trait"}));
}

TEST_F(TriggerEditorTest, OkRefusesAChanceThatIsNotAWholeNumberFrom0To100)
{
    // Digits with blanks or tabs around them are taken, and so are leading zeros, as in "007".
    // Signs, decimals and blanks between digits are refused. The twenty-digit value is larger than
    // a signed 64-bit integer can hold, so it has to be refused without wrapping into the range.
    const struct {
        const char* chance;
        bool taken;
    } cases[] = {{"", false},    {"abc", false},  {"101", false}, {"-1", false},  {"+5", false},
                 {"1.5", false}, {"10%", false},  {"1 0", false}, {"1000", false}, {"12345678901234567890", false},
                 {" ", false},   {"0", true},     {"100", true},  {"007", true},  {" 7 ", true},
                 {"\t42", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chance);
        open("Scribe");
        // All cases share one window, so the messages of the previous case have to go before this
        // one is judged.
        window.messages.clear();
        editor->chance = c.chance;
        const TriggerRecord before = editor->record.trigger;
        EXPECT_EQ(editor->accept(), c.taken);
        if (c.taken) {
            // An accepted chance is stored as typed, not normalised: " 7 " keeps its blanks.
            EXPECT_EQ(editor->record.trigger.chance, c.chance);
            EXPECT_TRUE(window.messages.empty());
        } else {
            EXPECT_EQ(editor->record.trigger, before);
            EXPECT_EQ(window.messages,
                      (std::vector<std::string>{"The chance to acquire the ancillary must be a whole number from 0 "
                                                "to 100. Type one into \"Chance to acquire ancillary:\", then press "
                                                "OK again."}));
            EXPECT_EQ(editor->chance, c.chance);  // as typed, for correction
        }
    }
}

TEST_F(TriggerEditorTest, AChanceNotTypedIsKeptAsTheTriggerHadIt)
{
    // A file may follow the chance with a comment; the game reads the number.
    records.append(ancillary("Templar", "CharacterTurnEnd", {"IsGeneral"}, "33  ;so there's a chance for it"));
    open("Templar");
    ok();
    EXPECT_EQ(workingCopy.trigger.chance, "33  ;so there's a chance for it");
    EXPECT_TRUE(window.messages.empty());

    // The same with another change: the chance is not checked again.
    open("Templar");
    editor->eventChoice.select(editor->eventChoice.find("PostBattle"));
    ok();
    EXPECT_EQ(workingCopy.trigger.chance, "33  ;so there's a chance for it");
    EXPECT_EQ(workingCopy.trigger.whenToTest, "PostBattle");
    EXPECT_TRUE(window.messages.empty());

    // An empty chance is refused once anything changed, typed or not: no
    // line would acquire the ancillary, and the game would run on into the
    // next trigger.
    records.back().trigger.chance = "";
    open("Templar");
    editor->eventChoice.select(editor->eventChoice.find("PostBattle"));
    EXPECT_FALSE(editor->accept());
    EXPECT_EQ(window.messages.size(), 1u);
    // With nothing changed, OK hands the trigger back as it was.
    open("Templar");
    ok();
    EXPECT_EQ(workingCopy.trigger, records.back().trigger);
}

TEST_F(TriggerEditorTest, FullTextThatDoesNotFitIsRefusedAsTyped)
{
    std::string sixteen = "Condition C0";
    for (int i = 1; i < 16; ++i) sixteen += "\r\nand C" + std::to_string(i);
    // The "and " is not part of the condition: "Trait " has 6 characters and the x's 60, which
    // makes the 66 in the message.
    const std::string tooLong = "Condition IsGeneral\r\nand Trait " + std::string(60, 'x');
    const struct {
        std::string text;
        std::string message;
    } cases[] = {
        {sixteen, "Line 16 of the full text would be a sixteenth condition, but a trigger holds at most 15. Remove "
                  "conditions until 15 are left, then try again."},
        {tooLong, "Line 2 of the full text gives a condition of 66 characters, but a condition holds at most 63. "
                  "Shorten it, then try again."},
    };
    for (const auto& c : cases) {
        // OK and Parse Text have to refuse alike. Neither may take over the conditions that would
        // still fit, and the typed text stays in place so that the user can correct it.
        for (const bool viaOk : {false, true}) {
            SCOPED_TRACE(c.message + (viaOk ? " (OK)" : " (Parse Text)"));
            open("Scribe");
            window.messages.clear();
            selectUsed(1);
            editor->fullText = c.text;
            editor->lastTyped = TriggerEditor::Typed::fullText;
            const TriggerRecord before = editor->record.trigger;
            const std::vector<std::string> usedBefore = used();
            if (viaOk)
                EXPECT_FALSE(editor->accept());
            else
                editor->parseText();
            EXPECT_EQ(window.messages, (std::vector<std::string>{c.message}));
            EXPECT_EQ(editor->record.trigger, before);
            EXPECT_EQ(used(), usedBefore);
            EXPECT_EQ(editor->fullText, c.text);
        }
    }
}

TEST_F(TriggerEditorTest, AConditionLongerThan63WithItsExpressionIsRefused)
{
    const std::string expression = " Bug = " + std::string(52, '1');  // "Trait" + 59 = 64 characters
    const std::string message = "With this Boolean expression the condition would be 64 characters long, but a "
                                "condition holds at most 63. Shorten the expression, then try again.";
    TriggerEditor& e = open("Scribe");
    const TriggerRecord before = e.record.trigger;
    // Each of the four ways of storing the shown condition is tried once while the expression is
    // too long: showing the same entry again, selecting another, adding one, and OK. Each gives
    // one message, hence the four equal ones expected below.
    selectUsed(2);
    e.expression = expression;
    EXPECT_FALSE(e.storeAndShowSelection());  // nothing newly selected
    e.conditions.current.select(0);
    EXPECT_FALSE(e.storeAndShowSelection());
    EXPECT_EQ(e.conditions.current.selected(), 2);  // the selection goes back
    EXPECT_EQ(e.expression, expression);
    // An available entry is selected so that there would be something to add; the call stops at
    // the expression that does not fit.
    e.conditions.available.select(0);
    e.addCondition();
    EXPECT_FALSE(e.accept());
    EXPECT_EQ(window.messages, (std::vector<std::string>(4, message)));
    EXPECT_EQ(e.record.trigger, before);
    EXPECT_EQ(used(), (std::vector<std::string>{"EndedInSettlement", "IsGeneral", "Trait"}));

    // Without its last digit the expression has 58 characters, and with the 5 of "Trait" the
    // condition reaches exactly 63.
    e.expression.pop_back();  // 63 characters fit
    ok();
    EXPECT_EQ(workingCopy.trigger.condition(2), "Trait" + expression.substr(0, expression.size() - 1));
}

TEST_F(TriggerEditorTest, ATriggerWithoutANameIsNamedAfterItsAncillary)
{
    records.append(ancillary("Nomad", "", {}, ""));
    records.back().trigger.name = "";
    records.append(ancillary("Other", "PostBattle", {}));
    records.back().trigger.name = "trigger_Sage";
    EXPECT_EQ(open("Nomad").triggerName, "trigger_Nomad");
    // The proposed name is only shown. It is stored once something else changes, so opening an
    // ancillary without a trigger and pressing OK does not create one.
    ok();  // nothing changed: still no trigger
    EXPECT_EQ(workingCopy.trigger, TriggerRecord{});
    EXPECT_TRUE(window.messages.empty());

    TriggerEditor& e = open("Nomad");
    e.chance = "10";
    e.eventChoice.select(e.eventChoice.find("PostBattle"));
    ok();
    EXPECT_EQ(workingCopy.trigger.name, "trigger_Nomad");
    EXPECT_EQ(workingCopy.trigger.whenToTest, "PostBattle");

    // The name taken by a loaded trigger gets a number.
    records.append(ancillary("Sage", "", {}, ""));
    records.back().trigger.name = "";
    // Other already holds "trigger_Sage", so the number 2 is appended. Once Mute takes
    // "trigger_Sage2" as well, the next free number is 3.
    EXPECT_EQ(open("Sage").triggerName, "trigger_Sage2");
    records[records.findByName("Mute")].trigger.name = "trigger_Sage2";
    EXPECT_EQ(open("Sage").triggerName, "trigger_Sage3");

    // A long name gives up its end to the number and fits the field.
    const std::string longName(60, 'L');
    records.append(ancillary(longName.c_str(), "", {}, ""));
    records.back().trigger.name = "";
    // A trigger name has room for 63 characters: 8 for "trigger_" and 55 of the 60 L's. When that
    // name is taken, one more L gives way to the digit: 8 + 54 + 1 is 63 again.
    EXPECT_EQ(open(longName.c_str()).triggerName, "trigger_" + longName.substr(0, 55));
    records[0].trigger.name = "trigger_" + longName.substr(0, 55);
    EXPECT_EQ(open(longName.c_str()).triggerName, "trigger_" + longName.substr(0, 54) + "2");

    // A named trigger keeps its name.
    EXPECT_EQ(open("Scribe").triggerName, "trigger_Scribe");

    // A name a trigger block of the file holds (one the records do not
    // show) is taken too.
    records.append(ancillary("Navigator", "", {}, ""));
    records.back().trigger.name = "";
    workingCopy = records.back();
    editor = std::make_unique<TriggerEditor>(workingCopy, events, records, window);
    // Set between construction and `initialise`, because `initialise` picks the name. `open` does
    // both at once, so it cannot be used here. With the plain name and number 2 taken, 3 is the
    // first free one.
    editor->fileTriggerNames = {"trigger_Navigator", "trigger_Navigator2"};
    editor->initialise();
    EXPECT_EQ(editor->triggerName, "trigger_Navigator3");
}

// Further triggers of the ancillary are told in the name box and its
// tooltip; the trigger handed back keeps its own name.
TEST_F(TriggerEditorTest, TheNameBoxTellsOfFurtherTriggersKeptAsTheyAre)
{
    // One row for each wording: no further trigger, one, and several, because the verb and the
    // pronoun change along with the noun.
    struct Case {
        int more;
        std::string box;
        std::string tooltip;
    };
    const std::vector<Case> cases = {
        {0, "trigger_Scribe", ""},
        {1, "trigger_Scribe (1 more trigger kept as it is)",
         "Besides trigger_Scribe, 1 more trigger acquires Scribe in export_descr_ancillaries.txt. It is kept in the "
         "file as it stands; only trigger_Scribe is edited here."},
        {2, "trigger_Scribe (2 more triggers kept as they are)",
         "Besides trigger_Scribe, 2 more triggers acquire Scribe in export_descr_ancillaries.txt. They are kept in the "
         "file as they stand; only trigger_Scribe is edited here."},
    };
    for (const Case& c : cases) {
        workingCopy = records[records.findByName("Scribe")];
        editor = std::make_unique<TriggerEditor>(workingCopy, events, records, window);
        editor->moreTriggers = c.more;
        editor->initialise();
        EXPECT_EQ(editor->triggerName, c.box);
        EXPECT_EQ(editor->triggerNameTooltip, c.tooltip);
        // With the chance changed, the trigger is really stored again. The name that comes back
        // must be the plain one, not the box text with its added remark.
        editor->chance = "20";
        ok();
        EXPECT_EQ(workingCopy.trigger.name, "trigger_Scribe");
        EXPECT_EQ(workingCopy.trigger.chance, "20");
    }
}

TEST_F(TriggerEditorTest, OkRefusesATriggerWithoutAnEvent)
{
    records.append(ancillary("Nomad", "", {"IsGeneral"}));
    TriggerEditor& e = open("Nomad");
    // The change matters, since an untouched trigger is handed back unchecked. Unlike Cook's
    // trigger, this one has no event of its own to fall back on, so one must be chosen. After the
    // refusal the same editor can be corrected and accepted.
    e.chance = "20";
    EXPECT_FALSE(e.accept());
    EXPECT_EQ(window.messages, (std::vector<std::string>{"Choose in \"When To Test\" the event at which the game "
                                                         "tests this trigger, then press OK again."}));
    e.eventChoice.select(e.eventChoice.find("CharacterTurnStart"));
    ok();
    EXPECT_EQ(workingCopy.trigger.whenToTest, "CharacterTurnStart");
}

TEST_F(TriggerEditorTest, CharactersTheFileCannotHoldAreNamedInTheMessage)
{
    open("Scribe");
    // The number is the line within the full text; the two single-line fields pass 0 and their
    // messages name no line. U+0100 is the first character beyond the U+00FF limit.
    editor->refuseCharacter(TriggerEditor::TypedField::fullText, 3, U'\U0001F600');
    editor->refuseCharacter(TriggerEditor::TypedField::expression, 0, U'\u2019');
    editor->refuseCharacter(TriggerEditor::TypedField::chance, 0, U'\u0100');
    const std::string rest = ", which the definitions file cannot hold: it holds 8-bit text, characters up to U+00FF. "
                             "Remove or replace it, then try again.";
    EXPECT_EQ(window.messages,
              (std::vector<std::string>{"Line 3 of the full text holds the character U+1F600" + rest,
                                        "The Boolean expression holds the character U+2019" + rest,
                                        "The chance holds the character U+0100" + rest}));
}

TEST(TriggerEditorOnRealMods, APlainOkHandsEveryTriggerBackAsItWas)
{
    int checked = 0;
    for (const char* mod : {"rop", "rtwbi", "kingdoms"}) {
        const std::string path = std::string(ORVALE_CORPUS_DIR) + "/" + mod + "/data/export_descr_ancillaries.txt";
        const std::optional<std::string> bytes = platform::readFile(path);
        // A mod whose file cannot be read is passed over, so the test also runs where only some of
        // the files are present.
        if (!bytes) continue;
        RecordList records;
        readDefinitions(*bytes, records);
        std::vector<std::string> events;
        // Collects each distinct event once, so the event list offers every record its own event.
        for (const AncillaryRecord& r : records)
            if (std::find(events.begin(), events.end(), r.trigger.whenToTest.str()) == events.end())
                events.push_back(r.trigger.whenToTest.str());
        RecordingWindow window;
        for (const AncillaryRecord& r : records) {
            SCOPED_TRACE(std::string(mod) + ": " + r.name.str());
            // As opened, and with each Used entry shown in turn.
            for (int shown = -1; shown < r.trigger.conditionCount(); ++shown) {
                TriggerEditor editor(r, events, records, window);
                editor.initialise();
                if (shown >= 0) {
                    editor.conditions.current.select(shown);
                    editor.storeAndShowSelection();
                }
                // This ASSERT stands in the test body itself, so the first refusal ends the whole
                // run, whereas a trigger that comes back different is reported and the loop goes
                // on.
                ASSERT_TRUE(editor.accept());
                EXPECT_EQ(editor.record.trigger, r.trigger);
            }
            ++checked;
        }
        EXPECT_TRUE(window.messages.empty());
    }
    // Without this, a run that found no records would count as passed although it had compared
    // nothing.
    if (checked == 0) GTEST_SKIP() << "no corpus at " << ORVALE_CORPUS_DIR;
}

TEST(TriggerEditorOpening, NeedsASelectedAncillary)
{
    TextList ancillaries(true);
    ancillaries.add("Scribe");
    // An entry in the list is not enough; it has to be selected.
    EXPECT_FALSE(canOpenTriggerEditor(ancillaries));
    ancillaries.select(0);
    EXPECT_TRUE(canOpenTriggerEditor(ancillaries));
}

TEST(TriggerEditorClosing, OkCopiesTheWholeTriggerAndNothingElse)
{
    RecordList records;
    RecordingWindow window;
    AncillaryRecord workingCopy = ancillary("Scribe", "CharacterTurnEnd", {"IsGeneral"});
    TriggerEditor editor(workingCopy, {}, records, window);
    // The image is changed as well to show that only the trigger is copied back. `initialise` and
    // `accept` are not called: copying back works from the editor's `record` alone, so a dialog
    // has to call `accept` first for its fields to count.
    editor.record.image = "other.tga";
    editor.record.trigger.chance = "50";
    editor.record.trigger.whenToTest = "PostBattle";
    editor.record.trigger.name = "trigger_X";
    acceptTriggerEditor(editor, workingCopy);
    EXPECT_EQ(workingCopy.trigger, editor.record.trigger);
    EXPECT_EQ(workingCopy.image, "scribe.tga");
}

}  // namespace
}  // namespace orvale

#include "triggers/trigger_editor.h"

#include <algorithm>
#include <utility>

#include "model/definitions_writer.h"
#include "triggers/condition_text.h"

namespace orvale {

namespace {

// The part of a one-line field's text before any line end.
std::string_view firstLine(std::string_view text) noexcept
{
    const std::size_t end = text.find_first_of("\r\n");
    return end == std::string_view::npos ? text : text.substr(0, end);
}

std::string_view upToNul(std::string_view text) noexcept
{
    const std::size_t nul = text.find('\0');
    return nul == std::string_view::npos ? text : text.substr(0, nul);
}

}  // namespace

TriggerEditor::TriggerEditor(AncillaryRecord editedRecord, std::vector<std::string> eventNames,
                             const RecordList& loadedRecords, WindowServices& window)
    : record(std::move(editedRecord)), events(std::move(eventNames)), records(loadedRecords), window_(window)
{
}

void TriggerEditor::initialise()
{
    const TriggerRecord& trigger = record.trigger;
    fullText = conditionsText(trigger);
    chance = trigger.chance.str();
    triggerName = trigger.name.str();
    eventChoice.assign(events);
    eventChoice.select(eventChoice.find(trigger.whenToTest.view()));
    rebuildConditionLists();
    notChecked = false;
    expression.clear();
    pendingIndex = -1;
}

void TriggerEditor::addNamesOf(const TriggerRecord& trigger, bool edited)
{
    const int n = trigger.conditionCount();
    for (int slot = 0; slot < n; ++slot) {
        std::string name = conditionName(trigger.condition(slot));
        if (std::find(ConditionNames.begin(), ConditionNames.end(), name) == ConditionNames.end()) {
            ConditionNames.push_back(name);
            conditions.available.add(name);
        }
        // The entry of exactly this name: entries differing only in letter
        // case sort together, and taking the wrong one would rename the
        // condition when it is next stored.
        const int entry = conditions.available.find(name);
        conditions.available.select(entry);
        if (edited && entry >= 0) conditions.MoveToCurrent(false);
    }
}

void TriggerEditor::rebuildConditionLists()
{
    conditions.clear();
    ConditionNames.clear();
    // The edited ancillary is the first record of its name, as everywhere a
    // name is looked up; a later record of the same name counts as another.
    const int edited = records.findByName(record.name.view());
    for (int i = 0; i < records.count(); ++i) {
        if (i == edited)
            addNamesOf(record.trigger, true);
        else
            addNamesOf(records[i].trigger, false);
    }
    // An ancillary not (yet) among the loaded records still lists its own
    // conditions, so that Used entry i always stands for condition slot i.
    if (edited < 0) addNamesOf(record.trigger, true);
}

void TriggerEditor::storeAndShowSelection()
{
    TriggerRecord& trigger = record.trigger;
    TextList& used = conditions.current;

    if (pendingIndex >= 0 && pendingIndex < used.count() && pendingIndex < trigger.conditionCount()) {
        const std::string_view shown = firstLine(expression).substr(0, kExpressionChars);
        const std::string composed = composeCondition(notChecked, used.text(pendingIndex), shown);
        // An empty text would end the conditions at this slot and lose the
        // ones after it; the condition then keeps its text.
        if (!upToNul(composed).empty()) trigger.setCondition(pendingIndex, composed);
    }

    const int s = used.selected();
    if (s < 0) return;
    const std::string_view c = trigger.condition(s);
    notChecked = isNegated(c);
    expression = conditionExpression(c, used.text(s));
    fullText = conditionsText(trigger);
    pendingIndex = s;
}

void TriggerEditor::addCondition()
{
    TriggerRecord& trigger = record.trigger;
    if (trigger.conditionCount() >= TriggerRecord::kMaxConditions) {
        window_.showMessage(kConditionLimitMessage);
        return;
    }
    const std::string* name = conditions.available.selectedText();
    if (!name || name->empty()) return;
    const std::string added = *name;
    conditions.MoveToCurrent(false);
    trigger.appendCondition(added);
    conditions.current.select(conditions.current.count() - 1);
    storeAndShowSelection();
}

void TriggerEditor::removeCondition()
{
    TextList& used = conditions.current;
    const int s = used.selected();
    if (s < 0) return;
    record.trigger.removeCondition(s);
    used.removeAt(s);
    used.select(std::min(s, used.count() - 1));
    pendingIndex = -1;
    storeAndShowSelection();
    if (used.empty()) fullText = conditionsText(record.trigger);
}

void TriggerEditor::parseText()
{
    const std::string_view text = readFullText();
    if (text.empty()) return;
    parseConditions(record.trigger, text);
    rebuildConditionLists();
    if (pendingIndex != -1) {
        const int at = pendingIndex;
        pendingIndex = -1;
        conditions.current.select(at);
        if (conditions.current.hasSelection()) storeAndShowSelection();
    }
}

bool TriggerEditor::accept()
{
    storeAndShowSelection();
    TriggerRecord& trigger = record.trigger;
    trigger.chance = std::string_view(chance).substr(0, kChanceChars);
    // Without a chosen event the trigger keeps the one it had: an empty
    // event would give a trigger that the game never tests.
    if (const std::string* event = eventChoice.selectedText(); event && !event->empty())
        trigger.whenToTest = *event;
    parseConditions(trigger, readFullText());
    return true;
}

std::string_view TriggerEditor::readFullText() const
{
    const std::string_view text = fullText;
    if (text.size() > kFullTextReadChars && text == conditionsText(record.trigger)) return text;
    return text.substr(0, kFullTextReadChars);
}

bool canOpenTriggerEditor(const TextList& ancillaryList) noexcept { return ancillaryList.hasSelection(); }

void acceptTriggerEditor(const TriggerEditor& editor, AncillaryRecord& workingCopy) noexcept
{
    workingCopy.trigger = editor.record.trigger;
}

}  // namespace orvale

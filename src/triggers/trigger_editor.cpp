#include "triggers/trigger_editor.h"

#include <algorithm>
#include <utility>

#include "model/definitions_writer.h"
#include "model/text_scanner.h"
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

// A whole number from 0 to 100, blanks allowed around it, as the game reads
// the chance.
bool isWholeChance(std::string_view chance) noexcept
{
    std::size_t begin = 0;
    std::size_t end = chance.size();
    while (begin < end && isBlank(chance[begin])) ++begin;
    while (end > begin && isBlank(chance[end - 1])) --end;
    const std::string_view digits = chance.substr(begin, end - begin);
    if (digits.empty() || digits.size() > 3) return false;
    int value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return value <= 100;
}

std::string parseRefusal(const ConditionsParse& parse)
{
    const std::string line = "Line " + std::to_string(parse.line) + " of the full text";
    if (parse.fault == ConditionsFault::tooManyConditions)
        return line + " would be a sixteenth condition, but a trigger holds at most 15. "
                      "Remove conditions until 15 are left, then try again.";
    return line + " gives a condition of " + std::to_string(parse.length) +
           " characters, but a condition holds at most 63. Shorten it, then try again.";
}

}  // namespace

TriggerEditor::TriggerEditor(AncillaryRecord editedRecord, std::vector<std::string> eventNames,
                             const RecordList& loadedRecords, WindowServices& window)
    : record(std::move(editedRecord)), events(std::move(eventNames)), records(loadedRecords), window_(window)
{
}

void TriggerEditor::initialise()
{
    TriggerRecord& trigger = record.trigger;
    openedTrigger_ = trigger;
    if (trigger.name.view().empty()) trigger.name = freeTriggerName();
    showFullText(conditionsText(trigger));
    chance = trigger.chance.str();
    openedChance_ = chance;
    triggerName = trigger.name.str();
    triggerNameTooltip.clear();
    if (moreTriggers > 0) {
        const std::string more = std::to_string(moreTriggers);
        triggerName += " (" + more + (moreTriggers == 1 ? " more trigger kept as it is)" : " more triggers kept as they are)");
        triggerNameTooltip = "Besides " + trigger.name.str() + ", " + more +
                             (moreTriggers == 1 ? " more trigger acquires " : " more triggers acquire ") +
                             record.name.str() + " in export_descr_ancillaries.txt. " +
                             (moreTriggers == 1 ? "It is" : "They are") +
                             " kept in the file as " + (moreTriggers == 1 ? "it stands" : "they stand") +
                             "; only " + trigger.name.str() + " is edited here.";
    }
    eventChoice.assign(events);
    eventChoice.select(eventChoice.find(trigger.whenToTest.view()));
    rebuildConditionLists();
    notChecked = false;
    expression.clear();
    shownNot_ = false;
    shownExpression_.clear();
    pendingIndex = -1;
    lastTyped = Typed::nothing;
}

std::string TriggerEditor::freeTriggerName() const
{
    const std::string base = "trigger_" + record.name.str();
    for (int number = 1;; ++number) {
        const std::string suffix = number == 1 ? std::string() : std::to_string(number);
        // A long ancillary name gives up its end to the number, so that the
        // name still fits its field and stays distinct.
        const std::size_t room = ShortText::capacity - std::min(suffix.size(), ShortText::capacity);
        const std::string candidate = base.substr(0, room) + suffix;
        const bool taken = std::any_of(records.begin(), records.end(),
                                       [&](const AncillaryRecord& r) { return r.trigger.name.view() == candidate; }) ||
                           std::find(fileTriggerNames.begin(), fileTriggerNames.end(), candidate) != fileTriggerNames.end();
        if (!taken) return candidate;
    }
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

void TriggerEditor::showFullText(std::string text)
{
    fullText = std::move(text);
    shownFullText_ = fullText;
}

bool TriggerEditor::conditionTyped() const
{
    return pendingIndex >= 0 && (notChecked != shownNot_ || expression != shownExpression_);
}

bool TriggerEditor::storePending()
{
    TriggerRecord& trigger = record.trigger;
    const TextList& used = conditions.current;
    // Only what the user changed is stored: the condition as shown would be
    // composed again in the editor's own spelling ("not  X" as "not X").
    if (!conditionTyped() || pendingIndex >= used.count() || pendingIndex >= trigger.conditionCount()) return true;
    const std::string_view shown = firstLine(expression);
    const std::string& name = used.text(pendingIndex);
    const std::size_t length = composedLength(notChecked, name, shown);
    if (length > kConditionChars) {
        window_.showMessage("With this Boolean expression the condition would be " + std::to_string(length) +
                            " characters long, but a condition holds at most 63. Shorten the expression, "
                            "then try again.");
        return false;
    }
    const std::string composed = composeCondition(notChecked, name, shown);
    // An empty text would end the conditions at this slot and lose the
    // ones after it; the condition then keeps its text.
    if (!upToNul(composed).empty()) trigger.setCondition(pendingIndex, composed);
    shownNot_ = notChecked;
    shownExpression_ = expression;
    return true;
}

bool TriggerEditor::storeAndShowSelection()
{
    if (!storePending()) {
        conditions.current.select(pendingIndex);
        return false;
    }
    const int s = conditions.current.selected();
    if (s < 0) return true;
    const std::string_view c = record.trigger.condition(s);
    notChecked = isNegated(c);
    expression = conditionExpression(c, conditions.current.text(s));
    shownNot_ = notChecked;
    shownExpression_ = expression;
    showFullText(conditionsText(record.trigger));
    pendingIndex = s;
    return true;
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
    // The shown condition is stored first, so that a refusal leaves the
    // trigger as it was.
    if (!storePending()) return;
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
    if (used.empty()) showFullText(conditionsText(record.trigger));
}

void TriggerEditor::parseText()
{
    if (fullText.empty()) return;
    const ConditionsParse parse = parseConditions(record.trigger, fullText);
    if (!parse.ok()) {
        window_.showMessage(parseRefusal(parse));
        return;
    }
    // The text as typed now stands for the conditions.
    shownFullText_ = fullText;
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
    TriggerRecord& trigger = record.trigger;
    const std::string* event = eventChoice.selectedText();
    const bool eventChosen = event && !event->empty();
    const bool chanceTyped = chance != openedChance_;
    const bool fullTextWins = fullText != shownFullText_ && (!conditionTyped() || lastTyped == Typed::fullText);

    // Nothing changed: the trigger goes back as it came, also one that had
    // no name (the ancillary still has no trigger) or no chance.
    TriggerRecord shownConditions = trigger;
    shownConditions.name = openedTrigger_.name;
    if (!fullTextWins && !conditionTyped() && !chanceTyped && shownConditions == openedTrigger_ &&
        (!eventChosen || *event == openedTrigger_.whenToTest.view())) {
        trigger = openedTrigger_;
        return true;
    }

    // A chance the trigger had is kept as it stands (a file may follow it
    // with a comment); what the user typed must be one the game reads, and
    // without any the game would run on into the next trigger.
    if ((chanceTyped || upToNul(chance).empty()) && (chance.size() > kChanceChars || !isWholeChance(chance))) {
        window_.showMessage("The chance to acquire the ancillary must be a whole number from 0 to 100. Type one "
                            "into \"Chance to acquire ancillary:\", then press OK again.");
        return false;
    }
    // Without an event the game never tests the trigger.
    if (!eventChosen && trigger.whenToTest.view().empty()) {
        window_.showMessage("Choose in \"When To Test\" the event at which the game tests this trigger, then "
                            "press OK again.");
        return false;
    }
    if (fullTextWins) {
        const ConditionsParse parse = parseConditions(trigger, fullText);
        if (!parse.ok()) {
            window_.showMessage(parseRefusal(parse));
            return false;
        }
    } else if (!storePending()) {
        return false;
    }
    trigger.chance = chance;
    // Without a chosen event the trigger keeps the one it had.
    if (eventChosen) trigger.whenToTest = *event;
    return true;
}

void TriggerEditor::refuseCharacter(TypedField field, int line, char32_t character)
{
    // The character's code point as "U+" and at least four hex digits.
    std::string digits;
    for (char32_t rest = character; rest != 0 || digits.size() < 4; rest /= 16)
        digits.insert(digits.begin(), "0123456789ABCDEF"[rest % 16]);
    std::string where;
    switch (field) {
    case TypedField::fullText: where = "Line " + std::to_string(line) + " of the full text"; break;
    case TypedField::expression: where = "The Boolean expression"; break;
    case TypedField::chance: where = "The chance"; break;
    }
    window_.showMessage(where + " holds the character U+" + digits +
                        ", which the definitions file cannot hold: it holds 8-bit text, characters up to "
                        "U+00FF. Remove or replace it, then try again.");
}

bool canOpenTriggerEditor(const TextList& ancillaryList) noexcept { return ancillaryList.hasSelection(); }

void acceptTriggerEditor(const TriggerEditor& editor, AncillaryRecord& workingCopy) noexcept
{
    workingCopy.trigger = editor.record.trigger;
}

}  // namespace orvale

// The "Edit Trigger" dialog as plain state and operations: the event at which
// a trigger is tested, its chance and its conditions, edited on a copy of the
// shown ancillary and handed back only through "OK".
//
// How a window drives it. The editor holds the view state of every control
// of the dialog (the members below `pendingIndex`). Before each operation the
// window copies into that state what the user may have changed since:
//   - the selections of `conditions.available`, `conditions.current` and
//     `eventChoice` (select(), without calling anything else),
//   - `notChecked`, `expression`, `fullText` and `chance` as typed, each
//     character as its byte. While any of these texts holds a character
//     beyond U+00FF, which no byte stands for, the window copies nothing and
//     runs no operation: it calls refuseCharacter() instead.
// After each operation the window shows the whole state again: both
// condition lists with their selections, `notChecked`, `expression`,
// `fullText`, `chance`, `triggerName` and `eventChoice`. Every TextList has a
// revision() that tells whether its entries changed. The routing is:
//   dialog opens                          -> initialise()
//   user changes the "Used Conditions:" selection -> storeAndShowSelection()
//   " > "                                 -> addCondition()
//   " < "                                 -> removeCondition()
//   "Parse Text"                          -> parseText()
//   "OK"                                  -> accept(), then close and call
//                                            acceptTriggerEditor()
//   "Cancel", close box, Escape           -> close; nothing is handed back
// Ticking "NOT", typing and selecting in the other lists run nothing; the
// window only notes in `lastTyped` whether the user typed into the full text
// or changed "NOT" or the expression, each time it happens.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "model/records.h"
#include "workspace/list_pair.h"
#include "workspace/window_services.h"

namespace orvale {

inline constexpr std::string_view kConditionLimitMessage = "Cannot add condition: limit exceeded!";

class TriggerEditor {
public:
    // A typed chance holds at most this many characters.
    static constexpr std::size_t kChanceChars = 15;

    // Which of the texts the user typed into last: the full text, or the
    // "NOT" box and the "Boolean expression:" field. The window sets it as
    // the user types or ticks; it decides what "OK" stores when both were
    // changed since the editor last showed them.
    enum class Typed { nothing, fullText, condition };

    // The texts the user types, named in the messages about them.
    enum class TypedField { fullText, expression, chance };

    // `record` is a copy of the workspace's working copy, `events` a copy of
    // its event list, `records` its loaded records (consulted, never changed;
    // they must outlive the editor). Messages go to `window`.
    TriggerEditor(AncillaryRecord record, std::vector<std::string> events, const RecordList& records,
                  WindowServices& window);

    // Fills every control from `record` and builds the condition lists. A
    // trigger without a name is named here, as "trigger_" and the
    // ancillary's name, with a number after it when a loaded trigger or a
    // trigger block of the file has that name already. With further
    // triggers of the ancillary, the name box says so after the name
    // ("trigger_Navigator (1 more trigger kept as it is)"), and its tooltip
    // too; the name handed back is the record's own.
    void initialise();
    // Fills `ConditionNames` and both condition lists from `records`, the
    // edited ancillary's trigger taken in its current form from `record`.
    void rebuildConditionLists();
    // Stores "NOT" and the expression into the condition at `pendingIndex`
    // when the user changed them, then shows the selected "Used Conditions:"
    // entry. A condition that would be longer than 63 characters is refused
    // with a message: the selection goes back to `pendingIndex` and false is
    // returned.
    bool storeAndShowSelection();
    // " > ": the selected available name becomes a new, last condition.
    void addCondition();
    // " < ": removes the selected used condition.
    void removeCondition();
    // "Parse Text": the full text replaces the conditions, or is refused
    // with a message naming the line at fault; the text stays as typed.
    void parseText();
    // "OK": folds every control into `record.trigger` and returns true, or
    // refuses with a message and returns false, changing nothing, so that
    // the dialog stays open. The conditions come from what the user typed
    // last: the full text when it was changed after the editor last showed
    // it (and after "NOT" and the expression), otherwise the conditions as
    // the lists hold them, the shown "NOT" and expression stored. A chance
    // the user typed, and an empty one, must be a whole number from 0 to
    // 100, and the trigger needs an event. With nothing changed, the trigger
    // goes back exactly as it came, unnamed if it had no name.
    bool accept();

    // Tells the user that `field` holds `character` (beyond U+00FF, which the
    // 8-bit definitions file cannot hold), on line `line` of the full text.
    void refuseCharacter(TypedField field, int line, char32_t character);

    // The edited copy; only its trigger changes, and of the trigger's name
    // only an empty one.
    AncillaryRecord record;
    std::vector<std::string> events;
    // Distinct condition names, in the order first met.
    std::vector<std::string> ConditionNames;
    const RecordList& records;
    // "Used Conditions:" entry whose negation and expression "NOT" and
    // "Boolean expression:" show and have not yet stored; -1 when none.
    int pendingIndex = -1;

    // Available: "Available Conditions:" (sorted); Current: "Used
    // Conditions:", entry i standing for condition slot i.
    ListPair conditions;
    bool notChecked = false;          // "NOT"
    std::string expression;           // "Boolean expression:"
    std::string fullText;             // "Full text:"
    std::string chance;               // "Chance to acquire ancillary:"
    std::string triggerName;          // "Trigger Name", read-only
    std::string triggerNameTooltip;   // its tooltip; empty for none

    // Set by the window before initialise(): how many further triggers in
    // the file acquire this ancillary (kept there as they stand, not edited
    // here), and the names of the file's trigger blocks, which a new
    // trigger's name must not take.
    int moreTriggers = 0;
    std::vector<std::string> fileTriggerNames;
    TextList eventChoice{true};       // "When To Test", sorted, one selection
    Typed lastTyped = Typed::nothing;

private:
    void addNamesOf(const TriggerRecord& trigger, bool edited);
    [[nodiscard]] std::string freeTriggerName() const;
    // True when "NOT" or the expression differ from what was shown for the
    // condition at `pendingIndex`.
    [[nodiscard]] bool conditionTyped() const;
    // Stores the typed "NOT" and expression into the condition at
    // `pendingIndex`; false, with a message, when it would not fit.
    bool storePending();
    void showFullText(std::string text);

    WindowServices& window_;
    TriggerRecord openedTrigger_;  // the trigger as it came
    std::string openedChance_;     // the chance as the trigger had it
    std::string shownFullText_;    // the full text as the editor last set it
    bool shownNot_ = false;        // "NOT" and the expression as last shown
    std::string shownExpression_;
};

// "Edit Trigger" opens the editor only while an entry of the main window's
// "Ancillary:" list is selected.
[[nodiscard]] bool canOpenTriggerEditor(const TextList& ancillaryList) noexcept;

// After the editor closed through "OK": the whole trigger (name, event,
// conditions, chance) goes into the working copy and nothing else changes.
// Any other close hands back nothing, so the working copy stays as it was.
void acceptTriggerEditor(const TriggerEditor& editor, AncillaryRecord& workingCopy) noexcept;

}  // namespace orvale

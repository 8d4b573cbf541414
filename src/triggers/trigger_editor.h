// The "Edit Trigger" dialog as plain state and operations: the event at which
// a trigger is tested, its chance and its conditions, edited on a copy of the
// shown ancillary and handed back only through "OK".
//
// How a window drives it. The editor holds the view state of every control
// of the dialog (the members below `pendingIndex`). Before each operation the
// window copies into that state what the user may have changed since:
//   - the selections of `conditions.available`, `conditions.current` and
//     `eventChoice` (select(), without calling anything else),
//   - `notChecked`, `expression`, `fullText` and `chance` as typed.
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
// Ticking "NOT", typing and selecting in the other lists run nothing.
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
    // The full text is read up to this many characters, except that the text
    // the editor itself made from the conditions is always read whole: with 15
    // long conditions it runs to about 1200 characters, and cutting it would
    // drop conditions on a plain "OK".
    static constexpr std::size_t kFullTextReadChars = 1023;
    static constexpr std::size_t kChanceChars = 15;
    static constexpr std::size_t kExpressionChars = 63;

    // `record` is a copy of the workspace's working copy, `events` a copy of
    // its event list, `records` its loaded records (consulted, never changed;
    // they must outlive the editor). Messages go to `window`.
    TriggerEditor(AncillaryRecord record, std::vector<std::string> events, const RecordList& records,
                  WindowServices& window);

    // Fills every control from `record` and builds the condition lists.
    void initialise();
    // Fills `ConditionNames` and both condition lists from `records`, the
    // edited ancillary's trigger taken in its current form from `record`.
    void rebuildConditionLists();
    // Stores "NOT" and the expression into the condition at `pendingIndex`,
    // then shows the selected "Used Conditions:" entry.
    void storeAndShowSelection();
    // " > ": the selected available name becomes a new, last condition.
    void addCondition();
    // " < ": removes the selected used condition.
    void removeCondition();
    // "Parse Text": the full text replaces the conditions.
    void parseText();
    // "OK": folds every control into `record.trigger`. Always true: the
    // dialog closes with OK.
    bool accept();

    // The first kFullTextReadChars characters of `fullText` (see above).
    [[nodiscard]] std::string_view readFullText() const;

    // The edited copy; only its trigger changes, never the trigger's name.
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
    TextList eventChoice{true};       // "When To Test", sorted, one selection

private:
    void addNamesOf(const TriggerRecord& trigger, bool edited);

    WindowServices& window_;
};

// "Edit Trigger" opens the editor only while an entry of the main window's
// "Ancillary:" list is selected.
[[nodiscard]] bool canOpenTriggerEditor(const TextList& ancillaryList) noexcept;

// After the editor closed through "OK": the whole trigger (name, event,
// conditions, chance) goes into the working copy and nothing else changes.
// Any other close hands back nothing, so the working copy stays as it was.
void acceptTriggerEditor(const TriggerEditor& editor, AncillaryRecord& workingCopy) noexcept;

}  // namespace orvale

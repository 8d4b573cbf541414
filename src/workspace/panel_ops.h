// The operations between one record and the controls of the editing panel:
// showing a record, reading the controls back into one, and the effects and
// exclusions lines they are built from. They work on one set of state, the
// session's own or copies of it for a question that must change nothing.
//
// What a record holds that no control can show (culture words without a box,
// excluded names the lists do not hold, effect entries the effects lists do
// not know) is kept in the panel by the display and given back by the commit.
#pragma once

#include <string>
#include <string_view>

#include "model/records.h"
#include "workspace/editing_panel.h"
#include "workspace/window_services.h"

namespace orvale {

// The first `n` characters of a control's text, as a read of it gives them.
[[nodiscard]] inline std::string_view firstChars(std::string_view text, std::size_t n) noexcept
{
    return text.substr(0, n);
}

// The value of Current effects entry `index` of `panel`, read from the
// effects of `workingCopy`: the number that follows the name in the first
// entry of that text whose effect is the same (its name as the display finds
// it, trailing blanks aside); "0" for an index outside the list, an effect the
// text does not hold, or an entry without a number.
[[nodiscard]] std::string effectValueAt(const EditingPanel& panel, const AncillaryRecord& workingCopy, int index);

// The count box's text: "%d Ancillaries".
[[nodiscard]] std::string countText(int records);

// Whether `text` is a value the "Value:" box may store: digits, with a "-"
// before them for a negative value, nothing else, and within the game's
// whole numbers (-2147483648 to 2147483647).
[[nodiscard]] bool isWholeNumber(std::string_view text) noexcept;
// The message that refuses the "Value:" text `text`.
[[nodiscard]] std::string valueRefusalMessage(std::string_view text);
// The question asked before an exclusion that would be name `count` (4 or
// more) on the ExcludedAncillaries line.
[[nodiscard]] std::string tooManyExclusionsQuestion(std::string_view name, int count);

// True when nothing stops the "Value:" box from being folded in: no Current
// entry takes it (valueIndex names none), the box is empty, or its text is a
// whole number. Otherwise the refusal goes to `window` (when there is one) and
// the result is false. The window asks this before an operation of its own
// that would commit the shown ancillary.
[[nodiscard]] bool pendingValueStorable(const EditingPanel& panel, int valueIndex, WindowServices* window);

// The effects text `edited` (a commit of a record) with every entry that the
// commit of the record as loaded (`unedited`) gives alike written as the
// record as loaded (`loaded`) has it, so that what the user did not change
// keeps its spelling ("Chivalry -1 " stays, not "Chivalry  -1"). The display
// gives one entry for each entry of the loaded text, in order, which pairs
// `unedited` with `loaded`; `edited` as it is when they do not pair.
[[nodiscard]] std::string effectsKeepingLoadedEntries(std::string_view loaded, std::string_view unedited,
                                                      std::string_view edited);

class PanelOps {
public:
    // `window` receives the messages and questions; none are shown without one
    // (a question is then answered No).
    PanelOps(EditingPanel& panel, AncillaryRecord& workingCopy, int& valueIndex, WindowServices* window) noexcept
        : panel_(panel), workingCopy_(workingCopy), valueIndex_(valueIndex), window_(window)
    {
    }

    [[nodiscard]] std::string lookupEffectValue(int index) const
    {
        return effectValueAt(panel_, workingCopy_, index);
    }
    // The effects text built from the Current list and the kept entries in
    // their places, entry `selIndex` taking the "Value:" box text (its looked-up
    // value when the box is empty).
    [[nodiscard]] std::string formatEffects(int selIndex);
    void formatExclusions();
    void formatCultures();
    // See pendingValueStorable.
    [[nodiscard]] bool pendingValueAcceptable() const { return pendingValueStorable(panel_, valueIndex_, window_); }
    // Folds the "Value:" box into the working copy's effects, then shows the
    // value of the selected Current entry. Refused (false, the Current
    // selection back on the entry the box belongs to, nothing else changed)
    // when the box holds what may not be stored.
    bool selectEffect();
    // " > " of "Effects": the selected Current entry returns to Available and
    // leaves the working copy's effects; the box's text goes with it when it
    // belonged to it. The selection moves to the entry that took its place
    // (or the new last one, or none).
    void removeEffect();
    // " < " of "ExcludedAncillaries", with its refusals and its question.
    void addExclusion();
    // Fills every control from `record`.
    void display(const AncillaryRecord& record);
    // Reads the controls back into a new record.
    [[nodiscard]] AncillaryRecord commit();

private:
    void message(std::string_view text) const;
    [[nodiscard]] bool ask(std::string_view question) const;

    EditingPanel& panel_;
    AncillaryRecord& workingCopy_;
    int& valueIndex_;
    WindowServices* window_;
};

}  // namespace orvale

// The operations between one record and the controls of the editing panel:
// showing a record, reading the controls back into one, and the effects and
// exclusions lines they are built from. They work on one set of state, the
// session's own or copies of it for a question that must change nothing.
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
// effects of `workingCopy`; "0" for an index outside the list.
[[nodiscard]] std::string effectValueAt(const EditingPanel& panel, const AncillaryRecord& workingCopy, int index);

// The count box's text: "%d Ancillaries".
[[nodiscard]] std::string countText(int records);

class PanelOps {
public:
    // `window` receives the messages; none are shown without one.
    PanelOps(EditingPanel& panel, AncillaryRecord& workingCopy, int& valueIndex, WindowServices* window) noexcept
        : panel_(panel), workingCopy_(workingCopy), valueIndex_(valueIndex), window_(window)
    {
    }

    [[nodiscard]] std::string lookupEffectValue(int index) const
    {
        return effectValueAt(panel_, workingCopy_, index);
    }
    // The effects text built from the Current list, entry `selIndex` taking
    // the "Value:" box text.
    [[nodiscard]] std::string formatEffects(int selIndex);
    void formatExclusions();
    void formatCultures();
    // Folds the "Value:" box into the working copy's effects, then shows the
    // value of the selected Current entry.
    void selectEffect();
    // Fills every control from `record`.
    void display(const AncillaryRecord& record);
    // Reads the controls back into a new record.
    [[nodiscard]] AncillaryRecord commit();

private:
    void message(std::string_view text) const;

    EditingPanel& panel_;
    AncillaryRecord& workingCopy_;
    int& valueIndex_;
    WindowServices* window_;
};

}  // namespace orvale

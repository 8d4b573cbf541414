/*
 * Carries an ancillary's data between the records, the edited copies, the working copy and the
 * controls. A change of selection commits the controls of the one left before the one asked for is
 * loaded into the working copy and displayed. Until then shownIndex, which tells whose data the
 * controls hold, lags behind the list's own selection. A commit takes its name from that
 * selection, so the selection is moved back for the commit and then restored.
 */
#include "workspace/editor_session.h"

#include <utility>

#include "workspace/panel_ops.h"
#include "workspace/text_forms.h"

namespace orvale {

namespace {

PanelOps opsOn(EditingPanel& panel, Workspace& ws, WindowServices* window) noexcept
{
    return PanelOps(panel, ws.workingCopy, ws.valueIndex, window);
}

}  // namespace

EditorSession::EditorSession(WindowServices& window, std::string workingDirectory)
    : window_(window), folder_(std::move(workingDirectory))
{
}

int EditorSession::findRecord(std::string_view name) const { return ws_.names.find(name); }

void EditorSession::SelectAncillary()
{
    // The list already points at the entry asked for, while shownIndex still names the one whose
    // edits are in the controls.
    const int cur = panel_.ancillaries.selected();
    const int prev = ws_.shownIndex;
    if (cur == prev || cur < 0) return;
    const std::string curName = panel_.ancillaries.text(cur);
    const bool prevShown = prev >= 0 && prev < panel_.ancillaries.count();
    const std::string prevName = prevShown ? panel_.ancillaries.text(prev) : std::string();
    // A "Value:" text that may not be stored keeps the ancillary shown, and
    // the "Edited Ancillaries:" list, when it named the one asked for, names
    // the one shown (or none).
    if (prevShown && !opsOn(panel_, ws_, &window_).pendingValueAcceptable()) {
        panel_.ancillaries.select(prev);
        if (const std::string* edited = panel_.edited.selectedText(); edited && *edited == curName)
            panel_.edited.select(panel_.edited.find(prevName));
        return;
    }

    bool stored = false;
    if (prevShown && ws_.editedRecords.findByName(prevName) >= 0) {
        storeIntoEditedCopy(prev, cur);
        stored = true;
    }
    // The ancillary left, not edited so far, becomes edited when its
    // controls differ from its record.
    const auto keepPreviousEdits = [&] {
        // Runs just before the working copy is replaced, and not when the name asked for has no
        // record. An ancillary that storeIntoEditedCopy has dealt with is passed over, so it gets
        // no second copy.
        if (!prevShown || stored) return;
        if (const int k = findRecord(prevName); k >= 0) recordPreviousEdits(prev, k);
    };

    if (const int j = ws_.editedRecords.findByName(curName); j >= 0) {
        keepPreviousEdits();
        // This has to follow keepPreviousEdits, which overwrites the working copy. It may also
        // append an edited copy, but j is an index and appending at the end leaves it right.
        ws_.workingCopy = ws_.editedRecords[j];
        ws_.shownIndex = cur;
        opsOn(panel_, ws_, &window_).display(ws_.workingCopy);
        panel_.undoEnabled = true;
        window_.repaintPreview();
        return;
    }

    panel_.undoEnabled = false;
    const int i = findRecord(curName);
    if (i < 0) {
        window_.showMessage(kNotFoundMessage);
        return;
    }
    keepPreviousEdits();
    ws_.shownIndex = cur;
    ws_.workingCopy = ws_.records[i];
    opsOn(panel_, ws_, &window_).display(ws_.workingCopy);
    window_.repaintPreview();
}

void EditorSession::storeIntoEditedCopy(int prev, int cur)
{
    // With prev 2 and cur 5, a commit made without this step would give the contents of entry 2
    // the name of entry 5.
    panel_.ancillaries.select(prev);
    AncillaryRecord fresh = opsOn(panel_, ws_, &window_).commit();
    panel_.ancillaries.select(cur);
    if (const int e = ws_.editedRecords.findByName(fresh.name); e >= 0) ws_.editedRecords[e] = std::move(fresh);
}

void EditorSession::recordPreviousEdits(int prev, int k)
{
    const int remembered = panel_.ancillaries.selected();
    panel_.ancillaries.select(prev);
    AncillaryRecord asLeft = opsOn(panel_, ws_, &window_).commit();
    // The controls are compared with what the untouched record gives after the same display and
    // commit, so a difference made by that passage alone does not count as an edit. The first
    // commit must come before this line, as it takes the trigger from the working copy. Afterwards
    // the working copy and controls hold the unedited record, and the caller fills both again.
    ws_.workingCopy = ws_.records[k];
    opsOn(panel_, ws_, &window_).display(ws_.workingCopy);
    const AncillaryRecord unchanged = opsOn(panel_, ws_, &window_).commit();
    panel_.ancillaries.select(remembered);
    if (asLeft == unchanged) return;
    panel_.edited.add(asLeft.name.str());
    panel_.edited.select(panel_.edited.count() - 1);
    ws_.editedRecords.append(std::move(asLeft));
}

void EditorSession::SelectEdited()
{
    const std::string* selected = panel_.edited.selectedText();
    if (!selected) return;
    const std::string name = *selected;
    // Every lookup is made before the selection moves, so a name that cannot be shown changes
    // nothing.
    if (ws_.editedRecords.findByName(name) < 0 || findRecord(name) < 0) return;
    const int entry = panel_.ancillaries.find(name);
    if (entry < 0) return;
    panel_.ancillaries.select(entry);
    SelectAncillary();
}

void EditorSession::SelectEffect() { opsOn(panel_, ws_, &window_).selectEffect(); }

void EditorSession::AddEffect() { panel_.effects.MoveToCurrent(true); }

void EditorSession::RemoveEffect() { opsOn(panel_, ws_, &window_).removeEffect(); }

void EditorSession::AddExclusion() { opsOn(panel_, ws_, &window_).addExclusion(); }

void EditorSession::RemoveExclusion()
{
    panel_.excluded.MoveBack();
    FormatExclusions();
}

void EditorSession::CultureClicked() { FormatCultures(); }

void EditorSession::ToggleCulture(Culture culture)
{
    panel_.culture(culture) = !panel_.culture(culture);
    FormatCultures();
}

void EditorSession::UndoAncillary()
{
    const std::string* selected = panel_.ancillaries.selectedText();
    if (!selected) return;
    const std::string name = *selected;
    const int i = findRecord(name);
    if (i < 0) return;
    const int e = ws_.editedRecords.findByName(name);
    if (e < 0) return;
    const int entry = panel_.edited.find(name);
    if (entry >= 0) panel_.edited.removeAt(entry);
    ws_.editedRecords.removeAt(e);
    ws_.workingCopy = ws_.records[i];
    opsOn(panel_, ws_, &window_).display(ws_.workingCopy);
    // The last remaining entry is selected: with two names before the removal this is index 0,
    // with one it is -1, no selection.
    panel_.edited.select(entry >= 0 ? panel_.edited.count() - 1 : -1);
    panel_.undoEnabled = false;
    // The picture may have changed back with the working copy.
    window_.repaintPreview();
}

void EditorSession::SetPicture(std::string_view name)
{
    // Cutting the name first keeps the box and the working copy alike: a name of 80 characters
    // leaves the same 63 in both.
    const ShortText picture(name);
    panel_.image = picture.str();
    ws_.workingCopy.image = picture;
    window_.repaintPreview();
}

void EditorSession::AddNewAncillary(const AncillaryRecord& record)
{
    ws_.records.append(record);
    ws_.names.add(record.name.view(), ws_.records.count() - 1);
    ancillaryAdded_ = true;
    const int at = panel_.ancillaries.add(record.name.str());
    // The sorted insert moves later entries down. With entry 4 shown, a name placed at 2 or at 4
    // makes it 5, and one placed at 6 leaves it. Without this, SelectAncillary would keep the
    // controls' edits under a neighbour's name.
    if (ws_.shownIndex != -1 && at <= ws_.shownIndex) ++ws_.shownIndex;
    panel_.count = countText(ws_.records.count());
    panel_.ancillaries.select(panel_.ancillaries.find(record.name.view()));
    SelectAncillary();
}

void EditorSession::DisplayRecord(const AncillaryRecord& record) { opsOn(panel_, ws_, &window_).display(record); }

AncillaryRecord EditorSession::CommitRecord() { return opsOn(panel_, ws_, &window_).commit(); }

std::string EditorSession::LookupEffectValue(int index) const
{
    return effectValueAt(panel_, ws_.workingCopy, index);
}

std::string EditorSession::FormatEffects(int selIndex) { return opsOn(panel_, ws_, &window_).formatEffects(selIndex); }

void EditorSession::FormatExclusions() { opsOn(panel_, ws_, &window_).formatExclusions(); }

void EditorSession::FormatCultures() { opsOn(panel_, ws_, &window_).formatCultures(); }

bool EditorSession::hasUnsavedEdits() const
{
    if (!ws_.editedRecords.empty() || ancillaryAdded_) return true;
    const int shown = ws_.shownIndex;
    if (shown < 0 || shown >= panel_.ancillaries.count()) return false;
    const int k = findRecord(panel_.ancillaries.text(shown));
    if (k < 0) return false;
    // The same two commits as on a change of selection, on copies.
    EditingPanel panel = panel_;
    AncillaryRecord workingCopy = ws_.workingCopy;
    int valueIndex = ws_.valueIndex;
    PanelOps ops(panel, workingCopy, valueIndex, nullptr);
    // The copied list may have another entry selected, and the commit must carry the shown one's
    // name. The real panel keeps its selection.
    panel.ancillaries.select(shown);
    const AncillaryRecord asLeft = ops.commit();
    workingCopy = ws_.records[k];
    ops.display(workingCopy);
    return ops.commit() != asLeft;
}

std::string EditorSession::exclusionTooltip(const TextList& list) const
{
    const std::string* selected = list.selectedText();
    if (!selected) return {};
    const int k = findRecord(*selected);
    if (k < 0) return {};
    // The effects come from the record itself, so changes still held in an edited copy or the
    // working copy do not appear.
    return *selected + ": " + ws_.records[k].effects.str();
}

}  // namespace orvale

#include "workspace/editor_session.h"

#include <algorithm>
#include <future>
#include <system_error>
#include <utility>
#include <vector>

#include "model/definitions_writer.h"
#include "platform/clock.h"
#include "platform/file_view.h"
#include "platform/files.h"
#include "workspace/distinct_texts.h"
#include "workspace/text_forms.h"

namespace orvale {

namespace {

// The first `n` characters of a control's text, as a read of it gives them.
std::string_view firstChars(std::string_view text, std::size_t n) noexcept { return text.substr(0, n); }

// Calls `piece` for each maximal run of characters other than `separator`.
template <typename F>
void forEachPiece(std::string_view text, char separator, F&& piece)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t end = std::min(text.find(separator, i), text.size());
        if (end > i) piece(text.substr(i, end - i));
        i = end + 1;
    }
}

// The value of Current effects entry `index`, read from `workingCopy`; "0"
// for an index outside the list.
std::string effectValueAt(const EditingPanel& panel, const AncillaryRecord& workingCopy, int index)
{
    const TextList& current = panel.effects.current;
    if (index < 0 || index >= current.count()) return "0";
    return effectValueIn(firstChars(current.text(index), LongText::capacity), workingCopy.effects.view());
}

// The operations between one record and the controls, on one set of state:
// the session's own, or copies of it for a question that must change nothing.
class PanelOps {
public:
    PanelOps(EditingPanel& panel, AncillaryRecord& workingCopy, int& valueIndex, WindowServices* window) noexcept
        : panel_(panel), workingCopy_(workingCopy), valueIndex_(valueIndex), window_(window)
    {
    }

    [[nodiscard]] std::string lookupEffectValue(int index) const
    {
        return effectValueAt(panel_, workingCopy_, index);
    }

    [[nodiscard]] std::string formatEffects(int selIndex)
    {
        const TextList& current = panel_.effects.current;
        if (current.empty()) return {};
        const std::string_view pending = firstChars(panel_.value, kMaxValueChars);
        const bool selValid = selIndex >= 0 && selIndex < current.count();
        if (!selValid) message(kFormatEffectsMessage);
        std::string text;
        for (int i = 0; i < current.count(); ++i) {
            text += current.text(i);
            if (selValid && i == selIndex)
                text += pending;
            else
                text += lookupEffectValue(i);
            text += '/';
        }
        return text;
    }

    void formatExclusions() { panel_.excludedLine = joinExclusions(panel_.excluded.current); }
    void formatCultures() { panel_.culturesLine = formatCultureWords(panel_.cultures); }

    void selectEffect()
    {
        const TextList& current = panel_.effects.current;
        if (current.empty()) {
            panel_.value.clear();
            return;
        }
        std::string text = formatEffects(valueIndex_);
        // With no entry selected (effects added to a list that was empty),
        // the value stays with the entry that held it.
        if (current.hasSelection()) valueIndex_ = current.selected();
        workingCopy_.effects = text;
        if (valueIndex_ >= 0 && valueIndex_ < current.count())
            panel_.value = lookupEffectValue(valueIndex_);
        else
            panel_.value.clear();
    }

    void display(const AncillaryRecord& record)
    {
        panel_.unique = record.unique != 0;
        panel_.image = record.image.str();
        panel_.excludedLine = record.excludedAncillaries.str();
        panel_.cultures = culturesIn(record.excludeCultures.view());
        formatCultures();
        panel_.description = record.description.str();
        panel_.effectsDescription = record.effectsDescription.str();

        ListPair& effects = panel_.effects;
        while (!effects.current.empty()) {
            effects.current.select(0);
            effects.MoveBack();
        }
        if (!record.effects.empty()) {
            forEachPiece(record.effects.view(), '/', [&](std::string_view piece) {
                const int at = effects.available.find(displayEffectName(piece));
                if (at < 0) {
                    message(kEffectNotFoundMessage);
                    return;
                }
                effects.available.select(at);
                effects.MoveToCurrent(true);
            });
            valueIndex_ = 0;
            effects.current.select(0);
            if (effects.current.empty())
                panel_.value.clear();
            else
                panel_.value = lookupEffectValue(0);
        }

        ListPair& excluded = panel_.excluded;
        while (!excluded.current.empty()) {
            excluded.current.select(0);
            excluded.MoveBack();
        }
        bool first = true;
        forEachPiece(record.excludedAncillaries.view(), ',', [&](std::string_view piece) {
            // Later pieces lose the blank that follows each comma.
            if (!first) piece.remove_prefix(1);
            first = false;
            if (piece.empty()) return;
            const int at = excluded.available.find(piece);
            if (at < 0) return;
            excluded.available.select(at);
            excluded.MoveToCurrent(true);
        });
    }

    [[nodiscard]] AncillaryRecord commit()
    {
        AncillaryRecord record;
        if (const std::string* name = panel_.ancillaries.selectedText()) record.name = *name;
        record.image = panel_.image;
        formatExclusions();
        record.excludedAncillaries = firstChars(panel_.excludedLine, kMaxLineChars);
        formatCultures();
        record.excludeCultures = firstChars(panel_.culturesLine, kMaxLineChars);
        record.description = firstChars(panel_.description, kMaxLineChars);
        record.effectsDescription = firstChars(panel_.effectsDescription, kMaxLineChars);
        record.effects = formatEffects(valueIndex_);
        record.unique = panel_.unique ? 1 : 0;
        record.trigger = workingCopy_.trigger;
        return record;
    }

private:
    void message(std::string_view text) const
    {
        if (window_) window_->showMessage(text);
    }

    EditingPanel& panel_;
    AncillaryRecord& workingCopy_;
    int& valueIndex_;
    WindowServices* window_;
};

// The count box's text.
std::string countText(int records) { return std::to_string(records) + " Ancillaries"; }

PanelOps opsOn(EditingPanel& panel, Workspace& ws, WindowServices* window) noexcept
{
    return PanelOps(panel, ws.workingCopy, ws.valueIndex, window);
}

}  // namespace

std::string stoppedEarlyMessage(const ReadReport& report)
{
    return "Reading export_descr_ancillaries.txt stopped at line " + std::to_string(report.stopLine) +
           ", which it does not understand:\n" + report.stopText +
           "\nThe rest of the file is not loaded, and Save would drop it "
           "(the file as it is now is kept as export_descr_ancillaries.txt.bak).";
}

EditorSession::EditorSession(WindowServices& window, std::string workingDirectory)
    : window_(window), folder_(std::move(workingDirectory))
{
}

void EditorSession::Start(StartUpRead* early)
{
    folder_.findAtStartUp();
    panel_.gamePath = folder_.text();
    ReadAhead ahead;
    if (early && early->take(folder_.definitionsPath(), ahead)) {
        loadWorkspace(&ahead);
        return;
    }
    LoadWorkspace();
}

bool EditorSession::LoadWorkspace() { return loadWorkspace(nullptr); }

bool EditorSession::loadWorkspace(ReadAhead* ahead)
{
    panel_.image.clear();
    panel_.excludedLine.clear();
    panel_.culturesLine.clear();
    panel_.description.clear();
    panel_.effectsDescription.clear();
    panel_.excluded.clear();
    panel_.effects.clear();
    panel_.ancillaries.clear();
    panel_.value.clear();
    panel_.count.clear();
    panel_.edited.clear();

    ws_.records.clear();
    ws_.effectCatalogue.clear();
    ws_.effectCatalogue.reserve(64);
    ws_.editedRecords.clear();
    ws_.editedRecords.reserve(64);
    ws_.eventList.clear();
    recordIndex_.clear();
    report_ = ReadReport{};
    ancillaryAdded_ = false;

    const std::string path = folder_.definitionsPath();
    ws_.shownIndex = -1;
    if (ahead) {
        ws_.records = std::move(ahead->records);
        report_ = std::move(ahead->report);
        for (const std::string& text : ahead->messages) window_.showMessage(text);
    } else {
        // The file's bytes are needed only while they are read.
        platform::FileView file;
        if (!file.open(path)) return false;
        report_ = readDefinitions(file.bytes(), ws_.records, [this](std::string_view text) { window_.showMessage(text); });
    }
    if (report_.stoppedEarly) window_.showMessage(stoppedEarlyMessage(report_));

    // The names side by side in one buffer, in file order, for the sort and
    // the lists to read instead of the records spread over memory; events
    // and effects are looked at where the records hold them.
    std::size_t nameBytes = 0;
    for (const AncillaryRecord& record : ws_.records) nameBytes += record.name.size();
    std::string nameBuffer;
    nameBuffer.reserve(nameBytes);
    std::vector<std::string_view> names;
    names.reserve(ws_.records.size());
    DistinctTexts events(ws_.eventList);
    DistinctTexts effects(ws_.effectCatalogue);
    if (!ws_.records.empty()) ws_.valueIndex = 0;
    for (const AncillaryRecord& record : ws_.records) {
        const std::size_t at = nameBuffer.size();
        nameBuffer += record.name.view();
        names.emplace_back(nameBuffer.data() + at, record.name.size());
        events.add(record.trigger.whenToTest.view());
        forEachCatalogueEffectName(record.effects.view(), [&](std::string_view name) { effects.add(name); });
    }
    // One sort for both lists of ancillary names; the second finds its
    // entries in order already.
    panel_.ancillaries.assignCopies(names);
    panel_.excluded.available.assign(panel_.ancillaries.entries());
    panel_.effects.available.assign(ws_.effectCatalogue);
    rebuildIndex();

    panel_.count = countText(ws_.records.count());
    panel_.ancillaries.select(0);
    SelectAncillary();
    return true;
}

void EditorSession::rebuildIndex() { recordIndex_.rebuild(ws_.records); }

int EditorSession::findRecord(std::string_view name) const { return recordIndex_.find(ws_.records, name); }

void EditorSession::SelectAncillary()
{
    const int cur = panel_.ancillaries.selected();
    const int prev = ws_.shownIndex;
    if (cur == prev || cur < 0) return;
    const std::string curName = panel_.ancillaries.text(cur);
    const bool prevShown = prev >= 0 && prev < panel_.ancillaries.count();
    const std::string prevName = prevShown ? panel_.ancillaries.text(prev) : std::string();

    bool stored = false;
    if (prevShown && ws_.editedRecords.findByName(prevName) >= 0) {
        storeIntoEditedCopy(prev, cur);
        stored = true;
    }
    // The ancillary left, not edited so far, becomes edited when its
    // controls differ from its record.
    const auto keepPreviousEdits = [&] {
        if (!prevShown || stored) return;
        if (const int k = findRecord(prevName); k >= 0) recordPreviousEdits(prev, k);
    };

    if (const int j = ws_.editedRecords.findByName(curName); j >= 0) {
        keepPreviousEdits();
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
    if (ws_.editedRecords.findByName(name) < 0 || findRecord(name) < 0) return;
    const int entry = panel_.ancillaries.find(name);
    if (entry < 0) return;
    panel_.ancillaries.select(entry);
    SelectAncillary();
}

void EditorSession::SelectEffect() { opsOn(panel_, ws_, &window_).selectEffect(); }

void EditorSession::AddEffect() { panel_.effects.MoveToCurrent(true); }

void EditorSession::RemoveEffect()
{
    TextList& current = panel_.effects.current;
    if (current.empty()) return;
    if (current.hasSelection()) {
        panel_.effects.MoveBack();
        if (!current.empty()) panel_.value = LookupEffectValue(current.selected());
    }
    SelectEffect();
}

void EditorSession::AddExclusion()
{
    ListPair& excluded = panel_.excluded;
    if (const std::string* name = excluded.available.selectedText();
        name && excluded.current.find(*name) < 0 && !excluded.current.empty()) {
        std::size_t length = name->size();
        for (const std::string& entry : excluded.current.entries()) length += entry.size() + 2;
        if (length > kMaxLineChars) {
            window_.showMessage(kExclusionsFullMessage);
            return;
        }
    }
    excluded.MoveToCurrent(true);
    FormatExclusions();
    SelectEffect();
}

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
    panel_.edited.select(entry >= 0 ? panel_.edited.count() - 1 : -1);
    panel_.undoEnabled = false;
    // The picture may have changed back with the working copy.
    window_.repaintPreview();
}

bool EditorSession::SaveAll()
{
    const int s = panel_.ancillaries.selected();
    if (ws_.shownIndex >= 0 && s >= 0) {
        AncillaryRecord committed = opsOn(panel_, ws_, &window_).commit();
        if (const int e = ws_.editedRecords.findByName(committed.name); e >= 0) {
            ws_.editedRecords[e] = std::move(committed);
        } else {
            panel_.edited.add(committed.name.str());
            ws_.editedRecords.append(std::move(committed));
        }
    }
    for (const std::string& name : panel_.edited.entries()) {
        const int r = findRecord(name);
        const int e = ws_.editedRecords.findByName(name);
        if (r >= 0 && e >= 0) ws_.records[r] = ws_.editedRecords[e];
    }

    // The file goes to the disk on a thread of its own; meanwhile this one
    // reads the same bytes back for the load that follows a save, which
    // takes them only once the file is in place.
    platform::WriteStatus status{};
    ReadAhead readBack;
    {
        const std::string bytes = writeDefinitions(ws_.records, platform::localTimeNow());
        const auto write = [&bytes, path = folder_.definitionsPath(),
                            options = platform::ReplaceOptions{.keepBackup = !backupHoldsUnreadPart_}] {
            return platform::replaceFile(path, bytes, options);
        };
        std::future<platform::WriteStatus> writing;
        try {
            writing = std::async(std::launch::async, write);
        } catch (const std::system_error&) {
            // No thread to be had: the write waits for the read.
        }
        readBack = readAhead(bytes);
        status = writing.valid() ? writing.get() : write();
    }
    if (status != platform::WriteStatus::Ok) {
        window_.showMessage(kSaveFailedMessage);
        return false;
    }
    if (report_.stoppedEarly) backupHoldsUnreadPart_ = true;

    loadWorkspace(&readBack);
    if (s >= 0 && s < panel_.ancillaries.count()) {
        panel_.ancillaries.select(s);
        SelectAncillary();
    }
    return true;
}

void EditorSession::ChangeGameFolder()
{
    const std::optional<std::string> chosen = window_.chooseFolder(kFolderBrowserTitle);
    if (!chosen || chosen->empty()) return;
    if (hasUnsavedEdits() && !window_.askYesNo(kDiscardQuestion)) return;
    folder_.setChosen(*chosen);
    backupHoldsUnreadPart_ = false;
    panel_.gamePath = folder_.text();
    LoadWorkspace();
    folder_.remember();
}

void EditorSession::SetPicture(std::string_view name)
{
    const ShortText picture(name);
    panel_.image = picture.str();
    ws_.workingCopy.image = picture;
    window_.repaintPreview();
}

void EditorSession::AddNewAncillary(const AncillaryRecord& record)
{
    ws_.records.append(record);
    ancillaryAdded_ = true;
    recordIndex_.add(ws_.records, ws_.records.count() - 1);
    const int at = panel_.ancillaries.add(record.name.str());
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
    return *selected + ": " + ws_.records[k].effects.str();
}

}  // namespace orvale

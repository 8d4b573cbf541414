// The session's start-up, loading and saving of the definitions file, and
// the change of game folder that loads another.
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "model/definitions_reader.h"
#include "model/definitions_writer.h"
#include "model/name_index.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "workspace/editor_session.h"
#include "workspace/panel_ops.h"
#include "workspace/text_forms.h"

namespace orvale {

namespace {

// Gathers texts once each, in the order they first come, into `texts`.
class FirstOccurrences {
public:
    explicit FirstOccurrences(std::vector<std::string>& texts) : texts_(texts) {}

    void add(std::string_view text)
    {
        if (seen_.contains(text)) return;
        seen_.emplace(text);
        texts_.emplace_back(text);
    }

private:
    std::vector<std::string>& texts_;
    std::unordered_set<std::string, TextHash, std::equal_to<>> seen_;
};

}  // namespace

std::string stoppedEarlyMessage(const ReadReport& report)
{
    return "Reading export_descr_ancillaries.txt stopped at line " + std::to_string(report.stopLine) +
           ", which it does not understand:\n" + report.stopText +
           "\nThe rest of the file is not loaded, and Save would drop it "
           "(the file as it is now is kept as export_descr_ancillaries.txt.bak).";
}

std::string gitLfsPointerMessage(std::string_view path)
{
    return std::string(path) + " is a Git LFS pointer, not the file itself: run git lfs pull";
}

std::string tooLargeMessage(std::string_view path, unsigned long long size, unsigned long long limit)
{
    return std::string(path) + " is " + std::to_string(size) + " bytes, more than the " + std::to_string(limit) +
           " bytes the editor reads: it is not loaded, and Save does not write over it.";
}

std::string changingMessage(std::string_view path)
{
    return std::string(path) +
           " changed while it was being read (another program is writing it): it is not loaded, and Save does not "
           "write over it. Let that program finish, then choose the folder again.";
}

void EditorSession::Start()
{
    folder_.findAtStartUp();
    panel_.gamePath = folder_.text();
    LoadWorkspace();
}

void EditorSession::emptyWorkspace()
{
    panel_.image.clear();
    panel_.excludedLine.clear();
    panel_.culturesLine.clear();
    panel_.description.clear();
    panel_.effectsDescription.clear();
    panel_.unique = false;
    panel_.cultures = {};
    panel_.excluded.clear();
    panel_.effects.clear();
    panel_.ancillaries.clear();
    panel_.value.clear();
    panel_.count.clear();
    panel_.edited.clear();
    panel_.undoEnabled = false;

    ws_.records.clear();
    ws_.names.clear();
    ws_.effectCatalogue.clear();
    ws_.editedRecords.clear();
    ws_.eventList.clear();
    ws_.shownIndex = -1;
    report_ = ReadReport{};
    ancillaryAdded_ = false;
    saveRefusal_.clear();
}

bool EditorSession::LoadWorkspace()
{
    emptyWorkspace();
    const std::string path = folder_.definitionsPath();
    const platform::FileRead file = platform::readDataFile(path);
    std::string refusal;
    switch (file.status) {
    case platform::ReadStatus::Ok: break;
    case platform::ReadStatus::Missing:
    case platform::ReadStatus::NotRegular: break;
    case platform::ReadStatus::TooLarge: refusal = tooLargeMessage(path, file.size, platform::kMaxDataFileSize); break;
    case platform::ReadStatus::Changing: refusal = changingMessage(path); break;
    }
    if (file.status == platform::ReadStatus::Ok && isGitLfsPointer(file.bytes)) refusal = gitLfsPointerMessage(path);
    if (file.status != platform::ReadStatus::Ok || !refusal.empty()) {
        panel_.count = countText(0);
        if (!refusal.empty()) window_.showMessage(refusal);
        saveRefusal_ = std::move(refusal);
        return false;
    }

    report_ = readDefinitions(file.bytes, ws_.records, ws_.names,
                              [this](std::string_view text) { window_.showMessage(text); });
    if (report_.stoppedEarly) window_.showMessage(stoppedEarlyMessage(report_));
    listRecords();
    return true;
}

void EditorSession::listRecords()
{
    std::vector<std::string_view> names;
    names.reserve(ws_.records.size());
    FirstOccurrences events(ws_.eventList);
    FirstOccurrences effects(ws_.effectCatalogue);
    if (!ws_.records.empty()) ws_.valueIndex = 0;
    for (const AncillaryRecord& record : ws_.records) {
        names.push_back(record.name.view());
        events.add(record.trigger.whenToTest.view());
        forEachCatalogueEffectName(record.effects.view(), [&](std::string_view name) { effects.add(name); });
    }
    panel_.ancillaries.assignCopies(names);
    panel_.excluded.available.assign(panel_.ancillaries.entries());
    panel_.effects.available.assign(ws_.effectCatalogue);

    panel_.count = countText(ws_.records.count());
    panel_.ancillaries.select(0);
    SelectAncillary();
}

bool EditorSession::SaveAll()
{
    if (!PanelOps(panel_, ws_.workingCopy, ws_.valueIndex, &window_).pendingValueAcceptable()) return false;
    if (!saveRefusal_.empty()) {
        window_.showMessage(saveRefusal_);
        return false;
    }
    const int s = panel_.ancillaries.selected();
    if (ws_.shownIndex >= 0 && s >= 0) {
        AncillaryRecord committed = PanelOps(panel_, ws_.workingCopy, ws_.valueIndex, &window_).commit();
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

    // A byte-order mark the file began with stays before its first line.
    std::string bytes = report_.byteOrderMark ? std::string(kUtf8ByteOrderMark) : std::string();
    writeDefinitions(ws_.records, platform::localTimeNow(), bytes);
    const platform::WriteStatus status = platform::replaceFile(
        folder_.definitionsPath(), bytes, platform::ReplaceOptions{.keepBackup = !backupHoldsUnreadPart_});
    if (status != platform::WriteStatus::Ok) {
        window_.showMessage(kSaveFailedMessage);
        return false;
    }
    if (report_.stoppedEarly) backupHoldsUnreadPart_ = true;

    LoadWorkspace();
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

}  // namespace orvale

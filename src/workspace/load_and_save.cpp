// The session's start-up, loading and saving of the definitions file, and
// the change of game folder that loads another.
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "model/definitions_document.h"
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

std::string keptLinesMessage(const ReadReport& report)
{
    const std::size_t count = report.keptLines.size();
    if (count == 0) return {};
    std::string text = "export_descr_ancillaries.txt holds " + std::to_string(count) +
                       (count == 1 ? " line that the editor does not know. It is" : " lines that the editor does not know. They are") +
                       " kept in the file as " + (count == 1 ? "it stands" : "they stand") +
                       ", and Save leaves " + (count == 1 ? "it" : "them") + " there, but the editor cannot change " +
                       (count == 1 ? "it" : "them") + ":";
    // Twelve lines are spelled out and the rest only counted: 15 kept lines end with "and 3 more",
    // while exactly 12 get no such ending.
    constexpr std::size_t kShown = 12;
    for (std::size_t i = 0; i < count && i < kShown; ++i)
        text += "\nline " + std::to_string(report.keptLines[i].line) + ": " + report.keptLines[i].text;
    if (count > kShown) text += "\nand " + std::to_string(count - kShown) + " more";
    return text;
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

// The records, report_, fileBytes_, fileStamp_ and readRecords_ are reset together because they
// describe one load: the indexes in report_.layouts and readRecords_ mean nothing against another
// file's records.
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
    fileBytes_.clear();
    fileStamp_.reset();
    readRecords_.clear();
    ancillaryAdded_ = false;
    saveRefusal_.clear();
}

// The workspace is emptied before the file is read, so a failed load returns false with empty
// lists and not with the previous folder's records.
bool EditorSession::LoadWorkspace()
{
    emptyWorkspace();
    const std::string path = folder_.definitionsPath();
    platform::FileRead file = platform::readDataFile(path);
    std::string refusal;
    switch (file.status) {
    case platform::ReadStatus::Ok: break;
    case platform::ReadStatus::Missing:
    case platform::ReadStatus::NotRegular: break;
    case platform::ReadStatus::TooLarge: refusal = tooLargeMessage(path, file.size, platform::kMaxDataFileSize); break;
    case platform::ReadStatus::Changing: refusal = changingMessage(path); break;
    }
    // A Git LFS pointer reads without error but holds only a reference to the real content, so it
    // is refused although the status is Ok.
    if (file.status == platform::ReadStatus::Ok && isGitLfsPointer(file.bytes)) refusal = gitLfsPointerMessage(path);
    if (file.status != platform::ReadStatus::Ok || !refusal.empty()) {
        panel_.count = countText(0);
        if (!refusal.empty()) window_.showMessage(refusal);
        // While this text is set, SaveAll shows it and stops, so a file refused here is not
        // overwritten. For a missing file it stays empty, and Save can go on to create the file.
        saveRefusal_ = std::move(refusal);
        return false;
    }

    // The stamp and the exact bytes are kept for SaveAll, which makes its edits on these bytes and
    // has changedSinceLoad compare the file on disk with both.
    fileStamp_ = file.stamp;
    fileBytes_ = std::move(file.bytes);
    report_ = readDefinitions(fileBytes_, ws_.records, ws_.names);
    // The insertion succeeds only for a folder not yet in the set, and emptyWorkspace leaves the
    // set alone, so the reload after a Save does not repeat the message.
    if (!report_.keptLines.empty() && keptLinesTold_.insert(folder_.text()).second)
        window_.showMessage(keptLinesMessage(report_));
    if (const std::string unmatched = unmatchedTriggersMessage(report_); !unmatched.empty())
        window_.showMessage(unmatched);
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
    // The names are views into ws_.records, which must not change until assignCopies has made
    // strings of them.
    panel_.ancillaries.assignCopies(names);
    panel_.excluded.available.assign(panel_.ancillaries.entries());
    panel_.effects.available.assign(ws_.effectCatalogue);

    panel_.count = countText(ws_.records.count());
    panel_.ancillaries.select(0);
    SelectAncillary();
}

// Works in stages: stores the shown record among the edited ones, builds the new bytes in memory,
// checks them for losses, then replaces the file and loads it again. It returns false when a stage
// is refused or fails. When nothing changed, no file is written, yet the reload still takes place
// and the result is true.
bool EditorSession::SaveAll()
{
    if (!PanelOps(panel_, ws_.workingCopy, ws_.valueIndex, &window_).pendingValueAcceptable()) return false;
    if (!saveRefusal_.empty()) {
        window_.showMessage(saveRefusal_);
        return false;
    }
    const int s = panel_.ancillaries.selected();
    // commit reads the panel, so it runs only while a record is shown and selected. A record
    // edited before is replaced in place, which adds no second copy under its name.
    if (ws_.shownIndex >= 0 && s >= 0) {
        AncillaryRecord committed = PanelOps(panel_, ws_.workingCopy, ws_.valueIndex, &window_).commit();
        if (const int e = ws_.editedRecords.findByName(committed.name); e >= 0) {
            ws_.editedRecords[e] = std::move(committed);
        } else {
            panel_.edited.add(committed.name.str());
            ws_.editedRecords.append(std::move(committed));
        }
    }

    const std::string path = folder_.definitionsPath();
    const std::size_t start = report_.byteOrderMark ? kUtf8ByteOrderMark.size() : 0;
    DocumentSave save;
    if (fileBytes_.size() <= start) {
        // No file to start from: the whole file is written, header included.
        RecordList all = ws_.records;
        for (const std::string& name : panel_.edited.entries()) {
            const int r = findRecord(name);
            const int e = ws_.editedRecords.findByName(name);
            if (r >= 0 && e >= 0) all[r] = ws_.editedRecords[e];
        }
        save.bytes = fileBytes_;
        writeDefinitions(all, platform::localTimeNow(), save.bytes);
        for (const AncillaryRecord& r : all) save.newTriggers += r.trigger.name.empty() ? 0 : 1;
        save.added = std::move(all);
        save.changed = true;
    }
    // The records as the file holds them, which the edits are made on.
    RecordList restored;
    // readRecords_ has entries only when an earlier Save put edits into ws_.records and then did
    // not finish. They are laid over a copy here, so that the edits are again measured against
    // what the file holds.
    if (!readRecords_.empty()) {
        restored = ws_.records;
        for (const auto& [index, record] : readRecords_) restored[index] = record;
    }
    const RecordList& read = readRecords_.empty() ? ws_.records : restored;
    if (fileBytes_.size() > start)
        save = editDefinitions(fileBytes_, report_, read, documentEdits(), addedRecords(), platform::localTimeNow());
    // read may refer to ws_.records itself, so both the edit and this check must come before the
    // loop below writes the edited copies into those records.
    const std::string losses = save.changed ? readBackLosses(save, report_, read) : std::string();
    // The working records take the edited copies, as the file is meant to;
    // the file's own stay at hand for a later Save when this one fails.
    for (const std::string& name : panel_.edited.entries()) {
        const int r = findRecord(name);
        const int e = ws_.editedRecords.findByName(name);
        if (r < 0 || e < 0) continue;
        // try_emplace keeps the first copy: on a second Save ws_.records[r] already holds edits
        // and must not replace the record as read. Records past the layouts were added in the
        // session and have no form in the file to keep.
        if (static_cast<std::size_t>(r) < report_.layouts.size()) readRecords_.try_emplace(r, ws_.records[r]);
        ws_.records[r] = ws_.editedRecords[e];
    }

    if (!losses.empty()) {
        window_.showMessage(losses);
        return false;
    }
    if (save.changed) {
        if (changedSinceLoad(path) && !window_.askYesNo(kChangedOutsideQuestion)) return false;
        const platform::WriteStatus status =
            platform::replaceFile(path, save.bytes, platform::ReplaceOptions{.keepBackup = true});
        if (status != platform::WriteStatus::Ok) {
            window_.showMessage(platform::writeFailureMessage(kSaveFailedMessage));
            return false;
        }
    }

    LoadWorkspace();
    if (s >= 0 && s < panel_.ancillaries.count()) {
        panel_.ancillaries.select(s);
        SelectAncillary();
    }
    return true;
}

// Returns, for each changed record that came from the file, the loaded record with only the
// changed fields replaced. Records added in the session are left to addedRecords.
std::vector<RecordEdit> EditorSession::documentEdits() const
{
    std::vector<RecordEdit> edits;
    const int read = static_cast<int>(report_.layouts.size());
    // The display and commit of a record as loaded run on copies, so that
    // the panel the user sees stays as it is.
    std::optional<EditingPanel> scratch;
    for (const std::string& name : panel_.edited.entries()) {
        const int r = findRecord(name);
        const int e = ws_.editedRecords.findByName(name);
        if (r < 0 || e < 0 || r >= read) continue;
        const AncillaryRecord& edited = ws_.editedRecords[e];
        const AncillaryRecord& loaded = readRecord(r);
        if (!scratch) scratch = panel_;
        AncillaryRecord workingCopy = loaded;
        int valueIndex = ws_.valueIndex;
        PanelOps ops(*scratch, workingCopy, valueIndex, nullptr);
        // commit takes the name from the selected entry, so without this the unedited copy could
        // carry another record's name and differ from the edited one for that alone.
        scratch->ancillaries.select(scratch->ancillaries.find(name));
        ops.display(workingCopy);
        // Display followed by commit can respell a field the user never touched: formatEffects,
        // for one, ends each entry with "/". Comparing with this copy, not with the loaded record,
        // keeps such respelling from counting as an edit.
        const AncillaryRecord unedited = ops.commit();
        if (edited == unedited) continue;

        // A field the edits left as the display gave it keeps the file's value.
        AncillaryRecord next = loaded;
        const auto take = [&](auto member) {
            if (!(edited.*member == unedited.*member)) next.*member = edited.*member;
        };
        take(&AncillaryRecord::image);
        take(&AncillaryRecord::unique);
        take(&AncillaryRecord::excludedAncillaries);
        take(&AncillaryRecord::excludeCultures);
        take(&AncillaryRecord::description);
        take(&AncillaryRecord::effectsDescription);
        // Effect entries the user left alone keep the file's spelling
        // ("Chivalry -1 "), so that only the entries changed are rewritten.
        if (!(edited.effects == unedited.effects))
            next.effects = effectsKeepingLoadedEntries(loaded.effects.view(), unedited.effects.view(),
                                                       edited.effects.view());
        take(&AncillaryRecord::trigger);
        edits.push_back({r, std::move(next)});
    }
    return edits;
}

// Gives the record as the file holds it: the stashed copy once a Save has written edits over
// ws_.records[index], otherwise the working record itself.
const AncillaryRecord& EditorSession::readRecord(int index) const
{
    const auto stashed = readRecords_.find(index);
    return stashed != readRecords_.end() ? stashed->second : ws_.records[index];
}

std::vector<AncillaryRecord> EditorSession::addedRecords() const
{
    std::vector<AncillaryRecord> added;
    // Records read from the file come first, so with 5 layouts and 7 records those at 5 and 6 were
    // added.
    for (int k = static_cast<int>(report_.layouts.size()); k < ws_.records.count(); ++k) {
        const AncillaryRecord& record = ws_.records[k];
        const int e = ws_.editedRecords.findByName(record.name);
        // Where names repeat, the edited copy goes only to the record findRecord gives for that
        // name; another one is returned as it stands.
        added.push_back(e >= 0 && findRecord(record.name) == k ? ws_.editedRecords[e] : record);
    }
    return added;
}

bool EditorSession::changedSinceLoad(const std::string& path) const
{
    const std::optional<platform::FileStamp> now = platform::fileStamp(path);
    // A file that has appeared or gone since the load counts as changed; one missing both times
    // does not.
    if (!fileStamp_ || !now) return fileStamp_.has_value() != now.has_value();
    if (*now == *fileStamp_) return false;
    // A new time alone is no change: the bytes decide.
    const platform::FileRead file = platform::readDataFile(path);
    return file.status != platform::ReadStatus::Ok || file.bytes != fileBytes_;
}

int EditorSession::moreTriggersOf(std::string_view name) const
{
    const int r = findRecord(name);
    // An unknown name gives 0, and so does a record added in the session, whose index lies past
    // the layouts.
    return r >= 0 && static_cast<std::size_t>(r) < report_.layouts.size()
               ? report_.layouts[static_cast<std::size_t>(r)].moreTriggers
               : 0;
}

std::vector<std::string> EditorSession::fileTriggerNames() const
{
    std::vector<std::string> names;
    names.reserve(report_.triggers.size());
    for (const auto& t : report_.triggers) names.push_back(t.name.str());
    return names;
}

// Both questions come before anything is altered, so a cancelled choice or a No leaves the folder
// and workspace as they were. setChosen must precede LoadWorkspace, which takes its path from
// folder_. The folder is remembered whatever the load returns.
void EditorSession::ChangeGameFolder()
{
    const std::optional<std::string> chosen = window_.chooseFolder(kFolderBrowserTitle);
    if (!chosen || chosen->empty()) return;
    if (hasUnsavedEdits() && !window_.askYesNo(kDiscardQuestion)) return;
    folder_.setChosen(*chosen);
    panel_.gamePath = folder_.text();
    LoadWorkspace();
    folder_.remember();
}

}  // namespace orvale

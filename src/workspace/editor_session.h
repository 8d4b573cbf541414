// The editing workspace without its window: the game folder, the loaded
// records, the editing panel, and every operation the main window's controls
// run on them.
//
// How a window drives it. The session owns a Workspace, an EditingPanel and
// the GameFolder, and asks the window for message boxes, questions, repaints
// and the folder browser through WindowServices. For every control event the
// window
//   1. copies into panel() what the user may have changed since the last
//      event: the texts of the "Image:", "Description:", "EffectsDescription:"
//      and "Value:" boxes, the "Unique" and culture ticks, and the selections
//      of the six lists (TextList::select, which runs nothing);
//   2. calls the one operation of the table below;
//   3. shows panel() again (every TextList has a revision() that tells
//      whether its entries changed).
// The routing:
//   window initialisation                    -> Start()
//   "Ancillary:" selection changed           -> SelectAncillary()
//   "Edited Ancillaries:" selection changed  -> SelectEdited()
//   Current effects selection changed        -> SelectEffect()
//   " < " / " > " of "Effects"               -> AddEffect() / RemoveEffect()
//   " < " / " > " of "ExcludedAncillaries"   -> AddExclusion() / RemoveExclusion()
//   any culture box clicked                  -> CultureClicked() (the box's new
//                                               tick copied in first)
//   "Undo Ancillary Changes"                 -> UndoAncillary()
//   "Save"                                   -> SaveAll()
//   "Change"                                 -> ChangeGameFolder()
//   "Find" (the picture chooser)             -> SetPicture() with the chosen name
//   "Edit Trigger"                           -> a TriggerEditor on workingCopy(), its
//                                               moreTriggers = moreTriggersOf(the name)
//                                               and fileTriggerNames = fileTriggerNames()
//                                               set before it is initialised
//   trigger editor closed with "OK"          -> acceptTriggerEditor(editor, workingCopy())
//   "New Ancillary" dialog closed with OK    -> AddNewAncillary(record)
//   closing the window                       -> ask hasUnsavedEdits() first if wanted
// Nothing runs for the "Unique" box, the text boxes, and selection changes in
// the two Available lists and the Current excluded list.
//
// Other operations read the state through workspace() (records, event list,
// working copy), panel() and gameFolder(). Every message the user sees goes
// through WindowServices::showMessage with the exact texts below.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "model/definitions_document.h"
#include "model/definitions_reader.h"
#include "model/records.h"
#include "workspace/editing_panel.h"
#include "platform/files.h"
#include "workspace/game_folder.h"
#include "workspace/window_services.h"
#include "workspace/workspace.h"

namespace orvale {

inline constexpr std::string_view kNotFoundMessage = "Not Found";
inline constexpr std::string_view kEffectNotFoundMessage = "Effect not found";
inline constexpr std::string_view kFormatEffectsMessage = "FormatEffects() may crash";
inline constexpr std::string_view kSaveFailedMessage =
    "Failed to open export_descr_ancillaries.txt for saving! Fatal Error";
inline constexpr std::string_view kDiscardQuestion = "Discard the unsaved changes?";

// The message a load shows, once per folder in a run, when the file holds
// lines the grammar does not know: how many, the first dozen with their line
// numbers (then "and N more"), and that they are kept as they stand.
[[nodiscard]] std::string keptLinesMessage(const ReadReport& report);

// Asked by Save when the definitions file on disk is no longer the one the
// last load read; No writes nothing and keeps the edits.
inline constexpr std::string_view kChangedOutsideQuestion =
    "export_descr_ancillaries.txt was changed by another program since it was loaded. Overwrite it with your "
    "edits?";

// The messages of a definitions file at `path` that is not loaded: larger
// than the editor reads (its size and the limit, in bytes); changing while it
// was read; a Git LFS pointer (gitLfsPointerMessage, beside the reader's
// isGitLfsPointer). Save then refuses to write over the file and shows the
// same message.
[[nodiscard]] std::string tooLargeMessage(std::string_view path, unsigned long long size, unsigned long long limit);
[[nodiscard]] std::string changingMessage(std::string_view path);

// The message shown when an exclusion is refused because the stored
// ExcludedAncillaries text would not hold it whole.
inline constexpr std::string_view kExclusionsFullMessage =
    "The ExcludedAncillaries line is full: it holds at most 254 characters.";

class EditorSession {
public:
    // `workingDirectory`: the folder of the settings file and the default game
    // folder; empty for the process's working directory. Nothing is read yet.
    explicit EditorSession(WindowServices& window, std::string workingDirectory = {});
    EditorSession(const EditorSession&) = delete;
    EditorSession& operator=(const EditorSession&) = delete;

    // ---- Start-up and loading ------------------------------------------

    // The window's initialisation: finds the game folder (working directory,
    // then the settings file), shows it in the path box, runs LoadWorkspace.
    void Start();

    // Empties the workspace and every control of the panel, then reads
    // gameFolder() + "data\export_descr_ancillaries.txt" into it, fills the
    // lists and the count box and shows the first ancillary in alphabetical
    // order. False, with everything left empty, nothing shown and the count
    // box at "0 Ancillaries", when the file cannot be read: missing or not a
    // regular file (silently), a Git LFS pointer, too large, or changing
    // while read (each with its message). "could not find" is shown for each
    // Reading goes on past lines the grammar does not know, which stay in
    // the file: keptLinesMessage tells of them once per folder in a run.
    // One message (unmatchedTriggersMessage) lists the triggers without an
    // ancillary before them. A UTF-8 byte-order mark before the first line
    // is passed over and kept.
    bool LoadWorkspace();

    // The report of the last read of the definitions file.
    [[nodiscard]] const ReadReport& lastReadReport() const noexcept { return report_; }

    // ---- Control events ------------------------------------------------

    // The "Ancillary:" selection changed: keeps the edits of the ancillary
    // that was shown (into its edited copy, or as a new edited copy when its
    // controls differ from its record), then shows the selected one (its
    // edited copy when it has one), enables or disables "Undo Ancillary
    // Changes" and repaints the preview. Nothing happens when the selected
    // entry is the one shown. "Not Found" when no record has its name.
    void SelectAncillary();
    // The "Edited Ancillaries:" selection changed: selects that ancillary in
    // the "Ancillary:" list and runs SelectAncillary.
    void SelectEdited();
    // The Current effects selection changed: folds the "Value:" box into the
    // working copy's effects for the entry it belonged to, then shows the
    // value of the newly selected entry.
    void SelectEffect();
    // " < " of "Effects": the selected Available effect goes to the end of Current.
    void AddEffect();
    // " > " of "Effects": the selected Current effect returns to Available
    // and leaves the working copy's effects.
    void RemoveEffect();
    // " < " of "ExcludedAncillaries": the selected Available name goes to the
    // end of Current, the line is rebuilt, and the pending effect value is
    // folded in as by SelectEffect. Refused, with kExclusionsFullMessage, when
    // the joined names would exceed 254 characters.
    void AddExclusion();
    // " > " of "ExcludedAncillaries": the selected Current name returns to
    // Available and the line is rebuilt.
    void RemoveExclusion();
    // A culture box was clicked (its new tick already in panel()): rebuilds
    // the ExcludeCultures line.
    void CultureClicked();
    // The same for a click that has not yet toggled the box: toggles, rebuilds.
    void ToggleCulture(Culture culture);
    // "Undo Ancillary Changes": drops the shown ancillary's edited copy and
    // shows its record as last loaded or saved.
    void UndoAncillary();
    // "Save": commits the shown ancillary and edits the definitions file as
    // loaded: only the records whose committed form differs from the
    // committed form of their record as loaded change, and in them only the
    // lines of the fields that differ (editDefinitions); new ancillaries are
    // added. The new bytes must read back to the records meant (else their
    // losses are told and nothing is written); a file changed on disk since
    // the load is written over only when kChangedOutsideQuestion is answered
    // Yes. The new file goes in beside the old one, which is kept as
    // export_descr_ancillaries.txt.bak; then the workspace is loaded again,
    // showing the same ancillary as before. With nothing changed nothing is
    // written, and the workspace is loaded again. With no file, or an empty
    // one, the whole file is written. On any failure: a message, the file
    // exactly as it was, the edits kept (a later Save writes them all), the
    // display unchanged; false. A file the last load could not read (a Git
    // LFS pointer, too large, changing) is not written over: its message is
    // shown again and nothing changes.
    bool SaveAll();
    // "Change": the folder browser. On a chosen folder, asks
    // kDiscardQuestion when hasUnsavedEdits() (No: nothing changes), sets
    // the folder, shows it, reloads and writes the settings file.
    void ChangeGameFolder();

    // ---- Operations of the dialogs and the picture chooser ---------------

    // "Find" chose a picture: `name` (cut to 63 characters) becomes the
    // "Image:" box and the working copy's image; the preview is repainted.
    void SetPicture(std::string_view name);
    // The "New Ancillary" dialog closed with OK: appends the record, lists it
    // in the "Ancillary:" list (not in the Available exclusions until the
    // next load), updates the count box and shows it, the edits of the
    // ancillary shown until then being kept as on any change of selection.
    void AddNewAncillary(const AncillaryRecord& record);

    // The working copy, which the trigger editor's "OK" replaces the trigger
    // of (acceptTriggerEditor). Only the working copy's trigger, image and
    // effects are meant to be changed through here.
    [[nodiscard]] AncillaryRecord& workingCopy() noexcept { return ws_.workingCopy; }

    // ---- Steps of the operations above, for the dialogs and for tests -----

    // Fills every control from `record`; callers set the working copy to the
    // same record first (the "Value:" box is read from it). May show
    // kEffectNotFoundMessage once per effect that Available does not list.
    void DisplayRecord(const AncillaryRecord& record);
    // Reads the controls back into a new record: the name of the selected
    // "Ancillary:" entry, the boxes, the rebuilt exclusions and cultures
    // lines, FormatEffects(valueIndex), and the working copy's trigger.
    [[nodiscard]] AncillaryRecord CommitRecord();
    // The value of Current effects entry `index`, read from the working copy.
    [[nodiscard]] std::string LookupEffectValue(int index) const;
    // The effects text built from the Current list, entry `selIndex` taking
    // the "Value:" box text (14 characters at most). Shows
    // kFormatEffectsMessage when `selIndex` is not a Current index.
    [[nodiscard]] std::string FormatEffects(int selIndex);
    // Rebuild the read-only ExcludedAncillaries and ExcludeCultures lines.
    void FormatExclusions();
    void FormatCultures();

    // ---- Queries --------------------------------------------------------

    // True when an edited copy exists, a new ancillary has been added since
    // the last load, or the shown ancillary's controls differ from its record
    // (compared exactly as a change of selection would compare them).
    // Changes nothing and shows nothing.
    [[nodiscard]] bool hasUnsavedEdits() const;
    // The tooltip of an excluded list (Available or Current): the selected
    // name, ": " and the effects text of the first record of that name as
    // loaded; empty when nothing is selected or no record has the name.
    [[nodiscard]] std::string exclusionTooltip(const TextList& list) const;
    // Index in records of the first record named `name`, or -1.
    [[nodiscard]] int findRecord(std::string_view name) const;
    // Further triggers in the file acquiring the ancillary `name` besides the
    // one shown and edited, kept as they stand.
    [[nodiscard]] int moreTriggersOf(std::string_view name) const;
    // The names of every trigger block of the file as loaded.
    [[nodiscard]] std::vector<std::string> fileTriggerNames() const;

    [[nodiscard]] const Workspace& workspace() const noexcept { return ws_; }
    [[nodiscard]] EditingPanel& panel() noexcept { return panel_; }
    [[nodiscard]] const EditingPanel& panel() const noexcept { return panel_; }
    [[nodiscard]] GameFolder& gameFolder() noexcept { return folder_; }
    [[nodiscard]] const GameFolder& gameFolder() const noexcept { return folder_; }
    [[nodiscard]] WindowServices& window() const noexcept { return window_; }

private:
    // Every control of the panel and the workspace emptied, as a load begins.
    void emptyWorkspace();
    // Fills the lists of the panel from the records read and shows the first.
    void listRecords();

    // The records read from the file that Save changes, each merged from its
    // record as loaded and the fields its edited copy changes.
    [[nodiscard]] std::vector<RecordEdit> documentEdits() const;
    // The record at `index` as the file holds it.
    [[nodiscard]] const AncillaryRecord& readRecord(int index) const;
    // The records added since the load, as Save writes them.
    [[nodiscard]] std::vector<AncillaryRecord> addedRecords() const;
    // True when the file at `path` is no longer what the last load read.
    [[nodiscard]] bool changedSinceLoad(const std::string& path) const;

    void storeIntoEditedCopy(int prev, int cur);
    void recordPreviousEdits(int prev, int k);

    WindowServices& window_;
    GameFolder folder_;
    Workspace ws_;
    EditingPanel panel_;
    ReadReport report_;
    // A new ancillary was added since the last load.
    bool ancillaryAdded_ = false;
    // The definitions file as the last load read it, which Save edits, and
    // its stamp then (nothing when there was no file).
    std::string fileBytes_;
    std::optional<platform::FileStamp> fileStamp_;
    // Folders whose kept lines this run has told of.
    std::set<std::string> keptLinesTold_;
    // The records as read that a Save which then failed put edited copies
    // over, by index: what the file still holds, which Save compares with.
    std::map<int, AncillaryRecord> readRecords_;
    // Why Save must not write over the definitions file the last load could
    // not read; empty when it may.
    std::string saveRefusal_;
};

}  // namespace orvale

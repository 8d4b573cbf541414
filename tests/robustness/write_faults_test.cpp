// A failure at every step of every write of every file the editor writes:
// the definitions file and its .bak (Save), the display-text file (the
// descriptions dialog's rewrite and the new ancillary's append), the
// enumeration file (the new ancillary's append) and the settings file.
//
// Each write is first run without a fault to count its low-level writes;
// then, one run each, write 1..n fails, the close fails, the backup fails,
// the final replacement fails, and the new file cannot be created (where a
// .bak is kept, its copy's writes are among the writes counted). After
// every failure every file and folder of the game folder is byte for byte as
// it was (no new file either), the user was told as the operation promises,
// and what the user did is still there, so that a second try writes it.
//
// Each file is also written as a symbolic link to a file elsewhere and as a
// file with a second name elsewhere: a save writes through both, so that
// the other name sees the new bytes, and a failure leaves it as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "model/definitions_reader.h"
#include "platform/files.h"
#include "robustness_helpers.h"
#include "support/fake_window.h"
#include "support/temp_folder.h"
#include "texts/description_table.h"
#include "texts/descriptions_dialog_state.h"
#include "texts/new_ancillary.h"
#include "workspace/editor_session.h"

namespace orvale::test {
namespace {

using platform::FaultPlan;

struct WriteJob {
    const char* what;
    bool keepsBackup;
    // The file written, relative to the bench's folder; empty when the job
    // makes it.
    std::string_view written;
    // Brings the bench to the moment just before the write.
    std::function<void(Bench&)> prepare;
    // The user's action that writes.
    std::function<void(Bench&)> run;
    // What the user sees when the write fails.
    std::function<std::vector<std::string>(const Bench&)> failureMessages;
    // After a failure: what the user did is still there.
    std::function<void(Bench&)> checkKept;
    // After a failure, with the fault gone: the user's second try.
    std::function<void(Bench&)> retry;
    // After a write that succeeded: the files hold what the user did.
    std::function<void(Bench&)> checkWritten;
};

// ---- Save: the definitions file and its .bak -----------------------------

void prepareSave(Bench& b)
{
    b.writeGame();
    b.openSession();
    ASSERT_EQ(b.shownName(), "alpha");
    b.session->panel().unique = true;  // alpha: ticked, then left
    b.pick("beta");
    b.session->panel().unique = true;  // beta: ticked, still on display
    b.pick("alpha");
    b.session->AddNewAncillary(BuildNewAncillary("gamma"));  // shown at Save
    b.window.forget();
}

void checkSaveKept(Bench& b)
{
    const EditorSession& s = *b.session;
    EXPECT_TRUE(s.hasUnsavedEdits());
    EXPECT_EQ(s.panel().edited.entries(), (std::vector<std::string>{"alpha", "beta", "gamma"}));
    ASSERT_GE(s.findRecord("gamma"), 0);
    EXPECT_EQ(s.workspace().records[s.findRecord("alpha")].unique, 1);
    EXPECT_EQ(s.workspace().records[s.findRecord("beta")].unique, 1);
    EXPECT_EQ(b.shownName(), "gamma");
}

void checkSaveWritten(Bench& b)
{
    EXPECT_FALSE(b.session->hasUnsavedEdits());
    EXPECT_EQ(b.shownName(), "gamma");
    EXPECT_EQ(b.folder.read(kBackupPath), kGameDefinitions) << "the .bak holds the file as it was before the save";
    // A fresh start reads every edit back.
    FakeWindow other;
    EditorSession again(other, b.workingDirectory());
    again.gameFolder().setText(b.folder.path());
    ASSERT_TRUE(again.LoadWorkspace());
    EXPECT_TRUE(other.messages.empty());
    ASSERT_EQ(again.workspace().records.count(), 3);
    EXPECT_EQ(again.workspace().records[again.findRecord("alpha")].unique, 1);
    EXPECT_EQ(again.workspace().records[again.findRecord("beta")].unique, 1);
    ASSERT_GE(again.findRecord("gamma"), 0);
    EXPECT_EQ(again.workspace().records[again.findRecord("gamma")].trigger.name.view(), "trigger_gamma");
}

// ---- The descriptions dialog's Save: the display-text file rewritten ------

void prepareRewrite(Bench& b)
{
    b.writeGame();
    b.descriptions = std::make_unique<DescriptionsDialogState>(b.game, "alpha", "alpha_desc", "alpha_effects_desc");
    ASSERT_TRUE(b.descriptions->Open(b.window));
    b.descriptions->fields().nameText = u"Alpha the Archivist";
    b.descriptions->fields().descriptionText = u"Keeps every record \u2026";
    b.window.forget();
}

void checkRewriteWritten(Bench& b)
{
    EXPECT_EQ(b.folder.read(kDescriptionsPath).substr(0, 2), "\xFF\xFE");
    DescriptionsDialogState reopened(b.game, "alpha", "alpha_desc", "alpha_effects_desc");
    FakeWindow other;
    ASSERT_TRUE(reopened.Open(other));
    EXPECT_EQ(reopened.fields().nameText, u"Alpha the Archivist");
    EXPECT_EQ(reopened.fields().descriptionText, u"Keeps every record \u2026");
    EXPECT_EQ(reopened.fields().effectsText, u"Influence +1");
    // The other ancillary's entry is kept.
    DescriptionsDialogState beta(b.game, "beta", "beta_desc", "beta_effects_desc");
    ASSERT_TRUE(beta.Open(other));
    EXPECT_EQ(beta.fields().nameText, u"Beta");
}

// ---- New ancillary: the enumeration and display-text appends --------------

void prepareCreate(Bench& b, bool enums, bool descriptions, std::string_view without = {})
{
    b.writeGame(without);
    b.openSession();
    b.creator.name = "gamma";
    b.creator.createEnumEntries = enums;
    b.creator.createDescriptionEntries = descriptions;
    b.window.forget();
}

void runCreate(Bench& b)
{
    b.created = b.creator.Create(b.game, b.session->workspace().records, b.window);
    if (b.created) b.session->AddNewAncillary(b.creator.record());
}

void checkCreateKept(Bench& b)
{
    EXPECT_TRUE(b.created) << "the ancillary is created although an append failed";
    ASSERT_GE(b.session->findRecord("gamma"), 0);
    EXPECT_EQ(b.shownName(), "gamma");
    EXPECT_EQ(b.session->workspace().records.count(), 3);
}

std::string enumsAfter(std::string_view before)
{
    return std::string(before) + "gamma\r\ngamma_desc\r\ngamma_effects_desc\r\n";
}

std::string descriptionsAfter(std::string_view beforeText, bool withBom)
{
    return utf16le(std::string(beforeText) +
                       "{gamma} Insert Name Here\r\n\r\n"
                       "{gamma_desc}\r\nTodo: add description\r\n\r\n"
                       "{gamma_effects_desc}\r\nTodo: add effects description\r\n\r\n",
                   withBom);
}

std::vector<std::string> failedToOpen(const Bench& b, std::string_view relative)
{
    return {"Failed to open file " + b.path(relative)};
}

// ---- The settings file ----------------------------------------------------

// The settings file needs the same guarantee as the data files: a settings
// file cut short by a failed write would send the next start to a folder
// that is neither the old one nor the new one. It stays silent, though: the
// new folder holds for this run all the same.
void prepareSettings(Bench& b, bool withSettingsFile)
{
    b.writeGame(withSettingsFile ? std::string_view{} : std::string_view("Tamsel.ini"));
    b.openSession();
    b.window.folders = {b.folder.file("other")};
    b.window.forget();
}

[[nodiscard]] std::string otherFolder(const Bench& b) { return b.folder.file("other") + b.folder.path().back(); }

void checkSettingsKept(Bench& b)
{
    EXPECT_EQ(b.session->gameFolder().text(), otherFolder(b));
    EXPECT_EQ(b.session->panel().gamePath, otherFolder(b));
    EXPECT_EQ(b.session->workspace().records.count(), 1) << "the new folder is loaded";
}

void checkSettingsWritten(Bench& b)
{
    EXPECT_EQ(platform::readFile(b.session->gameFolder().settingsReadPath()), otherFolder(b));
    GameFolder next(b.workingDirectory());
    next.findAtStartUp();
    EXPECT_EQ(next.text(), otherFolder(b));
}

const WriteJob kJobs[] = {
    {"Save writes the definitions file and its backup", true, kDefinitionsPath, prepareSave,
     [](Bench& b) { b.session->SaveAll(); },
     [](const Bench&) { return std::vector<std::string>{std::string(kSaveFailedMessage)}; }, checkSaveKept,
     [](Bench& b) { EXPECT_TRUE(b.session->SaveAll()); }, checkSaveWritten},

    {"Save of the descriptions dialog rewrites the display text file", true, kDescriptionsPath, prepareRewrite,
     [](Bench& b) { b.descriptions->Save(b.window); },
     [](const Bench& b) {
         return std::vector<std::string>{"Failed to save, could not open file " + b.path(kDescriptionsPath)};
     },
     [](Bench& b) {
         EXPECT_EQ(b.descriptions->fields().nameText, u"Alpha the Archivist");
         EXPECT_EQ(b.descriptions->fields().descriptionText, u"Keeps every record \u2026");
     },
     [](Bench& b) { EXPECT_TRUE(b.descriptions->Save(b.window)); }, checkRewriteWritten},

    {"Create appends to the enumeration file", false, kEnumsPath, [](Bench& b) { prepareCreate(b, true, false); },
     runCreate,
     [](const Bench& b) { return failedToOpen(b, kEnumsPath); }, checkCreateKept,
     [](Bench& b) { EXPECT_TRUE(AppendEnumEntries(b.game, b.creator.record())); },
     [](Bench& b) { EXPECT_EQ(b.folder.read(kEnumsPath), enumsAfter(kGameEnums)); }},

    {"Create makes a missing enumeration file", false, {}, [](Bench& b) { prepareCreate(b, true, false, kEnumsPath); },
     runCreate, [](const Bench& b) { return failedToOpen(b, kEnumsPath); }, checkCreateKept,
     [](Bench& b) { EXPECT_TRUE(AppendEnumEntries(b.game, b.creator.record())); },
     [](Bench& b) { EXPECT_EQ(b.folder.read(kEnumsPath), enumsAfter("")); }},

    {"Create appends to the display text file", false, kDescriptionsPath,
     [](Bench& b) { prepareCreate(b, false, true); }, runCreate,
     [](const Bench& b) { return failedToOpen(b, kDescriptionsPath); }, checkCreateKept,
     [](Bench& b) { EXPECT_TRUE(AppendDescriptionEntries(b.game, b.creator.record())); },
     [](Bench& b) { EXPECT_EQ(b.folder.read(kDescriptionsPath), descriptionsAfter(kGameDescriptions, true)); }},

    {"Create makes a missing display text file", false, {},
     [](Bench& b) { prepareCreate(b, false, true, kDescriptionsPath); }, runCreate,
     [](const Bench& b) { return failedToOpen(b, kDescriptionsPath); }, checkCreateKept,
     [](Bench& b) { EXPECT_TRUE(AppendDescriptionEntries(b.game, b.creator.record())); },
     [](Bench& b) { EXPECT_EQ(b.folder.read(kDescriptionsPath), descriptionsAfter("", true)); }},

    {"Change writes the settings file", false, "Tamsel.ini", [](Bench& b) { prepareSettings(b, true); },
     [](Bench& b) { b.session->ChangeGameFolder(); },
     [](const Bench&) { return std::vector<std::string>{}; }, checkSettingsKept,
     [](Bench& b) { EXPECT_TRUE(b.session->gameFolder().remember()); }, checkSettingsWritten},

    {"Change makes a missing settings file", false, {}, [](Bench& b) { prepareSettings(b, false); },
     [](Bench& b) { b.session->ChangeGameFolder(); },
     [](const Bench&) { return std::vector<std::string>{}; }, checkSettingsKept,
     [](Bench& b) { EXPECT_TRUE(b.session->gameFolder().remember()); }, checkSettingsWritten},
};

std::string describeStep(const FaultPlan& plan, int writes)
{
    if (plan.failWrite != 0) return "write " + std::to_string(plan.failWrite) + " of " + std::to_string(writes) + " fails";
    if (plan.failClose) return "the close fails";
    if (plan.failBackup) return "the backup fails";
    if (plan.failReplace) return "the replacement fails";
    return "the new file cannot be created";
}

// ---- How the written file is named -----------------------------------------

enum class Naming { Plain, SymbolicLink, HardLink };

struct Variant {
    std::string what;
    WriteJob job;
    Naming naming;
};

void PrintTo(const Variant& v, std::ostream* out) { *out << v.what; }

std::vector<Variant> allVariants()
{
    std::vector<Variant> variants;
    for (const WriteJob& job : kJobs) {
        variants.push_back({job.what, job, Naming::Plain});
        if (job.written.empty()) continue;
        variants.push_back({std::string(job.what) + ", through a symbolic link", job, Naming::SymbolicLink});
        variants.push_back({std::string(job.what) + ", a file of two names", job, Naming::HardLink});
    }
    return variants;
}

// The written file as the bench has it, and where its other name lives:
// outside the bench's folder, so that the snapshot of the game folder is
// what it is without links.
class Names {
public:
    Names(const Variant& v, Bench& b) : v_(v), b_(b) {}

    // Makes the written file a link to a file elsewhere, or gives it a
    // second name elsewhere; false where the system cannot.
    bool apply()
    {
        if (v_.naming == Naming::Plain) return true;
        namespace fs = std::filesystem;
        std::error_code ec;
        fs::create_directories(fs::path(other()).parent_path(), ec);
        if (v_.naming == Naming::SymbolicLink) {
            fs::rename(game(), other(), ec);
            if (!ec) fs::create_symlink(other(), game(), ec);
        } else {
            fs::create_hard_link(game(), other(), ec);
        }
        return !ec;
    }

    // Before a write: what the file of two names holds (a plain file, which
    // may not be there yet, is looked at through the snapshot alone).
    void remember()
    {
        if (v_.naming != Naming::Plain) before_ = readBytes(game());
    }

    // After a failure: the other name reads what the file did, and is still
    // its other name.
    void checkAsItWas() const
    {
        if (v_.naming == Naming::Plain) return;
        EXPECT_EQ(readBytes(other()), before_) << "the other name of the file as it was";
        checkStillNamed();
    }

    // After a write: the other name sees it.
    void checkWritten() const
    {
        if (v_.naming == Naming::Plain) return;
        EXPECT_EQ(readBytes(other()), readBytes(game())) << "the other name sees the new bytes";
        EXPECT_NE(readBytes(other()), before_);
        checkStillNamed();
    }

    // The snapshot of the game folder after a failure against the one
    // before: equal, but for a file of two names kept with a .bak, whose
    // .bak takes the copy before the file is written over, so that it may
    // hold the file's bytes (as the file does) from then on.
    void checkSnapshot(Snapshot after, Snapshot before) const
    {
        if (v_.naming == Naming::HardLink && v_.job.keepsBackup) {
            const std::string backup = std::string(v_.job.written) + ".bak";
            if (after.count(backup) && (!before.count(backup) || after[backup] != before[backup])) {
                EXPECT_EQ(after[backup], before[std::string(v_.job.written)]) << "the .bak, if changed, is the file";
            }
            after.erase(backup);
            before.erase(backup);
        }
        EXPECT_EQ(after, before) << "every file and folder byte for byte as it was, nothing added";
    }

private:
    [[nodiscard]] std::string game() const { return b_.folder.file(v_.job.written); }
    [[nodiscard]] std::string other() const { return elsewhere_.file("store/other"); }

    void checkStillNamed() const
    {
        namespace fs = std::filesystem;
        std::error_code ec;
        if (v_.naming == Naming::SymbolicLink) {
            EXPECT_TRUE(fs::is_symlink(fs::symlink_status(game(), ec))) << "the link stays a link";
            EXPECT_TRUE(fs::equivalent(game(), other(), ec));
        } else {
            EXPECT_TRUE(fs::equivalent(game(), other(), ec)) << "one file of two names";
        }
    }

    const Variant& v_;
    Bench& b_;
    TempFolder elsewhere_;
    std::string before_;
};

// The messages of a failed write: each one's first line as the operation
// has it; a second line, where there is one, the system's reason for the
// failure.
std::vector<std::string> firstLines(const std::vector<std::string>& messages)
{
    std::vector<std::string> lines;
    for (const std::string& m : messages) {
        const std::size_t end = m.find('\n');
        lines.push_back(m.substr(0, end));
        if (end != std::string::npos) {
            const std::string reason = m.substr(end + 1);
            EXPECT_FALSE(reason.empty()) << m;
            EXPECT_EQ(reason.find('\n'), std::string::npos) << "one line of reason: " << m;
        }
    }
    return lines;
}

// Runs the variant once without a fault and tells how many low-level writes it made.
int cleanWrites(const Variant& v)
{
    const WriteJob& job = v.job;
    SCOPED_TRACE("without a fault");
    Bench clean;
    job.prepare(clean);
    Names names(v, clean);
    if (!names.apply()) return 0;
    names.remember();
    const Snapshot before = clean.snapshot();
    platform::setFaultPlan(FaultPlan{});
    job.run(clean);
    const int writes = platform::writesSinceFaultPlan();
    platform::clearFaultPlan();
    EXPECT_TRUE(clean.window.messages.empty());
    // Through a link the new bytes are in the file elsewhere, and a .bak
    // is a change of the game folder only where one is kept.
    if (v.naming != Naming::SymbolicLink || job.keepsBackup) {
        EXPECT_NE(clean.snapshot(), before);
    }
    v.job.checkWritten(clean);
    names.checkWritten();
    return writes;
}

class WriteFaults : public ::testing::TestWithParam<Variant> {
protected:
    void TearDown() override { platform::clearFaultPlan(); }
};

TEST_P(WriteFaults, EveryFailingStepLeavesEveryFileAsItWasAndKeepsTheEdits)
{
    const Variant& v = GetParam();
    const WriteJob& job = v.job;

    const int writes = cleanWrites(v);
    if (writes == 0 && v.naming != Naming::Plain) GTEST_SKIP() << "no such links here";
    ASSERT_GE(writes, 1);

    std::vector<std::pair<FaultPlan, int>> plans;
    for (int k = 1; k <= writes; ++k) plans.emplace_back(FaultPlan{.failWrite = k}, writes);
    plans.emplace_back(FaultPlan{.failClose = true}, writes);
    plans.emplace_back(FaultPlan{.failReplace = true}, writes);
    plans.emplace_back(FaultPlan{.failBackup = true}, writes);
    plans.emplace_back(FaultPlan{.failOpen = true}, writes);
    // The .bak is a copy, with writes of its own that may fail as well; so
    // is the copy a file of two names is put back from.
    if (job.keepsBackup || v.naming == Naming::HardLink) {
        EXPECT_GE(writes, 2) << "the new file and the copy are written";
    }

    for (const auto& [plan, planWrites] : plans) {
        SCOPED_TRACE(describeStep(plan, planWrites));
        Bench b;
        job.prepare(b);
        Names names(v, b);
        ASSERT_TRUE(names.apply());
        names.remember();
        const Snapshot before = b.snapshot();
        platform::setFaultPlan(plan);
        job.run(b);
        platform::clearFaultPlan();
        if (plan.failBackup && !job.keepsBackup) {
            // No backup is kept of this file, so there is no step to fail.
            EXPECT_TRUE(b.window.messages.empty());
            job.checkWritten(b);
            names.checkWritten();
            continue;
        }
        names.checkSnapshot(b.snapshot(), before);
        names.checkAsItWas();
        EXPECT_EQ(firstLines(b.window.messages), job.failureMessages(b));
        job.checkKept(b);

        b.window.forget();
        job.retry(b);
        EXPECT_TRUE(b.window.messages.empty());
        job.checkWritten(b);
        names.checkWritten();
    }
}

INSTANTIATE_TEST_SUITE_P(EveryFile, WriteFaults, ::testing::ValuesIn(allVariants()), CaseName{});

// With both options ticked, a fault in one append leaves the other file
// appended and the ancillary created; each message names its own file.
TEST(CreateWithBothAppends, AFaultInOneFileLeavesTheOtherAppended)
{
    struct Case {
        FaultPlan plan;
        bool enumsFail;
        bool descriptionsFail;
    };
    const Case cases[] = {
        {FaultPlan{1, false, false, false, false}, true, false},
        {FaultPlan{2, false, false, false, false}, false, true},
        {FaultPlan{0, true, false, false, false}, true, true},
        {FaultPlan{0, false, true, false, false}, true, true},
        {FaultPlan{0, false, false, false, true}, true, true},
    };
    {
        Bench clean;
        prepareCreate(clean, true, true);
        platform::setFaultPlan({});
        runCreate(clean);
        EXPECT_EQ(platform::writesSinceFaultPlan(), 2) << "one write per file; the cases below count on it";
        platform::clearFaultPlan();
    }
    for (const Case& k : cases) {
        SCOPED_TRACE(describeStep(k.plan, 2));
        Bench b;
        prepareCreate(b, true, true);
        platform::setFaultPlan(k.plan);
        runCreate(b);
        platform::clearFaultPlan();
        std::vector<std::string> expected;
        if (k.enumsFail) expected.push_back("Failed to open file " + b.path(kEnumsPath));
        if (k.descriptionsFail) expected.push_back("Failed to open file " + b.path(kDescriptionsPath));
        EXPECT_EQ(firstLines(b.window.messages), expected);
        EXPECT_EQ(b.folder.read(kEnumsPath), k.enumsFail ? std::string(kGameEnums) : enumsAfter(kGameEnums));
        EXPECT_EQ(b.folder.read(kDescriptionsPath), k.descriptionsFail ? utf16le(kGameDescriptions, true)
                                                                        : descriptionsAfter(kGameDescriptions, true));
        checkCreateKept(b);
    }
}

// A failed Save followed by more editing: the second Save writes the edits
// made before the failure and after it.
TEST(SaveAfterAFailedSave, WritesTheEditsOfBeforeAndAfter)
{
    Bench b;
    b.writeGame();
    b.openSession();
    b.session->panel().unique = true;  // alpha
    platform::setFaultPlan(FaultPlan{1, false, false, false, false});
    EXPECT_FALSE(b.session->SaveAll());
    platform::clearFaultPlan();
    EXPECT_EQ(firstLines(b.window.messages), std::vector<std::string>{std::string(kSaveFailedMessage)});
    EXPECT_EQ(b.folder.read(kDefinitionsPath), kGameDefinitions);
    b.pick("beta");
    b.session->panel().unique = true;
    b.pick("alpha");
    b.window.forget();
    ASSERT_TRUE(b.session->SaveAll());
    EXPECT_TRUE(b.window.messages.empty());
    const auto& records = b.session->workspace().records;
    EXPECT_EQ(records[b.session->findRecord("alpha")].unique, 1);
    EXPECT_EQ(records[b.session->findRecord("beta")].unique, 1);
    EXPECT_EQ(b.folder.read(kBackupPath), kGameDefinitions);
}

}  // namespace
}  // namespace orvale::test

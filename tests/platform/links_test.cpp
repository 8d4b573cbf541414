// What a replacement keeps of the file it replaces: a symbolic link stays a
// link, every name of a hard-linked file sees the new bytes, permissions and
// owner stay; what it leaves behind (temporary files, none) and what it says
// when it fails (the system's own reason).
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "platform/files.h"
#include "platform/paths.h"
#include "support/system.h"
#include "support/temp_folder.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace orvale::platform {
namespace {

namespace fs = std::filesystem;

constexpr bool kWindows = test::kOnWindows;
constexpr std::string_view kOld = "old bytes\r\n;kept by every name\r\n";
constexpr std::string_view kNew = "new bytes\r\n";
constexpr std::string_view kOlderBackup = "older backup";

std::vector<std::string> sortedListing(const fs::path& folder)
{
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

bool isLink(const std::string& path)
{
    std::error_code ec;
    return fs::is_symlink(fs::symlink_status(path, ec));
}

// A game folder's files in a temporary folder, and the names of them made
// as links.
struct Place {
    // The file saved, as the game names it, in data/.
    [[nodiscard]] std::string saved() const { return tmp.path() + "data\\export_descr_ancillaries.txt"; }
    [[nodiscard]] std::string native(std::string_view relative) const { return tmp.file(relative); }
    // A symbolic link at `relative` naming `to` as written; false where the
    // system makes none (Windows without the right to).
    bool link(std::string_view relative, const std::string& to) const
    {
        std::error_code ec;
        fs::create_directories(fs::path(native(relative)).parent_path(), ec);
        fs::create_symlink(to, native(relative), ec);
        return !ec;
    }
    // Another name of the file at `existing`; false where the system makes none.
    bool hardLink(std::string_view existing, std::string_view relative) const
    {
        std::error_code ec;
        fs::create_directories(fs::path(native(relative)).parent_path(), ec);
        fs::create_hard_link(native(existing), native(relative), ec);
        return !ec;
    }
    test::TempFolder tmp;
};

class Links : public ::testing::Test, public Place {
protected:
    void TearDown() override { clearFaultPlan(); }
};

// Every way a file can be named through others: after a save every name
// reads the new bytes, every link is still the link it was, the .bak is a
// plain file beside the name saved (in data/, not beside the file a link
// names), and no temporary file is left anywhere.
TEST_F(Links, EveryNameOfTheFileSeesTheNewBytesAndLinksStayLinks)
{
    struct Case {
        const char* what;
        // Makes data/export_descr_ancillaries.txt another name of a file
        // holding kOld; false when the system cannot.
        std::function<bool(const Place&)> setUp;
        std::vector<std::string> names;  // every name that must read the new bytes
        std::vector<std::string> links;  // those that must still be symbolic links
    };
    const std::string edat = "data/export_descr_ancillaries.txt";
    const Case cases[] = {
        {"a plain file",
         [&](const Place& t) {
             t.tmp.write(edat, kOld);
             return true;
         },
         {edat}, {}},
        {"a symbolic link to a file in another folder",
         [&](const Place& t) {
             t.tmp.write("store/real.txt", kOld);
             return t.link(edat, t.native("store/real.txt"));
         },
         {edat, "store/real.txt"}, {edat}},
        {"a relative symbolic link",
         [&](const Place& t) {
             t.tmp.write("store/real.txt", kOld);
             return t.link(edat, (fs::path("..") / "store" / "real.txt").string());
         },
         {edat, "store/real.txt"}, {edat}},
        {"a chain of two links",
         [&](const Place& t) {
             t.tmp.write("store/real.txt", kOld);
             return t.link("store/middle.txt", "real.txt") && t.link(edat, t.native("store/middle.txt"));
         },
         {edat, "store/middle.txt", "store/real.txt"}, {edat, "store/middle.txt"}},
        {"a hard link",
         [&](const Place& t) {
             t.tmp.write("store/real.txt", kOld);
             return t.hardLink("store/real.txt", edat);
         },
         {edat, "store/real.txt"}, {}},
        {"a file with three names",
         [&](const Place& t) {
             t.tmp.write(edat, kOld);
             return t.hardLink(edat, "store/second.txt") && t.hardLink(edat, "data/third.txt");
         },
         {edat, "store/second.txt", "data/third.txt"}, {}},
        {"a symbolic link to a hard-linked file",
         [&](const Place& t) {
             t.tmp.write("store/real.txt", kOld);
             return t.hardLink("store/real.txt", "store/other.txt") && t.link(edat, t.native("store/real.txt"));
         },
         {edat, "store/real.txt", "store/other.txt"}, {edat}},
    };
    for (const Case& k : cases) {
        for (const bool keepBackup : {true, false}) {
            SCOPED_TRACE(std::string(k.what) + (keepBackup ? ", with a .bak" : ", without a .bak"));
            const Place t;
            fs::create_directories(t.native("store"));
            if (!k.setUp(t)) {
                std::cout << "skipped (no such links here): " << k.what << "\n";
                continue;
            }
            const std::vector<std::string> storeBefore = sortedListing(t.native("store"));
            const std::vector<std::string> dataBefore = sortedListing(t.native("data"));
            ASSERT_EQ(replaceFile(t.saved(), kNew, ReplaceOptions{keepBackup}), WriteStatus::Ok)
                << lastWriteFailureReason();
            EXPECT_TRUE(lastWriteFailureReason().empty());
            for (const std::string& name : k.names) EXPECT_EQ(t.tmp.read(name), kNew) << name;
            for (const std::string& name : k.links) EXPECT_TRUE(isLink(t.native(name))) << name;
            EXPECT_EQ(sortedListing(t.native("store")), storeBefore) << "no .bak, no temporary file beside the file";
            std::vector<std::string> data = dataBefore;
            if (keepBackup) {
                EXPECT_EQ(t.tmp.read(edat + ".bak"), kOld);
                EXPECT_FALSE(isLink(t.native(edat + ".bak")));
                EXPECT_TRUE(fs::is_regular_file(t.native(edat + ".bak")));
                data.push_back("export_descr_ancillaries.txt.bak");
                std::sort(data.begin(), data.end());
            }
            EXPECT_EQ(sortedListing(t.native("data")), data);
            // A second save goes the same way, its .bak now the first save's bytes.
            ASSERT_EQ(replaceFile(t.saved(), "newer", ReplaceOptions{keepBackup}), WriteStatus::Ok);
            for (const std::string& name : k.names) EXPECT_EQ(t.tmp.read(name), "newer") << name;
            if (keepBackup) {
                EXPECT_EQ(t.tmp.read(edat + ".bak"), kNew);
            }
        }
    }
}

// A link that names no file yet: the file is made where the link points,
// and the link stays.
TEST_F(Links, ALinkToAMissingFileMakesTheFileItNames)
{
    fs::create_directories(native("store"));
    if (!link("data/export_descr_ancillaries.txt", native("store/real.txt"))) GTEST_SKIP() << "no symbolic links here";
    ASSERT_EQ(replaceFile(saved(), kNew, ReplaceOptions{true}), WriteStatus::Ok);
    EXPECT_EQ(tmp.read("store/real.txt"), kNew);
    EXPECT_TRUE(isLink(native("data/export_descr_ancillaries.txt")));
    EXPECT_EQ(sortedListing(native("data")), std::vector<std::string>{"export_descr_ancillaries.txt"});
}

// A link that names itself through another never ends: nothing is written.
TEST_F(Links, ALinkLoopIsRefused)
{
    fs::create_directories(native("data"));
    if (!link("data/a.txt", native("data/export_descr_ancillaries.txt")) ||
        !link("data/export_descr_ancillaries.txt", native("data/a.txt")))
        GTEST_SKIP() << "no symbolic links here";
    EXPECT_EQ(replaceFile(saved(), kNew, ReplaceOptions{true}), WriteStatus::OpenFailed);
    EXPECT_FALSE(lastWriteFailureReason().empty());
    EXPECT_TRUE(isLink(native("data/a.txt")));
    EXPECT_TRUE(isLink(native("data/export_descr_ancillaries.txt")));
    EXPECT_EQ(sortedListing(native("data")), (std::vector<std::string>{"a.txt", "export_descr_ancillaries.txt"}));
}

// Every step of the replacement of a hard-linked file failing: every name
// reads the old bytes again, no temporary file is left, the failure is told
// with a reason. The .bak takes its copy before the file is written over,
// so a failure from then on leaves the .bak holding the file's bytes.
TEST_F(Links, EveryFailingStepOfAHardLinkedFileLeavesEveryNameAsItWas)
{
    struct Case {
        const char* step;
        FaultPlan plan;
        bool backupTaken;  // with keepBackup: the .bak holds the copy by then
    };
    // One write makes the copy, one the new bytes: the cases count on it.
    {
        test::TempFolder folder;
        folder.write("data/export_descr_ancillaries.txt", kOld);
        std::error_code ec;
        fs::create_hard_link(folder.file("data/export_descr_ancillaries.txt"), folder.file("other.txt"), ec);
        if (ec) GTEST_SKIP() << "no hard links here";
        setFaultPlan({});
        ASSERT_EQ(replaceFile(folder.path() + "data\\export_descr_ancillaries.txt", kNew, ReplaceOptions{true}),
                  WriteStatus::Ok);
        ASSERT_EQ(writesSinceFaultPlan(), 2);
        EXPECT_EQ(folder.read("other.txt"), kNew);
        clearFaultPlan();
    }
    const Case cases[] = {
        {"the copy's write", FaultPlan{.failWrite = 1}, false},
        {"the write over the file", FaultPlan{.failWrite = 2}, true},
        {"the close", FaultPlan{.failClose = true}, false},
        {"the final step", FaultPlan{.failReplace = true}, true},
        {"the .bak's name", FaultPlan{.failBackup = true}, false},
        {"the creation of the copy", FaultPlan{.failOpen = true}, false},
    };
    for (const Case& k : cases) {
        for (const bool keepBackup : {true, false}) {
            SCOPED_TRACE(std::string(k.step) + (keepBackup ? ", with a .bak" : ", without a .bak"));
            test::TempFolder folder;
            folder.write("data/export_descr_ancillaries.txt", kOld);
            folder.write("data/export_descr_ancillaries.txt.bak", kOlderBackup);
            std::error_code ec;
            fs::create_directories(folder.file("store"));
            fs::create_hard_link(folder.file("data/export_descr_ancillaries.txt"), folder.file("store/other.txt"),
                                 ec);
            ASSERT_FALSE(ec);
            // Without a .bak the copy's name is never changed: that step
            // cannot fail, and the save goes through. The copy is written
            // first either way, then the new bytes.
            const bool noStepFails = !keepBackup && k.plan.failBackup;
            setFaultPlan(k.plan);
            const WriteStatus status =
                replaceFile(folder.path() + "data\\export_descr_ancillaries.txt", std::string(kNew) + "more",
                            ReplaceOptions{keepBackup});
            clearFaultPlan();
            if (noStepFails) {
                EXPECT_EQ(status, WriteStatus::Ok);
                EXPECT_EQ(folder.read("store/other.txt"), std::string(kNew) + "more");
                continue;
            }
            EXPECT_NE(status, WriteStatus::Ok);
            EXPECT_FALSE(lastWriteFailureReason().empty());
            EXPECT_EQ(folder.read("data/export_descr_ancillaries.txt"), kOld);
            EXPECT_EQ(folder.read("store/other.txt"), kOld);
            EXPECT_TRUE(fs::equivalent(folder.file("data/export_descr_ancillaries.txt"), folder.file("store/other.txt")))
                << "still one file of two names";
            EXPECT_EQ(folder.read("data/export_descr_ancillaries.txt.bak"),
                      keepBackup && k.backupTaken ? kOld : kOlderBackup);
            EXPECT_EQ(sortedListing(folder.file("data")),
                      (std::vector<std::string>{"export_descr_ancillaries.txt", "export_descr_ancillaries.txt.bak"}));
            EXPECT_EQ(sortedListing(folder.file("store")), std::vector<std::string>{"other.txt"});
        }
    }
}

// ---- Temporary files -------------------------------------------------------

TEST(TemporaryNames, StartWithThePrefixAndAreNoLongerThanTheName)
{
    struct Case {
        std::string name;
        std::string temp;
    };
    const Case cases[] = {
        {"export_descr_ancillaries.txt", "~~port_descr_ancillaries.txt"},
        {"export_descr_ancillaries.txt.bak", "~~port_descr_ancillaries.txt.bak"},
        {"export_ancillaries.txt", "~~port_ancillaries.txt"},
        {"Tamsel.ini", "~~msel.ini"},
        {"abc", "~~c"},
        // Names that start with the prefix have a temporary of another name.
        {"~~c", "~~~"},
        {"~~~", "~~-"},
        {"~~port_descr_ancillaries.txt", "~~~ort_descr_ancillaries.txt"},
        // The only names whose temporary is longer: one or two characters.
        {"ab", "~~ab"},
        {"a", "~~a"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const std::string temp = temporaryNameFor(k.name);
        EXPECT_EQ(temp, k.temp);
        EXPECT_NE(temp, k.name);
        EXPECT_EQ(temp.substr(0, kTemporaryPrefix.size()), kTemporaryPrefix);
        if (k.name.size() > 2) {
            EXPECT_LE(temp.size(), k.name.size());
        }
    }
}

// A file whose full path is as long as a path may be saves, with its .bak:
// its temporary files are no longer than it is.
TEST_F(Links, AFileAtTheLongestPathSaves)
{
    const std::string folder = tmp.path() + "data";
    fs::create_directories(folder);
    const std::size_t room = kMaxPathLength - folder.size() - 1;
    ASSERT_GT(room, 10u) << "the temporary folder's own path is too long for this test";
    const std::string name = std::string(room - 4, 'n') + ".txt";
    const std::string path = folder + "\\" + name;
    ASSERT_EQ(path.size(), kMaxPathLength);
    tmp.write("data/" + name, kOld);
    ASSERT_EQ(replaceFile(path, kNew, ReplaceOptions{true}), WriteStatus::Ok) << lastWriteFailureReason();
    EXPECT_EQ(tmp.read("data/" + name), kNew);
    EXPECT_EQ(tmp.read("data/" + name + ".bak"), kOld);
    EXPECT_EQ(sortedListing(folder), (std::vector<std::string>{name, name + ".bak"}));
}

// A save that was stopped (the program killed) leaves its temporary files;
// the next save of the same file removes them, and only them.
TEST_F(Links, TheNextSaveRemovesAStoppedSavesTemporaryFiles)
{
    struct Case {
        const char* what;
        bool hardLinked;
        bool keepBackup;
    };
    for (const Case& k : {Case{"a plain file", false, true}, Case{"a plain file without a .bak", false, false},
                          Case{"a hard-linked file", true, true}, Case{"a hard-linked file without a .bak", true, false}}) {
        SCOPED_TRACE(k.what);
        test::TempFolder folder;
        folder.write("data/export_descr_ancillaries.txt", kOld);
        folder.write("data/~~port_descr_ancillaries.txt", "half a save");
        folder.write("data/~~port_descr_ancillaries.txt.bak", "half a copy");
        // Temporary files of other files, and a file that only looks like one, stay.
        folder.write("data/~~port_ancillaries.txt", "another file's");
        folder.write("data/~xport_descr_ancillaries.txt", "not ours");
        if (k.hardLinked) {
            std::error_code ec;
            fs::create_hard_link(folder.file("data/export_descr_ancillaries.txt"), folder.file("other.txt"), ec);
            if (ec) {
                std::cout << "skipped (no hard links here)\n";
                continue;
            }
        }
        ASSERT_EQ(replaceFile(folder.path() + "data\\export_descr_ancillaries.txt", kNew, ReplaceOptions{k.keepBackup}),
                  WriteStatus::Ok);
        std::vector<std::string> expected{"export_descr_ancillaries.txt", "~xport_descr_ancillaries.txt",
                                          "~~port_ancillaries.txt"};
        // The copy's stale temporary goes with the .bak's save only.
        if (!k.keepBackup) expected.push_back("~~port_descr_ancillaries.txt.bak");
        if (k.keepBackup) expected.push_back("export_descr_ancillaries.txt.bak");
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(sortedListing(folder.file("data")), expected);
        EXPECT_EQ(folder.read("data/export_descr_ancillaries.txt"), kNew);
        EXPECT_EQ(folder.read("data/~~port_ancillaries.txt"), "another file's");
    }
}

// Through a link, the stale temporary beside the file it names goes.
TEST_F(Links, AStaleTemporaryBesideTheFileALinkNamesIsRemoved)
{
    tmp.write("store/real.txt", kOld);
    tmp.write("store/~~al.txt", "half a save");
    if (!link("data/export_descr_ancillaries.txt", native("store/real.txt"))) GTEST_SKIP() << "no symbolic links here";
    tmp.write("data/~~port_descr_ancillaries.txt.bak", "half a copy");
    ASSERT_EQ(replaceFile(saved(), kNew, ReplaceOptions{true}), WriteStatus::Ok);
    EXPECT_EQ(sortedListing(native("store")), std::vector<std::string>{"real.txt"});
    EXPECT_EQ(sortedListing(native("data")),
              (std::vector<std::string>{"export_descr_ancillaries.txt", "export_descr_ancillaries.txt.bak"}));
}

// What stands in a temporary file's place and is not a plain file is never
// removed: the save fails instead, leaving everything as it was.
TEST_F(Links, AFolderInATemporaryFilesPlaceFailsTheSave)
{
    tmp.write("data/export_descr_ancillaries.txt", kOld);
    fs::create_directories(native("data/~~port_descr_ancillaries.txt"));
    EXPECT_EQ(replaceFile(saved(), kNew, ReplaceOptions{true}), WriteStatus::OpenFailed);
    EXPECT_FALSE(lastWriteFailureReason().empty());
    EXPECT_EQ(tmp.read("data/export_descr_ancillaries.txt"), kOld);
    EXPECT_TRUE(fs::is_directory(native("data/~~port_descr_ancillaries.txt")));
    EXPECT_EQ(sortedListing(native("data")),
              (std::vector<std::string>{"export_descr_ancillaries.txt", "~~port_descr_ancillaries.txt"}));
}

// ---- The .bak that cannot be kept, and the reasons of failures -------------

// A save that asks for a .bak and cannot keep one fails, telling why, and
// leaves the file and whatever is in the .bak's place as they were.
TEST_F(Links, ABackupThatCannotBeWrittenFailsTheSave)
{
    struct Case {
        const char* what;
        std::function<void(const test::TempFolder&)> setUp;
        std::string reason;
    };
    const Case cases[] = {
        {"a folder named as the .bak",
         [](const test::TempFolder& f) { fs::create_directories(f.file("data/export_descr_ancillaries.txt.bak")); },
         std::strerror(EISDIR)},
        {"a read-only .bak",
         [](const test::TempFolder& f) {
             f.write("data/export_descr_ancillaries.txt.bak", kOlderBackup);
             fs::permissions(f.file("data/export_descr_ancillaries.txt.bak"),
                             fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                             fs::perm_options::remove);
         },
         std::strerror(EACCES)},
    };
    for (const Case& k : cases) {
        for (const bool hardLinked : {false, true}) {
            SCOPED_TRACE(std::string(k.what) + (hardLinked ? ", a hard-linked file" : ""));
            test::TempFolder folder;
            folder.write("data/export_descr_ancillaries.txt", kOld);
            if (hardLinked) {
                std::error_code ec;
                fs::create_hard_link(folder.file("data/export_descr_ancillaries.txt"), folder.file("other.txt"), ec);
                if (ec) continue;
            }
            k.setUp(folder);
            const std::vector<std::string> before = sortedListing(folder.file("data"));
            EXPECT_EQ(replaceFile(folder.path() + "data\\export_descr_ancillaries.txt", kNew, ReplaceOptions{true}),
                      WriteStatus::ReplaceFailed);
            EXPECT_EQ(lastWriteFailureReason(), k.reason);
            EXPECT_EQ(writeFailureMessage("Failed to save"), "Failed to save\n" + k.reason);
            EXPECT_EQ(folder.read("data/export_descr_ancillaries.txt"), kOld);
            EXPECT_EQ(sortedListing(folder.file("data")), before);
            // Without a .bak asked for, the same save goes through.
            EXPECT_EQ(replaceFile(folder.path() + "data\\export_descr_ancillaries.txt", kNew), WriteStatus::Ok);
            EXPECT_EQ(folder.read("data/export_descr_ancillaries.txt"), kNew);
            EXPECT_TRUE(lastWriteFailureReason().empty());
            EXPECT_EQ(writeFailureMessage("Failed to save"), "Failed to save");
        }
    }
}

// The copy failing to take the .bak's name once the new file is in place:
// the old file goes back and the save fails, rather than stand without a
// .bak of what it replaced.
TEST_F(Links, TheCopyFailingToBecomeTheBackupPutsTheOldFileBack)
{
    tmp.write("data/export_descr_ancillaries.txt", kOld);
    tmp.write("data/export_descr_ancillaries.txt.bak", kOlderBackup);
    setFaultPlan(FaultPlan{.failBackup = true});
    EXPECT_EQ(replaceFile(saved(), kNew, ReplaceOptions{true}), WriteStatus::ReplaceFailed);
    clearFaultPlan();
    EXPECT_FALSE(lastWriteFailureReason().empty());
    EXPECT_EQ(tmp.read("data/export_descr_ancillaries.txt"), kOld);
    EXPECT_EQ(tmp.read("data/export_descr_ancillaries.txt.bak"), kOlderBackup);
    EXPECT_EQ(sortedListing(native("data")),
              (std::vector<std::string>{"export_descr_ancillaries.txt", "export_descr_ancillaries.txt.bak"}));
}

// Every failure has the system's own words for it.
TEST_F(Links, EveryFailureToldWithItsReason)
{
    struct Case {
        const char* what;
        std::function<void(const test::TempFolder&)> setUp;
        std::string path;  // relative to the folder, game spelling
        FaultPlan plan;
        std::string reason;
    };
    const Case cases[] = {
        {"a read-only file",
         [](const test::TempFolder& f) {
             f.write("data/x.txt", kOld);
             fs::permissions(f.file("data/x.txt"),
                             fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                             fs::perm_options::remove);
         },
         "data\\x.txt", {}, std::strerror(EACCES)},
        {"a missing folder", [](const test::TempFolder&) {}, "missing\\x.txt", {}, std::strerror(ENOENT)},
        {"a folder in the file's place", [](const test::TempFolder& f) { fs::create_directories(f.file("data/x.txt")); },
         "data\\x.txt", {}, std::strerror(EISDIR)},
        {"a write that fails", [](const test::TempFolder& f) { f.write("data/x.txt", kOld); }, "data\\x.txt",
         FaultPlan{.failWrite = 1}, std::strerror(EIO)},
        {"a new file that cannot be made", [](const test::TempFolder& f) { f.write("data/x.txt", kOld); }, "data\\x.txt",
         FaultPlan{.failOpen = true}, std::strerror(EACCES)},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        test::TempFolder folder;
        k.setUp(folder);
        setFaultPlan(k.plan);
        EXPECT_NE(replaceFile(folder.path() + k.path, kNew), WriteStatus::Ok);
        clearFaultPlan();
        EXPECT_EQ(lastWriteFailureReason(), k.reason);
        EXPECT_EQ(writeFailureMessage("Failed to open file x"), "Failed to open file x\n" + k.reason);
        // An append goes the same way.
        setFaultPlan(k.plan);
        EXPECT_NE(appendToFile(folder.path() + k.path, kNew), WriteStatus::Ok);
        clearFaultPlan();
        EXPECT_EQ(lastWriteFailureReason(), k.reason);
    }
}

#ifndef _WIN32
// A folder where the process may make no file: the system's reason, and
// nothing changed. (A process of the super-user may make one anyway.)
TEST_F(Links, AFolderWhereNoFileCanBeMadeToldWithItsReason)
{
    if (::geteuid() == 0) GTEST_SKIP() << "the super-user writes into any folder";
    tmp.write("data/export_descr_ancillaries.txt", kOld);
    fs::permissions(native("data"), fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(replaceFile(saved(), kNew, ReplaceOptions{true}), WriteStatus::OpenFailed);
    EXPECT_EQ(lastWriteFailureReason(), std::strerror(EACCES));
    fs::permissions(native("data"), fs::perms::owner_all);
    EXPECT_EQ(tmp.read("data/export_descr_ancillaries.txt"), kOld);
    EXPECT_EQ(sortedListing(native("data")), std::vector<std::string>{"export_descr_ancillaries.txt"});
}

// ---- Permissions and owner -------------------------------------------------

// The file's mode bits survive a save, for each way it is named; the .bak
// has them too.
TEST_F(Links, PermissionsSurviveASave)
{
    struct Case {
        const char* what;
        bool symbolic;
        bool hard;
    };
    for (const mode_t mode : {mode_t{0600}, mode_t{0640}, mode_t{0755}, mode_t{0604}, mode_t{02750}}) {
        for (const Case& k : {Case{"a plain file", false, false}, Case{"through a symbolic link", true, false},
                              Case{"a hard-linked file", false, true}}) {
            SCOPED_TRACE(std::string(k.what) + ", mode " + std::to_string(mode));
            test::TempFolder folder;
            const std::string real = k.symbolic ? "store/real.txt" : "data/export_descr_ancillaries.txt";
            folder.write(real, kOld);
            std::error_code ec;
            if (k.symbolic) fs::create_symlink(folder.file(real), folder.file("data/export_descr_ancillaries.txt"), ec);
            if (k.hard) fs::create_hard_link(folder.file(real), folder.file("other.txt"), ec);
            if (ec) continue;
            ASSERT_EQ(::chmod(folder.file(real).c_str(), mode), 0);
            ASSERT_EQ(replaceFile(folder.path() + "data\\export_descr_ancillaries.txt", kNew, ReplaceOptions{true}),
                      WriteStatus::Ok);
            struct stat after {};
            struct stat backup {};
            ASSERT_EQ(::stat(folder.file(real).c_str(), &after), 0);
            ASSERT_EQ(::stat(folder.file("data/export_descr_ancillaries.txt.bak").c_str(), &backup), 0);
            EXPECT_EQ(after.st_mode & 07777, mode);
            EXPECT_EQ(backup.st_mode & 07777, mode);
            EXPECT_EQ(folder.read(real), kNew);
        }
    }
}

// The owner and group stay where the process may keep them (the super-user
// may; another process keeps its own files' owner, which is no failure).
TEST_F(Links, TheOwnerAndGroupSurviveASaveWhereTheProcessMayKeepThem)
{
    tmp.write("data/export_descr_ancillaries.txt", kOld);
    const std::string file = native("data/export_descr_ancillaries.txt");
    const bool superUser = ::geteuid() == 0;
    const uid_t owner = superUser ? 4321 : ::geteuid();
    const gid_t group = superUser ? 8765 : ::getegid();
    ASSERT_EQ(::chown(file.c_str(), owner, group), 0);
    ASSERT_EQ(replaceFile(saved(), kNew, ReplaceOptions{true}), WriteStatus::Ok) << lastWriteFailureReason();
    for (const std::string& name : {file, file + ".bak"}) {
        struct stat st {};
        ASSERT_EQ(::stat(name.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, owner) << name;
        EXPECT_EQ(st.st_gid, group) << name;
    }
    if (!superUser) GTEST_SKIP() << "only the super-user can show an owner other than itself kept";
}
#endif

}  // namespace
}  // namespace orvale::platform

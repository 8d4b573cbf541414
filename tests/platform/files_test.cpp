/*
 * Checks the file layer against real files in a temporary folder: reads with limits, stamps,
 * replacement with and without a backup, appending, text-mode lines and folder listings. Tests set
 * up and inspect files through the TempFolder and std::filesystem, and call the layer in between,
 * so that the layer does not vouch for itself. Two pieces of state outlive a single call: the
 * count of bytes read, which a test resets before the reads it measures, and the fault plan, which
 * makes a chosen step fail and counts writes from the moment it is set.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/paths.h"
#include "support/system.h"
#include "support/temp_folder.h"

namespace orvale::platform {
namespace {

namespace fs = std::filesystem;

constexpr bool kWindows = test::kOnWindows;

// Sorted, so that comparisons do not rest on the order in which listDirectory gives the names.
std::vector<std::string> sortedListing(const std::string& path)
{
    std::vector<std::string> names = listDirectory(path);
    std::sort(names.begin(), names.end());
    return names;
}

// Bytes that a text-mode or careless layer would change: CR LF, a lone CR,
// NUL, Ctrl-Z (end of file for a Windows text stream) and high bytes.
const std::string kAwkwardBytes = std::string("line one\r\nline two\rthree\nnul:") + '\0' + "\x1A after ^Z \xFF\xFE\x80";

// Each test gets a temporary folder of its own. The fault plan does not belong to the fixture but
// to the file layer, so TearDown clears it; it also runs after an ASSERT has ended a test early,
// and without it the next test would meet a planned failure.
class Files : public ::testing::Test {
protected:
    void TearDown() override { clearFaultPlan(); }
    // Paths for the file layer are spelled with backslashes on every system, added directly to
    // tmp.path(). Calls to std::filesystem and the C library need the native spelling, which
    // tmp.file() gives.
    [[nodiscard]] std::string target() const { return tmp.path() + "data\\export_descr_ancillaries.txt"; }
    test::TempFolder tmp;
};

TEST_F(Files, ReadFileReturnsTheBytesUntranslated)
{
    tmp.write("data/export_descr_ancillaries.txt", kAwkwardBytes);
    EXPECT_EQ(readFile(target()), kAwkwardBytes);
    tmp.write("data/empty.txt", "");
    // An empty file is a present, empty string, which callers can tell from the absent value that
    // a missing file gives.
    EXPECT_EQ(readFile(tmp.path() + "data\\empty.txt"), std::string());
}

TEST_F(Files, ReadFileOfAFolderOrAMissingFileIsNothing)
{
    tmp.write("data/x.txt", "x");
    // The last path names an existing file followed by a separator; that spells a folder, so it
    // must not find the file.
    for (const std::string& path : {tmp.path() + "data", tmp.path() + "data\\", tmp.path(), tmp.path() + "data\\missing.txt",
                                    tmp.path() + "missing\\x.txt", tmp.path() + "data\\x.txt\\"})
        EXPECT_FALSE(readFile(path).has_value()) << path;
}

// Whole reads and prefixes within and past their limits: nothing past a
// limit is read, and a file over it is refused before anything is read.
TEST_F(Files, ReadsStopAtTheirLimits)
{
    tmp.write("data/ten.txt", "0123456789");
    const std::string ten = tmp.path() + "data\\ten.txt";
    struct Case {
        const char* what;
        bool prefix;
        std::size_t limit;
        ReadStatus status;
        std::string bytes;
    };
    // For a whole read the limit is inclusive: ten bytes pass with a limit of 10 and are refused
    // with 9, and then no bytes are handed over. A prefix is not refused; it gives the smaller of
    // its limit and the file's size, so 4 gives "0123" and 100 gives all ten bytes.
    for (const Case& k : {
             Case{"whole, limit above", false, 11, ReadStatus::Ok, "0123456789"},
             Case{"whole, limit at its size", false, 10, ReadStatus::Ok, "0123456789"},
             Case{"whole, limit one short", false, 9, ReadStatus::TooLarge, ""},
             Case{"whole, limit 0", false, 0, ReadStatus::TooLarge, ""},
             Case{"prefix shorter than the file", true, 4, ReadStatus::Ok, "0123"},
             Case{"prefix of its size", true, 10, ReadStatus::Ok, "0123456789"},
             Case{"prefix longer than the file", true, 100, ReadStatus::Ok, "0123456789"},
             Case{"prefix of 0 bytes", true, 0, ReadStatus::Ok, ""},
         }) {
        SCOPED_TRACE(k.what);
        // The count adds up over reads, so it starts again for each case; otherwise the comparison
        // below would include the cases before.
        resetBytesReadCount();
        const FileRead read = k.prefix ? readFilePrefix(ten, k.limit) : readDataFile(ten, k.limit);
        EXPECT_EQ(read.status, k.status);
        EXPECT_EQ(read.bytes, k.bytes);
        EXPECT_EQ(read.size, 10u) << "the file's own size, also when it is refused";
        EXPECT_EQ(bytesReadCount(), k.bytes.size());
    }
    for (const std::string& path : {tmp.path() + "data", tmp.path() + "data\\missing.txt", tmp.path() + "x\\ten.txt"}) {
        resetBytesReadCount();
        const FileRead read = readDataFile(path);
        EXPECT_EQ(read.status, ReadStatus::Missing) << path;
        EXPECT_EQ(readFilePrefix(path, 4).status, ReadStatus::Missing) << path;
        EXPECT_EQ(read.size, 0u);
        // Both reads above fall under this count, the whole one and the prefix.
        EXPECT_EQ(bytesReadCount(), 0u);
    }
}

// Bytes that differ from one offset to the next, so that a read of the
// wrong part of a file cannot pass for the right one.
std::string patterned(std::size_t size)
{
    std::string bytes(size, '\0');
    // i * 131 alone would repeat every 256 bytes; adding i / 251 shifts the pattern along the
    // file. Offset 0 gives 0, offset 256 gives 1, so a read that is off by 256 bytes is noticed.
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + i / 251) & 0xFF);
    return bytes;
}

// Files of every size are read whole and exactly, across the pieces the
// file layer reads them in; a prefix of each is its start.
TEST_F(Files, ReadsOfEverySizeGiveExactlyTheFilesBytes)
{
    constexpr std::size_t kPiece = std::size_t{1} << 20;
    // The sizes stand on both sides of 64 KiB and of 1 MiB; the last one, 2097169 bytes, needs two
    // full pieces and a rest of 17.
    for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{65535}, std::size_t{65536},
                                   kPiece - 1, kPiece, 2 * kPiece + 17}) {
        SCOPED_TRACE(size);
        const std::string bytes = patterned(size);
        tmp.write("data/export_descr_ancillaries.txt", bytes);
        resetBytesReadCount();
        const FileRead read = readDataFile(target());
        EXPECT_EQ(read.status, ReadStatus::Ok);
        EXPECT_EQ(read.size, size);
        EXPECT_TRUE(read.bytes == bytes);
        EXPECT_EQ(bytesReadCount(), size);
        // Of the sizes above only the last is longer than this prefix of 1048577 bytes, so there
        // the prefix is cut one byte into the second piece. The shorter files come back whole, as
        // substr does when asked for more than there is.
        const FileRead start = readFilePrefix(target(), kPiece + 1);
        EXPECT_EQ(start.status, ReadStatus::Ok);
        EXPECT_TRUE(start.bytes == bytes.substr(0, kPiece + 1));
        EXPECT_EQ(start.size, size);
    }
}

TEST_F(Files, ReadFileRefusesAFileOverTheDataFileLimitWithoutReadingIt)
{
    tmp.write("data/huge.txt", "");
    // Sparse where the file system allows: no disk room taken.
    fs::resize_file(tmp.file("data/huge.txt"), kMaxDataFileSize + 1);
    const std::string huge = tmp.path() + "data\\huge.txt";
    resetBytesReadCount();
    EXPECT_FALSE(readFile(huge).has_value());
    const FileRead read = readDataFile(huge);
    EXPECT_EQ(read.status, ReadStatus::TooLarge);
    EXPECT_EQ(read.size, kMaxDataFileSize + 1);
    EXPECT_EQ(bytesReadCount(), 0u);
    // One byte less brings the file to the limit itself, which is still allowed. The count was not
    // reset after the refused reads, but they left it at 0, so below it equals this one read.
    fs::resize_file(tmp.file("data/huge.txt"), kMaxDataFileSize);
    EXPECT_EQ(readDataFile(huge).status, ReadStatus::Ok);
    EXPECT_EQ(bytesReadCount(), kMaxDataFileSize);
}

TEST_F(Files, ExistenceTellsFilesFromFolders)
{
    tmp.write("data/x.txt", "x");
    struct Case {
        std::string path;
        bool file;
        bool folder;
    };
    // A folder is found with or without a separator at its end, and with either kind of slash.
    for (const Case& k : {Case{tmp.path() + "data\\x.txt", true, false}, Case{tmp.path() + "data", false, true},
                          Case{tmp.path() + "data\\", false, true}, Case{tmp.path() + "data/", false, true},
                          Case{tmp.path() + "data\\y.txt", false, false}, Case{tmp.path() + "nothing\\", false, false}}) {
        EXPECT_EQ(fileExists(k.path), k.file) << k.path;
        EXPECT_EQ(isDirectory(k.path), k.folder) << k.path;
    }
}

// A stamp is there for a regular file only, is the same while the file is
// left alone, and differs once its size or its write time changes (the
// time is set here, so that no test waits for the clock).
TEST_F(Files, AFileStampTellsALaterStateOfTheFile)
{
    tmp.write("data/x.txt", "0123456789");
    const std::string x = tmp.path() + "data\\x.txt";
    for (const std::string& path : {tmp.path() + "data", tmp.path() + "data\\", tmp.path() + "data\\missing.txt"})
        EXPECT_FALSE(fileStamp(path).has_value()) << path;
    const std::optional<FileStamp> first = fileStamp(x);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->size, 10u);
    EXPECT_EQ(fileStamp(x), first) << "asked again, nothing changed";
    // Having the stamp come with the bytes lets a caller compare it later with fileStamp and learn
    // whether the file has changed since that read.
    const FileRead read = readDataFile(x);
    EXPECT_EQ(read.stamp, first) << "a read tells the stamp of what it read";
    EXPECT_EQ(fileStamp(x), first) << "a read is no change";

    const fs::file_time_type written = fs::last_write_time(tmp.file("data/x.txt"));
    fs::last_write_time(tmp.file("data/x.txt"), written - std::chrono::seconds(5));
    const std::optional<FileStamp> older = fileStamp(x);
    ASSERT_TRUE(older.has_value());
    EXPECT_NE(older, first) << "the same bytes, written at another time";
    EXPECT_EQ(older->size, 10u);

    tmp.write("data/x.txt", "01234567890");
    // The rewrite gave the file a new time, so it is set back to the one that older holds. Only
    // the size, now 11 instead of 10, is left to tell the two stamps apart.
    fs::last_write_time(tmp.file("data/x.txt"), written - std::chrono::seconds(5));
    EXPECT_NE(fileStamp(x), older) << "another size at the same time";

    // Through a symbolic link: the stamp of the file it names.
    std::error_code ec;
    // Creating a link may be refused, as on Windows without the needed privilege; the error code
    // keeps that from throwing, and the check is then left out.
    fs::create_symlink(tmp.file("data/x.txt"), tmp.file("data/link.txt"), ec);
    if (!ec) {
        EXPECT_EQ(fileStamp(tmp.path() + "data\\link.txt"), fileStamp(x));
    }
}

TEST_F(Files, ReplaceFileCreatesOrReplacesAndLeavesNothingElse)
{
    // The folder has to be there first, since replaceFile does not create one.
    fs::create_directories(tmp.file("data"));
    ASSERT_EQ(replaceFile(target(), "first"), WriteStatus::Ok);
    EXPECT_EQ(tmp.read("data/export_descr_ancillaries.txt"), "first");
    ASSERT_EQ(replaceFile(target(), kAwkwardBytes), WriteStatus::Ok);
    EXPECT_EQ(tmp.read("data/export_descr_ancillaries.txt"), kAwkwardBytes);
    ASSERT_EQ(replaceFile(target(), ""), WriteStatus::Ok);
    EXPECT_EQ(tmp.read("data/export_descr_ancillaries.txt"), "");
    // A listing with just the target shows that no helper file of the three replacements was left
    // in the folder.
    EXPECT_EQ(sortedListing(tmp.path() + "data"), std::vector<std::string>{"export_descr_ancillaries.txt"});
}

TEST_F(Files, ReplaceFileWritesLargeFilesInSeveralCheckedWrites)
{
    fs::create_directories(tmp.file("data"));
    std::string big(5u << 19, '\0');  // two and a half write chunks
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>((i * 7919) >> 3);
    // An empty plan lets every step succeed, but setting it starts the write count at 0.
    setFaultPlan({});
    ASSERT_EQ(replaceFile(target(), big), WriteStatus::Ok);
    // 2621440 bytes go out as two writes of 1048576 bytes and one of 524288.
    EXPECT_EQ(writesSinceFaultPlan(), 3);
    EXPECT_EQ(tmp.read("data/export_descr_ancillaries.txt"), big);
}

TEST_F(Files, ReplaceFileRefusesFoldersAndMissingFolders)
{
    tmp.write("data/keep.txt", "keep");
    for (const std::string& path : {tmp.path() + "data", tmp.path() + "data\\", tmp.path() + "missing\\new.txt"})
        EXPECT_EQ(replaceFile(path, "x"), WriteStatus::OpenFailed) << path;
    // The listing also shows that the folder "missing" was not created on the way.
    EXPECT_EQ(sortedListing(tmp.path()), std::vector<std::string>{"data"});
    EXPECT_EQ(sortedListing(tmp.path() + "data"), std::vector<std::string>{"keep.txt"});
}

// Every step of a replacement that fails leaves the old file (or its absence)
// exactly as it was, and no new file behind.
TEST_F(Files, EachFailingStepLeavesTheTargetIntactAndNoNewFile)
{
    struct Case {
        const char* step;
        FaultPlan plan;
        bool keepBackup;
        std::size_t size;
        WriteStatus status;
    };
    // In the positional plans the first value is the number of the write to fail, counted from 1,
    // with 0 for none; then come close, replace, backup and open. Ten bytes take one write, so
    // with a backup write 2 is the one that makes the copy, while at 5u << 19 bytes write 3 is
    // still the last one of the new file. An empty file makes a write too, which is why its first
    // write can fail.
    const Case cases[] = {
        {"open", FaultPlan{0, false, false, false, true}, false, 10, WriteStatus::OpenFailed},
        {"first write", FaultPlan{1, false, false, false, false}, false, 10, WriteStatus::WriteFailed},
        {"first write of an empty file", FaultPlan{1, false, false, false, false}, false, 0, WriteStatus::WriteFailed},
        {"third write", FaultPlan{3, false, false, false, false}, true, 5u << 19, WriteStatus::WriteFailed},
        {"close", FaultPlan{0, true, false, false, false}, true, 10, WriteStatus::WriteFailed},
        {"backup", FaultPlan{0, false, false, true, false}, true, 10, WriteStatus::ReplaceFailed},
        {"replace", FaultPlan{0, false, true, false, false}, false, 10, WriteStatus::ReplaceFailed},
        {"replace, the backup readied", FaultPlan{0, false, true, false, false}, true, 10, WriteStatus::ReplaceFailed},
        {"write of the backup's copy", FaultPlan{.failWrite = 2}, true, 10, WriteStatus::ReplaceFailed},
    };
    for (const Case& k : cases) {
        for (const bool existing : {true, false}) {
            SCOPED_TRACE(std::string(k.step) + (existing ? ", existing target" : ", new target"));
            // Every run has a new folder, so nothing that one failing step left could hide what
            // the next one does.
            test::TempFolder folder;
            const std::string path = folder.path() + "data\\export_descr_ancillaries.txt";
            if (existing) {
                folder.write("data/export_descr_ancillaries.txt", kAwkwardBytes);
                folder.write("data/export_descr_ancillaries.txt.bak", "older backup");
            } else {
                fs::create_directories(folder.file("data"));
            }
            // Listed before the plan is set and the save is tried; with an existing target it
            // holds the file and its older .bak, and the listing afterwards has to be the same.
            const std::vector<std::string> before = sortedListing(folder.path() + "data");
            setFaultPlan(k.plan);
            // With no old file there is nothing to back up, so that step cannot
            // fail, nor can the copy's write, which is not made.
            const bool noStepFails = !existing && (k.plan.failBackup || (k.keepBackup && k.plan.failWrite == 2));
            // For a new target the rows "backup" and "write of the backup's copy" therefore expect
            // Ok, and every other row expects its own status.
            EXPECT_EQ(replaceFile(path, std::string(k.size, 'n'), ReplaceOptions{k.keepBackup}),
                      noStepFails ? WriteStatus::Ok : k.status);
            clearFaultPlan();
            if (existing) {
                EXPECT_EQ(folder.read("data/export_descr_ancillaries.txt"), kAwkwardBytes);
                EXPECT_EQ(folder.read("data/export_descr_ancillaries.txt.bak"), "older backup");
                EXPECT_EQ(sortedListing(folder.path() + "data"), before);
            } else if (noStepFails) {
                EXPECT_EQ(sortedListing(folder.path() + "data"), std::vector<std::string>{"export_descr_ancillaries.txt"});
            } else {
                EXPECT_TRUE(sortedListing(folder.path() + "data").empty());
            }
        }
    }
}

TEST_F(Files, TheFaultPlanCountsWritesAcrossFilesAndFailsOnlyTheChosenOne)
{
    fs::create_directories(tmp.file("data"));
    // Write 2 is the one for b.txt, as each file here takes one write. The failed write counts as
    // well, so the total is 3, and c.txt goes through although the plan is still set.
    setFaultPlan(FaultPlan{2, false, false, false, false});
    EXPECT_EQ(replaceFile(tmp.path() + "data\\a.txt", "a"), WriteStatus::Ok);
    EXPECT_EQ(replaceFile(tmp.path() + "data\\b.txt", "b"), WriteStatus::WriteFailed);
    EXPECT_EQ(replaceFile(tmp.path() + "data\\c.txt", "c"), WriteStatus::Ok);
    EXPECT_EQ(writesSinceFaultPlan(), 3);
    EXPECT_EQ(sortedListing(tmp.path() + "data"), (std::vector<std::string>{"a.txt", "c.txt"}));
}

TEST_F(Files, TheBackupHoldsTheReplacedBytes)
{
    tmp.write("data/export_descr_ancillaries.txt", "version 1");
    ASSERT_EQ(replaceFile(target(), "version 2", ReplaceOptions{true}), WriteStatus::Ok);
    EXPECT_EQ(tmp.read("data/export_descr_ancillaries.txt.bak"), "version 1");
    ASSERT_EQ(replaceFile(target(), "version 3", ReplaceOptions{true}), WriteStatus::Ok);
    EXPECT_EQ(tmp.read("data/export_descr_ancillaries.txt.bak"), "version 2");
    // Without the option an existing .bak is neither renewed nor removed: it stays at "version 2"
    // while the file goes from "version 3" to "version 4".
    ASSERT_EQ(replaceFile(target(), "version 4"), WriteStatus::Ok);
    EXPECT_EQ(tmp.read("data/export_descr_ancillaries.txt.bak"), "version 2");
    EXPECT_EQ(tmp.read("data/export_descr_ancillaries.txt"), "version 4");

    const std::string fresh = tmp.path() + "data\\fresh.txt";
    // Asking for a backup of a file that does not exist yet is no error; there is just no .bak.
    ASSERT_EQ(replaceFile(fresh, "new", ReplaceOptions{true}), WriteStatus::Ok);
    EXPECT_FALSE(tmp.exists("data/fresh.txt.bak"));
}

// The .bak is a copy of the old file, written and flushed like the new one,
// and a file of its own: after the save every name is the only one of its
// file. (A file with other names keeps them: see links_test.cpp.)
TEST_F(Files, TheBackupIsACopyAndTheNewFileAFileOfItsOwn)
{
    tmp.write("data/export_descr_ancillaries.txt", kAwkwardBytes);
    tmp.write("data/export_descr_ancillaries.txt.bak", "older backup");
    setFaultPlan({});
    ASSERT_EQ(replaceFile(target(), "version 2", ReplaceOptions{true}), WriteStatus::Ok);
    EXPECT_EQ(writesSinceFaultPlan(), 2) << "the new file, then the copy";
    const fs::path file = tmp.file("data/export_descr_ancillaries.txt");
    const fs::path backup = tmp.file("data/export_descr_ancillaries.txt.bak");
    EXPECT_EQ(tmp.read("data/export_descr_ancillaries.txt"), "version 2");
    EXPECT_EQ(tmp.read("data/export_descr_ancillaries.txt.bak"), kAwkwardBytes);
    // Equal bytes would not show this: two names of one file would make a later write through one
    // of them change the other.
    EXPECT_FALSE(fs::equivalent(file, backup));
    // The C runtime of Windows counts one name for every file.
    if (!kWindows) {
        EXPECT_EQ(fs::hard_link_count(file), 1u);
        EXPECT_EQ(fs::hard_link_count(backup), 1u);
    }

    // The second save meets a .bak from the first and has to put the newer copy in its place.
    ASSERT_EQ(replaceFile(target(), "version 3", ReplaceOptions{true}), WriteStatus::Ok);
    EXPECT_EQ(tmp.read("data/export_descr_ancillaries.txt"), "version 3");
    EXPECT_EQ(tmp.read("data/export_descr_ancillaries.txt.bak"), "version 2");
    EXPECT_EQ(sortedListing(tmp.path() + "data"),
              (std::vector<std::string>{"export_descr_ancillaries.txt", "export_descr_ancillaries.txt.bak"}));
}

// A backup that cannot be made stops the save before anything changes: the
// old file keeps its bytes and its one name, the older .bak stays.
TEST_F(Files, ABackupThatFailsLeavesTheOldFileAndTheOlderBackup)
{
    // Nine bytes take one write, so write 2 is the copy's. The new bytes have then been written
    // already, and still must not have reached the target's name.
    for (const FaultPlan& plan : {FaultPlan{.failBackup = true}, FaultPlan{.failWrite = 2}}) {
        SCOPED_TRACE(plan.failBackup ? "the backup fails" : "the copy's write fails");
        test::TempFolder folder;
        folder.write("data/export_descr_ancillaries.txt", "old bytes");
        folder.write("data/export_descr_ancillaries.txt.bak", "older backup");
        setFaultPlan(plan);
        EXPECT_EQ(replaceFile(folder.path() + "data\\export_descr_ancillaries.txt", "new bytes", ReplaceOptions{true}),
                  WriteStatus::ReplaceFailed);
        clearFaultPlan();
        EXPECT_EQ(folder.read("data/export_descr_ancillaries.txt"), "old bytes");
        EXPECT_EQ(folder.read("data/export_descr_ancillaries.txt.bak"), "older backup");
        if (!kWindows) {
            EXPECT_EQ(fs::hard_link_count(folder.file("data/export_descr_ancillaries.txt")), 1u);
        }
        EXPECT_EQ(sortedListing(folder.path() + "data"),
                  (std::vector<std::string>{"export_descr_ancillaries.txt", "export_descr_ancillaries.txt.bak"}));
    }
}

// Windows refuses to replace a file that another handle holds open; POSIX
// replaces the name and the open handle reads on. Either the new bytes are in
// place, or the old ones are, with a failure reported.
TEST_F(Files, ReplacingAFileOpenElsewhereSucceedsOrLeavesItIntact)
{
    tmp.write("data/export_descr_ancillaries.txt", "old bytes");
    WriteStatus status{};
    std::string seenThroughHandle;
    {
        // The stream is opened before the replacement but read only after it, so the line it gives
        // comes through a handle on the old file. The inner block closes it, which the last
        // replacement of this test needs on Windows.
        std::ifstream held(tmp.file("data/export_descr_ancillaries.txt"), std::ios::binary);
        ASSERT_TRUE(held.is_open());
        std::FILE* alsoHeld = std::fopen(tmp.file("data/export_descr_ancillaries.txt").c_str(), "rb");
        ASSERT_NE(alsoHeld, nullptr);
        status = replaceFile(target(), "new bytes", ReplaceOptions{true});
        std::getline(held, seenThroughHandle);
        std::fclose(alsoHeld);
    }
    EXPECT_EQ(seenThroughHandle, "old bytes");
    // Both outcomes are allowed here because systems differ; what must not happen is a mix, such
    // as a reported failure with new bytes in place or a .bak left behind.
    if (status == WriteStatus::Ok) {
        EXPECT_EQ(tmp.read("data/export_descr_ancillaries.txt"), "new bytes");
        EXPECT_EQ(tmp.read("data/export_descr_ancillaries.txt.bak"), "old bytes");
        EXPECT_EQ(sortedListing(tmp.path() + "data"),
                  (std::vector<std::string>{"export_descr_ancillaries.txt", "export_descr_ancillaries.txt.bak"}));
    } else {
        EXPECT_EQ(status, WriteStatus::ReplaceFailed);
        EXPECT_EQ(tmp.read("data/export_descr_ancillaries.txt"), "old bytes");
        EXPECT_EQ(sortedListing(tmp.path() + "data"), std::vector<std::string>{"export_descr_ancillaries.txt"})
            << "a replacement that fails leaves no new file and no .bak";
    }
    if (!kWindows) {
        EXPECT_EQ(status, WriteStatus::Ok);
    }
    // Once the handles are closed, the replacement goes through everywhere.
    EXPECT_EQ(replaceFile(target(), "newer bytes"), WriteStatus::Ok);
    EXPECT_EQ(tmp.read("data/export_descr_ancillaries.txt"), "newer bytes");
}

TEST_F(Files, AReadOnlyFileIsNotReplacedOnAnySystem)
{
    tmp.write("data/export_descr_ancillaries.txt", "locked");
    // On POSIX, putting a new file in place of a name needs write permission on the folder, not on
    // the file. The system alone would not refuse, so the file layer has to honour the missing
    // write bits itself.
    fs::permissions(tmp.file("data/export_descr_ancillaries.txt"),
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write, fs::perm_options::remove);
    EXPECT_EQ(replaceFile(target(), "changed"), WriteStatus::ReplaceFailed);
    // Appending to it reports ReplaceFailed as well, not OpenFailed.
    EXPECT_EQ(appendToFile(target(), "more"), WriteStatus::ReplaceFailed);
    EXPECT_EQ(tmp.read("data/export_descr_ancillaries.txt"), "locked");
    EXPECT_EQ(sortedListing(tmp.path() + "data"), std::vector<std::string>{"export_descr_ancillaries.txt"});
}

TEST_F(Files, AReplacedFileKeepsItsPermissions)
{
    tmp.write("data/export_descr_ancillaries.txt", "x");
    fs::permissions(tmp.file("data/export_descr_ancillaries.txt"),
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // The permissions are read back instead of being compared with the constants above, because a
    // system may keep only part of them; Windows, for one, knows little more than read-only or
    // not.
    const fs::perms before = fs::status(tmp.file("data/export_descr_ancillaries.txt")).permissions();
    ASSERT_EQ(replaceFile(target(), "y"), WriteStatus::Ok);
    EXPECT_EQ(fs::status(tmp.file("data/export_descr_ancillaries.txt")).permissions(), before);
}

TEST_F(Files, AppendToFileCreatesThenExtends)
{
    fs::create_directories(tmp.file("data"));
    const std::string enums = tmp.path() + "data\\export_descr_ancillary_enums.txt";
    ASSERT_EQ(appendToFile(enums, "scribe\r\n"), WriteStatus::Ok);
    ASSERT_EQ(appendToFile(enums, kAwkwardBytes), WriteStatus::Ok);
    // Appending nothing succeeds and leaves the bytes as they are.
    ASSERT_EQ(appendToFile(enums, ""), WriteStatus::Ok);
    EXPECT_EQ(tmp.read("data/export_descr_ancillary_enums.txt"), "scribe\r\n" + kAwkwardBytes);
    EXPECT_EQ(sortedListing(tmp.path() + "data"), std::vector<std::string>{"export_descr_ancillary_enums.txt"});
}

TEST_F(Files, AFailedAppendLeavesTheFileAsItWas)
{
    tmp.write("data/export_descr_ancillary_enums.txt", "scribe\r\n");
    const std::string enums = tmp.path() + "data\\export_descr_ancillary_enums.txt";
    // The plans fail the first write, the close and the replace step. That the last one stops an
    // append shows that appending ends in a replacement too, which is how a failure can leave the
    // old bytes whole.
    for (const FaultPlan& plan : {FaultPlan{1, false, false, false, false}, FaultPlan{0, true, false, false, false},
                                  FaultPlan{0, false, true, false, false}}) {
        setFaultPlan(plan);
        EXPECT_NE(appendToFile(enums, "poet\r\n"), WriteStatus::Ok);
        clearFaultPlan();
        EXPECT_EQ(tmp.read("data/export_descr_ancillary_enums.txt"), "scribe\r\n");
        EXPECT_EQ(sortedListing(tmp.path() + "data"), std::vector<std::string>{"export_descr_ancillary_enums.txt"});
    }
    // A folder is refused as it is by replaceFile; the plan has been cleared, so this failure is a
    // real one.
    EXPECT_EQ(appendToFile(tmp.path() + "data", "x"), WriteStatus::OpenFailed);
}

TEST_F(Files, ReadTextLineReadsOneLineInTextMode)
{
    // On Windows the C runtime hands a CR LF over as one LF; elsewhere both stay.
    const std::string crlfLine = kWindows ? "C:\\Games\\RTW\\\n" : "C:\\Games\\RTW\\\r\n";
    struct Case {
        std::string bytes;
        std::size_t maxChars;
        std::string line;
    };
    // The line end is part of the line that is returned, and maxChars limits the characters handed
    // over: "abcdef" with 3 gives "abc", and 300 characters with 254 give the first 254. An empty
    // file gives an empty line, not an absent one.
    for (const Case& k : {
             Case{"C:\\Games\\RTW\\", 254, "C:\\Games\\RTW\\"},
             Case{"C:\\Games\\RTW\\\r\nsecond line", 254, crlfLine},
             Case{"C:\\Games\\RTW\\\nsecond line", 254, "C:\\Games\\RTW\\\n"},
             Case{"", 254, ""},
             Case{"\n", 254, "\n"},
             Case{"abcdef", 3, "abc"},
             Case{std::string(300, 'p'), 254, std::string(254, 'p')},
         }) {
        tmp.write("Tamsel.ini", k.bytes);
        EXPECT_EQ(readTextLine(tmp.path() + "Tamsel.ini", k.maxChars), k.line) << k.bytes;
    }
    EXPECT_FALSE(readTextLine(tmp.path() + "missing.ini", 254).has_value());
    // A folder gives nothing, just as a missing file does.
    EXPECT_FALSE(readTextLine(tmp.path(), 254).has_value());
}

TEST_F(Files, WriteTextFileWritesTheTextInTextMode)
{
    struct Case {
        std::string text;
        std::string bytes;
    };
    // The third case tells text mode from binary: on Windows the LF is stored as CR LF, elsewhere
    // as it is.
    for (const Case& k : {Case{"C:\\Games\\RTW\\", "C:\\Games\\RTW\\"}, Case{"", ""},
                          Case{"a\nb", kWindows ? "a\r\nb" : "a\nb"}}) {
        ASSERT_TRUE(writeTextFile(tmp.path() + "tamsel.ini", k.text)) << k.text;
        EXPECT_EQ(tmp.read("tamsel.ini"), k.bytes) << k.text;
        const std::size_t lineEnd = k.text.find('\n');
        // Reading back turns the stored line end into one LF again, so the expected line comes
        // from the text and not from the bytes: "a\nb" has its LF at 1 and gives "a\n" on every
        // system.
        const std::string firstLine = lineEnd == std::string::npos ? k.text : k.text.substr(0, lineEnd + 1);
        EXPECT_EQ(readTextLine(tmp.path() + "tamsel.ini", 254), firstLine) << k.text;
    }
    EXPECT_EQ(listDirectory(tmp.path()), std::vector<std::string>{"tamsel.ini"});
    EXPECT_FALSE(writeTextFile(tmp.path() + "missing\\tamsel.ini", "x"));
}

TEST_F(Files, ListDirectoryNamesEntriesOnly)
{
    tmp.write("data/ui/ancillaries/scribe.tga", "t");
    tmp.write("data/ui/ancillaries/poet.tga", "t");
    fs::create_directories(tmp.file("data/ui/ancillaries/sub"));
    const std::vector<std::string> expected{"poet.tga", "scribe.tga", "sub"};
    EXPECT_EQ(sortedListing(tmp.path() + "data\\ui\\ancillaries"), expected);
    // A separator at the end makes no difference. The names come without their folder, subfolders
    // are named like files, and the entries "." and ".." are not among them.
    EXPECT_EQ(sortedListing(tmp.path() + "data\\ui\\ancillaries\\"), expected);
    EXPECT_TRUE(listDirectory(tmp.path() + "data\\ui\\ancillaries\\sub").empty());
    // A file and a missing folder give an empty list, so the result alone does not tell them from
    // an empty folder.
    EXPECT_TRUE(listDirectory(tmp.path() + "data\\ui\\ancillaries\\poet.tga").empty());
    EXPECT_TRUE(listDirectory(tmp.path() + "data\\missing").empty());
}

TEST_F(Files, NamesWithHighBytesReachTheSameFileThroughEveryCall)
{
    fs::create_directories(tmp.file("data"));
    // Some bytes of this name lie above 0x7F. If one call converted them differently from the
    // others, it would create or look for another file, so one path goes through all of them in
    // turn.
    const std::string name = "caf\xC3\xA9 \xC3\x9F.txt";
    const std::string path = tmp.path() + "data\\" + name;
    ASSERT_EQ(replaceFile(path, "bytes"), WriteStatus::Ok);
    EXPECT_EQ(listDirectory(tmp.path() + "data"), std::vector<std::string>{name});
    EXPECT_TRUE(fileExists(path));
    EXPECT_EQ(readFile(path), "bytes");
    ASSERT_EQ(appendToFile(path, "+"), WriteStatus::Ok);
    ASSERT_EQ(replaceFile(path, "again", ReplaceOptions{true}), WriteStatus::Ok);
    // The backup has "bytes" and the appended "+", which shows that the append and the later
    // replacement worked on the same file; the added ".bak" must find it under the converted name
    // as well.
    EXPECT_EQ(readFile(path + ".bak"), "bytes+");
    EXPECT_EQ(readTextLine(path, 254), "again");
}

}  // namespace
}  // namespace orvale::platform

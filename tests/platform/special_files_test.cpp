// Paths that name something other than a small regular file: a FIFO, a
// socket, a folder, a link to a device, a file past a read's limit. Every read and
// every write of the file layer gives its own stated result for each, reads
// nothing beyond its limits and waits on nothing (this program runs under a
// time limit of its own, so that a read that waits fails instead of hanging),
// and no write changes what is there or leaves anything beside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

#include "platform/files.h"
#include "support/case_name.h"
#include "support/system.h"
#include "support/temp_folder.h"

#ifndef _WIN32
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#endif

namespace orvale::platform {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kPrefix = 16;     // what the prefix reads ask for
constexpr std::size_t kLineChars = 254;  // what the settings line read asks for

struct SpecialFile {
    const char* what;
    // Makes the thing at the native path; a text is a reason to skip the case.
    std::function<std::optional<std::string>(const test::TempFolder&, const std::string&)> make;
    std::size_t limit;  // the whole read's limit
    ReadStatus whole;   // readDataFile with `limit`
    ReadStatus prefix;  // readFilePrefix of kPrefix bytes
    unsigned long long size;  // FileRead::size of the whole read
    bool hasLine;             // readTextLine gives a line
    WriteStatus replace;      // replaceFile
    WriteStatus backedUp;     // replaceFile keeping a .bak
    WriteStatus append;       // appendToFile
};

void PrintTo(const SpecialFile& k, std::ostream* out) { *out << k.what; }

std::optional<std::string> makeFifo([[maybe_unused]] const test::TempFolder& tmp, [[maybe_unused]] const std::string& path)
{
    if (test::kOnWindows) return "no FIFOs here";
#ifndef _WIN32
    if (::mkfifo(path.c_str(), 0644) != 0) return "no FIFO could be made";
#endif
    return std::nullopt;
}

// A local socket's name in the file system, as a program listening on one leaves it.
std::optional<std::string> makeSocket([[maybe_unused]] const test::TempFolder& tmp,
                                      [[maybe_unused]] const std::string& path)
{
    if (test::kOnWindows) return "no local sockets here";
#ifndef _WIN32
    sockaddr_un address{};
    if (path.size() >= sizeof address.sun_path) return "the path is too long for a socket";
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (s < 0) return "no socket could be made";
    const bool bound = ::bind(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(s);
    if (!bound) return "no socket could be bound";
#endif
    return std::nullopt;
}

std::optional<std::string> linkTo(const std::string& device, const std::string& path)
{
    if (test::kOnWindows) return "no devices to link to here";
    std::error_code ec;
    if (!fs::exists(device, ec)) return device + " is not here";
    fs::create_symlink(device, path, ec);
    if (ec) return "no symbolic links here";
    return std::nullopt;
}

std::optional<std::string> makeFolder(const test::TempFolder&, const std::string& path)
{
    fs::create_directories(path);
    return std::nullopt;
}

std::optional<std::string> makeFileOf(unsigned long long size, const std::string& path)
{
    test::writeBytes(path, "");
    // Sparse where the file system allows: no disk room taken.
    std::error_code ec;
    fs::resize_file(path, size, ec);
    if (ec) return "no file of that size can be made here";
    return std::nullopt;
}

constexpr unsigned long long kPastTheDataLimit = kMaxDataFileSize + 1;

const SpecialFile kSpecialFiles[] = {
    {"FIFO", makeFifo, kMaxDataFileSize, ReadStatus::NotRegular, ReadStatus::NotRegular, 0, false,
     WriteStatus::OpenFailed, WriteStatus::OpenFailed, WriteStatus::OpenFailed},
    {"link to a FIFO",
     [](const test::TempFolder& tmp, const std::string& path) -> std::optional<std::string> {
         if (auto skip = makeFifo(tmp, tmp.file("fifo"))) return skip;
         return linkTo(tmp.file("fifo"), path);
     },
     kMaxDataFileSize, ReadStatus::NotRegular, ReadStatus::NotRegular, 0, false, WriteStatus::OpenFailed,
     WriteStatus::OpenFailed, WriteStatus::OpenFailed},
    {"link to dev zero", [](const test::TempFolder&, const std::string& path) { return linkTo("/dev/zero", path); },
     kMaxDataFileSize, ReadStatus::NotRegular, ReadStatus::NotRegular, 0, false, WriteStatus::OpenFailed,
     WriteStatus::OpenFailed, WriteStatus::OpenFailed},
    {"link to dev null", [](const test::TempFolder&, const std::string& path) { return linkTo("/dev/null", path); },
     kMaxDataFileSize, ReadStatus::NotRegular, ReadStatus::NotRegular, 0, false, WriteStatus::OpenFailed,
     WriteStatus::OpenFailed, WriteStatus::OpenFailed},
    {"socket", makeSocket, kMaxDataFileSize, ReadStatus::NotRegular, ReadStatus::NotRegular, 0, false,
     WriteStatus::OpenFailed, WriteStatus::OpenFailed, WriteStatus::OpenFailed},
    {"folder", makeFolder, kMaxDataFileSize, ReadStatus::Missing, ReadStatus::Missing, 0, false,
     WriteStatus::OpenFailed, WriteStatus::OpenFailed, WriteStatus::OpenFailed},
    // Too large to read whole, not to replace: only the .bak and the append
    // need the old bytes, and they are refused before any is read.
    {"file one byte past a limit given", [](const test::TempFolder&, const std::string& path) { return makeFileOf(1001, path); },
     1000, ReadStatus::TooLarge, ReadStatus::Ok, 1001, true, WriteStatus::Ok, WriteStatus::Ok, WriteStatus::Ok},
    {"sparse file one byte past the data file limit",
     [](const test::TempFolder&, const std::string& path) { return makeFileOf(kPastTheDataLimit, path); },
     kMaxDataFileSize, ReadStatus::TooLarge, ReadStatus::Ok, kPastTheDataLimit, true, WriteStatus::Ok,
     WriteStatus::ReplaceFailed, WriteStatus::OpenFailed},
};

// What is at a path, links not followed and followed, and what is in its folder.
struct Scene {
    fs::file_type itself;
    fs::file_type followed;
    std::vector<std::string> listing;
    friend bool operator==(const Scene&, const Scene&) = default;
};

Scene sceneOf(const test::TempFolder& tmp, const std::string& native)
{
    std::error_code ec;
    Scene scene{fs::symlink_status(native, ec).type(), fs::status(native, ec).type(), {}};
    for (const auto& entry : fs::directory_iterator(tmp.path() + "data", ec))
        scene.listing.push_back(entry.path().filename().string());
    std::sort(scene.listing.begin(), scene.listing.end());
    return scene;
}

class SpecialFiles : public ::testing::TestWithParam<SpecialFile> {
protected:
    void SetUp() override
    {
        fs::create_directories(tmp.file("data"));
        if (const auto skip = GetParam().make(tmp, native)) GTEST_SKIP() << *skip;
    }
    test::TempFolder tmp;
    const std::string native = tmp.file("data/export_descr_ancillaries.txt");
    const std::string path = tmp.path() + "data\\export_descr_ancillaries.txt";
};

TEST_P(SpecialFiles, ReadsGiveTheirResultAndReadNothingPastTheirLimits)
{
    const SpecialFile& k = GetParam();
    const bool regular = k.whole == ReadStatus::TooLarge;

    resetBytesReadCount();
    const FileRead whole = readDataFile(path, k.limit);
    EXPECT_EQ(whole.status, k.whole);
    EXPECT_EQ(whole.size, k.size);
    EXPECT_TRUE(whole.bytes.empty());
    EXPECT_EQ(bytesReadCount(), 0u) << "refused before a byte is read";

    resetBytesReadCount();
    const FileRead prefix = readFilePrefix(path, kPrefix);
    EXPECT_EQ(prefix.status, k.prefix);
    EXPECT_EQ(prefix.bytes, regular ? std::string(kPrefix, '\0') : std::string());
    EXPECT_EQ(prefix.size, k.size);
    EXPECT_EQ(bytesReadCount(), regular ? kPrefix : 0u);

    // The plain read, with the data file limit.
    resetBytesReadCount();
    const bool readable = regular && k.size <= kMaxDataFileSize;
    EXPECT_EQ(readFile(path).has_value(), readable);
    EXPECT_EQ(bytesReadCount(), readable ? k.size : 0u);

    resetBytesReadCount();
    const std::optional<std::string> line = readTextLine(path, kLineChars);
    EXPECT_EQ(line.has_value(), k.hasLine);
    if (line) {
        EXPECT_EQ(*line, std::string(kLineChars, '\0'));
    }
    EXPECT_EQ(bytesReadCount(), k.hasLine ? kLineChars : 0u);
}

TEST_P(SpecialFiles, WritesGiveTheirResultAndLeaveWhatIsThere)
{
    const SpecialFile& k = GetParam();
    const Scene before = sceneOf(tmp, native);
    struct Write {
        const char* what;
        std::function<WriteStatus(const std::string&)> run;
        WriteStatus expected;
    };
    const Write writes[] = {
        {"replace", [](const std::string& to) { return replaceFile(to, "new bytes\r\n"); }, k.replace},
        {"replace keeping a .bak",
         [](const std::string& to) { return replaceFile(to, "new bytes\r\n", ReplaceOptions{true}); }, k.backedUp},
        {"append", [](const std::string& to) { return appendToFile(to, "more\r\n"); }, k.append},
        {"settings",
         [](const std::string& to) {
             return writeTextFile(to, "C:\\Games\\RTW\\") ? WriteStatus::Ok : WriteStatus::OpenFailed;
         },
         k.replace == WriteStatus::Ok ? WriteStatus::Ok : WriteStatus::OpenFailed},
    };
    for (const Write& write : writes) {
        SCOPED_TRACE(write.what);
        // Each write meets the thing as the case made it.
        test::TempFolder fresh;
        fs::create_directories(fresh.file("data"));
        const std::string freshNative = fresh.file("data/export_descr_ancillaries.txt");
        ASSERT_FALSE(k.make(fresh, freshNative).has_value());
        resetBytesReadCount();
        EXPECT_EQ(write.run(fresh.path() + "data\\export_descr_ancillaries.txt"), write.expected);
        if (write.expected != WriteStatus::Ok) {
            EXPECT_EQ(sceneOf(fresh, freshNative), before) << "what is there stays, and nothing is left beside it";
            EXPECT_EQ(bytesReadCount(), 0u);
        }
    }
}

// A .bak that is not a regular file is never replaced either: a save that
// keeps one is refused before anything changes.
TEST(SpecialBackups, ABackupThatIsNoRegularFileRefusesTheSave)
{
    for (const SpecialFile& k : kSpecialFiles) {
        if (k.whole == ReadStatus::TooLarge) continue;
        SCOPED_TRACE(k.what);
        test::TempFolder tmp;
        tmp.write("data/export_descr_ancillaries.txt", "old bytes\r\n");
        if (const auto skip = k.make(tmp, tmp.file("data/export_descr_ancillaries.txt.bak"))) {
            std::printf("skipped: %s\n", skip->c_str());
            continue;
        }
        const Scene before = sceneOf(tmp, tmp.file("data/export_descr_ancillaries.txt.bak"));
        EXPECT_EQ(replaceFile(tmp.path() + "data\\export_descr_ancillaries.txt", "new bytes", ReplaceOptions{true}),
                  WriteStatus::ReplaceFailed);
        EXPECT_EQ(tmp.read("data/export_descr_ancillaries.txt"), "old bytes\r\n");
        EXPECT_EQ(sceneOf(tmp, tmp.file("data/export_descr_ancillaries.txt.bak")), before);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, SpecialFiles, ::testing::ValuesIn(kSpecialFiles), test::CaseName{});

}  // namespace
}  // namespace orvale::platform

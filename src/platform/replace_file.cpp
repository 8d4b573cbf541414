#include "platform/replace_file.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "platform/file_detail.h"
#include "platform/native_path.h"
#include "platform/paths.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace orvale::platform {

namespace fs = std::filesystem;
using detail::FileKind;
using detail::kindOf;
using detail::toFsPath;

namespace {

FaultPlan gPlan;
int gWrites = 0;

constexpr std::size_t kChunk = 1 << 20;

bool writeAll(std::FILE* f, std::string_view bytes)
{
    std::size_t done = 0;
    do {
        const std::size_t n = std::min(kChunk, bytes.size() - done);
        ++gWrites;
        if (gPlan.failWrite != 0 && gWrites == gPlan.failWrite) return false;
        if (n != 0 && std::fwrite(bytes.data() + done, 1, n, f) != n) return false;
        done += n;
    } while (done < bytes.size());
    return true;
}

// Pushes the file's bytes through the C runtime and the system to the disk.
bool flushToDisk(std::FILE* f)
{
    if (std::fflush(f) != 0) return false;
#ifdef _WIN32
    return _commit(_fileno(f)) == 0;
#else
    return ::fsync(fileno(f)) == 0;
#endif
}

// Puts `from` in the place of `to` in one step: either `to` then holds the
// new bytes, or it is left as it was (Windows refuses to replace a file that
// another program holds open; POSIX replaces the name and lets it read on).
bool moveReplacing(const std::string& from, const std::string& to)
{
#ifdef _WIN32
    return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
#else
    return std::rename(from.c_str(), to.c_str()) == 0;
#endif
}

void removeQuietly(const std::string& path)
{
    std::error_code ec;
    fs::remove(toFsPath(path), ec);
}

// Creates a file that did not exist, for writing raw bytes: nothing when the
// name is taken or the file cannot be created.
std::FILE* createNewFile(const std::string& path)
{
#ifdef _WIN32
    const int fd = _open(path.c_str(), _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (fd < 0) return nullptr;
    std::FILE* f = _fdopen(fd, "wb");
    if (!f) _close(fd);
#else
    const int fd = ::open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0) return nullptr;
    std::FILE* f = ::fdopen(fd, "wb");
    if (!f) ::close(fd);
#endif
    return f;
}

// Creates a new file beside `target` under a name of its own, "~" and a few
// letters, no longer than the target's own name (at least two, at most twelve
// characters): the new file's full path is at most one character longer than
// the target's, so it fits wherever the target does. Names already taken are
// passed over. The name goes to `temp`, which is empty on failure.
std::FILE* createBeside(const std::string& target, std::string& temp)
{
    static std::atomic<std::uint64_t> counter{0};
    static constexpr char kLetters[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    const std::string_view name = fileNameOf(target);
    const std::string folder = target.substr(0, target.size() - name.size());
    const std::size_t length = std::clamp<std::size_t>(name.size(), 2, 12);
    const auto stamp = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    for (int attempt = 0; attempt < 64; ++attempt) {
        // splitmix64 of the time and a counter: distinct names in a row.
        std::uint64_t tag = stamp + 0x9E3779B97F4A7C15ULL * ++counter;
        tag = (tag ^ (tag >> 30)) * 0xBF58476D1CE4E5B9ULL;
        tag = (tag ^ (tag >> 27)) * 0x94D049BB133111EBULL;
        tag ^= tag >> 31;
        temp = folder + '~';
        for (std::size_t k = 1; k < length; ++k, tag /= 36) temp += kLetters[tag % 36];
        if (std::FILE* f = createNewFile(temp)) return f;
        // Anything but a taken name (no folder, no permission) will not change.
        std::error_code ec;
        if (!fs::exists(toFsPath(temp), ec)) break;
    }
    temp.clear();
    return nullptr;
}

// Writes `bytes` into a new file beside `target`, named in `temp`, and has
// them on the disk before it is closed, taking the permissions of
// `permissionsOf` (the target itself unless given) where the system has
// them; removes it again on failure.
WriteStatus writeNewFile(const std::string& target, std::string_view bytes, std::string& temp,
                         const std::string* permissionsOf = nullptr)
{
    temp.clear();
    if (gPlan.failOpen) return WriteStatus::OpenFailed;
    std::FILE* f = createBeside(target, temp);
    if (!f) return WriteStatus::OpenFailed;
    // Every write goes to the system as it is, without a copy into the C
    // runtime's buffer first.
    bool ok = std::setvbuf(f, nullptr, _IONBF, 0) == 0;
#ifndef _WIN32
    struct stat old {};
    if (::stat((permissionsOf ? *permissionsOf : target).c_str(), &old) == 0)
        ok = ::fchmod(fileno(f), old.st_mode & 07777) == 0;
#else
    (void)permissionsOf;
#endif
    ok = ok && writeAll(f, bytes) && flushToDisk(f);
    if (std::fclose(f) != 0 || gPlan.failClose) ok = false;
    if (!ok) {
        removeQuietly(temp);
        return WriteStatus::WriteFailed;
    }
    return WriteStatus::Ok;
}

// A file that exists but may not be written: Windows will not replace it, so
// it is refused everywhere, before anything is written.
bool isReadOnly(const std::string& target)
{
    std::error_code ec;
    const fs::file_status s = fs::status(toFsPath(target), ec);
    if (ec || !fs::is_regular_file(s)) return false;
    return (s.permissions() & fs::perms::owner_write) == fs::perms::none;
}

// Copies the old file beside its .bak, named in `backupTemp`, to take the
// place of the .bak once the new file is in place, and has the copy on the
// disk like the new file: once the new file has replaced the old one, the
// copy is the only one of those bytes. The old file stays where it is
// throughout. A file reached through a symbolic link is copied as the file
// it names. False, with nothing left behind, when the old file cannot be read
// whole as it stands or the .bak is not a file that may be replaced.
bool prepareBackup(const std::string& target, std::string& backupTemp)
{
    if (gPlan.failBackup) return false;
    const std::string backup = target + ".bak";
    const FileKind backupKind = kindOf(backup);
    if (backupKind == FileKind::Folder || backupKind == FileKind::Other) return false;
    const FileRead old = detail::readResolved(target, kMaxDataFileSize);
    return old.status == ReadStatus::Ok && writeNewFile(backup, old.bytes, backupTemp, &target) == WriteStatus::Ok;
}

}  // namespace

WriteStatus replaceFile(std::string_view path, std::string_view bytes, ReplaceOptions options)
{
    const auto resolved = resolvePath(path);
    if (!resolved || resolved->empty() || isSeparator(resolved->back())) return WriteStatus::OpenFailed;
    const std::string& target = *resolved;
    // Only a regular file is ever replaced: nothing is written into a
    // device or a FIFO, nor put in the place of one, or of a folder.
    const FileKind kind = kindOf(target);
    if (kind == FileKind::Folder || kind == FileKind::Other) return WriteStatus::OpenFailed;
    if (isReadOnly(target)) return WriteStatus::ReplaceFailed;

    std::string temp;
    if (const WriteStatus s = writeNewFile(target, bytes, temp); s != WriteStatus::Ok) return s;

    // The copy takes the name of the .bak only once the new file is in
    // place, so that a failure leaves an older .bak as it was.
    std::string backupTemp;
    if (options.keepBackup && kind == FileKind::Regular && !prepareBackup(target, backupTemp)) {
        removeQuietly(temp);
        return WriteStatus::ReplaceFailed;
    }
    if (gPlan.failReplace || !moveReplacing(temp, target)) {
        removeQuietly(temp);
        if (!backupTemp.empty()) removeQuietly(backupTemp);
        return WriteStatus::ReplaceFailed;
    }
    // The new bytes are in place; should the .bak not follow, it keeps the
    // older copy and the save still stands.
    if (!backupTemp.empty() && !moveReplacing(backupTemp, target + ".bak")) removeQuietly(backupTemp);
    return WriteStatus::Ok;
}

void setFaultPlan(const FaultPlan& plan)
{
    gPlan = plan;
    gWrites = 0;
}

void clearFaultPlan() { setFaultPlan(FaultPlan{}); }

int writesSinceFaultPlan() { return gWrites; }

}  // namespace orvale::platform

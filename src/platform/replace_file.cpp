#include "platform/replace_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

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
std::string gFailureReason;

constexpr std::size_t kChunk = 1 << 20;

// ---- Reasons ---------------------------------------------------------------

// Records the system's words for `error` (an errno value) and hands `status` on.
WriteStatus failWith(WriteStatus status, int error)
{
    gFailureReason = std::strerror(error);
    return status;
}

// Records a reason of this layer's own, where the system has no word for it.
WriteStatus failWith(WriteStatus status, const char* reason)
{
    gFailureReason = reason;
    return status;
}

#ifdef _WIN32
// The system's words for the last failed Win32 call.
void noteWin32Error()
{
    std::string text = std::system_category().message(static_cast<int>(GetLastError()));
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' || text.back() == '.'))
        text.pop_back();
    gFailureReason = text;
}
#endif

// The reason for a failed step that did not say one (an injected fault, say).
void noteIfSilent(int error)
{
    if (gFailureReason.empty()) gFailureReason = std::strerror(error != 0 ? error : EIO);
}

// ---- Low-level writes ------------------------------------------------------

// The k-th write of the fault plan fails as a full disk would.
bool writeAll(std::FILE* f, std::string_view bytes)
{
    std::size_t done = 0;
    do {
        const std::size_t n = std::min(kChunk, bytes.size() - done);
        ++gWrites;
        if (gPlan.failWrite != 0 && gWrites == gPlan.failWrite) {
            gFailureReason = std::strerror(EIO);
            return false;
        }
        errno = 0;
        if (n != 0 && std::fwrite(bytes.data() + done, 1, n, f) != n) {
            noteIfSilent(errno);
            return false;
        }
        done += n;
    } while (done < bytes.size());
    return true;
}

// Pushes the file's bytes through the C runtime and the system to the disk.
bool flushToDisk(std::FILE* f)
{
    errno = 0;
#ifdef _WIN32
    const bool ok = std::fflush(f) == 0 && _commit(_fileno(f)) == 0;
#else
    const bool ok = std::fflush(f) == 0 && ::fsync(fileno(f)) == 0;
#endif
    if (!ok) noteIfSilent(errno);
    return ok;
}

// Closes `f`, its failure (or the plan's) told.
bool closeChecked(std::FILE* f)
{
    errno = 0;
    const bool closed = std::fclose(f) == 0;
    if (!closed) noteIfSilent(errno);
    if (gPlan.failClose) {
        noteIfSilent(EIO);
        return false;
    }
    return closed;
}

// Puts `from` in the place of `to` in one step: either `to` then holds the
// new bytes, or it is left as it was (Windows refuses to replace a file that
// another program holds open; POSIX replaces the name and lets it read on).
bool moveReplacing(const std::string& from, const std::string& to)
{
#ifdef _WIN32
    if (MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0) return true;
    noteWin32Error();
    return false;
#else
    if (std::rename(from.c_str(), to.c_str()) == 0) return true;
    gFailureReason = std::strerror(errno);
    return false;
#endif
}

void removeQuietly(const std::string& path)
{
    std::error_code ec;
    fs::remove(toFsPath(path), ec);
}

// ---- Names -----------------------------------------------------------------

std::string folderOf(const std::string& path) { return path.substr(0, path.size() - fileNameOf(path).size()); }

// The file a path names once every symbolic link on its last component is
// followed, a link that names a link included; a relative link is read from
// the folder of the link. The path itself when it is no link (or missing).
// Nothing for a chain that does not end.
std::optional<std::string> followLinks(const std::string& path)
{
    fs::path at = toFsPath(path);
    for (int hop = 0; hop < 40; ++hop) {
        std::error_code ec;
        const fs::file_status own = fs::symlink_status(at, ec);
        if (ec || !fs::is_symlink(own)) return detail::fromFsPath(at);
        const fs::path next = fs::read_symlink(at, ec);
        if (ec) return std::nullopt;
        at = next.is_absolute() ? next : at.parent_path() / next;
    }
    return std::nullopt;
}

}  // namespace

std::string temporaryNameFor(std::string_view name)
{
    const std::string_view prefix = kTemporaryPrefix;
    if (name.size() <= prefix.size()) return std::string(prefix) + std::string(name);
    std::string temp = std::string(prefix) + std::string(name.substr(prefix.size()));
    // A name that already starts with the prefix must not be its own temporary.
    if (temp == name) temp[prefix.size()] = temp[prefix.size()] == '~' ? '-' : '~';
    return temp;
}

namespace {

std::string temporaryBeside(const std::string& path) { return folderOf(path) + temporaryNameFor(fileNameOf(path)); }

// A temporary file of `path` left by a save that was stopped before it
// ended goes: it holds nothing the file itself does not (the old bytes are
// in the file, or in its .bak once that is in place). Only a plain file of
// that name is removed.
void removeStaleTemporary(const std::string& path)
{
    const std::string temp = temporaryBeside(path);
    std::error_code ec;
    if (fs::is_regular_file(fs::symlink_status(toFsPath(temp), ec))) fs::remove(toFsPath(temp), ec);
}

// ---- Files -----------------------------------------------------------------

// A stream for writing raw bytes into `path`, opened with the system's own
// flags: `create` makes a file that did not exist (nothing when the name is
// taken), else the existing file is opened to write over its bytes where
// they are. Nothing, with the reason kept, when it cannot be opened.
std::FILE* openForWriting(const std::string& path, bool create)
{
#ifdef _WIN32
    const int flags = create ? _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY : _O_WRONLY | _O_BINARY;
    const int fd = _open(path.c_str(), flags, _S_IREAD | _S_IWRITE);
    if (fd < 0) {
        gFailureReason = std::strerror(errno);
        return nullptr;
    }
    std::FILE* f = _fdopen(fd, "wb");
    if (!f) _close(fd);
#else
    const int flags = create ? O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC : O_WRONLY | O_CLOEXEC;
    const int fd = ::open(path.c_str(), flags, 0666);
    if (fd < 0) {
        gFailureReason = std::strerror(errno);
        return nullptr;
    }
    std::FILE* f = ::fdopen(fd, "wb");
    if (!f) ::close(fd);
#endif
    if (!f) gFailureReason = std::strerror(ENOMEM);
    return f;
}

// Creates a file that did not exist, for writing raw bytes: nothing when the
// name is taken or the file cannot be created.
std::FILE* createNewFile(const std::string& path)
{
    if (gPlan.failOpen) {
        gFailureReason = std::strerror(EACCES);
        return nullptr;
    }
    return openForWriting(path, true);
}

// Gives the new file `f` the permissions of `like` and, where the process
// may, its owner and group (a process that may not give a file away keeps
// its own as the owner, which is no failure).
bool takeOwnerAndPermissions(std::FILE* f, const std::string& like)
{
#ifdef _WIN32
    (void)f;
    (void)like;
    return true;
#else
    struct stat old {};
    if (::stat(like.c_str(), &old) != 0) return true;  // nothing to take after
    const int fd = fileno(f);
    struct stat now {};
    if (::fstat(fd, &now) == 0 && (now.st_uid != old.st_uid || now.st_gid != old.st_gid) &&
        ::fchown(fd, old.st_uid, old.st_gid) != 0 && errno != EPERM) {
        gFailureReason = std::strerror(errno);
        return false;
    }
    // After the owner: a change of owner may clear the set-id bits.
    if (::fchmod(fd, old.st_mode & 07777) != 0) {
        gFailureReason = std::strerror(errno);
        return false;
    }
    return true;
#endif
}

// Writes `bytes` into the new file `temp`, replacing a stale one of that
// name, and has them on the disk before it is closed, with the owner and the
// permissions of `like` (nothing taken when `like` does not exist); removes
// it again on failure.
WriteStatus writeNewFile(const std::string& temp, std::string_view bytes, const std::string& like)
{
    std::FILE* f = createNewFile(temp);
    if (!f) return WriteStatus::OpenFailed;
    // Every write goes to the system as it is, without a copy into the C
    // runtime's buffer first.
    bool ok = std::setvbuf(f, nullptr, _IONBF, 0) == 0;
    if (!ok) noteIfSilent(ENOMEM);
    // The owner and permissions after the writes: a write by a process
    // without the right to keep them clears the set-id bits.
    ok = ok && writeAll(f, bytes) && takeOwnerAndPermissions(f, like) && flushToDisk(f);
    if (!closeChecked(f)) ok = false;
    if (!ok) {
        removeQuietly(temp);
        return WriteStatus::WriteFailed;
    }
    return WriteStatus::Ok;
}

// A file that exists but may not be written: Windows will not replace it, so
// it is refused everywhere, before anything is written.
bool isReadOnly(const std::string& path)
{
    std::error_code ec;
    const fs::file_status s = fs::status(toFsPath(path), ec);
    if (ec || !fs::is_regular_file(s)) return false;
    return (s.permissions() & fs::perms::owner_write) == fs::perms::none;
}

// The number of names of the regular file at `path` (1 when it cannot be told).
unsigned long linkCount(const std::string& path)
{
#ifdef _WIN32
    const HANDLE h = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return 1;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = GetFileInformationByHandle(h, &info) != 0;
    CloseHandle(h);
    return known ? static_cast<unsigned long>(info.nNumberOfLinks) : 1;
#else
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return 1;
    return static_cast<unsigned long>(st.st_nlink);
#endif
}

// The old bytes of the file, for its .bak or for putting them back; the
// reason in the failure when it cannot be read whole as it stands.
std::optional<std::string> readOld(const std::string& target)
{
    FileRead old = detail::readResolved(target, kMaxDataFileSize);
    switch (old.status) {
    case ReadStatus::Ok: return std::move(old.bytes);
    case ReadStatus::TooLarge: gFailureReason = std::strerror(EFBIG); break;
    case ReadStatus::Changing: gFailureReason = "the file kept changing while it was read"; break;
    case ReadStatus::NotRegular: gFailureReason = "not a regular file"; break;
    case ReadStatus::Missing: gFailureReason = std::strerror(ENOENT); break;
    }
    return std::nullopt;
}

// Opens the existing file for writing over its bytes where they are, so
// that every name of the file sees what is written.
std::FILE* openInPlace(const std::string& target, bool counted)
{
    if (counted && gPlan.failOpen) {
        gFailureReason = std::strerror(EACCES);
        return nullptr;
    }
    return openForWriting(target, false);
}

// The mode bits of the open file `f` (nothing on Windows, which has none to keep).
std::optional<unsigned> modeOf(std::FILE* f)
{
#ifdef _WIN32
    (void)f;
    return std::nullopt;
#else
    struct stat st {};
    if (::fstat(fileno(f), &st) != 0) return std::nullopt;
    return static_cast<unsigned>(st.st_mode & 07777);
#endif
}

// Gives the open file `f` the mode bits `mode` again where they changed.
bool keepModeOf(std::FILE* f, std::optional<unsigned> mode)
{
    if (!mode || modeOf(f) == mode) return true;
#ifndef _WIN32
    if (::fchmod(fileno(f), static_cast<mode_t>(*mode)) != 0) {
        gFailureReason = std::strerror(errno);
        return false;
    }
#endif
    return true;
}

// Cuts the open file `f` to `size` bytes.
bool cutTo(std::FILE* f, std::size_t size)
{
#ifdef _WIN32
    const int error = _chsize_s(_fileno(f), static_cast<long long>(size));
    if (error == 0) return true;
    gFailureReason = std::strerror(error);
    return false;
#else
    if (::ftruncate(fileno(f), static_cast<off_t>(size)) == 0) return true;
    gFailureReason = std::strerror(errno);
    return false;
#endif
}

// Writes `bytes` over the file's own, then cuts it to their size and has it
// on the disk. `counted`: the writes, the close and the final step go by the
// fault plan, as for a new file (putting old bytes back does not).
WriteStatus writeInPlace(const std::string& target, std::string_view bytes, bool counted)
{
    std::FILE* f = openInPlace(target, counted);
    if (!f) return WriteStatus::OpenFailed;
    const std::optional<unsigned> mode = modeOf(f);
    bool ok = std::setvbuf(f, nullptr, _IONBF, 0) == 0;
    if (!ok) noteIfSilent(ENOMEM);
    if (ok && counted) {
        ok = writeAll(f, bytes);
    } else if (ok && !bytes.empty()) {
        errno = 0;
        ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
        if (!ok) noteIfSilent(errno);
    }
    // A write by a process without the right to keep them clears the
    // set-id bits: they are given back.
    ok = ok && cutTo(f, bytes.size()) && keepModeOf(f, mode) && flushToDisk(f);
    if (!(counted ? closeChecked(f) : std::fclose(f) == 0)) {
        noteIfSilent(EIO);
        ok = false;
    }
    if (!ok) return WriteStatus::WriteFailed;
    // The final step as planned: the new bytes are on the disk by then and
    // must be taken back.
    if (counted && gPlan.failReplace) return failWith(WriteStatus::ReplaceFailed, EIO);
    return WriteStatus::Ok;
}

// A file with other names: its bytes are written where they are, so that
// every name sees them. A copy of the old bytes is on the disk first: as the
// .bak with keepBackup (it takes the .bak's name before the file is
// touched), else as a temporary file beside the file, removed once the file
// holds the new bytes. Should the write fail part way, the old bytes are put
// back and the failure told.
WriteStatus replaceInPlace(const std::string& target, const std::string& backup, std::string_view bytes,
                           bool keepBackup)
{
    const std::optional<std::string> old = readOld(target);
    if (!old) return WriteStatus::ReplaceFailed;
    const std::string copy = keepBackup ? temporaryBeside(backup) : temporaryBeside(target);
    if (const WriteStatus s = writeNewFile(copy, *old, target); s != WriteStatus::Ok)
        return keepBackup ? WriteStatus::ReplaceFailed : s;
    if (keepBackup && (gPlan.failBackup || !moveReplacing(copy, backup))) {
        noteIfSilent(EIO);
        removeQuietly(copy);
        return WriteStatus::ReplaceFailed;
    }
    const WriteStatus written = writeInPlace(target, bytes, true);
    if (written == WriteStatus::Ok) {
        if (!keepBackup) removeQuietly(copy);
        return WriteStatus::Ok;
    }
    const std::string reason = gFailureReason;
    // Not opened, nothing written: nothing to put back.
    if (written != WriteStatus::OpenFailed && writeInPlace(target, *old, false) != WriteStatus::Ok) {
        // The copy (the .bak, or the temporary file, which then stays) holds
        // the old bytes.
        gFailureReason = reason + "; the file could not be put back as it was: " + gFailureReason;
        return WriteStatus::WriteFailed;
    }
    gFailureReason = reason;
    if (!keepBackup) removeQuietly(copy);
    return written;
}

}  // namespace

WriteStatus replaceFile(std::string_view path, std::string_view bytes, ReplaceOptions options)
{
    gFailureReason.clear();
    const auto resolved = resolvePath(path);
    if (!resolved) return failWith(WriteStatus::OpenFailed, ENAMETOOLONG);
    if (resolved->empty() || isSeparator(resolved->back())) return failWith(WriteStatus::OpenFailed, EISDIR);
    // A link stays a link: the file it names takes the new bytes, and the
    // .bak is a file of its own beside the link.
    const std::string& named = *resolved;
    const std::optional<std::string> followed = followLinks(named);
    if (!followed) return failWith(WriteStatus::OpenFailed, ELOOP);
    const std::string& target = *followed;
    const std::string backup = named + ".bak";

    // Only a regular file is ever replaced: nothing is written into a
    // device or a FIFO, nor put in the place of one, or of a folder.
    const FileKind kind = kindOf(target);
    if (kind == FileKind::Folder) return failWith(WriteStatus::OpenFailed, EISDIR);
    if (kind == FileKind::Other) return failWith(WriteStatus::OpenFailed, "not a regular file");
    if (isReadOnly(target)) return failWith(WriteStatus::ReplaceFailed, EACCES);
    const bool backingUp = options.keepBackup && kind == FileKind::Regular;
    if (backingUp) {
        // A save that cannot keep its .bak does not go on without one.
        const FileKind backupKind = kindOf(backup);
        if (backupKind == FileKind::Folder) return failWith(WriteStatus::ReplaceFailed, EISDIR);
        if (backupKind == FileKind::Other) return failWith(WriteStatus::ReplaceFailed, "not a regular file");
        if (isReadOnly(backup)) return failWith(WriteStatus::ReplaceFailed, EACCES);
        removeStaleTemporary(backup);
    }
    removeStaleTemporary(target);

    if (kind == FileKind::Regular && linkCount(target) > 1)
        return replaceInPlace(target, backup, bytes, backingUp);

    const std::string temp = temporaryBeside(target);
    if (const WriteStatus s = writeNewFile(temp, bytes, target); s != WriteStatus::Ok) return s;

    // A copy of the old file, on the disk like the new one, that takes the
    // name of the .bak only once the new file is in place, so that a failure
    // before leaves an older .bak as it was.
    const std::string backupTemp = backingUp ? temporaryBeside(backup) : std::string();
    if (backingUp) {
        const std::optional<std::string> old = readOld(target);
        if (!old || writeNewFile(backupTemp, *old, target) != WriteStatus::Ok) {
            removeQuietly(temp);
            return WriteStatus::ReplaceFailed;
        }
    }
    if (gPlan.failReplace || !moveReplacing(temp, target)) {
        noteIfSilent(EIO);
        removeQuietly(temp);
        if (!backupTemp.empty()) removeQuietly(backupTemp);
        return WriteStatus::ReplaceFailed;
    }
    if (backupTemp.empty() || (!gPlan.failBackup && moveReplacing(backupTemp, backup))) return WriteStatus::Ok;

    // The .bak could not take the copy: the copy goes back in the place of
    // the file, which is then as it was (its bytes, owner and permissions),
    // and the save fails. Should even that fail, the copy stays where it is.
    noteIfSilent(EIO);
    const std::string reason = gFailureReason;
    if (!moveReplacing(backupTemp, target))
        gFailureReason = reason + "; the old file is kept as " + backupTemp + ": " + gFailureReason;
    else
        gFailureReason = reason;
    return WriteStatus::ReplaceFailed;
}

const std::string& lastWriteFailureReason() { return gFailureReason; }

void detail::setWriteFailureReason(std::string reason) { gFailureReason = std::move(reason); }

std::string writeFailureMessage(std::string_view firstLine)
{
    std::string message(firstLine);
    if (!gFailureReason.empty()) message += '\n' + gFailureReason;
    return message;
}

void setFaultPlan(const FaultPlan& plan)
{
    gPlan = plan;
    gWrites = 0;
}

void clearFaultPlan() { setFaultPlan(FaultPlan{}); }

int writesSinceFaultPlan() { return gWrites; }

}  // namespace orvale::platform

#include "platform/files.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <system_error>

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

#include <cerrno>
#endif

namespace orvale::platform {

namespace fs = std::filesystem;
using detail::toFsPath;

namespace {

FaultPlan gPlan;
int gWrites = 0;
unsigned long long gBytesRead = 0;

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

bool isFolder(const std::string& resolved)
{
    std::error_code ec;
    return fs::is_directory(toFsPath(resolved), ec);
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

// Makes a new entry beside `target` under a name of its own, "~" and a few
// letters, no longer than the target's own name (at least two, at most twelve
// characters): the entry's full path is at most one character longer than
// the target's, so it fits wherever the target does. `make(name)` creates the
// entry and tells whether it did; names already taken are passed over. On
// failure `temp` is empty.
template <class Make>
bool makeBeside(const std::string& target, std::string& temp, Make make)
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
        if (make(temp)) return true;
        // Anything but a taken name (no folder, no permission) will not change.
        std::error_code ec;
        if (!fs::exists(toFsPath(temp), ec)) break;
    }
    temp.clear();
    return false;
}

// Creates the new file beside `target`, named in `temp`.
std::FILE* createBeside(const std::string& target, std::string& temp)
{
    std::FILE* f = nullptr;
    makeBeside(target, temp, [&f](const std::string& name) { return (f = createNewFile(name)) != nullptr; });
    return f;
}

// Whether nothing holds the file open in a way that keeps it from being
// replaced by name. Windows refuses to replace (or remove a name of) a file
// that another program holds open without sharing its deletion; POSIX never
// does. Asked before the old file gets a second name for its .bak, which a
// failed replacement could not take away again while the file is held.
bool mayBeReplaced(const std::string& target)
{
#ifdef _WIN32
    const HANDLE h = CreateFileA(target.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                 nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    CloseHandle(h);
    return true;
#else
    (void)target;
    return true;
#endif
}

// Gives the file `existing` a second name beside `besideOf`, named in `temp`:
// the same file, not a copy. False where the file system has no such names
// (FAT, many network shares) or the link cannot be made.
bool linkBeside(const std::string& existing, const std::string& besideOf, std::string& temp)
{
    return makeBeside(besideOf, temp, [&existing](const std::string& name) {
        std::error_code ec;
        fs::create_hard_link(toFsPath(existing), toFsPath(name), ec);
        return !ec;
    });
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

// What a file is, asked by its path before it is opened (links followed).
enum class Kind { Missing, Folder, Other, Regular };

Kind kindOf(const std::string& resolved)
{
    std::error_code ec;
    const fs::file_status s = fs::status(toFsPath(resolved), ec);
    if (fs::is_regular_file(s)) return Kind::Regular;
    if (fs::is_directory(s)) return Kind::Folder;
    if (fs::exists(s)) return Kind::Other;
    return Kind::Missing;  // missing, a dangling link, or not to be asked
}

// What tells an open file's state from a later one, asked of the open file
// itself (so it is the file being read, whatever its name now stands for).
struct OpenState {
    bool regular = false;
    bool folder = false;
    unsigned long long size = 0;
    long long writeTime = 0;
    long long changeTime = 0;  // where the system keeps one apart from the write time
    friend bool operator==(const OpenState&, const OpenState&) = default;
};

// A file opened for reading without waiting: opening a FIFO would otherwise
// wait for a writer, and opening some devices for the device. Its kind is
// checked before a byte is read. Closed when it goes.
class OpenedFile {
public:
    OpenedFile(const std::string& path, bool textMode)
    {
#ifdef _WIN32
        fd_ = _open(path.c_str(), _O_RDONLY | (textMode ? _O_TEXT : _O_BINARY));
#else
        (void)textMode;
        // O_NONBLOCK changes nothing for a regular file, the only kind read.
        fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
#endif
    }
    ~OpenedFile()
    {
        if (stream_)
            std::fclose(stream_);
        else if (fd_ >= 0)
#ifdef _WIN32
            _close(fd_);
#else
            ::close(fd_);
#endif
    }
    OpenedFile(const OpenedFile&) = delete;
    OpenedFile& operator=(const OpenedFile&) = delete;

    [[nodiscard]] bool isOpen() const { return fd_ >= 0; }

    [[nodiscard]] std::optional<OpenState> state() const
    {
        OpenState state;
#ifdef _WIN32
        struct _stat64 st {};
        if (_fstat64(fd_, &st) != 0) return std::nullopt;
        state.regular = (st.st_mode & _S_IFMT) == _S_IFREG;
        state.folder = (st.st_mode & _S_IFMT) == _S_IFDIR;
        state.size = static_cast<unsigned long long>(st.st_size);
        // The C runtime keeps whole seconds; the system keeps 100 ns steps.
        FILETIME written{};
        if (state.regular) {
            if (!GetFileTime(reinterpret_cast<HANDLE>(_get_osfhandle(fd_)), nullptr, nullptr, &written))
                return std::nullopt;
            state.writeTime = static_cast<long long>((static_cast<unsigned long long>(written.dwHighDateTime) << 32) |
                                                     written.dwLowDateTime);
        }
#else
        struct stat st {};
        if (::fstat(fd_, &st) != 0) return std::nullopt;
        state.regular = S_ISREG(st.st_mode);
        state.folder = S_ISDIR(st.st_mode);
        state.size = static_cast<unsigned long long>(st.st_size);
        // The change time as well: a program that rewrites a file and then
        // sets its write time back cannot set that one.
        state.writeTime = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
        state.changeTime = static_cast<long long>(st.st_ctim.tv_sec) * 1000000000LL + st.st_ctim.tv_nsec;
#endif
        return state;
    }

    // Reads up to `n` bytes into `into`, as many as the file has: the number
    // read, or nothing on a read error.
    std::optional<std::size_t> readInto(char* into, std::size_t n)
    {
        std::size_t done = 0;
        while (done < n) {
            const std::size_t ask = std::min(n - done, kChunk);
#ifdef _WIN32
            const int got = _read(fd_, into + done, static_cast<unsigned>(ask));
            if (got < 0) return std::nullopt;
#else
            const ssize_t got = ::read(fd_, into + done, ask);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) return std::nullopt;
#endif
            if (got == 0) break;
            done += static_cast<std::size_t>(got);
            gBytesRead += static_cast<unsigned long long>(got);
        }
        return done;
    }

    // The file as a C stream, for reading in text mode; owned by this object.
    std::FILE* stream()
    {
#ifdef _WIN32
        if (!stream_) stream_ = _fdopen(fd_, "r");
#else
        if (!stream_) stream_ = ::fdopen(fd_, "r");
#endif
        return stream_;
    }

private:
    int fd_ = -1;
    std::FILE* stream_ = nullptr;
};

// One read of the regular file at `resolved`: the whole of it when it is at
// most `limit` bytes (TooLarge otherwise), or its first `limit` bytes when
// `prefix`. Changing when the file's state after the read is not what it was
// before it, or it did not hold the bytes its size promised.
FileRead readOnce(const std::string& resolved, std::size_t limit, bool prefix)
{
    FileRead result;
    // Asked first, so that nothing but a regular file is ever opened; asked
    // again of the opened file, which may not be the one asked about.
    switch (kindOf(resolved)) {
    case Kind::Missing:
    case Kind::Folder: return result;
    case Kind::Other: result.status = ReadStatus::NotRegular; return result;
    case Kind::Regular: break;
    }
    OpenedFile file(resolved, false);
    if (!file.isOpen()) return result;
    const std::optional<OpenState> before = file.state();
    if (!before || before->folder) return result;
    if (!before->regular) {
        result.status = ReadStatus::NotRegular;
        return result;
    }
    result.size = before->size;
    if (!prefix && before->size > limit) {
        result.status = ReadStatus::TooLarge;
        return result;
    }
    const auto want = static_cast<std::size_t>(std::min<unsigned long long>(before->size, limit));
    result.bytes.resize(want);
    const std::optional<std::size_t> got = file.readInto(result.bytes.data(), want);
    if (!got) {
        result.bytes.clear();
        return result;
    }
    result.bytes.resize(*got);
    const std::optional<OpenState> after = file.state();
    result.status = after && *after == *before && *got == want ? ReadStatus::Ok : ReadStatus::Changing;
    return result;
}

// A read that is made once more when the file changed meanwhile.
FileRead readResolved(const std::string& resolved, std::size_t limit, bool prefix)
{
    if (resolved.empty()) return {};
    FileRead result = readOnce(resolved, limit, prefix);
    if (result.status == ReadStatus::Changing) result = readOnce(resolved, limit, prefix);
    return result;
}

FileRead readPath(std::string_view path, std::size_t limit, bool prefix)
{
    const std::optional<std::string> resolved = resolvePath(path);
    if (!resolved) return {};
    return readResolved(*resolved, limit, prefix);
}

// The whole old file when it can be read as it stands.
std::optional<std::string> readResolved(const std::string& resolved)
{
    FileRead read = readResolved(resolved, kMaxDataFileSize, false);
    if (read.status != ReadStatus::Ok) return std::nullopt;
    return std::move(read.bytes);
}

// Readies the old file's bytes beside its .bak, named in `backupTemp`, to
// take the place of the .bak once the new file is in place. The old file
// stays where it is throughout. Where the system allows, this is a second
// name for the old file itself, which the replacement then leaves as the only
// one: nothing is read or written, and the bytes are exactly the old ones
// (the new file is always a file of its own, never written through the old
// one). Elsewhere the old file is read and copied, and the copy is flushed to
// the disk like the new file: once the new file has replaced the old one,
// the copy may be the only one of those bytes (a file read only in part
// keeps its unread rest there).
bool prepareBackup(const std::string& target, std::string& backupTemp)
{
    if (gPlan.failBackup) return false;
    const std::string backup = target + ".bak";
    // A symbolic link would be linked itself, not the file it names: that
    // file is copied.
    std::error_code ec;
    const bool plainFile = fs::is_regular_file(fs::symlink_status(toFsPath(target), ec));
    if (!gPlan.failLink && plainFile && mayBeReplaced(target) && linkBeside(target, backup, backupTemp)) return true;
    const std::optional<std::string> old = readResolved(target);
    return old && writeNewFile(backup, *old, backupTemp, &target) == WriteStatus::Ok;
}

}  // namespace

FileRead readDataFile(std::string_view path, std::size_t limit) { return readPath(path, limit, false); }

FileRead readFilePrefix(std::string_view path, std::size_t maxBytes) { return readPath(path, maxBytes, true); }

std::optional<std::string> readFile(std::string_view path)
{
    FileRead read = readDataFile(path);
    if (read.status != ReadStatus::Ok) return std::nullopt;
    return std::move(read.bytes);
}

void resetBytesReadCount() { gBytesRead = 0; }

unsigned long long bytesReadCount() { return gBytesRead; }

WriteStatus replaceFile(std::string_view path, std::string_view bytes, ReplaceOptions options)
{
    const auto resolved = resolvePath(path);
    if (!resolved || resolved->empty() || isSeparator(resolved->back()) || isFolder(*resolved))
        return WriteStatus::OpenFailed;
    const std::string& target = *resolved;
    if (isReadOnly(target)) return WriteStatus::ReplaceFailed;

    std::string temp;
    if (const WriteStatus s = writeNewFile(target, bytes, temp); s != WriteStatus::Ok) return s;

    // The old file gets the name of the .bak only once the new file is in
    // place, so that a failure leaves an older .bak as it was.
    std::string backupTemp;
    std::error_code ec;
    if (options.keepBackup && fs::is_regular_file(toFsPath(target), ec) && !prepareBackup(target, backupTemp)) {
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

WriteStatus appendToFile(std::string_view path, std::string_view bytes)
{
    const auto resolved = resolvePath(path);
    if (!resolved) return WriteStatus::OpenFailed;
    std::string content;
    std::error_code ec;
    if (fs::exists(toFsPath(*resolved), ec)) {
        auto old = readResolved(*resolved);
        if (!old) return WriteStatus::OpenFailed;
        content = std::move(*old);
    }
    content.append(bytes);
    return replaceFile(*resolved, content);
}

bool fileExists(std::string_view path)
{
    const auto resolved = resolvePath(path);
    if (!resolved || resolved->empty()) return false;
    std::error_code ec;
    return fs::is_regular_file(toFsPath(*resolved), ec);
}

std::optional<FileStamp> fileStamp(std::string_view path)
{
    const auto resolved = resolvePath(path);
    if (!resolved || resolved->empty()) return std::nullopt;
    const fs::path file = toFsPath(*resolved);
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return std::nullopt;
    const auto size = fs::file_size(file, ec);
    if (ec) return std::nullopt;
    const auto time = fs::last_write_time(file, ec);
    if (ec) return std::nullopt;
    return FileStamp{static_cast<unsigned long long>(size), static_cast<long long>(time.time_since_epoch().count())};
}

bool isDirectory(std::string_view path)
{
    const auto resolved = resolvePath(path);
    if (!resolved) return false;
    return isFolder(*resolved);
}

std::vector<std::string> listDirectory(std::string_view path)
{
    std::vector<std::string> names;
    const auto resolved = resolvePath(path);
    if (!resolved) return names;
    std::error_code ec;
    fs::directory_iterator it(toFsPath(*resolved), ec);
    if (ec) return names;
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec) break;
        names.push_back(detail::fromFsPath(it->path().filename()));
    }
    return names;
}

std::optional<std::string> readTextLine(std::string_view path, std::size_t maxChars)
{
    const auto resolved = resolvePath(path);
    if (!resolved || resolved->empty() || kindOf(*resolved) != Kind::Regular) return std::nullopt;
    // Text mode: the C runtime turns CR LF into LF where that is the convention.
    OpenedFile file(*resolved, true);
    if (!file.isOpen()) return std::nullopt;
    const std::optional<OpenState> state = file.state();
    if (!state || !state->regular) return std::nullopt;
    std::FILE* f = file.stream();
    if (!f) return std::nullopt;
    std::string line;
    int c = 0;
    while (line.size() < maxChars && (c = std::fgetc(f)) != EOF) {
        ++gBytesRead;
        line.push_back(static_cast<char>(c));
        if (c == '\n') break;
    }
    return line;
}

bool writeTextFile(std::string_view path, std::string_view text)
{
#ifdef _WIN32
    // What a text-mode write does on Windows: every LF goes out as CR LF.
    std::string bytes;
    bytes.reserve(text.size());
    for (const char c : text) {
        if (c == '\n') bytes.push_back('\r');
        bytes.push_back(c);
    }
    return replaceFile(path, bytes) == WriteStatus::Ok;
#else
    return replaceFile(path, text) == WriteStatus::Ok;
#endif
}

void setFaultPlan(const FaultPlan& plan)
{
    gPlan = plan;
    gWrites = 0;
}

void clearFaultPlan() { setFaultPlan(FaultPlan{}); }

int writesSinceFaultPlan() { return gWrites; }

}  // namespace orvale::platform

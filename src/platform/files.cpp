#include "platform/files.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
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

unsigned long long gBytesRead = 0;

constexpr std::size_t kChunk = 1 << 20;

}  // namespace

namespace detail {

FileKind kindOf(const std::string& resolved)
{
    std::error_code ec;
    const fs::file_status s = fs::status(toFsPath(resolved), ec);
    if (fs::is_regular_file(s)) return FileKind::Regular;
    if (fs::is_directory(s)) return FileKind::Folder;
    if (fs::exists(s)) return FileKind::Other;
    return FileKind::Missing;  // missing, a dangling link, or not to be asked
}

}  // namespace detail

namespace {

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
    case FileKind::Missing:
    case FileKind::Folder: return result;
    case FileKind::Other: result.status = ReadStatus::NotRegular; return result;
    case FileKind::Regular: break;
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
    if (result.status == ReadStatus::Ok) result.stamp = FileStamp{before->size, before->writeTime};
    return result;
}

// A read that is made once more when the file changed meanwhile.
FileRead readTwiceIfChanging(const std::string& resolved, std::size_t limit, bool prefix)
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
    return readTwiceIfChanging(*resolved, limit, prefix);
}

}  // namespace

FileRead detail::readResolved(const std::string& resolved, std::size_t limit)
{
    return readTwiceIfChanging(resolved, limit, false);
}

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

WriteStatus appendToFile(std::string_view path, std::string_view bytes)
{
    const auto resolved = resolvePath(path);
    if (!resolved) {
        detail::setWriteFailureReason(std::strerror(ENAMETOOLONG));
        return WriteStatus::OpenFailed;
    }
    std::string content;
    if (const FileKind kind = kindOf(*resolved); kind != FileKind::Missing) {
        if (kind == FileKind::Folder) {
            detail::setWriteFailureReason(std::strerror(EISDIR));
            return WriteStatus::OpenFailed;
        }
        FileRead old = detail::readResolved(*resolved, kMaxDataFileSize);
        if (old.status != ReadStatus::Ok) {
            const char* why = old.status == ReadStatus::TooLarge   ? std::strerror(EFBIG)
                              : old.status == ReadStatus::Changing ? "the file kept changing while it was read"
                              : old.status == ReadStatus::NotRegular ? "not a regular file"
                                                                     : std::strerror(EACCES);
            detail::setWriteFailureReason(why);
            return WriteStatus::OpenFailed;
        }
        content = std::move(old.bytes);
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
    // Told as a read tells it, so that the two compare.
    const auto resolved = resolvePath(path);
    if (!resolved || resolved->empty() || kindOf(*resolved) != FileKind::Regular) return std::nullopt;
    const OpenedFile file(*resolved, false);
    if (!file.isOpen()) return std::nullopt;
    const std::optional<OpenState> state = file.state();
    if (!state || !state->regular) return std::nullopt;
    return FileStamp{state->size, state->writeTime};
}

bool isDirectory(std::string_view path)
{
    const auto resolved = resolvePath(path);
    if (!resolved) return false;
    return kindOf(*resolved) == FileKind::Folder;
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
    if (!resolved || resolved->empty() || kindOf(*resolved) != FileKind::Regular) return std::nullopt;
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

}  // namespace orvale::platform

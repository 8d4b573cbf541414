#include "platform/file_view.h"

#include <limits>
#include <optional>

#include "platform/paths.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace orvale::platform {

namespace {

// The room to make for a file of `bytes` bytes before reading it.
std::size_t sizeHint(unsigned long long bytes) noexcept
{
    return bytes <= std::numeric_limits<std::size_t>::max() / 2 ? static_cast<std::size_t>(bytes) : 0;
}

#ifdef _WIN32

// Reads from the handle to its end into `bytes`, which keeps its room.
bool readToEnd(HANDLE file, std::size_t expected, std::string& bytes)
{
    bytes.clear();
    bytes.reserve(expected);
    constexpr DWORD kChunk = 1 << 16;
    for (;;) {
        const std::size_t at = bytes.size();
        bytes.resize(at + kChunk);
        DWORD got = 0;
        if (!ReadFile(file, bytes.data() + at, kChunk, &got, nullptr)) {
            bytes.clear();
            return false;
        }
        bytes.resize(at + got);
        if (got == 0) return true;
    }
}

#else

bool readToEnd(int fd, std::size_t expected, std::string& bytes)
{
    bytes.clear();
    bytes.reserve(expected);
    constexpr std::size_t kChunk = 1 << 16;
    for (;;) {
        const std::size_t at = bytes.size();
        // Room for the whole expected size at once, then a chunk at a time.
        const std::size_t want = at < expected ? expected - at : kChunk;
        bytes.resize(at + want);
        const ssize_t got = ::read(fd, bytes.data() + at, want);
        if (got < 0) {
            if (errno == EINTR) {
                bytes.resize(at);
                continue;
            }
            bytes.clear();
            return false;
        }
        bytes.resize(at + static_cast<std::size_t>(got));
        if (got == 0) return true;
    }
}

#endif

}  // namespace

bool FileView::open(std::string_view path)
{
    close();
    const std::optional<std::string> resolved = resolvePath(path);
    if (!resolved) return false;

#ifdef _WIN32
    // Opened as the C runtime opens a file for reading: others may read and write it meanwhile.
    const HANDLE file = CreateFileA(resolved->c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    // A folder cannot be opened this way, so it gives nothing as well.
    if (file == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file, &size) || size.QuadPart < 0) {
        CloseHandle(file);
        return false;
    }
    const auto bytes = static_cast<unsigned long long>(size.QuadPart);
    if (bytes >= kMapFrom && bytes == sizeHint(bytes)) {
        if (const HANDLE section = CreateFileMappingA(file, nullptr, PAGE_READONLY, 0, 0, nullptr)) {
            void* view = MapViewOfFile(section, FILE_MAP_READ, 0, 0, 0);
            CloseHandle(section);
            if (view) {
                CloseHandle(file);
                mapping_ = view;
                data_ = static_cast<const char*>(view);
                size_ = static_cast<std::size_t>(bytes);
                return true;
            }
        }
    }
    const bool ok = readToEnd(file, sizeHint(bytes), buffer_);
    CloseHandle(file);
#else
    const int fd = ::open(resolved->c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat status {};
    if (::fstat(fd, &status) != 0 || S_ISDIR(status.st_mode)) {
        ::close(fd);
        return false;
    }
    const bool regular = S_ISREG(status.st_mode) && status.st_size > 0;
    const auto bytes = regular ? static_cast<unsigned long long>(status.st_size) : 0ULL;
    if (bytes >= kMapFrom && bytes == sizeHint(bytes)) {
        // Pages are entered as they are first read, many at a time: cheaper
        // than entering every page before the first is read.
        void* view = ::mmap(nullptr, static_cast<std::size_t>(bytes), PROT_READ, MAP_PRIVATE, fd, 0);
        if (view != MAP_FAILED) {
            ::close(fd);
            mapping_ = view;
            data_ = static_cast<const char*>(view);
            size_ = static_cast<std::size_t>(bytes);
            return true;
        }
    }
    const bool ok = readToEnd(fd, sizeHint(bytes), buffer_);
    ::close(fd);
#endif
    if (!ok) return false;
    data_ = buffer_.data();
    size_ = buffer_.size();
    return true;
}

void FileView::close() noexcept
{
    if (mapping_) {
#ifdef _WIN32
        UnmapViewOfFile(mapping_);
#else
        ::munmap(mapping_, size_);
#endif
        mapping_ = nullptr;
    }
    buffer_.clear();
    data_ = nullptr;
    size_ = 0;
}

}  // namespace orvale::platform

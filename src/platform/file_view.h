// A whole file's bytes for reading once, without copying them when the
// system can map the file into memory. Reading a large file this way costs
// neither fresh memory for a copy nor the copy itself: the bytes are the
// system's own cached pages of the file.
//
// The bytes stay valid until the view is closed, opened again or destroyed;
// hold a view only for the time the bytes are read. While a view holds a
// mapped file, Windows refuses to replace or cut that file, and a POSIX
// system lets another program cut it short in place, in which case reading
// past its new end stops the program: the editor's own writes never do
// that (they write a new file beside the old one and rename it).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orvale::platform {

class FileView {
public:
    FileView() = default;
    FileView(const FileView&) = delete;
    FileView& operator=(const FileView&) = delete;
    ~FileView() { close(); }

    // Opens the file at `path` (in the game's spelling, resolved as every
    // file operation resolves it) and makes its bytes available, untranslated.
    // False, with no bytes, exactly where readFile gives nothing: a missing
    // file, a folder, a file that cannot be read, a path that is too long.
    [[nodiscard]] bool open(std::string_view path);
    // Lets go of the bytes; nothing is open afterwards.
    void close() noexcept;

    [[nodiscard]] std::string_view bytes() const noexcept { return {data_, size_}; }
    // True while the bytes are the file mapped into memory rather than read
    // into a buffer of the view's own.
    [[nodiscard]] bool mapped() const noexcept { return mapping_ != nullptr; }

    // Files smaller than this are read into the view's buffer (which keeps
    // its room for the next open); larger ones are mapped where possible.
    static constexpr std::size_t kMapFrom = std::size_t{64} << 10;

private:
    const char* data_ = nullptr;
    std::size_t size_ = 0;
    void* mapping_ = nullptr;
    std::string buffer_;
};

}  // namespace orvale::platform

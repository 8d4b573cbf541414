// Test helpers: a temporary folder that is removed afterwards, and small
// file helpers that bypass the project's own file layer.
#pragma once

#include <string>
#include <string_view>

namespace orvale::test {

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder's path with a final native separator, ready to prefix names.
    [[nodiscard]] const std::string& path() const { return path_; }
    // path() + relative, with "\" and "/" in `relative` turned into the native separator.
    [[nodiscard]] std::string file(std::string_view relative) const;
    // Writes `bytes` to `relative`, creating its folders.
    void write(std::string_view relative, std::string_view bytes) const;
    [[nodiscard]] std::string read(std::string_view relative) const;
    [[nodiscard]] bool exists(std::string_view relative) const;

private:
    std::string path_;
};

// Whole-file helpers on native paths, independent of the code under test.
std::string readBytes(const std::string& nativePath);
void writeBytes(const std::string& nativePath, std::string_view bytes);

// Bytes of `text` as UTF-16LE code units by value, with or without FF FE.
std::string utf16le(std::string_view text, bool withBom);

}  // namespace orvale::test

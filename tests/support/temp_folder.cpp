/*
 * Makes a folder with a name of its own under the system's temporary directory and takes it away
 * again in the destructor. The members turn a relative name into a native path through file() and
 * hand it to the free byte helpers, which use binary standard streams and throw std::runtime_error
 * when a file cannot be opened.
 */
#include "support/temp_folder.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace orvale::test {

namespace fs = std::filesystem;

namespace {
std::string nativeSeparator() { return std::string(1, static_cast<char>(fs::path::preferred_separator)); }
}  // namespace

TempFolder::TempFolder()
{
    // The counter is shared by the whole process, so two folders made within one clock tick still
    // get different names.
    static std::atomic<unsigned> counter{0};
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    fs::path p = fs::temp_directory_path() /
                 ("orvale-test-" + std::to_string(stamp) + "-" + std::to_string(counter++));
    fs::create_directories(p);
    path_ = p.string() + nativeSeparator();
}

TempFolder::~TempFolder()
{
    // Errors go into `ec`, so cleaning up throws nothing. Permissions come back first: a folder
    // gets its own before the iterator's increment steps into it.
    std::error_code ec;
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
}

std::string TempFolder::file(std::string_view relative) const
{
    std::string rel(relative);
    for (char& c : rel)
        if (c == '\\' || c == '/') c = static_cast<char>(fs::path::preferred_separator);
    return path_ + rel;
}

void TempFolder::write(std::string_view relative, std::string_view bytes) const
{
    const std::string p = file(relative);
    fs::create_directories(fs::path(p).parent_path());
    writeBytes(p, bytes);
}

std::string TempFolder::read(std::string_view relative) const { return readBytes(file(relative)); }

bool TempFolder::exists(std::string_view relative) const { return fs::exists(file(relative)); }

std::string readBytes(const std::string& nativePath)
{
    std::ifstream in(nativePath, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + nativePath);
    std::ostringstream s;
    // An empty file sets the fail bit on `s` here, yet str() still returns the empty string that
    // is wanted.
    s << in.rdbuf();
    return s.str();
}

void writeBytes(const std::string& nativePath, std::string_view bytes)
{
    std::ofstream out(nativePath, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("cannot write " + nativePath);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string utf16le(std::string_view text, bool withBom)
{
    std::string out;
    if (withBom) out += "\xFF\xFE";
    for (char c : text) {
        out.push_back(c);
        out.push_back('\0');
    }
    return out;
}

}  // namespace orvale::test

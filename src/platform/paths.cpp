/*
 * Converts between the program's 8-bit paths and std::filesystem paths, and maps a game path to
 * one the system can open. Off Windows, resolvePath walks the path from left to right, asking
 * exists for the exact spelling first and findIgnoringCase for another letter case second, both
 * reaching the disk through toFsPath. On Windows it only checks the length. Nothing is cached, so
 * an answer reflects the folders as they were during the call.
 */
#include "platform/paths.h"

#include <filesystem>
#include <system_error>

#include "platform/native_path.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace orvale::platform {

namespace fs = std::filesystem;

namespace detail {

#ifdef _WIN32
fs::path toFsPath(const std::string& path)
{
    if (path.empty()) return fs::path(L".");
    const int size = static_cast<int>(path.size());
    // The first call only measures. As the size is passed explicitly, no terminator is counted and
    // the string made from n fits exactly.
    const int n = MultiByteToWideChar(CP_ACP, 0, path.data(), size, nullptr, 0);
    if (n <= 0) return fs::path(path);
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_ACP, 0, path.data(), size, wide.data(), n);
    return fs::path(wide);
}

std::string fromFsPath(const fs::path& path)
{
    const std::wstring& wide = path.native();
    if (wide.empty()) return {};
    const int size = static_cast<int>(wide.size());
    const int n = WideCharToMultiByte(CP_ACP, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    if (n <= 0) return path.string();
    std::string narrow(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide.data(), size, narrow.data(), n, nullptr, nullptr);
    return narrow;
}
#else
fs::path toFsPath(const std::string& path) { return path.empty() ? fs::path(".") : fs::path(path); }

std::string fromFsPath(const fs::path& path) { return path.native(); }
#endif

}  // namespace detail

namespace {

#ifndef _WIN32
// Folds A to Z alone, whatever the locale: bytes outside ASCII must match exactly, so accented
// letters differing in case stay different.
char lowerAscii(char c) noexcept { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool equalIgnoringCase(std::string_view a, std::string_view b) noexcept
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
    return true;
}

// Looks at the entry itself without following a link, so a link whose target is gone still counts
// as existing. An error counts as not existing.
bool exists(const std::string& path)
{
    std::error_code ec;
    const fs::file_status s = fs::symlink_status(detail::toFsPath(path), ec);
    return !ec && s.type() != fs::file_type::not_found;
}

// The entry of `folder` whose name equals `name` without regard to case, if any.
std::optional<std::string> findIgnoringCase(const std::string& folder, std::string_view name)
{
    std::error_code ec;
    fs::directory_iterator it(detail::toFsPath(folder), ec);
    if (ec) return std::nullopt;
    // With "DATA" and "Data" both present, a search for "data" gives "DATA", since 'A' (65) sorts
    // before 'a' (97).
    std::optional<std::string> match;
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec) break;
        std::string entry = detail::fromFsPath(it->path().filename());
        if (equalIgnoringCase(entry, name)) {
            // Prefer the first in name order, so the choice does not depend on
            // the order in which the file system lists its entries.
            if (!match || entry < *match) match = std::move(entry);
        }
    }
    return match;
}
#endif

}  // namespace

char nativeSeparator() noexcept
{
#ifdef _WIN32
    return '\\';
#else
    return '/';
#endif
}

bool isSeparator(char c) noexcept { return c == '\\' || c == '/'; }

std::string currentDirectory()
{
    std::error_code ec;
    const fs::path p = fs::current_path(ec);
    if (ec) return {};
    std::string text = detail::fromFsPath(p);
    // A root keeps its separator ("/", "C:\"); nothing else ends in one.
    while (text.size() > 1 && isSeparator(text.back()) && text != detail::fromFsPath(p.root_path()))
        text.pop_back();
    return text;
}

std::string_view fileNameOf(std::string_view path) noexcept
{
    const std::size_t at = path.find_last_of("\\/");
    return at == std::string_view::npos ? path : path.substr(at + 1);
}

std::optional<std::string> resolvePath(std::string_view gamePath)
{
    // Measured on the path as given: 255 bytes pass, 256 are refused.
    if (gamePath.size() > kMaxPathLength) return std::nullopt;
#ifdef _WIN32
    // The file system ignores letter case and takes both separators itself.
    return std::string(gamePath);
#else
    // Holds the part already mapped, ending in "/" between components, so each lookup happens in
    // the real folder. While it is empty, toFsPath turns it into the working directory. With
    // "Data/text" on disk and no new.txt there, "data\TEXT\new.txt" grows as "Data/",
    // "Data/text/", "Data/text/new.txt".
    std::string result;
    std::size_t i = 0;
    if (!gamePath.empty() && isSeparator(gamePath[0])) {
        result = "/";
        while (i < gamePath.size() && isSeparator(gamePath[i])) ++i;
    }
    bool matching = true;  // false once a component is missing: the rest is kept as given
    while (i < gamePath.size()) {
        std::size_t end = i;
        while (end < gamePath.size() && !isSeparator(gamePath[end])) ++end;
        const std::string_view component = gamePath.substr(i, end - i);
        std::string name(component);
        if (matching && component != "." && component != "..") {
            // An exact match wins even when other spellings exist, and saves listing the folder.
            if (!exists(result + name)) {
                if (auto found = findIgnoringCase(result, component))
                    name = std::move(*found);
                else
                    matching = false;
            }
        }
        result += name;
        // A run of separators becomes one "/", and a final one is kept, so "a\\b\" comes out as
        // "a/b/".
        if (end < gamePath.size()) {
            result += '/';
            while (end < gamePath.size() && isSeparator(gamePath[end])) ++end;
        }
        i = end;
    }
    return result;
#endif
}

}  // namespace orvale::platform

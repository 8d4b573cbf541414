#include "platform/paths.h"

#include <filesystem>
#include <system_error>
#include <vector>

namespace orvale::platform {

namespace fs = std::filesystem;

namespace {

char lowerAscii(char c) noexcept { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool equalIgnoringCase(std::string_view a, std::string_view b) noexcept
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
    return true;
}

bool exists(const std::string& path)
{
    std::error_code ec;
    return fs::symlink_status(path.empty() ? std::string(".") : path, ec).type() != fs::file_type::not_found && !ec;
}

// The entry of `folder` whose name equals `name` without regard to case, if any.
std::optional<std::string> findIgnoringCase(const std::string& folder, std::string_view name)
{
    std::error_code ec;
    fs::directory_iterator it(folder.empty() ? fs::path(".") : fs::path(folder), ec);
    if (ec) return std::nullopt;
    std::optional<std::string> match;
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec) break;
        std::string entry = it->path().filename().string();
        if (equalIgnoringCase(entry, name)) {
            // Prefer the first in name order, so the choice does not depend on
            // the order in which the file system lists its entries.
            if (!match || entry < *match) match = std::move(entry);
        }
    }
    return match;
}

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
    fs::path p = fs::current_path(ec);
    if (ec) return {};
    return p.string();
}

std::string_view fileNameOf(std::string_view path) noexcept
{
    const std::size_t at = path.find_last_of("\\/");
    return at == std::string_view::npos ? path : path.substr(at + 1);
}

std::optional<std::string> resolvePath(std::string_view gamePath)
{
    if (gamePath.size() > kMaxPathLength) return std::nullopt;
#ifdef _WIN32
    return std::string(gamePath);
#else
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
        if (matching && !component.empty() && component != "." && component != "..") {
            const std::string exact = result + name;
            if (!exists(exact)) {
                if (auto found = findIgnoringCase(result, component))
                    name = std::move(*found);
                else
                    matching = false;
            }
        }
        result += name;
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

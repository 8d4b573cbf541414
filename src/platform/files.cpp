#include "platform/files.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/paths.h"

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace orvale::platform {

namespace fs = std::filesystem;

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

bool flushToDisk(std::FILE* f)
{
    if (std::fflush(f) != 0) return false;
#ifdef _WIN32
    return _commit(_fileno(f)) == 0;
#else
    return ::fsync(fileno(f)) == 0;
#endif
}

bool moveReplacing(const std::string& from, const std::string& to)
{
#ifdef _WIN32
    return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
#else
    std::error_code ec;
    fs::rename(from, to, ec);
    return !ec;
#endif
}

void removeQuietly(const std::string& path)
{
    std::error_code ec;
    fs::remove(path, ec);
}

// Writes `bytes` into a new file `temp`; removes it again on failure.
WriteStatus writeNewFile(const std::string& temp, std::string_view bytes)
{
    if (gPlan.failOpen) return WriteStatus::OpenFailed;
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) return WriteStatus::OpenFailed;
    bool ok = writeAll(f, bytes) && flushToDisk(f);
    if (std::fclose(f) != 0 || gPlan.failClose) ok = false;
    if (!ok) {
        removeQuietly(temp);
        return WriteStatus::WriteFailed;
    }
    return WriteStatus::Ok;
}

}  // namespace

std::optional<std::string> readFile(std::string_view path)
{
    const auto resolved = resolvePath(path);
    if (!resolved || isDirectory(path)) return std::nullopt;
    std::FILE* f = std::fopen(resolved->c_str(), "rb");
    if (!f) return std::nullopt;
    std::string bytes;
    char buffer[1 << 16];
    bool ok = true;
    if (std::fseek(f, 0, SEEK_END) == 0) {
        const long size = std::ftell(f);
        if (size > 0) bytes.reserve(static_cast<std::size_t>(size));
        std::rewind(f);
    }
    for (;;) {
        const std::size_t n = std::fread(buffer, 1, sizeof buffer, f);
        bytes.append(buffer, n);
        if (n < sizeof buffer) {
            ok = std::ferror(f) == 0;
            break;
        }
    }
    std::fclose(f);
    if (!ok) return std::nullopt;
    return bytes;
}

WriteStatus replaceFile(std::string_view path, std::string_view bytes, ReplaceOptions options)
{
    const auto target = resolvePath(path);
    if (!target || isDirectory(path)) return WriteStatus::OpenFailed;
    const std::string temp = *target + ".orvale-new";
    if (const WriteStatus s = writeNewFile(temp, bytes); s != WriteStatus::Ok) return s;

    std::error_code ec;
    if (options.keepBackup && fs::exists(*target, ec)) {
        const std::string backup = *target + ".bak";
        bool backedUp = !gPlan.failBackup;
        if (backedUp) {
            fs::copy_file(*target, backup, fs::copy_options::overwrite_existing, ec);
            backedUp = !ec;
        }
        if (!backedUp) {
            removeQuietly(temp);
            return WriteStatus::ReplaceFailed;
        }
    }
    if (gPlan.failReplace || !moveReplacing(temp, *target)) {
        removeQuietly(temp);
        return WriteStatus::ReplaceFailed;
    }
    return WriteStatus::Ok;
}

WriteStatus appendToFile(std::string_view path, std::string_view bytes)
{
    std::string content;
    if (fileExists(path)) {
        auto old = readFile(path);
        if (!old) return WriteStatus::OpenFailed;
        content = std::move(*old);
    }
    content.append(bytes);
    return replaceFile(path, content);
}

bool fileExists(std::string_view path)
{
    const auto resolved = resolvePath(path);
    if (!resolved) return false;
    std::error_code ec;
    return fs::is_regular_file(*resolved, ec);
}

bool isDirectory(std::string_view path)
{
    const auto resolved = resolvePath(path);
    if (!resolved) return false;
    std::error_code ec;
    return fs::is_directory(*resolved, ec);
}

std::vector<std::string> listDirectory(std::string_view path)
{
    std::vector<std::string> names;
    const auto resolved = resolvePath(path);
    if (!resolved) return names;
    std::error_code ec;
    fs::directory_iterator it(resolved->empty() ? fs::path(".") : fs::path(*resolved), ec);
    if (ec) return names;
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec) break;
        names.push_back(it->path().filename().string());
    }
    return names;
}

std::optional<std::string> readTextLine(std::string_view path, std::size_t maxChars)
{
    const auto resolved = resolvePath(path);
    if (!resolved || isDirectory(path)) return std::nullopt;
    std::FILE* f = std::fopen(resolved->c_str(), "r");
    if (!f) return std::nullopt;
    std::string line;
    int c = 0;
    while (line.size() < maxChars && (c = std::fgetc(f)) != EOF) {
        line.push_back(static_cast<char>(c));
        if (c == '\n') break;
    }
    std::fclose(f);
    return line;
}

bool writeTextFile(std::string_view path, std::string_view text)
{
    const auto resolved = resolvePath(path);
    if (!resolved) return false;
    std::FILE* f = std::fopen(resolved->c_str(), "w");
    if (!f) return false;
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    if (std::fclose(f) != 0) ok = false;
    return ok;
}

void setFaultPlan(const FaultPlan& plan)
{
    gPlan = plan;
    gWrites = 0;
}

void clearFaultPlan() { setFaultPlan(FaultPlan{}); }

int writesSinceFaultPlan() { return gWrites; }

}  // namespace orvale::platform

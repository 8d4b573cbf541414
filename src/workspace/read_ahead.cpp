/*
 * Runs one read of the definitions file on a thread and hands it over at most once. The
 * constructor starts readFolderOf, whose Result waits in the future pending_; take empties that
 * future and accepts the result only for the same path and an unchanged stamp.
 */
#include "workspace/read_ahead.h"

#include <system_error>
#include <utility>

#include "platform/file_view.h"
#include "workspace/game_folder.h"

namespace orvale {

ReadAhead readAhead(std::string_view bytes)
{
    ReadAhead read;
    read.report = readDefinitions(bytes, read.records, [&read](std::string_view text) { read.messages.emplace_back(text); });
    return read;
}

StartUpRead::StartUpRead(std::string workingDirectory)
{
    try {
        pending_ = std::async(std::launch::async, [dir = std::move(workingDirectory)] { return readFolderOf(dir); });
    } catch (const std::system_error&) {
        // No thread to be had: the load reads the file itself.
    }
}

StartUpRead::~StartUpRead()
{
    if (pending_.valid()) pending_.wait();
}

void StartUpRead::wait() const
{
    if (pending_.valid()) pending_.wait();
}

StartUpRead::Result StartUpRead::readFolderOf(const std::string& workingDirectory)
{
    GameFolder folder(workingDirectory);
    folder.findAtStartUp();
    Result result;
    result.path = folder.definitionsPath();
    // Taken before the bytes, so a write during the read leaves a stamp that differs from the one
    // take asks for.
    result.stamp = platform::fileStamp(result.path);
    if (!result.stamp) return result;
    platform::FileView file;
    if (!file.open(result.path)) return result;
    result.read = readAhead(file.bytes());
    result.complete = true;
    return result;
}

bool StartUpRead::take(std::string_view definitionsPath, ReadAhead& into)
{
    if (!pending_.valid()) return false;
    // get leaves the future invalid, so a second take ends at the check above.
    Result result = pending_.get();
    if (!result.complete || result.path != definitionsPath) return false;
    if (platform::fileStamp(result.path) != result.stamp) return false;
    into = std::move(result.read);
    return true;
}

}  // namespace orvale

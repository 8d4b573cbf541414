// The definitions file read ahead of the load that takes it: at start-up on
// a thread of its own while the window is being made, and by a save from the
// bytes it writes while they go to the disk.
#pragma once

#include <future>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/definitions_reader.h"
#include "model/records.h"
#include "platform/files.h"

namespace orvale {

// What a read ahead gives the load: the records, the read's report and the
// reader's messages ("could not find"), which the load shows in order.
struct ReadAhead {
    RecordList records;
    ReadReport report;
    std::vector<std::string> messages;
};

// Reads a definitions file's bytes, keeping the reader's messages for the load.
[[nodiscard]] ReadAhead readAhead(std::string_view bytes);

// Finds the game folder as a start-up in `workingDirectory` does (the
// working directory, then the settings file) and reads its definitions file
// on a thread of its own. The load takes the result only for the same path
// and only when the file is still as it was read.
class StartUpRead {
public:
    explicit StartUpRead(std::string workingDirectory);
    StartUpRead(const StartUpRead&) = delete;
    StartUpRead& operator=(const StartUpRead&) = delete;
    ~StartUpRead();

    // Waits until the read is done.
    void wait() const;

    // Waits for the read, then moves it into `into` when it read
    // `definitionsPath` and the file has not changed since the read began
    // (so neither during it nor after); false otherwise (and on every later
    // call).
    bool take(std::string_view definitionsPath, ReadAhead& into);

private:
    struct Result {
        std::string path;
        std::optional<platform::FileStamp> stamp;
        ReadAhead read;
        bool complete = false;
    };
    static Result readFolderOf(const std::string& workingDirectory);

    std::future<Result> pending_;
};

}  // namespace orvale

// Reader of the definitions file (data\export_descr_ancillaries.txt): the
// ancillary definition blocks and the trigger blocks attached to them.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "model/name_index.h"
#include "model/records.h"

namespace orvale {

// Shows a text to the user (a message box with one OK button in the editor).
using MessageSink = std::function<void(std::string_view)>;

// What a read did not take in, so that nobody loses data without being told.
struct ReadReport {
    // The file began with a UTF-8 byte-order mark, which reading passed.
    bool byteOrderMark = false;
    // The file is a Git LFS pointer, not the file itself: nothing is read.
    bool gitLfsPointer = false;

    // Reading ends at the first top-level line the grammar does not know;
    // everything after it is not loaded.
    bool stoppedEarly = false;
    std::size_t stopLine = 0;  // 1-based physical line number
    std::string stopText;      // the content line (comment removed)

    struct Trigger {
        ShortText name;
        std::size_t line = 0;       // line of its "Trigger" line
        bool attached = false;      // false: no ancillary of that name before it; dropped
        bool complete = false;      // false: the block ran to the end without "AcquireAncillary"
        int ancillaryIndex = -1;    // record it was attached to
    };
    std::vector<Trigger> triggers;  // every trigger block, in file order

    std::vector<std::size_t> ancillaryLines;  // line of each record's "Ancillary" line

    // Texts cut to their field (or line capacity), with the line each came from.
    std::vector<std::size_t> cutLines;
    // Conditions beyond the fifteenth of a trigger block, not stored.
    std::size_t droppedConditions = 0;
    // Definition lines before the first "Ancillary" line, passed over.
    std::vector<std::size_t> orphanLines;

    [[nodiscard]] std::size_t droppedTriggerCount() const noexcept
    {
        std::size_t n = 0;
        for (const auto& t : triggers) n += t.attached ? 0 : 1;
        return n;
    }
    [[nodiscard]] std::size_t cutCount() const noexcept { return cutLines.size(); }
};

// The UTF-8 byte-order mark, which some editors put before the first line.
inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// True when `bytes` are a Git LFS pointer file (the text "version
// https://git-lfs..." that stands in a clone for a file not yet fetched).
[[nodiscard]] bool isGitLfsPointer(std::string_view bytes) noexcept;

// Reads the whole file's bytes into `records` (appending), following the
// game's grammar exactly, and each record's name into `names`, which
// indexes the records of the list so far. A trigger whose ancillary is not
// (yet) in the list is dropped and "could not find" is shown through
// `message`. A byte-order mark at the start is passed over; a Git LFS
// pointer yields no records.
ReadReport readDefinitions(std::string_view bytes, RecordList& records, NameIndex& names,
                           const MessageSink& message = {});
// The same with an index of its own.
ReadReport readDefinitions(std::string_view bytes, RecordList& records, const MessageSink& message = {});

}  // namespace orvale

// Reader of the definitions file (data\export_descr_ancillaries.txt): the
// ancillary definition blocks and the trigger blocks attached to them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "model/name_index.h"
#include "model/records.h"

namespace orvale {

// Shows a text to the user (a message box with one OK button in the editor).
using MessageSink = std::function<void(std::string_view)>;

// Where a physical line stands in the file's bytes: from its first byte
// (its indentation included) to the byte after its line end.
struct LineSpan {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::size_t line = 0;  // 1-based physical line number
};

// A run of the file's bytes, [begin, end); empty when begin == end.
struct ByteSpan {
    std::size_t begin = 0;
    std::size_t end = 0;
    [[nodiscard]] bool empty() const noexcept { return begin == end; }
};

// What a line of a block gives its record. A field's lines are those of its
// keyword (the last that holds a value decides); "Effect" lines give one
// entry each, up to the entry that no longer fits the effects text (later
// ones are ExtraEffect, kept as they stand), "and" lines one condition each
// up to the fifteenth (later ones are ExtraAnd).
enum class LineKind : std::uint8_t {
    // Of a definition block.
    Image,
    Unique,
    ExcludedAncillaries,
    ExcludeCultures,
    Description,
    EffectsDescription,
    Effect,
    ExtraEffect,
    // Of a trigger block.
    WhenToTest,
    Condition,
    And,
    ExtraAnd,
    AcquireAncillary,
};
inline constexpr int kLineKindCount = 13;
using DefinitionField = LineKind;

// One line of a block: `owner` is the record (for the lines of a definition
// block, its index in the list read into) or the trigger (for those of a
// trigger block, its index in ReadReport::triggers).
struct FieldLine {
    int owner = -1;
    LineKind kind = LineKind::Image;
    LineSpan span;
};

// The lines of one block, by kind, in file order.
struct BlockLines {
    std::vector<LineSpan> byKind[kLineKindCount];
    [[nodiscard]] const std::vector<LineSpan>& operator[](LineKind kind) const noexcept
    {
        return byKind[static_cast<int>(kind)];
    }
    void add(const FieldLine& line) { byKind[static_cast<int>(line.kind)].push_back(line.span); }
};

// Where a record's definition block stands.
struct DefinitionLayout {
    ByteSpan block;        // from the "Ancillary" line to the end of the last line read into the record
    LineSpan ancillaryLine;
    int trigger = -1;      // index in ReadReport::triggers of the trigger shown and edited; -1 for none
    int moreTriggers = 0;  // further triggers acquiring this ancillary, kept as they stand
};

// A line the grammar does not know, kept in the file as it stands.
struct KeptLine {
    std::size_t line = 0;  // 1-based physical line number
    std::string text;      // the content line (indentation and comment removed)
    std::string keyword;   // its first word ("Type", "Hidden", "Religious_Belief")
    int record = -1;       // the record whose definition block holds it; -1 between blocks
    int trigger = -1;      // the trigger block (index in ReadReport::triggers) that holds it; -1 outside one
};

// What a read did not take in, and where everything it took in stands.
struct ReadReport {
    // The file began with a UTF-8 byte-order mark, which reading passed.
    bool byteOrderMark = false;
    // The file is a Git LFS pointer, not the file itself: nothing is read.
    bool gitLfsPointer = false;

    // Lines the grammar does not know, in file order: at the top level,
    // inside a definition block (record set) or between blocks, and lines
    // of a trigger block that are none of its lines (trigger set).
    std::vector<KeptLine> keptLines;

    struct Trigger {
        ShortText name;
        std::size_t line = 0;       // line of its "Trigger" line
        bool attached = false;      // the trigger of record ancillaryIndex, shown and edited
        bool further = false;       // acquires an ancillary that already has one: kept as it stands
        bool complete = false;      // false: the block ran to the end without "AcquireAncillary"
        int ancillaryIndex = -1;    // the record it belongs to; -1: none before it ("could not find")
        ShortText acquires;         // the name on its "AcquireAncillary" line; empty when it names none
        ByteSpan block;             // from the "Trigger" line to the end of its last line
        LineSpan triggerLine;
    };
    std::vector<Trigger> triggers;  // every trigger block, in file order

    std::vector<std::size_t> ancillaryLines;  // line of each record's "Ancillary" line
    // Where each record read stands, in the order of the records.
    std::vector<DefinitionLayout> layouts;
    // Every line of a block that gives its record or trigger a field, in
    // file order.
    std::vector<FieldLine> fieldLines;

    // The lines of record `record`'s definition block, and of trigger
    // `trigger`'s block (a search through fieldLines).
    [[nodiscard]] BlockLines definitionLines(int record) const;
    [[nodiscard]] BlockLines triggerLines(int trigger) const;

    // Texts cut to their field (or line capacity), with the line each came from.
    std::vector<std::size_t> cutLines;
    // Conditions beyond the fifteenth of a trigger block, not stored.
    std::size_t droppedConditions = 0;
    // Definition lines before the first "Ancillary" line, passed over.
    std::vector<std::size_t> orphanLines;

    // Triggers whose ancillary is not defined before them.
    [[nodiscard]] std::size_t unmatchedTriggerCount() const noexcept
    {
        std::size_t n = 0;
        for (const auto& t : triggers) n += t.ancillaryIndex < 0 ? 1 : 0;
        return n;
    }
    [[nodiscard]] std::size_t droppedTriggerCount() const noexcept { return unmatchedTriggerCount(); }
    [[nodiscard]] std::size_t cutCount() const noexcept { return cutLines.size(); }
};

// The one message of a read about its triggers without an ancillary before
// them: "could not find", then each with its name and line, and that they
// are kept in the file as they stand. Empty when there are none.
[[nodiscard]] std::string unmatchedTriggersMessage(const ReadReport& report);

// The UTF-8 byte-order mark, which some editors put before the first line.
inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// True when `bytes` are a Git LFS pointer file (the text "version
// https://git-lfs..." that stands in a clone for a file not yet fetched).
[[nodiscard]] bool isGitLfsPointer(std::string_view bytes) noexcept;

// The message for a data file at `path` that is a Git LFS pointer: what it
// is and how to fetch the file itself.
[[nodiscard]] std::string gitLfsPointerMessage(std::string_view path);

// Reads the whole file's bytes into `records` (appending), following the
// game's grammar, and each record's name into `names`, which indexes the
// records of the list so far. Reading goes on to the end: a line the grammar
// does not know is kept (keptLines) and passed over. A trigger belongs to the
// ancillary its "AcquireAncillary" line names (to the one its own name gives,
// "trigger_" + name, when that line names none): the first such trigger of an
// ancillary becomes its record's trigger, later ones are kept as they stand;
// a trigger whose ancillary is not (yet) in the list is kept as it stands,
// and unmatchedTriggersMessage is shown once through `message`. A byte-order
// mark at the start is passed over; a Git LFS pointer yields no records.
ReadReport readDefinitions(std::string_view bytes, RecordList& records, NameIndex& names,
                           const MessageSink& message = {});
// The same with an index of its own.
ReadReport readDefinitions(std::string_view bytes, RecordList& records, const MessageSink& message = {});

// What an "Effect" line adds to an effects text as the reader takes it: the
// rest of the line after the keyword (nothing when the line does not begin
// with it), the whole text's trailing spaces removed, one "/". True when
// some of it did not fit.
bool appendEffectEntry(LongText& effects, std::string_view line);

}  // namespace orvale

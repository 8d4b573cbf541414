#include "model/definitions_reader.h"

#include <cstring>
#include <functional>
#include <string>
#include <algorithm>
#include <cstdint>
#include <vector>

#include "model/byte_search.h"
#include "model/text_scanner.h"

namespace orvale {

namespace {

// The keywords a line contains anywhere. The grammar tests "contains" in a
// fixed order; these flags answer those tests for one line.
enum Keyword : unsigned {
    kAncillary = 1u << 0,           // "Ancillary "
    kImage = 1u << 1,               // "Image "
    kExcludedAncillaries = 1u << 2, // "ExcludedAncillaries "
    kExcludeCultures = 1u << 3,     // "ExcludeCultures "
    kEffectsDescription = 1u << 4,  // "EffectsDescription "
    kDescription = 1u << 5,         // "Description "
    kEffect = 1u << 6,              // "Effect "
    kTrigger = 1u << 7,             // "Trigger"
    kWhenToTest = 1u << 8,          // "WhenToTest"
    kCondition = 1u << 9,           // "Condition"
    kAcquireAncillary = 1u << 10,   // "AcquireAncillary"
    kAnd = 1u << 11,                // "and "
};

template <std::size_t N>
bool endsWithAt(std::string_view line, std::size_t end, const char (&word)[N]) noexcept
{
    constexpr std::size_t n = N - 1;
    return end >= n && std::memcmp(line.data() + end - n, word, n) == 0;
}

// The keywords of a top-level line. Every definition keyword is followed by
// a space, so only the words that end before a space need a look; "Trigger"
// comes last in the order of tests and is searched only when nothing else is
// there.
unsigned definitionKeywordsIn(std::string_view line) noexcept
{
    unsigned found = 0;
    bytes::forEach(line, ' ', [&](std::size_t space) {
        if (space == 0) return;
        switch (line[space - 1]) {
        case 'y':
            if (endsWithAt(line, space, "Ancillary")) found |= kAncillary;
            break;
        case 'e':
            if (endsWithAt(line, space, "Image")) found |= kImage;
            break;
        case 's':
            if (endsWithAt(line, space, "ExcludedAncillaries")) found |= kExcludedAncillaries;
            if (endsWithAt(line, space, "ExcludeCultures")) found |= kExcludeCultures;
            break;
        case 'n':
            if (endsWithAt(line, space, "Description")) {
                found |= kDescription;
                if (endsWithAt(line, space, "EffectsDescription")) found |= kEffectsDescription;
            }
            break;
        case 't':
            if (endsWithAt(line, space, "Effect")) found |= kEffect;
            break;
        default:
            break;
        }
    });
    if (found == 0 && line.find("Trigger") != std::string_view::npos) found |= kTrigger;
    return found;
}

// The first keyword of a trigger block line, in the order the block tests
// them: "WhenToTest", "Condition", "AcquireAncillary", "and ".
unsigned triggerKeywordIn(std::string_view line) noexcept
{
    if (bytes::contains(line, "WhenToTest")) return kWhenToTest;
    if (bytes::contains(line, "Condition")) return kCondition;
    if (bytes::contains(line, "AcquireAncillary")) return kAcquireAncillary;
    if (bytes::contains(line, "and ")) return kAnd;
    return 0;
}

// A quick upper bound of the records a file holds, so that the list grows once.
std::size_t estimateRecords(std::string_view bytes) noexcept
{
    std::size_t n = 0;
    for (std::size_t at = bytes.find("Ancillary "); at != std::string_view::npos;
         at = bytes.find("Ancillary ", at + 10))
        ++n;
    return n;
}

// Asks for the cache line at `p` ahead of its use, where the compiler can.
inline void prefetch(const void* p) noexcept
{
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(p);
#else
    (void)p;
#endif
}

// The first record of each name among the records read so far: an open
// addressing table of record numbers, each slot with a part of its name's
// hash, so that probing rarely has to look at a record. A record's slot is
// filled on the next use of the table, by when its cache line, asked for
// when the record was added, has arrived. Triggers mostly follow the order
// of their ancillaries, so a lookup first tries the record after the one it
// found last.
class FirstByName {
public:
    explicit FirstByName(const RecordList& records) : records_(records) {}

    void reserve(std::size_t names)
    {
        std::size_t size = 16;
        while (size < 2 * names) size *= 2;
        if (size > slots_.size()) rehash(size);
        first_.reserve(names);
    }

    // Remembers record `index` (the next record number) unless an earlier
    // record has its name.
    void add(int index)
    {
        settle();
        if (2 * (count_ + 1) > slots_.size()) rehash(std::max<std::size_t>(16, 2 * slots_.size()));
        pendingHash_ = hashOf(records_[index].name.view());
        pending_ = index;
        prefetch(&slots_[pendingHash_ & mask()]);
    }

    // The first record of that name, or -1.
    [[nodiscard]] int find(std::string_view name)
    {
        settle();
        if (slots_.empty()) return -1;
        const auto next = static_cast<std::size_t>(lastFound_ + 1);
        if (next < first_.size() && first_[next] && records_[static_cast<int>(next)].name.view() == name) {
            lastFound_ = static_cast<int>(next);
            return lastFound_;
        }
        const std::size_t hash = hashOf(name);
        for (std::size_t at = hash & mask();; at = (at + 1) & mask()) {
            const Slot slot = slots_[at];
            if (slot == 0) return -1;
            const int index = indexOf(slot);
            if (tagOf(slot) == tagOf(hash) && records_[index].name.view() == name) {
                lastFound_ = index;
                return index;
            }
        }
    }

private:
    // Record number + 1 in the low half (0 is a free slot), hash tag above.
    using Slot = std::uint64_t;
    static std::size_t hashOf(std::string_view name) noexcept { return std::hash<std::string_view>{}(name); }
    static std::uint32_t tagOf(std::uint64_t hashOrSlot) noexcept { return static_cast<std::uint32_t>(hashOrSlot >> 32); }
    static int indexOf(Slot slot) noexcept { return static_cast<int>(static_cast<std::uint32_t>(slot) - 1); }
    static Slot slotOf(int index, std::size_t hash) noexcept
    {
        return (static_cast<Slot>(tagOf(hash)) << 32) | (static_cast<std::uint32_t>(index) + 1u);
    }
    [[nodiscard]] std::size_t mask() const noexcept { return slots_.size() - 1; }

    // Fills the slot of the record added last.
    void settle()
    {
        if (pending_ < 0) return;
        const int index = pending_;
        pending_ = -1;
        const std::string_view name = records_[index].name.view();
        bool isFirst = true;
        std::size_t at = pendingHash_ & mask();
        for (;; at = (at + 1) & mask()) {
            const Slot slot = slots_[at];
            if (slot == 0) break;
            if (tagOf(slot) == tagOf(pendingHash_) && records_[indexOf(slot)].name.view() == name) {
                isFirst = false;
                break;
            }
        }
        if (isFirst) {
            slots_[at] = slotOf(index, pendingHash_);
            ++count_;
        }
        if (first_.size() <= static_cast<std::size_t>(index)) first_.resize(static_cast<std::size_t>(index) + 1, 0);
        first_[static_cast<std::size_t>(index)] = isFirst ? 1 : 0;
    }

    void rehash(std::size_t size)
    {
        std::vector<Slot> old(size, 0);
        old.swap(slots_);
        for (const Slot slot : old) {
            if (slot == 0) continue;
            std::size_t at = hashOf(records_[indexOf(slot)].name.view()) & mask();
            while (slots_[at] != 0) at = (at + 1) & mask();
            slots_[at] = slot;
        }
    }

    const RecordList& records_;
    std::vector<Slot> slots_;
    std::vector<std::uint8_t> first_;  // 1 for a record that is the first of its name
    std::size_t count_ = 0;
    int pending_ = -1;
    std::size_t pendingHash_ = 0;
    int lastFound_ = -1;
};

class Reader {
public:
    Reader(std::string_view bytes, RecordList& records, const MessageSink& message)
        : scanner_(bytes), records_(records), message_(message), firstRecord_(records.size())
    {
        const std::size_t expected = estimateRecords(bytes);
        records_.reserve(records_.size() + expected);
        firstByName_.reserve(records_.size() + expected);
        report_.ancillaryLines.reserve(expected);
        report_.triggers.reserve(expected);
        for (int i = 0; i < records_.count(); ++i) firstByName_.add(i);
    }

    ReadReport run()
    {
        std::string_view line;
        while (scanner_.readLine(line)) {
            noteLineCut();
            if (!topLevel(line)) {
                // An empty line that nothing follows (an empty file) hides nothing.
                std::string_view next;
                if (line.empty() && !TextScanner(scanner_).readLine(next)) break;
                report_.stoppedEarly = true;
                report_.stopLine = scanner_.lineNumber();
                report_.stopText = line;
                break;
            }
        }
        return std::move(report_);
    }

private:
    void noteLineCut()
    {
        if (scanner_.lineWasCut()) report_.cutLines.push_back(scanner_.lineNumber());
    }

    template <typename Field>
    void store(Field& field, std::string_view text)
    {
        if (field.assign(text)) report_.cutLines.push_back(scanner_.lineNumber());
    }

    // The record a definition line applies to; none before the first
    // "Ancillary" line (such lines are passed over and reported).
    AncillaryRecord* current()
    {
        if (records_.size() <= firstRecord_) {
            report_.orphanLines.push_back(scanner_.lineNumber());
            return nullptr;
        }
        return &records_.back();
    }

    bool topLevel(std::string_view line)
    {
        const unsigned found = definitionKeywordsIn(line);
        if (found & kAncillary) {
            AncillaryRecord& record = records_.appendEmpty();
            report_.ancillaryLines.push_back(scanner_.lineNumber());
            if (auto v = keywordWord(line, "Ancillary")) store(record.name, *v);
            firstByName_.add(records_.count() - 1);
        } else if (found & kImage) {
            if (auto* r = current())
                if (auto v = keywordWord(line, "Image")) store(r->image, *v);
        } else if (found & kExcludedAncillaries) {
            if (auto* r = current())
                if (auto v = keywordRest(line, "ExcludedAncillaries")) store(r->excludedAncillaries, *v);
        } else if (found & kExcludeCultures) {
            if (auto* r = current())
                if (auto v = keywordRest(line, "ExcludeCultures")) store(r->excludeCultures, *v);
        } else if (found & kEffectsDescription) {
            if (auto* r = current())
                if (auto v = keywordRest(line, "EffectsDescription")) store(r->effectsDescription, *v);
        } else if (found & kDescription) {
            if (auto* r = current())
                if (auto v = keywordWord(line, "Description")) store(r->description, *v);
        } else if (found & kEffect) {
            if (auto* r = current()) addEffect(*r, line);
        } else if (line == "Unique") {
            if (auto* r = current()) r->unique = 1;
        } else if (found & kTrigger) {
            readTrigger(line);
        } else {
            return false;
        }
        return true;
    }

    // The rest of the line after "Effect" is appended, the whole effects
    // text loses its trailing spaces, and one "/" ends the entry.
    void addEffect(AncillaryRecord& record, std::string_view line)
    {
        bool cut = false;
        if (auto v = keywordRest(line, "Effect")) cut = record.effects.append(*v);
        record.effects.truncate(trimTrailingBlanks(record.effects.view()).size());
        cut = record.effects.push_back('/') || cut;
        if (cut) report_.cutLines.push_back(scanner_.lineNumber());
    }

    void readTrigger(std::string_view firstLine)
    {
        TriggerRecord trigger;
        ReadReport::Trigger seen;
        seen.line = scanner_.lineNumber();
        if (!firstLine.empty())
            if (auto v = secondWord(firstLine)) store(trigger.name, *v);
        seen.name = trigger.name;

        // The conditions are views into the file's bytes until the block
        // ends; the trigger then takes them in one step.
        std::string_view slots[TriggerRecord::kMaxConditions];
        int held = 0;
        int slot = 0;
        std::string_view line;
        while (scanner_.readLine(line)) {
            noteLineCut();
            const unsigned found = triggerKeywordIn(line);
            if (found & kWhenToTest) {
                if (auto v = secondWord(line)) store(trigger.whenToTest, *v);
            } else if (found & kCondition) {
                if (auto v = restAfterWords(line, 1)) holdCondition(slots, held, 0, *v);
            } else if (found & kAcquireAncillary) {
                if (auto v = restAfterWords(line, 3)) store(trigger.chance, *v);
                seen.complete = true;
                break;
            } else if (found & kAnd) {
                ++slot;
                holdCondition(slots, held, slot, line.substr(line.find("and ") + 4));
            }
        }
        trigger.assignConditions(slots, held);

        // The trigger's name ties it to its ancillary: "trigger_" + name,
        // looked up among the records read so far (first of that name).
        ShortText ancillaryName;
        if (auto v = prefixWord(trigger.name.view(), "trigger_")) ancillaryName.assign(*v);
        const int index = firstByName_.find(ancillaryName.view());
        if (index >= 0) {
            records_[index].trigger = std::move(trigger);
            seen.attached = true;
            seen.ancillaryIndex = index;
        } else if (message_) {
            message_("could not find");
        }
        report_.triggers.push_back(std::move(seen));
    }

    // Puts a condition into slot `slot` (0..14) of a block being read; one
    // beyond the fifteenth is dropped and counted.
    void holdCondition(std::string_view (&slots)[TriggerRecord::kMaxConditions], int& held, int slot,
                       std::string_view text)
    {
        if (slot >= TriggerRecord::kMaxConditions) {
            ++report_.droppedConditions;
            return;
        }
        // Lines end at their first NUL already; only the width can cut.
        if (text.size() > ShortText::capacity) report_.cutLines.push_back(scanner_.lineNumber());
        slots[slot] = text;
        while (held <= slot) {
            if (held < slot) slots[held] = {};
            ++held;
        }
    }

    TextScanner scanner_;
    RecordList& records_;
    const MessageSink& message_;
    ReadReport report_;
    std::size_t firstRecord_;
    FirstByName firstByName_{records_};
};

}  // namespace

ReadReport readDefinitions(std::string_view bytes, RecordList& records, const MessageSink& message)
{
    return Reader(bytes, records, message).run();
}

}  // namespace orvale

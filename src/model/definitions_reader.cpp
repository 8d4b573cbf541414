#include "model/definitions_reader.h"

#include <cstring>
#include <functional>
#include <string>
#include <algorithm>
#include <cstdint>
#include <vector>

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
    for (std::size_t space = line.find(' '); space != std::string_view::npos; space = line.find(' ', space + 1)) {
        if (space == 0) continue;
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
    }
    if (found == 0 && line.find("Trigger") != std::string_view::npos) found |= kTrigger;
    return found;
}

bool contains(std::string_view line, std::string_view word) noexcept
{
    return line.find(word) != std::string_view::npos;
}

// The first keyword of a trigger block line, in the order the block tests them.
unsigned triggerKeywordIn(std::string_view line) noexcept
{
    if (contains(line, "WhenToTest")) return kWhenToTest;
    if (contains(line, "Condition")) return kCondition;
    if (contains(line, "AcquireAncillary")) return kAcquireAncillary;
    if (contains(line, "and ")) return kAnd;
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

// The first record of each name among the records read so far: an open
// addressing table of record numbers, which keeps the lookups of a large
// file within a few cache lines and allocates nothing per record.
class FirstByName {
public:
    explicit FirstByName(const RecordList& records) : records_(records) {}

    void reserve(std::size_t names)
    {
        std::size_t size = 16;
        while (size < 2 * names) size *= 2;
        if (size > slots_.size()) rehash(size);
    }

    // Remembers record `index` unless an earlier record has its name.
    void add(int index)
    {
        if (2 * (count_ + 1) > slots_.size()) rehash(std::max<std::size_t>(16, 2 * slots_.size()));
        const std::string_view name = records_[index].name.view();
        for (std::size_t at = hashOf(name) & mask();; at = (at + 1) & mask()) {
            const std::uint32_t slot = slots_[at];
            if (slot == 0) {
                slots_[at] = static_cast<std::uint32_t>(index) + 1;
                ++count_;
                return;
            }
            if (records_[static_cast<int>(slot - 1)].name.view() == name) return;
        }
    }

    // The first record of that name, or -1.
    [[nodiscard]] int find(std::string_view name) const noexcept
    {
        if (slots_.empty()) return -1;
        for (std::size_t at = hashOf(name) & mask();; at = (at + 1) & mask()) {
            const std::uint32_t slot = slots_[at];
            if (slot == 0) return -1;
            if (records_[static_cast<int>(slot - 1)].name.view() == name) return static_cast<int>(slot - 1);
        }
    }

private:
    static std::size_t hashOf(std::string_view name) noexcept { return std::hash<std::string_view>{}(name); }
    [[nodiscard]] std::size_t mask() const noexcept { return slots_.size() - 1; }

    void rehash(std::size_t size)
    {
        std::vector<std::uint32_t> old(size, 0);
        old.swap(slots_);
        for (const std::uint32_t slot : old) {
            if (slot == 0) continue;
            std::size_t at = hashOf(records_[static_cast<int>(slot - 1)].name.view()) & mask();
            while (slots_[at] != 0) at = (at + 1) & mask();
            slots_[at] = slot;
        }
    }

    const RecordList& records_;
    std::vector<std::uint32_t> slots_;  // record number + 1; 0 is a free slot
    std::size_t count_ = 0;
};

class Reader {
public:
    Reader(std::string_view bytes, RecordList& records, const MessageSink& message)
        : scanner_(bytes), records_(records), message_(message), firstRecord_(records.size())
    {
        const std::size_t expected = estimateRecords(bytes);
        records_.reserve(records_.size() + expected);
        firstByName_.reserve(records_.size() + expected);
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
        seen.name = trigger.name.str();

        int slot = 0;
        std::string_view line;
        while (scanner_.readLine(line)) {
            noteLineCut();
            const unsigned found = triggerKeywordIn(line);
            if (found & kWhenToTest) {
                if (auto v = secondWord(line)) store(trigger.whenToTest, *v);
            } else if (found & kCondition) {
                if (auto v = restAfterWords(line, 1)) storeCondition(trigger, 0, *v);
            } else if (found & kAcquireAncillary) {
                if (auto v = restAfterWords(line, 3)) store(trigger.chance, *v);
                seen.complete = true;
                break;
            } else if (found & kAnd) {
                ++slot;
                storeCondition(trigger, slot, line.substr(line.find("and ") + 4));
            }
        }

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

    void storeCondition(TriggerRecord& trigger, int slot, std::string_view text)
    {
        bool cut = false;
        if (!trigger.setCondition(slot, text, &cut)) {
            ++report_.droppedConditions;
            return;
        }
        if (cut) report_.cutLines.push_back(scanner_.lineNumber());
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

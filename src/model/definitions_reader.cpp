#include "model/definitions_reader.h"

#include <cstring>
#include <functional>
#include <string>
#include <unordered_map>

#include "model/text_scanner.h"

namespace orvale {

namespace {

// Which keywords a line contains anywhere, found in one pass over the line.
// The grammar tests "contains" in a fixed order; these flags answer every
// such test at once.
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

class Reader {
public:
    Reader(std::string_view bytes, RecordList& records, const MessageSink& message)
        : scanner_(bytes), records_(records), message_(message), firstRecord_(records.size())
    {
        const std::size_t expected = estimateRecords(bytes);
        records_.reserve(records_.size() + expected);
        firstByName_.reserve(records_.size() + expected);
        for (int i = 0; i < records_.count(); ++i) firstByName_.try_emplace(records_[i].name.str(), i);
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
            firstByName_.try_emplace(record.name.str(), records_.count() - 1);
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
        const auto found = firstByName_.find(ancillaryName.view());
        const int index = found == firstByName_.end() ? -1 : found->second;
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
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, int, NameHash, std::equal_to<>> firstByName_;
};

}  // namespace

ReadReport readDefinitions(std::string_view bytes, RecordList& records, const MessageSink& message)
{
    return Reader(bytes, records, message).run();
}

}  // namespace orvale

#include "model/definitions_reader.h"

#include <string>
#include <unordered_map>

#include "model/text_scanner.h"

namespace orvale {

namespace {

bool contains(std::string_view line, std::string_view what) noexcept
{
    return line.find(what) != std::string_view::npos;
}

class Reader {
public:
    Reader(std::string_view bytes, RecordList& records, const MessageSink& message)
        : scanner_(bytes), records_(records), message_(message)
    {
        for (int i = 0; i < records_.count(); ++i) firstByName_.try_emplace(records_[i].name.str(), i);
    }

    ReadReport run()
    {
        std::string line;
        line.reserve(TextScanner::kLineCapacity + 1);
        while (scanner_.readLine(line)) {
            noteLineCut();
            if (!topLevel(line)) {
                // An empty line that nothing follows (an empty file) hides nothing.
                std::string next;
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

    // Applies the definition keyword's line to the current record; false when
    // there is no record yet (the line is passed over).
    AncillaryRecord* current()
    {
        if (records_.size() <= firstRecord_) {
            report_.orphanLines.push_back(scanner_.lineNumber());
            return nullptr;
        }
        return &records_.back();
    }

    bool topLevel(const std::string& text)
    {
        const std::string_view line = text;
        if (contains(line, "Ancillary ")) {
            AncillaryRecord& record = records_.appendEmpty();
            report_.ancillaryLines.push_back(scanner_.lineNumber());
            if (auto v = keywordWord(line, "Ancillary")) store(record.name, *v);
            firstByName_.try_emplace(record.name.str(), records_.count() - 1);
        } else if (contains(line, "Image ")) {
            if (auto* r = current())
                if (auto v = keywordWord(line, "Image")) store(r->image, *v);
        } else if (contains(line, "ExcludedAncillaries ")) {
            if (auto* r = current())
                if (auto v = keywordRest(line, "ExcludedAncillaries")) store(r->excludedAncillaries, *v);
        } else if (contains(line, "ExcludeCultures ")) {
            if (auto* r = current())
                if (auto v = keywordRest(line, "ExcludeCultures")) store(r->excludeCultures, *v);
        } else if (contains(line, "EffectsDescription ")) {
            if (auto* r = current())
                if (auto v = keywordRest(line, "EffectsDescription")) store(r->effectsDescription, *v);
        } else if (contains(line, "Description ")) {
            if (auto* r = current())
                if (auto v = keywordWord(line, "Description")) store(r->description, *v);
        } else if (contains(line, "Effect ")) {
            if (auto* r = current()) addEffect(*r, line);
        } else if (line == "Unique") {
            if (auto* r = current()) r->unique = 1;
        } else if (contains(line, "Trigger")) {
            readTrigger(line);
        } else {
            return false;
        }
        return true;
    }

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
        std::string text;
        text.reserve(TextScanner::kLineCapacity + 1);
        while (scanner_.readLine(text)) {
            noteLineCut();
            const std::string_view line = text;
            if (contains(line, "WhenToTest")) {
                if (auto v = secondWord(line)) store(trigger.whenToTest, *v);
            } else if (contains(line, "Condition")) {
                if (auto v = restAfterWords(line, 1)) storeCondition(trigger, 0, *v);
            } else if (contains(line, "AcquireAncillary")) {
                if (auto v = restAfterWords(line, 3)) store(trigger.chance, *v);
                seen.complete = true;
                break;
            } else if (const std::size_t at = line.find("and "); at != std::string_view::npos) {
                ++slot;
                storeCondition(trigger, slot, line.substr(at + 4));
            }
        }

        ShortText ancillaryName;
        if (auto v = prefixWord(trigger.name.view(), "trigger_")) ancillaryName.assign(*v);
        // Same answer as findByName over the records read so far, without
        // a scan of the whole list per trigger.
        const auto found = firstByName_.find(ancillaryName.str());
        const int index = found == firstByName_.end() ? -1 : found->second;
        if (index >= 0) {
            records_[index].trigger = trigger;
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
    std::size_t firstRecord_ = records_.size();
    std::unordered_map<std::string, int> firstByName_;
};

}  // namespace

ReadReport readDefinitions(std::string_view bytes, RecordList& records, const MessageSink& message)
{
    return Reader(bytes, records, message).run();
}

}  // namespace orvale

#include "model/definitions_reader.h"

#include <string>
#include <utility>

#include "model/grammar.h"
#include "model/text_scanner.h"

namespace orvale {

namespace {

using grammar::TopLevelLine;
using grammar::TriggerLine;

class Reader {
public:
    Reader(std::string_view bytes, std::size_t start, RecordList& records, NameIndex& names,
           const MessageSink& message)
        : scanner_(bytes, start), records_(records), names_(names), message_(message), firstRecord_(records.size())
    {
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
        switch (grammar::topLevelLine(line)) {
        case TopLevelLine::Ancillary: {
            AncillaryRecord& record = records_.appendEmpty();
            report_.ancillaryLines.push_back(scanner_.lineNumber());
            if (auto v = keywordWord(line, grammar::kAncillary)) store(record.name, *v);
            names_.add(record.name.view(), records_.count() - 1);
            break;
        }
        case TopLevelLine::Image:
            if (auto* r = current())
                if (auto v = keywordWord(line, grammar::kImage)) store(r->image, *v);
            break;
        case TopLevelLine::ExcludedAncillaries:
            if (auto* r = current())
                if (auto v = keywordRest(line, grammar::kExcludedAncillaries)) store(r->excludedAncillaries, *v);
            break;
        case TopLevelLine::ExcludeCultures:
            if (auto* r = current())
                if (auto v = keywordRest(line, grammar::kExcludeCultures)) store(r->excludeCultures, *v);
            break;
        case TopLevelLine::EffectsDescription:
            if (auto* r = current())
                if (auto v = keywordRest(line, grammar::kEffectsDescription)) store(r->effectsDescription, *v);
            break;
        case TopLevelLine::Description:
            if (auto* r = current())
                if (auto v = keywordWord(line, grammar::kDescription)) store(r->description, *v);
            break;
        case TopLevelLine::Effect:
            if (auto* r = current()) addEffect(*r, line);
            break;
        case TopLevelLine::Unique:
            if (auto* r = current()) r->unique = 1;
            break;
        case TopLevelLine::Trigger:
            readTrigger(line);
            break;
        case TopLevelLine::Unknown:
            return false;
        }
        return true;
    }

    // The rest of the line after "Effect" is appended, the whole effects
    // text loses its trailing spaces, and one "/" ends the entry.
    void addEffect(AncillaryRecord& record, std::string_view line)
    {
        bool cut = false;
        if (auto v = keywordRest(line, grammar::kEffect)) cut = record.effects.append(*v);
        record.effects.truncate(trimTrailingBlanks(record.effects.view()).size());
        cut = record.effects.push_back('/') || cut;
        if (cut) report_.cutLines.push_back(scanner_.lineNumber());
    }

    void readTrigger(std::string_view firstLine)
    {
        TriggerRecord trigger;
        ReadReport::Trigger seen;
        seen.line = scanner_.lineNumber();
        if (auto v = secondWord(firstLine)) store(trigger.name, *v);
        seen.name = trigger.name;

        int slot = 0;
        std::string_view line;
        while (scanner_.readLine(line)) {
            noteLineCut();
            switch (grammar::triggerLine(line)) {
            case TriggerLine::WhenToTest:
                if (auto v = secondWord(line)) store(trigger.whenToTest, *v);
                break;
            case TriggerLine::Condition:
                if (auto v = restAfterWords(line, 1)) storeCondition(trigger, 0, *v);
                break;
            case TriggerLine::AcquireAncillary:
                if (auto v = restAfterWords(line, 3)) store(trigger.chance, *v);
                seen.complete = true;
                break;
            case TriggerLine::And:
                ++slot;
                storeCondition(trigger, slot, line.substr(grammar::andConditionStart(line)));
                break;
            case TriggerLine::Other:
                break;
            }
            if (seen.complete) break;
        }

        // The trigger's name ties it to its ancillary: "trigger_" + name,
        // looked up among the records read so far (first of that name).
        ShortText ancillaryName;
        if (auto v = prefixWord(trigger.name.view(), grammar::kTriggerNamePrefix)) ancillaryName.assign(*v);
        const int index = names_.find(ancillaryName.view());
        if (index >= 0) {
            records_[index].trigger = std::move(trigger);
            seen.attached = true;
            seen.ancillaryIndex = index;
        } else if (message_) {
            message_("could not find");
        }
        report_.triggers.push_back(std::move(seen));
    }

    // A condition into slot `slot` (0..14) of the trigger being read; one
    // beyond the fifteenth is dropped and counted.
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
    NameIndex& names_;
    const MessageSink& message_;
    ReadReport report_;
    std::size_t firstRecord_;
};

}  // namespace

bool isGitLfsPointer(std::string_view bytes) noexcept { return bytes.starts_with("version https://git-lfs"); }

ReadReport readDefinitions(std::string_view bytes, RecordList& records, NameIndex& names, const MessageSink& message)
{
    if (isGitLfsPointer(bytes)) {
        ReadReport report;
        report.gitLfsPointer = true;
        return report;
    }
    const bool mark = bytes.starts_with(kUtf8ByteOrderMark);
    ReadReport report = Reader(bytes, mark ? kUtf8ByteOrderMark.size() : 0, records, names, message).run();
    report.byteOrderMark = mark;
    return report;
}

ReadReport readDefinitions(std::string_view bytes, RecordList& records, const MessageSink& message)
{
    NameIndex names(records);
    return readDefinitions(bytes, records, names, message);
}

}  // namespace orvale

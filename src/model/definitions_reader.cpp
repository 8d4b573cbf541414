/*
 * Turns the bytes of a definitions file into records and a report of where every value came from,
 * so that a later edit can touch single lines and leave the rest alone. One pass pulls lines from
 * the scanner: the top level fills the last record appended, and a trigger line hands control to a
 * nested loop that takes lines from the same scanner until the trigger ends. A finished trigger is
 * looked up by name at once, so its ancillary must already have been read. Records may hold
 * earlier reads; record indexes count from the start of the list, layouts from the first record of
 * this read.
 */
#include "model/definitions_reader.h"

#include <string>
#include <unordered_set>
#include <utility>

#include "model/grammar.h"
#include "model/text_scanner.h"

namespace orvale {

namespace {

using grammar::TopLevelLine;
using grammar::TriggerLine;

// The first word of a content line, for the report of a kept line.
std::string_view firstWord(std::string_view line) noexcept
{
    std::size_t i = 0;
    while (i < line.size() && isBlank(line[i])) ++i;
    std::size_t end = i;
    while (end < line.size() && !isBlank(line[end])) ++end;
    return line.substr(i, end - i);
}

// True for an empty line as well, so such lines are never reported as kept.
bool blankOnly(std::string_view line) noexcept
{
    for (const char c : line)
        if (!isBlank(c)) return false;
    return true;
}

// Serves one read: run() moves the report out at the end. The bytes, the records and the name
// index are borrowed and must outlive it. The index must already cover the records present at the
// start, or a trigger for one of them would count as unmatched.
class Reader {
public:
    Reader(std::string_view bytes, std::size_t start, RecordList& records, NameIndex& names)
        : bytes_(bytes), scanner_(bytes, start), records_(records), names_(names), firstRecord_(records.size())
    {
    }

    ReadReport run()
    {
        std::string_view line;
        while (scanner_.readLine(line)) {
            noteLineCut();
            topLevel(line);
        }
        // The move is written out because a member, unlike a local, is not moved from implicitly
        // on return.
        return std::move(report_);
    }

private:
    // The physical line the scanner delivered last, with its indentation
    // and its line end.
    LineSpan lastLine() const noexcept
    {
        LineSpan span;
        span.line = scanner_.lineNumber();
        // The scanner's offset may lie past the indentation, so the span walks back over spaces
        // and tabs; it stops at the previous line's end or at byte 0. If the scanner gives 11 and
        // 18 for a line indented by one tab and closed by CR LF, the span is 10 to 20.
        std::size_t begin = scanner_.lineOffset();
        while (begin > 0 && (bytes_[begin - 1] == ' ' || bytes_[begin - 1] == '\t')) --begin;
        span.begin = begin;
        std::size_t end = scanner_.lineEndOffset();
        // CR LF counts as two bytes, a lone CR or LF as one. A last line without a line end stops
        // at the end of the bytes.
        if (end < bytes_.size() && bytes_[end] == '\r') {
            ++end;
            if (end < bytes_.size() && bytes_[end] == '\n') ++end;
        } else if (end < bytes_.size() && bytes_[end] == '\n') {
            ++end;
        }
        span.end = end;
        return span;
    }

    void noteLineCut()
    {
        // A line cut here can be listed a second time by store() when its value is also too long
        // for the field, so the cut lines are not a set of distinct numbers.
        if (scanner_.lineWasCut()) report_.cutLines.push_back(scanner_.lineNumber());
    }

    template <typename Field>
    void store(Field& field, std::string_view text)
    {
        if (field.assign(text)) report_.cutLines.push_back(scanner_.lineNumber());
    }

    void keep(std::string_view line, int record, int trigger)
    {
        KeptLine kept;
        kept.line = scanner_.lineNumber();
        kept.text = line;
        kept.keyword = firstWord(line);
        kept.record = record;
        kept.trigger = trigger;
        report_.keptLines.push_back(std::move(kept));
    }

    // The record a definition line applies to; none before the first
    // "Ancillary" line (such lines are passed over and reported).
    AncillaryRecord* current()
    {
        // Comparing with the count at the start, not with zero, keeps a stray line from changing a
        // record of an earlier read. It also guarantees that currentLayout() has an element, since
        // this read adds records and layouts in pairs.
        if (records_.size() <= firstRecord_) {
            report_.orphanLines.push_back(scanner_.lineNumber());
            return nullptr;
        }
        return &records_.back();
    }

    DefinitionLayout& currentLayout() { return report_.layouts.back(); }

    // The line just read belongs to the current record's definition block.
    void extendBlock(const LineSpan& span)
    {
        // The block is one span from its first line to the last line that belongs to it. Blank
        // lines do not extend it themselves, so they fall inside when another definition line
        // follows and stay outside when they trail.
        ByteSpan& block = currentLayout().block;
        if (span.end > block.end) block.end = span.end;
    }

    // A line of `kind` of the current record's definition block.
    void noteField(LineKind kind)
    {
        const LineSpan span = lastLine();
        // The owner is the index in the whole record list, not in the layouts of this read.
        report_.fieldLines.push_back({records_.count() - 1, kind, span});
        extendBlock(span);
        inDefinition_ = true;
    }

    // A definition line of `field`; one whose value cannot be taken out of
    // it ("Image" with nothing after it, as the writer writes an empty one)
    // changes nothing, but is the field's line all the same.
    template <typename Field, typename Extract>
    void definitionLine(LineKind field, Field AncillaryRecord::*member, Extract extract)
    {
        // Tested before extract() runs, so a line with no record to go to is reported as an orphan
        // and gets no field line.
        AncillaryRecord* r = current();
        if (!r) return;
        if (auto v = extract()) store(r->*member, *v);
        noteField(field);
    }

    void topLevel(std::string_view line)
    {
        switch (grammar::topLevelLine(line)) {
        case TopLevelLine::Ancillary: {
            // The record and its layout are added together, which keeps layouts[i] matched to
            // record firstRecord_ + i; readTrigger() depends on that. A line without a name still
            // starts a record, with an empty name.
            AncillaryRecord& record = records_.appendEmpty();
            report_.ancillaryLines.push_back(scanner_.lineNumber());
            DefinitionLayout& layout = report_.layouts.emplace_back();
            layout.ancillaryLine = lastLine();
            layout.block = {layout.ancillaryLine.begin, layout.ancillaryLine.end};
            if (auto v = keywordWord(line, grammar::kAncillary)) store(record.name, *v);
            // Indexed at once, so that a trigger further down the file can find it. The stored
            // name is used, after any cut.
            names_.add(record.name.view(), records_.count() - 1);
            inDefinition_ = true;
            break;
        }
        case TopLevelLine::Image:
            definitionLine(LineKind::Image, &AncillaryRecord::image,
                           [&] { return keywordWord(line, grammar::kImage); });
            break;
        case TopLevelLine::ExcludedAncillaries:
            definitionLine(LineKind::ExcludedAncillaries, &AncillaryRecord::excludedAncillaries,
                           [&] { return keywordRest(line, grammar::kExcludedAncillaries); });
            break;
        case TopLevelLine::ExcludeCultures:
            definitionLine(LineKind::ExcludeCultures, &AncillaryRecord::excludeCultures,
                           [&] { return keywordRest(line, grammar::kExcludeCultures); });
            break;
        case TopLevelLine::EffectsDescription:
            definitionLine(LineKind::EffectsDescription, &AncillaryRecord::effectsDescription,
                           [&] { return keywordRest(line, grammar::kEffectsDescription); });
            break;
        case TopLevelLine::Description:
            definitionLine(LineKind::Description, &AncillaryRecord::description,
                           [&] { return keywordWord(line, grammar::kDescription); });
            break;
        case TopLevelLine::Effect:
            if (auto* r = current()) addEffect(*r, line);
            break;
        case TopLevelLine::Unique:
            if (auto* r = current()) {
                r->unique = 1;
                noteField(LineKind::Unique);
            }
            break;
        case TopLevelLine::Trigger:
            readTrigger(line);
            // Unknown lines after a trigger block belong to no record until the next definition
            // line turns this on again.
            inDefinition_ = false;
            break;
        case TopLevelLine::Unknown:
            if (blankOnly(line)) break;
            // An unknown line inside a definition becomes part of that record's block and is kept
            // under its index; elsewhere it is kept with -1 for both owners.
            if (inDefinition_ && records_.size() > firstRecord_) {
                extendBlock(lastLine());
                keep(line, records_.count() - 1, -1);
            } else {
                keep(line, -1, -1);
            }
            break;
        }
    }

    // The rest of the line after "Effect" is appended, the whole effects
    // text loses its trailing spaces, and one "/" ends the entry. Once an
    // entry no longer fits, the lines after it are kept as they stand.
    void addEffect(AncillaryRecord& record, std::string_view line)
    {
        // Taken before the append, because the entry that overflows is itself still noted as
        // Effect; the lines that follow it for the same record become ExtraEffect.
        const bool mapped = !effectsFull_.contains(records_.count() - 1);
        const bool cut = appendEffectEntry(record.effects, line);
        noteField(mapped ? LineKind::Effect : LineKind::ExtraEffect);
        if (cut) {
            report_.cutLines.push_back(scanner_.lineNumber());
            effectsFull_.insert(records_.count() - 1);
        }
    }

    // Reads on from the trigger's first line through its "AcquireAncillary" line, which is what
    // ends a block. Without one, the loop runs to the end of the bytes and `complete` stays false;
    // the trigger is still looked up, by its own name.
    void readTrigger(std::string_view firstLine)
    {
        TriggerRecord trigger;
        ReadReport::Trigger seen;
        seen.line = scanner_.lineNumber();
        seen.triggerLine = lastLine();
        seen.block = {seen.triggerLine.begin, seen.triggerLine.end};
        if (auto v = secondWord(firstLine)) store(trigger.name, *v);
        // Copied now because the trigger may be moved into its record below, while the report
        // needs the name either way.
        seen.name = trigger.name;
        // The index this trigger will have once it is pushed at the end. Field lines and kept
        // lines refer to it before then, so nothing else may be added to the triggers in between.
        const int self = static_cast<int>(report_.triggers.size());

        int slot = 0;
        std::string_view line;
        while (scanner_.readLine(line)) {
            noteLineCut();
            const LineSpan span = lastLine();
            seen.block.end = span.end;
            switch (grammar::triggerLine(line)) {
            case TriggerLine::WhenToTest:
                if (auto v = secondWord(line)) {
                    store(trigger.whenToTest, *v);
                    report_.fieldLines.push_back({self, LineKind::WhenToTest, span});
                } else {
                    keep(line, -1, self);
                }
                break;
            case TriggerLine::Condition:
                if (auto v = restAfterWords(line, 1)) {
                    storeCondition(trigger, 0, *v);
                    report_.fieldLines.push_back({self, LineKind::Condition, span});
                }
                break;
            case TriggerLine::AcquireAncillary:
                // The chance is what follows the first three words: "AcquireAncillary ring chance
                // 25" acquires "ring" and stores "25".
                if (auto v = restAfterWords(line, 3)) store(trigger.chance, *v);
                if (auto v = secondWord(line)) seen.acquires.assign(*v);
                report_.fieldLines.push_back({self, LineKind::AcquireAncillary, span});
                seen.complete = true;
                break;
            case TriggerLine::And:
                // Slot 0 is left to the "Condition" line, so the first "And" fills slot 1 even if
                // no "Condition" came before. The fourteenth "And" fills slot 14, the last; the
                // fifteenth asks for slot 15, is refused, and is noted as ExtraAnd.
                ++slot;
                report_.fieldLines.push_back(
                    {self, storeCondition(trigger, slot, line.substr(grammar::andConditionStart(line))) ? LineKind::And : LineKind::ExtraAnd,
                     span});
                break;
            case TriggerLine::Other:
                if (!blankOnly(line)) keep(line, -1, self);
                break;
            }
            if (seen.complete) break;
        }

        // The trigger belongs to the ancillary it acquires; to the one its
        // own name gives ("trigger_" + name) only when it names none. Looked
        // up among the records read so far (the first of that name).
        ShortText ancillaryName = seen.acquires;
        if (ancillaryName.empty())
            if (auto v = prefixWord(trigger.name.view(), grammar::kTriggerNamePrefix)) ancillaryName.assign(*v);
        // An empty name is not looked up, since records without a name are in the index too.
        const int index = ancillaryName.empty() ? -1 : names_.find(ancillaryName.view());
        seen.ancillaryIndex = index;
        // The index counts all records, the layouts only those of this read: with 100 records
        // present at the start, record 103 has layout 3.
        if (index >= 0 && static_cast<std::size_t>(index) >= firstRecord_) {
            DefinitionLayout& layout = report_.layouts[static_cast<std::size_t>(index) - firstRecord_];
            // The first trigger in the file wins. Later ones for the same record are counted and
            // reported but leave the record as it is.
            if (layout.trigger < 0) {
                records_[index].trigger = std::move(trigger);
                layout.trigger = self;
                seen.attached = true;
            } else {
                ++layout.moreTriggers;
                seen.further = true;
            }
        } else if (index >= 0) {
            seen.further = true;  // a record of an earlier read
        }
        // Pushed whatever the lookup gave; an index below zero is what marks the trigger as
        // unmatched in the message.
        report_.triggers.push_back(std::move(seen));
    }

    // A condition into slot `slot` (0..14) of the trigger being read; one
    // beyond the fifteenth is not stored and is counted (false).
    bool storeCondition(TriggerRecord& trigger, int slot, std::string_view text)
    {
        bool cut = false;
        if (!trigger.setCondition(slot, text, &cut)) {
            ++report_.droppedConditions;
            return false;
        }
        if (cut) report_.cutLines.push_back(scanner_.lineNumber());
        return true;
    }

    // The whole input, byte order mark included, so that spans are offsets into the file as it was
    // read.
    std::string_view bytes_;
    TextScanner scanner_;
    RecordList& records_;
    NameIndex& names_;
    ReadReport report_;
    // How many records there were before this read; lower indexes belong to earlier reads and are
    // not changed here.
    std::size_t firstRecord_;
    // The last line at the top level belonged to a definition block (no
    // trigger block since its "Ancillary" line).
    bool inDefinition_ = false;
    // Records whose effects text is full: their later "Effect" lines give no entry.
    std::unordered_set<int> effectsFull_;
};

}  // namespace

bool isGitLfsPointer(std::string_view bytes) noexcept { return bytes.starts_with("version https://git-lfs"); }

std::string gitLfsPointerMessage(std::string_view path)
{
    return std::string(path) + " is a Git LFS pointer, not the file itself: run git lfs pull";
}

// A Git LFS pointer is recognised before any parsing, so the records and the index stay untouched
// and the report carries just that flag.
ReadReport readDefinitions(std::string_view bytes, RecordList& records, NameIndex& names, const MessageSink& message)
{
    if (isGitLfsPointer(bytes)) {
        ReadReport report;
        report.gitLfsPointer = true;
        return report;
    }
    const bool mark = bytes.starts_with(kUtf8ByteOrderMark);
    // Reading starts after the byte order mark, which would otherwise be part of the first line
    // and could hide its keyword. Offsets still count from the first byte of the file.
    ReadReport report = Reader(bytes, mark ? kUtf8ByteOrderMark.size() : 0, records, names).run();
    report.byteOrderMark = mark;
    if (message && report.unmatchedTriggerCount() > 0) message(unmatchedTriggersMessage(report));
    return report;
}

// Builds the index from the records already present, so triggers that name one of them are
// reported as further rather than unmatched.
ReadReport readDefinitions(std::string_view bytes, RecordList& records, const MessageSink& message)
{
    NameIndex names(records);
    return readDefinitions(bytes, records, names, message);
}

// An owner is a record index for kinds before WhenToTest and a trigger index from there on. Both
// tests are needed, as record 3 and trigger 3 share the number; the order of the LineKind values
// must keep the two groups apart.
BlockLines ReadReport::definitionLines(int record) const
{
    BlockLines lines;
    for (const FieldLine& line : fieldLines)
        if (line.owner == record && line.kind < LineKind::WhenToTest) lines.add(line);
    return lines;
}

BlockLines ReadReport::triggerLines(int trigger) const
{
    BlockLines lines;
    for (const FieldLine& line : fieldLines)
        if (line.owner == trigger && line.kind >= LineKind::WhenToTest) lines.add(line);
    return lines;
}

// Adds one line to the effects text and returns true when something did not fit. With "A 1/"
// stored and "B 2  " as the rest of the line, the text becomes "A 1/B 2/". A line from which no
// value can be taken still adds its "/", which makes an empty entry.
bool appendEffectEntry(LongText& effects, std::string_view line)
{
    bool cut = false;
    if (auto v = keywordRest(line, grammar::kEffect)) cut = effects.append(*v);
    effects.truncate(trimTrailingBlanks(effects.view()).size());
    // The push stands first so that it also runs after a cut: trimming may have freed room for the
    // "/".
    return effects.push_back('/') || cut;
}

std::string unmatchedTriggersMessage(const ReadReport& report)
{
    // The list is gathered first, because the number of triggers found decides between singular
    // and plural in the sentence put before it.
    std::string text;
    std::size_t count = 0;
    for (const auto& t : report.triggers) {
        if (t.ancillaryIndex >= 0) continue;
        ++count;
        text += "\n";
        text += t.name.empty() ? std::string("(a trigger without a name)") : t.name.str();
        text += " (line " + std::to_string(t.line) + ")";
    }
    if (count == 0) return {};
    return std::string("could not find") + (count == 1 ? " the ancillary of this trigger" : " the ancillaries of these triggers") +
           ", which " + (count == 1 ? "is" : "are") + " kept in the file as " + (count == 1 ? "it stands" : "they stand") +
           ":" + text;
}

}  // namespace orvale

#include "model/definitions_document.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <unordered_map>
#include <utility>

#include "model/definitions_writer.h"
#include "model/grammar.h"
#include "model/name_index.h"
#include "model/text_scanner.h"

namespace orvale {

namespace {

std::function<void(std::string&)>& documentFault()
{
    static std::function<void(std::string&)> fault;
    return fault;
}

constexpr std::string_view kIndent = "    ";
constexpr std::string_view kAndIndent = "          ";

bool isLineEnd(char c) noexcept { return c == '\r' || c == '\n'; }

// Text in the writer's CR LF form with `eol` line ends instead.
std::string withLineEnd(std::string_view crlf, std::string_view eol)
{
    if (eol == "\r\n") return std::string(crlf);
    std::string out;
    out.reserve(crlf.size());
    for (std::size_t at = 0; at < crlf.size();) {
        const std::size_t next = crlf.find("\r\n", at);
        if (next == std::string_view::npos) {
            out.append(crlf.substr(at));
            break;
        }
        out.append(crlf.substr(at, next - at));
        out.append(eol);
        at = next + 2;
    }
    return out;
}

std::string fieldLine(std::string_view indent, std::string_view keyword, std::string_view value)
{
    std::string line;
    line.reserve(indent.size() + keyword.size() + 1 + value.size());
    line += indent;
    line += keyword;
    line += ' ';
    line += value;
    return line;
}

// An effects entry as the writer writes it.
std::string effectLine(std::string_view entry) { return fieldLine(kIndent, grammar::kEffect, effectLineValue(entry)); }

// The content line (indentation, comment and line end removed) of the
// physical line at `span`, as the reader saw it.
std::string_view contentOf(std::string_view bytes, const LineSpan& span)
{
    std::size_t begin = span.begin;
    while (begin < span.end && (bytes[begin] == ' ' || bytes[begin] == '\t')) ++begin;
    TextScanner scanner(bytes.substr(begin, span.end - begin));
    std::string_view line;
    if (!scanner.readLine(line)) return {};
    return line;
}

// The new file as the old bytes with pieces replaced, removed or inserted.
class Edits {
public:
    Edits(std::string_view bytes, std::size_t start, std::string_view eol) : bytes_(bytes), start_(start), eol_(eol) {}

    // The line at `span` becomes `content`, keeping a line end when it had
    // one and, with `keepComment`, the comment it ends with (for lines whose
    // value ends at a blank, which a comment after it leaves as it is).
    void replaceLine(const LineSpan& span, std::string content, bool keepComment = false)
    {
        if (keepComment) {
            std::string_view old = bytes_.substr(span.begin, span.end - span.begin);
            old = old.substr(0, std::min(old.find_first_of("\r\n"), old.size()));
            old = old.substr(0, std::min(old.find('\0'), old.size()));
            if (const std::size_t comment = old.find(grammar::kCommentStart); comment != std::string_view::npos) {
                content += ' ';
                content += old.substr(comment);
            }
        }
        if (span.end > span.begin && isLineEnd(bytes_[span.end - 1])) content += eol_;
        pieces_.push_back({span.begin, span.end, std::move(content)});
    }
    void removeLine(const LineSpan& span) { pieces_.push_back({span.begin, span.end, {}}); }
    void replaceText(std::size_t begin, std::size_t end, std::string text)
    {
        pieces_.push_back({begin, end, std::move(text)});
    }
    // Whole lines, each ended by the file's line end, at `pos` (a line's
    // start or end); after a last line without a line end, one comes first.
    void insertLines(std::size_t pos, const std::vector<std::string>& lines)
    {
        std::string text;
        for (const std::string& line : lines) {
            text += line;
            text += eol_;
        }
        insertText(pos, std::move(text));
    }
    void insertText(std::size_t pos, std::string text)
    {
        if (text.empty()) return;
        if (pos > start_ && !isLineEnd(bytes_[pos - 1])) text.insert(0, eol_);
        pieces_.push_back({pos, pos, std::move(text)});
    }

    [[nodiscard]] bool empty() const noexcept { return pieces_.empty(); }

    [[nodiscard]] std::string assemble()
    {
        std::stable_sort(pieces_.begin(), pieces_.end(),
                         [](const Piece& a, const Piece& b) { return a.begin < b.begin; });
        std::string out;
        out.reserve(bytes_.size() + 256);
        std::size_t cursor = 0;
        for (const Piece& p : pieces_) {
            if (p.begin > cursor) out.append(bytes_.substr(cursor, p.begin - cursor));
            out += p.text;
            cursor = std::max(cursor, p.end);
        }
        out.append(bytes_.substr(std::min(cursor, bytes_.size())));
        return out;
    }

private:
    struct Piece {
        std::size_t begin;
        std::size_t end;
        std::string text;
    };
    std::string_view bytes_;
    std::size_t start_;
    std::string_view eol_;
    std::vector<Piece> pieces_;
};

// Old items standing on `lines` (one each) become `next`: items both keep
// (the longest common run, in order) keep their lines; the others are
// rewritten in place, removed or inserted, by `render`. Insertions with no
// line before them go at `anchor`.
template <class Render>
void editItems(Edits& edits, const std::vector<LineSpan>& lines, const std::vector<std::string_view>& old,
               const std::vector<std::string_view>& next, std::size_t anchor, bool keepComments, Render render)
{
    const std::size_t n = std::min(old.size(), lines.size());
    const std::size_t m = next.size();
    // common[i][j]: the longest common run of old[i..] and next[j..].
    std::vector<std::vector<int>> common(n + 1, std::vector<int>(m + 1, 0));
    for (std::size_t i = n; i-- > 0;)
        for (std::size_t j = m; j-- > 0;)
            common[i][j] = old[i] == next[j] ? common[i + 1][j + 1] + 1 : std::max(common[i + 1][j], common[i][j + 1]);

    std::vector<std::size_t> removed;
    std::vector<std::size_t> inserted;
    std::size_t previousEnd = anchor;
    bool havePrevious = false;
    const auto flush = [&](std::size_t nextOld) {
        const std::size_t paired = std::min(removed.size(), inserted.size());
        for (std::size_t k = 0; k < paired; ++k)
            edits.replaceLine(lines[removed[k]], render(next[inserted[k]]), keepComments);
        for (std::size_t k = paired; k < removed.size(); ++k) edits.removeLine(lines[removed[k]]);
        if (inserted.size() > paired) {
            std::size_t at = anchor;
            if (!removed.empty()) at = lines[removed.back()].end;
            else if (havePrevious) at = previousEnd;
            else if (nextOld < n) at = lines[nextOld].begin;
            std::vector<std::string> text;
            for (std::size_t k = paired; k < inserted.size(); ++k) text.push_back(render(next[inserted[k]]));
            edits.insertLines(at, text);
        }
        if (!removed.empty()) {
            previousEnd = lines[removed.back()].end;
            havePrevious = true;
        }
        removed.clear();
        inserted.clear();
    };
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < n || j < m) {
        if (i < n && j < m && old[i] == next[j] && common[i][j] == common[i + 1][j + 1] + 1) {
            flush(i);
            previousEnd = lines[i].end;
            havePrevious = true;
            ++i;
            ++j;
        } else if (j < m && (i == n || common[i][j + 1] >= common[i + 1][j])) {
            inserted.push_back(j++);
        } else {
            removed.push_back(i++);
        }
    }
    flush(n);
}

// The definition fields in the writer's order, with their keyword and value.
struct TextField {
    DefinitionField field;
    std::string_view keyword;
    std::string_view (*value)(const AncillaryRecord&);
};
const TextField kTextFields[] = {
    {DefinitionField::Image, grammar::kImage, [](const AncillaryRecord& r) { return r.image.view(); }},
    {DefinitionField::ExcludedAncillaries, grammar::kExcludedAncillaries,
     [](const AncillaryRecord& r) { return r.excludedAncillaries.view(); }},
    {DefinitionField::ExcludeCultures, grammar::kExcludeCultures,
     [](const AncillaryRecord& r) { return r.excludeCultures.view(); }},
    {DefinitionField::Description, grammar::kDescription, [](const AncillaryRecord& r) { return r.description.view(); }},
    {DefinitionField::EffectsDescription, grammar::kEffectsDescription,
     [](const AncillaryRecord& r) { return r.effectsDescription.view(); }},
};
constexpr DefinitionField kWriterOrder[] = {
    DefinitionField::Image,       DefinitionField::Unique,      DefinitionField::ExcludedAncillaries,
    DefinitionField::ExcludeCultures, DefinitionField::Description, DefinitionField::EffectsDescription,
    DefinitionField::Effect,
};

// Where a line of `field` that the block lacks goes: after the last line of
// the nearest field before it in the writer's order, else after the
// "Ancillary" line.
std::size_t anchorFor(const DefinitionLayout& layout, const BlockLines& lines, DefinitionField field)
{
    std::size_t at = layout.ancillaryLine.end;
    for (const DefinitionField f : kWriterOrder) {
        if (f == field) break;
        if (!lines[f].empty()) at = lines[f].back().end;
    }
    return at;
}

// A text field that changed: its last line rewritten, all its lines gone
// when it becomes empty ("Image", which the writer always writes, keeps
// one), one line added when it had none.
void editTextField(Edits& edits, const std::vector<LineSpan>& lines, std::size_t anchor, std::string_view indent,
                   std::string_view keyword, std::string_view value, bool keepWhenEmpty, bool keepComment)
{
    if (value.empty() && !keepWhenEmpty) {
        for (const LineSpan& line : lines) edits.removeLine(line);
        return;
    }
    if (lines.empty()) {
        edits.insertLines(anchor, {fieldLine(indent, keyword, value)});
        return;
    }
    // Earlier lines of the field only matter when the last one stores nothing.
    if (value.empty())
        for (std::size_t k = 0; k + 1 < lines.size(); ++k) edits.removeLine(lines[k]);
    edits.replaceLine(lines.back(), fieldLine(indent, keyword, value), keepComment);
}

void editDefinition(Edits& edits, const DefinitionLayout& layout, const BlockLines& lines, const AncillaryRecord& old,
                    const AncillaryRecord& next)
{
    if (old.name != next.name)
        edits.replaceLine(layout.ancillaryLine, fieldLine({}, grammar::kAncillary, next.name), true);
    for (const TextField& f : kTextFields) {
        const std::string_view value = f.value(next);
        if (value == f.value(old)) continue;
        // A value that ends at a blank ("Image", "Description") leaves a
        // comment after it as it is; one taken to the end of the line would
        // take the blank before the comment in.
        const bool word = f.field == DefinitionField::Image || f.field == DefinitionField::Description;
        editTextField(edits, lines[f.field], anchorFor(layout, lines, f.field), kIndent, f.keyword, value,
                      f.field == DefinitionField::Image, word);
    }
    if ((old.unique != 0) != (next.unique != 0)) {
        if (next.unique)
            edits.insertLines(anchorFor(layout, lines, DefinitionField::Unique),
                              {std::string(kIndent) + std::string(grammar::kUnique)});
        else
            for (const LineSpan& line : lines[DefinitionField::Unique]) edits.removeLine(line);
    }
    if (old.effects != next.effects)
        editItems(edits, lines[DefinitionField::Effect], effectEntries(old.effects.view()),
                  effectEntries(next.effects.view()), anchorFor(layout, lines, DefinitionField::Effect), true,
                  effectLine);
}

std::vector<std::string_view> conditionSlots(const TriggerRecord& t, int from, int to)
{
    std::vector<std::string_view> out;
    for (int slot = from; slot < to; ++slot) out.push_back(t.condition(slot));
    return out;
}

// The conditions of `next` that "and" lines are to give (slots 1 up to its
// last used slot, an empty slot between them included), when they are not
// those that the block's `mapped` "and" lines give `old`; nothing when the
// "and" lines stay as they are.
std::optional<std::vector<std::string_view>> andsToWrite(const TriggerRecord& old, const TriggerRecord& next, int mapped)
{
    int last = 0;
    for (int slot = 1; slot < TriggerRecord::kMaxConditions; ++slot)
        if (!next.condition(slot).empty()) last = slot;
    const std::vector<std::string_view> before = conditionSlots(old, 1, 1 + mapped);
    if (last <= mapped && conditionSlots(next, 1, 1 + mapped) == before) return std::nullopt;
    return conditionSlots(next, 1, 1 + last);
}

std::string acquireLine(std::string_view ancillary, std::string_view chance)
{
    return fieldLine(kIndent, grammar::kAcquireAncillary, ancillary) + ' ' + std::string(grammar::kChance) + ' ' +
           std::string(chance);
}

void editTrigger(Edits& edits, const ReadReport::Trigger& layout, const BlockLines& lines, const AncillaryRecord& old,
                 const AncillaryRecord& next)
{
    const std::vector<LineSpan>& whenToTest = lines[LineKind::WhenToTest];
    const std::vector<LineSpan>& conditionLines = lines[LineKind::Condition];
    const std::vector<LineSpan>& andLines = lines[LineKind::And];
    const std::vector<LineSpan>& acquireLines = lines[LineKind::AcquireAncillary];
    const TriggerRecord& a = old.trigger;
    const TriggerRecord& b = next.trigger;
    if (a == b) return;
    if (a.name != b.name) edits.replaceLine(layout.triggerLine, fieldLine({}, grammar::kTrigger, b.name), true);
    if (a.whenToTest != b.whenToTest)
        editTextField(edits, whenToTest, layout.triggerLine.end, kIndent, grammar::kWhenToTest, b.whenToTest,
                      false, true);
    const std::size_t conditionAnchor = whenToTest.empty() ? layout.triggerLine.end : whenToTest.back().end;
    if (a.condition(0) != b.condition(0))
        editTextField(edits, conditionLines, conditionAnchor, kIndent, grammar::kCondition, b.condition(0),
                      false, false);
    const int mapped = static_cast<int>(andLines.size());
    if (const auto newAnds = andsToWrite(a, b, mapped)) {
        const std::size_t andAnchor = conditionLines.empty() ? conditionAnchor : conditionLines.back().end;
        editItems(edits, andLines, conditionSlots(a, 1, 1 + mapped), *newAnds, andAnchor, false,
                  [](std::string_view c) { return fieldLine(kAndIndent, grammar::kAnd, c); });
    }
    if (a.chance != b.chance) {
        const std::string_view acquires = layout.acquires.empty() ? next.name.view() : layout.acquires.view();
        if (!acquireLines.empty())
            edits.replaceLine(acquireLines.back(), acquireLine(acquires, b.chance));
        else
            edits.insertLines(layout.block.end, {acquireLine(acquires, b.chance)});
    }
}

bool hasTrigger(const TriggerRecord& t)
{
    return !t.name.empty() || !t.whenToTest.empty() || !t.chance.empty() || t.conditionCount() > 0;
}

// A trigger block in the writer's form, always with its "Trigger" and its
// "AcquireAncillary" line (which the writer leaves out for an empty name or
// chance), so that the block begins and ends where it is meant to.
std::string triggerBlock(const AncillaryRecord& record)
{
    const TriggerRecord& t = record.trigger;
    std::string out = ";------------------------------------------\r\n";
    out += fieldLine({}, grammar::kTrigger, t.name) + "\r\n";
    if (!t.whenToTest.empty()) out += fieldLine(kIndent, grammar::kWhenToTest, t.whenToTest) + "\r\n";
    if (t.conditionCount() > 0) out += conditionsText(t) + "\r\n";
    out += acquireLine(record.name, t.chance) + "\r\n";
    out += "\r\n";
    return out;
}

// What reading the edited file gives for `next`, which stands where `old`
// stood: the record, plus what the file's kept lines add to what it holds.
AncillaryRecord expectedRecord(std::string_view bytes, const BlockLines& lines, const BlockLines* trigger,
                               const AncillaryRecord& old, const AncillaryRecord& next)
{
    AncillaryRecord out = next;
    if (old.effects != next.effects)
        for (const LineSpan& extra : lines[LineKind::ExtraEffect]) appendEffectEntry(out.effects, contentOf(bytes, extra));
    if (trigger && !(*trigger)[LineKind::ExtraAnd].empty()) {
        const int mapped = static_cast<int>((*trigger)[LineKind::And].size());
        if (const auto written = andsToWrite(old.trigger, next.trigger, mapped)) {
            // The kept "and" lines follow those written, and take the slots after them.
            int slot = static_cast<int>(written->size());
            for (const LineSpan& extra : (*trigger)[LineKind::ExtraAnd]) {
                const std::string_view line = contentOf(bytes, extra);
                const std::size_t start = grammar::andConditionStart(line);
                ++slot;
                if (start != std::string_view::npos) out.trigger.setCondition(slot, line.substr(start));
            }
        }
    }
    return out;
}

std::string fieldsDiffering(const AncillaryRecord& a, const AncillaryRecord& b)
{
    std::vector<std::string_view> names;
    if (a.name != b.name) names.push_back("name");
    if (a.image != b.image) names.push_back("Image");
    if (a.unique != b.unique) names.push_back("Unique");
    if (a.excludedAncillaries != b.excludedAncillaries) names.push_back("ExcludedAncillaries");
    if (a.excludeCultures != b.excludeCultures) names.push_back("ExcludeCultures");
    if (a.description != b.description) names.push_back("Description");
    if (a.effectsDescription != b.effectsDescription) names.push_back("EffectsDescription");
    if (a.effects != b.effects) names.push_back("effects");
    if (!(a.trigger == b.trigger)) names.push_back("trigger");
    std::string out;
    for (const std::string_view n : names) {
        if (!out.empty()) out += ", ";
        out += n;
    }
    return out;
}

}  // namespace

std::string_view lineEndOf(std::string_view bytes) noexcept
{
    const std::size_t at = bytes.find_first_of("\r\n");
    if (at == std::string_view::npos) return "\r\n";
    if (bytes[at] == '\n') return "\n";
    return at + 1 < bytes.size() && bytes[at + 1] == '\n' ? std::string_view("\r\n") : std::string_view("\r");
}

DocumentSave editDefinitions(std::string_view bytes, const ReadReport& report, const RecordList& records,
                             const std::vector<RecordEdit>& edits, const std::vector<AncillaryRecord>& added,
                             const platform::LocalTime& time)
{
    DocumentSave save;
    const std::size_t start = report.byteOrderMark ? kUtf8ByteOrderMark.size() : 0;
    const std::string_view eol = lineEndOf(bytes.substr(start));
    Edits pieces(bytes, start, eol);

    std::size_t lastDefinitionEnd = 0;
    bool anyDefinition = false;
    for (const DefinitionLayout& d : report.layouts) {
        lastDefinitionEnd = std::max(lastDefinitionEnd, d.block.end);
        anyDefinition = true;
    }
    // New triggers go after the last trigger block; before it when it has
    // no "AcquireAncillary" line, since it then runs on to the end and would
    // take them in.
    std::size_t lastTriggerEnd = start;
    for (const auto& t : report.triggers) lastTriggerEnd = std::max(lastTriggerEnd, t.block.end);
    if (report.triggers.empty()) lastTriggerEnd = bytes.size();
    else if (!report.triggers.back().complete) lastTriggerEnd = report.triggers.back().block.begin;

    // The lines of the blocks edited, gathered in one pass.
    std::unordered_map<int, BlockLines> definitionLines;
    std::unordered_map<int, BlockLines> triggerLines;
    for (const RecordEdit& edit : edits) {
        if (edit.record < 0 || static_cast<std::size_t>(edit.record) >= report.layouts.size()) continue;
        definitionLines[edit.record];
        if (const int t = report.layouts[static_cast<std::size_t>(edit.record)].trigger; t >= 0) triggerLines[t];
    }
    if (!definitionLines.empty()) {
        for (const FieldLine& line : report.fieldLines) {
            auto& owners = line.kind < LineKind::WhenToTest ? definitionLines : triggerLines;
            if (const auto found = owners.find(line.owner); found != owners.end()) found->second.add(line);
        }
    }

    std::vector<std::pair<std::size_t, std::string>> newTriggers;  // position, writer's block
    for (const RecordEdit& edit : edits) {
        if (edit.record < 0 || static_cast<std::size_t>(edit.record) >= report.layouts.size() ||
            edit.record >= records.count())
            continue;
        const AncillaryRecord& old = records[edit.record];
        if (old == edit.next) continue;
        const DefinitionLayout& layout = report.layouts[static_cast<std::size_t>(edit.record)];
        const ReadReport::Trigger* trigger =
            layout.trigger >= 0 ? &report.triggers[static_cast<std::size_t>(layout.trigger)] : nullptr;
        const BlockLines& lines = definitionLines[edit.record];
        const BlockLines* blockLines = trigger ? &triggerLines[layout.trigger] : nullptr;
        editDefinition(pieces, layout, lines, old, edit.next);
        if (trigger) {
            editTrigger(pieces, *trigger, *blockLines, old, edit.next);
        } else if (!(old.trigger == edit.next.trigger) && hasTrigger(edit.next.trigger)) {
            newTriggers.emplace_back(std::max(lastTriggerEnd, layout.block.end), triggerBlock(edit.next));
        }
        save.meant[edit.record] = expectedRecord(bytes, lines, blockLines, old, edit.next);
        save.changed = true;
    }

    std::size_t definitionAt = bytes.size();
    if (anyDefinition) definitionAt = lastDefinitionEnd;
    else if (!report.triggers.empty()) definitionAt = report.triggers.front().block.begin;
    std::string newDefinitions;
    for (const AncillaryRecord& record : added) {
        writeDefinitionBlock(record, newDefinitions);
        if (hasTrigger(record.trigger)) newTriggers.emplace_back(std::max(lastTriggerEnd, definitionAt), triggerBlock(record));
        save.added.append(record);
        save.changed = true;
    }
    pieces.insertText(definitionAt, withLineEnd(newDefinitions, eol));
    for (auto& [at, block] : newTriggers) pieces.insertText(at, withLineEnd(block, eol));
    save.newTriggers = static_cast<int>(newTriggers.size());

    if (!save.changed) {
        save.bytes.assign(bytes);
        return save;
    }
    // The writer's own header: its time line tells when it was last saved.
    const std::string_view text = bytes.substr(start);
    if (text.starts_with(kHeaderStart)) {
        const std::size_t firstEnd = text.find_first_of("\r\n");
        std::size_t second = firstEnd;
        if (second != std::string_view::npos && text[second] == '\r' && second + 1 < text.size() && text[second + 1] == '\n')
            ++second;
        if (second != std::string_view::npos && ++second < text.size() && text[second] == grammar::kCommentStart) {
            const std::size_t end = std::min(text.find_first_of("\r\n", second), text.size());
            pieces.replaceText(start + second + 1, start + end, formatTimeText(time));
        }
    }
    save.bytes = pieces.assemble();
    if (documentFault()) documentFault()(save.bytes);
    return save;
}

std::string readBackLosses(const DocumentSave& save, const ReadReport& before, const RecordList& records)
{
    RecordList back;
    NameIndex names;
    const ReadReport report = readDefinitions(save.bytes, back, names);
    const int read = std::min(static_cast<int>(before.layouts.size()), records.count());
    const int meantCount = read + save.added.count();
    const auto expectedAt = [&](int i) -> const AncillaryRecord& {
        if (i >= read) return save.added[i - read];
        const auto found = save.meant.find(i);
        return found != save.meant.end() ? found->second : records[i];
    };
    std::vector<std::string> losses;
    if (back.count() != meantCount)
        losses.push_back(std::to_string(meantCount - std::min(back.count(), meantCount)) + " of " +
                         std::to_string(meantCount) + " ancillaries (the file would hold " + std::to_string(back.count()) +
                         ")");
    const int common = std::min(back.count(), meantCount);
    for (int i = 0; i < common; ++i)
        if (!(back[i] == expectedAt(i)))
            losses.push_back("ancillary " + expectedAt(i).name.str() + ": " + fieldsDiffering(expectedAt(i), back[i]));

    const std::size_t triggersMeant = before.triggers.size() + static_cast<std::size_t>(save.newTriggers);
    if (report.triggers.size() != triggersMeant)
        losses.push_back("triggers: " + std::to_string(report.triggers.size()) + " instead of " +
                         std::to_string(triggersMeant));
    const std::size_t layouts = std::min(report.layouts.size(), before.layouts.size());
    for (std::size_t i = 0; i < layouts; ++i)
        if (report.layouts[i].moreTriggers != before.layouts[i].moreTriggers)
            losses.push_back("the further triggers of " + expectedAt(static_cast<int>(i)).name.str());
    if (report.unmatchedTriggerCount() != before.unmatchedTriggerCount())
        losses.push_back("triggers without their ancillary: " + std::to_string(report.unmatchedTriggerCount()) +
                         " instead of " + std::to_string(before.unmatchedTriggerCount()));
    bool keptSame = report.keptLines.size() == before.keptLines.size();
    for (std::size_t i = 0; keptSame && i < report.keptLines.size(); ++i)
        keptSame = report.keptLines[i].text == before.keptLines[i].text;
    if (!keptSame)
        losses.push_back("lines kept as they stand: " + std::to_string(report.keptLines.size()) + " instead of " +
                         std::to_string(before.keptLines.size()));
    if (losses.empty()) return {};

    std::string message =
        "Save did not replace export_descr_ancillaries.txt: the file it made does not read back to your edits. "
        "Saving it would have lost:";
    constexpr std::size_t kShown = 12;
    for (std::size_t i = 0; i < losses.size() && i < kShown; ++i) message += "\n" + losses[i];
    if (losses.size() > kShown) message += "\nand " + std::to_string(losses.size() - kShown) + " more";
    message += "\nThe file is as it was, and your edits are kept.";
    return message;
}

void setDocumentFault(std::function<void(std::string&)> fault) { documentFault() = std::move(fault); }

}  // namespace orvale

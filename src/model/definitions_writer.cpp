#include "model/definitions_writer.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace orvale {

namespace {

constexpr std::string_view kCrLf = "\r\n";
constexpr std::string_view kSeparator = ";------------------------------------------\r\n";
constexpr std::string_view kDefinitionsBanner =
    ";===============================================================\r\n"
    ";== ANCILLARY DATA STARTS HERE ==\r\n"
    ";===============================================================\r\n"
    "\r\n";
constexpr std::string_view kTriggersBanner =
    ";===============================================================\r\n"
    ";== ANCILLARY TRIGGERS START HERE ==\r\n"
    ";===============================================================\r\n"
    "\r\n";

void appendTwoDigits(std::string& out, int value, char padding)
{
    if (value < 0) value = 0;
    value %= 100;
    out.push_back(value >= 10 ? static_cast<char>('0' + value / 10) : padding);
    out.push_back(static_cast<char>('0' + value % 10));
}

// Copies a short piece without a call into the C library: overlapping
// fixed-size copies, which the compiler turns into plain moves.
inline void copyPiece(char* dst, const char* src, std::size_t n) noexcept
{
    if (n >= 16) {
        if (n > 32) {
            std::memcpy(dst, src, n);
            return;
        }
        std::memcpy(dst, src, 16);
        std::memcpy(dst + n - 16, src + n - 16, 16);
    } else if (n >= 8) {
        std::memcpy(dst, src, 8);
        std::memcpy(dst + n - 8, src + n - 8, 8);
    } else if (n >= 4) {
        std::memcpy(dst, src, 4);
        std::memcpy(dst + n - 4, src + n - 4, 4);
    } else {
        for (std::size_t i = 0; i < n; ++i) dst[i] = src[i];
    }
}

// Builds the text of whole blocks in a buffer of its own and hands it to the
// output in large appends. A block never needs more than kBlockRoom: a
// definition block has at most nine lines of fields of at most 255
// characters and one line per effect entry (at most 128, since each takes
// two characters of a 255-character field); a trigger block at most 20 lines.
class BlockWriter {
public:
    void put(std::string_view text) noexcept
    {
        copyPiece(cursor_, text.data(), text.size());
        cursor_ += text.size();
    }
    void line(std::string_view prefix, std::string_view value) noexcept
    {
        put(prefix);
        put(value);
        put(kCrLf);
    }
    // Called after each block: hands the text over once the room left might
    // not hold another block.
    void blockDone(std::string& out)
    {
        if (buffer_ + sizeof buffer_ - cursor_ < static_cast<std::ptrdiff_t>(kBlockRoom)) flushTo(out);
    }
    void flushTo(std::string& out)
    {
        out.append(buffer_, static_cast<std::size_t>(cursor_ - buffer_));
        cursor_ = buffer_;
    }

private:
    static constexpr std::size_t kBlockRoom = 8192;
    char buffer_[8 * kBlockRoom];
    char* cursor_ = buffer_;
};

// Adapts a string to the same interface, for texts built on their own.
class StringWriter {
public:
    explicit StringWriter(std::string& out) : out_(out) {}
    void put(std::string_view text) { out_.append(text); }
    void line(std::string_view prefix, std::string_view value)
    {
        put(prefix);
        put(value);
        put(kCrLf);
    }

private:
    std::string& out_;
};

void writeDefinitionBlock(BlockWriter& w, const AncillaryRecord& r)
{
    w.put(kSeparator);
    if (!r.name.empty()) w.line("Ancillary ", r.name);
    w.line("    Image ", r.image);
    if (r.unique) w.put("    Unique\r\n");
    if (!r.excludedAncillaries.empty()) w.line("    ExcludedAncillaries ", r.excludedAncillaries);
    if (!r.excludeCultures.empty()) w.line("    ExcludeCultures ", r.excludeCultures);
    if (!r.description.empty()) w.line("    Description ", r.description);
    if (!r.effectsDescription.empty()) w.line("    EffectsDescription ", r.effectsDescription);
    if (r.effects.empty()) return;
    std::string_view effects = r.effects.view();
    for (std::size_t slash = effects.find('/'); slash != std::string_view::npos; slash = effects.find('/')) {
        std::string_view entry = effects.substr(0, slash);
        if (!entry.empty() && entry.back() == ' ') entry.remove_suffix(1);
        w.line("    Effect ", entry);
        effects.remove_prefix(slash + 1);
    }
    w.put(kCrLf);
}

template <typename Writer>
void appendConditions(Writer& w, const TriggerRecord& t, int n)
{
    w.put("    Condition ");
    if (n == 0) return;
    w.put(t.condition(0));
    w.put(kCrLf);
    for (int i = 1; i < n; ++i) w.line("          and ", t.condition(i));
}

void writeTriggerBlock(BlockWriter& w, const AncillaryRecord& r)
{
    const TriggerRecord& t = r.trigger;
    w.put(kSeparator);
    if (!t.name.empty()) w.line("Trigger ", t.name);
    if (!t.whenToTest.empty()) w.line("    WhenToTest ", t.whenToTest);
    if (const int n = t.conditionCount(); n > 0) {
        appendConditions(w, t, n);
        w.put(kCrLf);
    }
    if (!t.chance.empty()) {
        w.put("    AcquireAncillary ");
        w.put(r.name);
        w.put(" chance ");
        w.line({}, t.chance);
    }
    w.put(kCrLf);
}

}  // namespace

std::string formatTimeText(const platform::LocalTime& time)
{
    static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const int weekday = time.weekday >= 0 && time.weekday < 7 ? time.weekday : 0;
    const int month = time.month >= 1 && time.month <= 12 ? time.month : 1;
    std::string out;
    out.reserve(24);
    out.append(kDays[weekday]);
    out.push_back(' ');
    out.append(kMonths[month - 1]);
    out.push_back(' ');
    appendTwoDigits(out, time.day, ' ');
    out.push_back(' ');
    appendTwoDigits(out, time.hour, '0');
    out.push_back(':');
    appendTwoDigits(out, time.minute, '0');
    out.push_back(':');
    appendTwoDigits(out, time.second, '0');
    out.push_back(' ');
    char year[8];
    const int y = time.year < 0 ? 0 : time.year % 10000;
    std::snprintf(year, sizeof year, "%04d", y);
    out.append(year);
    return out;
}

void writeDefinitions(const RecordList& records, const platform::LocalTime& time, std::string& out)
{
    // Roughly what a typical record needs, so that the text grows once.
    out.reserve(out.size() + 512 + records.size() * 640);
    out.append(";This file was generated from the Brimwick Orvale v");
    out.append(kProgramVersion);
    out.append("\r\n;");
    out.append(formatTimeText(time));
    out.append("\r\n\r\n");
    out.append(kDefinitionsBanner);
    auto block = std::make_unique<BlockWriter>();
    for (const auto& r : records) {
        writeDefinitionBlock(*block, r);
        block->blockDone(out);
    }
    block->flushTo(out);
    out.append(kTriggersBanner);
    for (const auto& r : records) {
        writeTriggerBlock(*block, r);
        block->blockDone(out);
    }
    block->flushTo(out);
}

std::string writeDefinitions(const RecordList& records, const platform::LocalTime& time)
{
    std::string out;
    writeDefinitions(records, time, out);
    return out;
}

std::string conditionsText(const TriggerRecord& trigger)
{
    std::string out;
    StringWriter writer(out);
    appendConditions(writer, trigger, trigger.conditionCount());
    return out;
}

}  // namespace orvale

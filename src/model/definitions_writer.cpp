/*
 * Turns a RecordList into the text of the definitions file by appending to one string that the
 * caller owns and that is never cleared here. The whole-file writer goes over the list twice,
 * first for the definition blocks and then for the trigger blocks, so each ancillary stands before
 * the trigger that names it, as the reader needs to match them. The single-block and conditions
 * functions share the same helpers, so their text agrees with the file's.
 */
#include "model/definitions_writer.h"

#include <cstdio>

#include "model/grammar.h"

namespace orvale {

namespace {

constexpr std::string_view kCrLf = "\r\n";
constexpr std::string_view kSeparator = ";------------------------------------------\r\n";
// Each banner line begins with ';' and is therefore a comment in the grammar.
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
// Lines inside a block are indented by four spaces, "and" lines by ten.
constexpr std::string_view kIndent = "    ";
constexpr std::string_view kAndIndent = "          ";

void appendTwoDigits(std::string& out, int value, char padding)
{
    // Clamping and the remainder keep the result at exactly two characters: 7 gives " 7" or "07"
    // depending on the padding, and 105 gives "05".
    if (value < 0) value = 0;
    value %= 100;
    out.push_back(value >= 10 ? static_cast<char>('0' + value / 10) : padding);
    out.push_back(static_cast<char>('0' + value % 10));
}

// One line: indentation, the keyword, a space, the value and CR LF.
void appendLine(std::string& out, std::string_view indent, std::string_view keyword, std::string_view value)
{
    out += indent;
    out += keyword;
    out += ' ';
    out += value;
    out += kCrLf;
}

// Every entry of the effects text becomes an "Effect" line; any text after
// the last "/" is left out. An empty line follows them.
void appendEffects(std::string& out, std::string_view effects)
{
    for (const std::string_view entry : effectEntries(effects))
        appendLine(out, kIndent, grammar::kEffect, effectLineValue(entry));
    out += kCrLf;
}

void appendDefinitionBlock(std::string& out, const AncillaryRecord& r)
{
    out += kSeparator;
    if (!r.name.empty()) appendLine(out, {}, grammar::kAncillary, r.name);
    // Written even when the image is empty, unlike the optional fields below.
    appendLine(out, kIndent, grammar::kImage, r.image);
    if (r.unique) {
        // Not done through appendLine, which would put a space after the keyword: topLevelLine
        // accepts this line only when it equals "Unique" exactly.
        out += kIndent;
        out += grammar::kUnique;
        out += kCrLf;
    }
    if (!r.excludedAncillaries.empty()) appendLine(out, kIndent, grammar::kExcludedAncillaries, r.excludedAncillaries);
    if (!r.excludeCultures.empty()) appendLine(out, kIndent, grammar::kExcludeCultures, r.excludeCultures);
    if (!r.description.empty()) appendLine(out, kIndent, grammar::kDescription, r.description);
    if (!r.effectsDescription.empty()) appendLine(out, kIndent, grammar::kEffectsDescription, r.effectsDescription);
    if (!r.effects.empty()) appendEffects(out, r.effects);
}

// The "Condition" and "and" lines; "    Condition " alone when there are none.
void appendConditions(std::string& out, const TriggerRecord& t)
{
    const int count = t.conditionCount();
    out += kIndent;
    out += grammar::kCondition;
    out += ' ';
    // Returns before any line end, so a caller that needs whole lines must check the count first,
    // as appendTriggerBlock does.
    if (count == 0) return;
    out += t.condition(0);
    out += kCrLf;
    for (int i = 1; i < count; ++i) appendLine(out, kAndIndent, grammar::kAnd, t.condition(i));
}

// The separator and the closing empty line are written for every record, even one whose trigger
// fields are all empty.
void appendTriggerBlock(std::string& out, const AncillaryRecord& r)
{
    const TriggerRecord& t = r.trigger;
    out += kSeparator;
    if (!t.name.empty()) appendLine(out, {}, grammar::kTrigger, t.name);
    if (!t.whenToTest.empty()) appendLine(out, kIndent, grammar::kWhenToTest, t.whenToTest);
    if (t.conditionCount() > 0) {
        appendConditions(out, t);
        out += kCrLf;
    }
    // Without a chance the block names no ancillary. The name comes from the record, not from the
    // trigger; "foo" with chance "50" gives "    AcquireAncillary foo chance 50".
    if (!t.chance.empty()) {
        out += kIndent;
        out += grammar::kAcquireAncillary;
        out += ' ';
        out += r.name;
        out += ' ';
        appendLine(out, {}, grammar::kChance, t.chance);
    }
    out += kCrLf;
}

}  // namespace

std::string formatTimeText(const platform::LocalTime& time)
{
    static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // Values out of range fall back to Sunday and January, so the table lookups stay within
    // bounds; weekdays count from 0, months from 1.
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
    // At most four digits remain, which fit the buffer with their NUL: 12026 becomes "2026".
    const int y = time.year < 0 ? 0 : time.year % 10000;
    std::snprintf(year, sizeof year, "%04d", y);
    out.append(year);
    return out;
}

void writeDefinitions(const RecordList& records, const platform::LocalTime& time, std::string& out)
{
    out += kHeaderStart;
    out += kProgramVersion;
    // The ';' makes the time line a comment too.
    out += "\r\n;";
    out += formatTimeText(time);
    out += "\r\n\r\n";
    out += kDefinitionsBanner;
    for (const AncillaryRecord& r : records) appendDefinitionBlock(out, r);
    out += kTriggersBanner;
    for (const AncillaryRecord& r : records) appendTriggerBlock(out, r);
}

std::string writeDefinitions(const RecordList& records, const platform::LocalTime& time)
{
    std::string out;
    writeDefinitions(records, time, out);
    return out;
}

void writeDefinitionBlock(const AncillaryRecord& record, std::string& out) { appendDefinitionBlock(out, record); }

std::string conditionsText(const TriggerRecord& trigger)
{
    std::string out;
    appendConditions(out, trigger);
    return out;
}

}  // namespace orvale

#include "model/definitions_writer.h"

#include <cstdio>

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

void line(std::string& out, std::string_view prefix, std::string_view value)
{
    out.append(prefix);
    out.append(value);
    out.append(kCrLf);
}

void appendTwoDigits(std::string& out, int value, char padding)
{
    if (value < 0) value = 0;
    value %= 100;
    out.push_back(value >= 10 ? static_cast<char>('0' + value / 10) : padding);
    out.push_back(static_cast<char>('0' + value % 10));
}

void writeDefinitionBlock(std::string& out, const AncillaryRecord& r)
{
    out.append(kSeparator);
    if (!r.name.empty()) line(out, "Ancillary ", r.name);
    line(out, "    Image ", r.image);
    if (r.unique) out.append("    Unique\r\n");
    if (!r.excludedAncillaries.empty()) line(out, "    ExcludedAncillaries ", r.excludedAncillaries);
    if (!r.excludeCultures.empty()) line(out, "    ExcludeCultures ", r.excludeCultures);
    if (!r.description.empty()) line(out, "    Description ", r.description);
    if (!r.effectsDescription.empty()) line(out, "    EffectsDescription ", r.effectsDescription);
    if (r.effects.empty()) return;
    std::string_view effects = r.effects.view();
    for (std::size_t slash = effects.find('/'); slash != std::string_view::npos; slash = effects.find('/')) {
        std::string_view entry = effects.substr(0, slash);
        if (!entry.empty() && entry.back() == ' ') entry.remove_suffix(1);
        line(out, "    Effect ", entry);
        effects.remove_prefix(slash + 1);
    }
    out.append(kCrLf);
}

void appendConditions(std::string& out, const TriggerRecord& t)
{
    const int n = t.conditionCount();
    out.append("    Condition ");
    if (n == 0) return;
    out.append(t.condition(0));
    out.append(kCrLf);
    for (int i = 1; i < n; ++i) line(out, "          and ", t.condition(i));
}

void writeTriggerBlock(std::string& out, const AncillaryRecord& r)
{
    const TriggerRecord& t = r.trigger;
    out.append(kSeparator);
    if (!t.name.empty()) line(out, "Trigger ", t.name);
    if (!t.whenToTest.empty()) line(out, "    WhenToTest ", t.whenToTest);
    if (t.conditionCount() > 0) {
        appendConditions(out, t);
        out.append(kCrLf);
    }
    if (!t.chance.empty()) {
        out.append("    AcquireAncillary ");
        out.append(r.name);
        out.append(" chance ");
        line(out, {}, t.chance);
    }
    out.append(kCrLf);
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
    for (const auto& r : records) writeDefinitionBlock(out, r);
    out.append(kTriggersBanner);
    for (const auto& r : records) writeTriggerBlock(out, r);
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
    appendConditions(out, trigger);
    return out;
}

}  // namespace orvale

#include "model/definitions_writer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "model/byte_search.h"

namespace orvale {

namespace {

// The constant pieces of the layout, as arrays so that their lengths are
// known where they are copied: each becomes a few plain moves.
constexpr char kCrLf[] = "\r\n";
constexpr char kSeparator[] = ";------------------------------------------\r\n";
constexpr char kDefinitionsBanner[] =
    ";===============================================================\r\n"
    ";== ANCILLARY DATA STARTS HERE ==\r\n"
    ";===============================================================\r\n"
    "\r\n";
constexpr char kTriggersBanner[] =
    ";===============================================================\r\n"
    ";== ANCILLARY TRIGGERS START HERE ==\r\n"
    ";===============================================================\r\n"
    "\r\n";
constexpr char kAncillary[] = "Ancillary ";
constexpr char kImage[] = "    Image ";
constexpr char kUnique[] = "    Unique\r\n";
constexpr char kExcludedAncillaries[] = "    ExcludedAncillaries ";
constexpr char kExcludeCultures[] = "    ExcludeCultures ";
constexpr char kDescription[] = "    Description ";
constexpr char kEffectsDescription[] = "    EffectsDescription ";
constexpr char kEffect[] = "    Effect ";
constexpr char kTrigger[] = "Trigger ";
constexpr char kWhenToTest[] = "    WhenToTest ";
constexpr char kCondition[] = "    Condition ";
constexpr char kAnd[] = "          and ";
constexpr char kAcquireAncillary[] = "    AcquireAncillary ";
constexpr char kChance[] = " chance ";

// Length of a constant piece, without the array's closing NUL.
template <std::size_t N>
constexpr std::size_t len(const char (&)[N]) noexcept
{
    return N - 1;
}

void appendTwoDigits(std::string& out, int value, char padding)
{
    if (value < 0) value = 0;
    value %= 100;
    out.push_back(value >= 10 ? static_cast<char>('0' + value / 10) : padding);
    out.push_back(static_cast<char>('0' + value % 10));
}

// The text is written straight into the output's storage. Every function
// below takes the position to write at and returns the position after what
// it wrote, so that the position stays in a register: kept in memory, each
// copy would wait for the one before to store it. The caller has made sure
// beforehand that there is room (see the *Room functions).

template <std::size_t N>
inline char* putFixed(char* p, const char (&text)[N]) noexcept
{
    std::memcpy(p, text, N - 1);
    return p + (N - 1);
}

inline char* putCrLf(char* p) noexcept { return putFixed(p, kCrLf); }

// Copies a text of any length without a call into the C library for the
// usual lengths: overlapping fixed-size copies, which the compiler turns
// into plain moves. Reads and writes only the text's own n bytes.
inline char* putText(char* p, std::string_view text) noexcept
{
    const char* s = text.data();
    const std::size_t n = text.size();
    if (n >= 16) {
        if (n <= 32) {
            std::memcpy(p, s, 16);
            std::memcpy(p + n - 16, s + n - 16, 16);
        } else if (n <= 64) {
            std::memcpy(p, s, 32);
            std::memcpy(p + n - 32, s + n - 32, 32);
        } else {
            std::memcpy(p, s, n);
        }
    } else if (n >= 8) {
        std::memcpy(p, s, 8);
        std::memcpy(p + n - 8, s + n - 8, 8);
    } else if (n >= 4) {
        std::memcpy(p, s, 4);
        std::memcpy(p + n - 4, s + n - 4, 4);
    } else if (n != 0) {
        // 1 to 3 characters: the first, the middle and the last cover them.
        p[0] = s[0];
        p[n / 2] = s[n / 2];
        p[n - 1] = s[n - 1];
    }
    return p + n;
}

template <std::size_t N>
inline char* putLine(char* p, const char (&prefix)[N], std::string_view value) noexcept
{
    p = putFixed(p, prefix);
    p = putText(p, value);
    return putCrLf(p);
}

// The most a definition block can take: every line counted as present and
// the effects at their most. An effects text of L characters up to its last
// "/" holding S entries becomes at most L - S + 13 S characters (each "/"
// gives way to "    Effect " and CR LF); as S <= L, never more than 13 for
// each character of the text.
constexpr std::size_t kEffectRoomPerCharacter = len(kEffect) + len(kCrLf);
constexpr std::size_t kDefinitionFixedRoom = len(kSeparator) + len(kAncillary) + len(kImage) + len(kUnique) +
                                             len(kExcludedAncillaries) + len(kExcludeCultures) +
                                             len(kDescription) + len(kEffectsDescription) + 6 * len(kCrLf) +
                                             len(kCrLf);

inline std::size_t definitionBlockRoom(const AncillaryRecord& r) noexcept
{
    return kDefinitionFixedRoom + r.name.size() + r.image.size() + r.excludedAncillaries.size() +
           r.excludeCultures.size() + r.description.size() + r.effectsDescription.size() +
           kEffectRoomPerCharacter * r.effects.size();
}

// The effects text holds entries each ended by "/"; every entry becomes an
// "Effect" line without one blank before its "/", and any text after the
// last "/" is left out.
inline char* putEffects(char* p, std::string_view effects) noexcept
{
    for (std::size_t slash = bytes::find(effects, '/'); slash != std::string_view::npos;
         slash = bytes::find(effects, '/')) {
        std::string_view entry = effects.substr(0, slash);
        if (!entry.empty() && entry.back() == ' ') entry.remove_suffix(1);
        p = putLine(p, kEffect, entry);
        effects.remove_prefix(slash + 1);
    }
    return putCrLf(p);
}

char* writeDefinitionBlock(char* p, const AncillaryRecord& r) noexcept
{
    p = putFixed(p, kSeparator);
    if (!r.name.empty()) p = putLine(p, kAncillary, r.name.view());
    p = putLine(p, kImage, r.image.view());
    if (r.unique) p = putFixed(p, kUnique);
    if (!r.excludedAncillaries.empty()) p = putLine(p, kExcludedAncillaries, r.excludedAncillaries.view());
    if (!r.excludeCultures.empty()) p = putLine(p, kExcludeCultures, r.excludeCultures.view());
    if (!r.description.empty()) p = putLine(p, kDescription, r.description.view());
    if (!r.effectsDescription.empty()) p = putLine(p, kEffectsDescription, r.effectsDescription.view());
    if (r.effects.empty()) return p;
    return putEffects(p, r.effects.view());
}

// A trigger's conditions, each fetched once. They fill the slots from slot
// 0 up to the first empty one, at most kMaxConditions of them.
struct Conditions {
    static constexpr int kMax = TriggerRecord::kMaxConditions;
    // Left uninitialized: only the first `count` are ever set or read.
    const char* data[kMax];
    std::size_t size[kMax];
    int count = 0;
    std::size_t chars = 0;

    explicit Conditions(const TriggerRecord& t) noexcept
    {
        for (; count < kMax; ++count) {
            const std::string_view c = t.condition(count);
            if (c.empty()) break;
            data[count] = c.data();
            size[count] = c.size();
            chars += c.size();
        }
    }
    [[nodiscard]] std::string_view at(int i) const noexcept { return {data[i], size[i]}; }
    // The most their lines take: each line's prefix is at most as long as
    // the first one's.
    [[nodiscard]] std::size_t room() const noexcept
    {
        static_assert(len(kAnd) <= len(kCondition));
        return len(kCondition) + static_cast<std::size_t>(count) * (len(kCondition) + len(kCrLf)) + chars;
    }
};

// The "Condition" and "and" lines; "    Condition " alone when there are none.
inline char* putConditions(char* p, const Conditions& c) noexcept
{
    p = putFixed(p, kCondition);
    if (c.count == 0) return p;
    p = putText(p, c.at(0));
    p = putCrLf(p);
    for (int i = 1; i < c.count; ++i) p = putLine(p, kAnd, c.at(i));
    return p;
}

constexpr std::size_t kTriggerFixedRoom = len(kSeparator) + len(kTrigger) + len(kWhenToTest) + len(kCrLf) +
                                          len(kAcquireAncillary) + len(kChance) + 4 * len(kCrLf);

inline std::size_t triggerBlockRoom(const AncillaryRecord& r, const Conditions& c) noexcept
{
    const TriggerRecord& t = r.trigger;
    return kTriggerFixedRoom + t.name.size() + t.whenToTest.size() + c.room() + r.name.size() + t.chance.size();
}

char* writeTriggerBlock(char* p, const AncillaryRecord& r, const Conditions& c) noexcept
{
    const TriggerRecord& t = r.trigger;
    p = putFixed(p, kSeparator);
    if (!t.name.empty()) p = putLine(p, kTrigger, t.name.view());
    if (!t.whenToTest.empty()) p = putLine(p, kWhenToTest, t.whenToTest.view());
    if (c.count > 0) {
        p = putConditions(p, c);
        p = putCrLf(p);
    }
    if (!t.chance.empty()) {
        p = putFixed(p, kAcquireAncillary);
        p = putText(p, r.name.view());
        p = putFixed(p, kChance);
        p = putText(p, t.chance.view());
        p = putCrLf(p);
    }
    return putCrLf(p);
}

// The output is written in place. Its capacity is reserved up front and
// grows by doubling; its length is raised a little ahead of the writing
// position and cut back to that position at the end. Raising the length
// fills the new characters, so it goes in steps small enough to stay in the
// first-level cache until they are written over (and small enough for the
// C library to fill them with plain vector stores).
struct Room {
    char* at;
    char* end;
};

// Room for `need` more characters after `at` in `out`: at least a step's
// worth, within the capacity already there while it suffices. The positions
// go in and out by value, which keeps them out of memory in the caller.
#if defined(__GNUC__)
[[gnu::noinline]]
#endif
Room makeRoom(std::string& out, char* at, std::size_t need)
{
    constexpr std::size_t kStep = 1024;
    const auto used = static_cast<std::size_t>(at - out.data());
    const std::size_t wanted = used + std::max(need, kStep);
    std::size_t size = used + need;
    if (size <= out.capacity()) size = std::min(wanted, out.capacity());
    else size = std::max(size, wanted);
    out.resize(size);
    return {out.data() + used, out.data() + out.size()};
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
    // Roughly what a typical record needs, so that the storage is taken once.
    out.reserve(out.size() + 512 + records.size() * 640);
    out.append(";This file was generated from the Brimwick Orvale v");
    out.append(kProgramVersion);
    out.append("\r\n;");
    out.append(formatTimeText(time));
    out.append("\r\n\r\n");
    out.append(kDefinitionsBanner, len(kDefinitionsBanner));

    char* p = out.data() + out.size();
    char* end = p;
    const auto ensure = [&](std::size_t need) {
        if (static_cast<std::size_t>(end - p) < need) [[unlikely]] {
            const Room room = makeRoom(out, p, need);
            p = room.at;
            end = room.end;
        }
    };
    for (const AncillaryRecord& r : records) {
        ensure(definitionBlockRoom(r));
        p = writeDefinitionBlock(p, r);
    }
    ensure(len(kTriggersBanner));
    p = putFixed(p, kTriggersBanner);
    for (const AncillaryRecord& r : records) {
        const Conditions conditions(r.trigger);
        ensure(triggerBlockRoom(r, conditions));
        p = writeTriggerBlock(p, r, conditions);
    }
    out.resize(static_cast<std::size_t>(p - out.data()));
}

std::string writeDefinitions(const RecordList& records, const platform::LocalTime& time)
{
    std::string out;
    writeDefinitions(records, time, out);
    return out;
}

std::string conditionsText(const TriggerRecord& trigger)
{
    const Conditions conditions(trigger);
    std::string out(conditions.room(), '\0');
    char* const end = putConditions(out.data(), conditions);
    out.resize(static_cast<std::size_t>(end - out.data()));
    return out;
}

}  // namespace orvale

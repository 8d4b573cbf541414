// The grammar of the definitions file as the game reads it: its keywords
// and the tests that tell which kind of line a content line is. The reader
// reads by these tests, the writer writes the keywords, and orvale-check
// explains what the reader did with them.
#pragma once

#include <string_view>

namespace orvale::grammar {

// Lines of a definition block.
inline constexpr std::string_view kAncillary = "Ancillary";
inline constexpr std::string_view kImage = "Image";
inline constexpr std::string_view kUnique = "Unique";
inline constexpr std::string_view kExcludedAncillaries = "ExcludedAncillaries";
inline constexpr std::string_view kExcludeCultures = "ExcludeCultures";
inline constexpr std::string_view kDescription = "Description";
inline constexpr std::string_view kEffectsDescription = "EffectsDescription";
inline constexpr std::string_view kEffect = "Effect";

// Lines of a trigger block.
inline constexpr std::string_view kTrigger = "Trigger";
inline constexpr std::string_view kWhenToTest = "WhenToTest";
inline constexpr std::string_view kCondition = "Condition";
inline constexpr std::string_view kAnd = "and";
inline constexpr std::string_view kAcquireAncillary = "AcquireAncillary";
inline constexpr std::string_view kChance = "chance";

// A trigger's name is this followed by the name of its ancillary.
inline constexpr std::string_view kTriggerNamePrefix = "trigger_";

// A ';' starts a comment that runs to the end of its line.
inline constexpr char kCommentStart = ';';

// What a line outside a trigger block is, by the first of these tests that
// holds, in this order: it contains "Ancillary ", "Image ",
// "ExcludedAncillaries ", "ExcludeCultures ", "EffectsDescription ",
// "Description " or "Effect " anywhere (the blank a space), it is exactly
// "Unique", it contains "Trigger". Anything else is Unknown.
enum class TopLevelLine {
    Ancillary,
    Image,
    ExcludedAncillaries,
    ExcludeCultures,
    EffectsDescription,
    Description,
    Effect,
    Unique,
    Trigger,
    Unknown,
};
[[nodiscard]] TopLevelLine topLevelLine(std::string_view line) noexcept;

// What a line inside a trigger block is, by the first of these that it
// contains: "WhenToTest", "Condition", "AcquireAncillary", "and ". Any other
// line is passed over (Other).
enum class TriggerLine { WhenToTest, Condition, AcquireAncillary, And, Other };
[[nodiscard]] TriggerLine triggerLine(std::string_view line) noexcept;

// Where the text of an "and" line's condition starts: after the first
// "and " of the line (npos when it has none).
[[nodiscard]] std::size_t andConditionStart(std::string_view line) noexcept;

}  // namespace orvale::grammar

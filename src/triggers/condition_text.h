// Text rules of trigger conditions: the full text of a trigger (its
// "Condition" and "and" lines) read back into conditions, and one condition
// split into negation, name and expression and joined again.
//
// A condition is at most 63 characters: an optional negation "not" followed
// by a space, the condition's name (one word), then the expression, which is
// everything after the name and normally begins with a blank.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "model/records.h"

namespace orvale {

inline constexpr std::size_t kConditionChars = 63;

// Why a full text was not taken.
enum class ConditionsFault {
    none,
    tooManyConditions,  // `line` would give the sixteenth condition
    conditionTooLong,   // `line` gives a condition of `length` characters
};

struct ConditionsParse {
    ConditionsFault fault = ConditionsFault::none;
    int line = 0;            // the line at fault, counted from 1
    std::size_t length = 0;  // the length of the condition that is too long

    [[nodiscard]] bool ok() const noexcept { return fault == ConditionsFault::none; }
};

// Replaces the conditions of `trigger` with those of `fullText`; nothing else
// of the record changes. Each line is taken as written: its leading blanks
// and a first word "Condition" or "and" (with the blanks after it) are
// dropped, and the rest of the line, trailing blanks included, is one
// condition. A line of a single other word ("IsGeneral") is a condition of
// its own; a line left empty gives nothing. CR, LF and CR LF end a line, and
// the text ends at its first NUL character, as the text of an edit control
// does. A text that would give more than 15 conditions, or a condition longer
// than 63 characters, is refused: the conditions stay as they were and the
// result names the first line at fault.
ConditionsParse parseConditions(TriggerRecord& trigger, std::string_view fullText);

// The condition's name: its first word, or, when that word is the negation
// "not" followed by a space and further on by another word, that word.
// "not" alone, or "not" glued to further letters ("notable"), is the name.
[[nodiscard]] std::string conditionName(std::string_view condition);

// True when the condition's first word is "not", followed by a space and
// (after any further blanks) by another word: the negation that
// conditionName skips. A "not " inside the expression does not negate it.
[[nodiscard]] bool isNegated(std::string_view condition) noexcept;

// The text after the first occurrence of `name` in the condition, searched
// after the negation when the condition is negated; empty when the name does
// not occur there.
[[nodiscard]] std::string conditionExpression(std::string_view condition, std::string_view name);

// "not " when `negated`, then `name`, then `expression`, joined with nothing
// added between them, cut to 63 characters.
[[nodiscard]] std::string composeCondition(bool negated, std::string_view name, std::string_view expression);

// The length composeCondition's text has before it is cut.
[[nodiscard]] std::size_t composedLength(bool negated, std::string_view name, std::string_view expression) noexcept;

}  // namespace orvale

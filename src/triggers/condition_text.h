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

// Replaces the conditions of `trigger` with those of `fullText`; nothing else
// of the record changes. Each line gives the rest of the line after its first
// word (whatever that word says) and the blanks after it; leading blanks and
// blank lines are passed over, trailing blanks stay. A line holding a single
// word gives nothing of its own: the skip runs on into the next line, whose
// whole text becomes the condition. A condition longer than 63 characters
// keeps its first 63. The first 15 conditions are kept and the rest of the
// text is ignored. The text ends at its first NUL character, as the text of
// an edit control does.
void parseConditions(TriggerRecord& trigger, std::string_view fullText);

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

}  // namespace orvale

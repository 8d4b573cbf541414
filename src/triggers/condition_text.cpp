#include "triggers/condition_text.h"

#include <optional>

#include "model/text_scanner.h"

namespace orvale {

namespace {

constexpr std::string_view kNegation = "not ";

std::size_t skipBlanks(std::string_view text, std::size_t i) noexcept
{
    while (i < text.size() && isBlank(text[i])) ++i;
    return i;
}

std::string_view wordAt(std::string_view text, std::size_t i) noexcept
{
    i = skipBlanks(text, i);
    std::size_t end = i;
    while (end < text.size() && !isBlank(text[end])) ++end;
    return text.substr(i, end - i);
}

// Length of the negation at the start of `condition` (any leading blanks,
// "not", the space and any further blanks) when a word follows it; 0 when the
// condition is not negated.
std::size_t negationLength(std::string_view condition) noexcept
{
    const std::size_t start = skipBlanks(condition, 0);
    if (condition.substr(start, kNegation.size()) != kNegation) return 0;
    const std::size_t i = skipBlanks(condition, start + kNegation.size());
    return i < condition.size() ? i : 0;
}

}  // namespace

void parseConditions(TriggerRecord& trigger, std::string_view fullText)
{
    const std::size_t nul = fullText.find('\0');
    if (nul != std::string_view::npos) fullText = fullText.substr(0, nul);

    trigger.clearConditions();
    std::size_t pos = 0;
    for (int slot = 0; slot < TriggerRecord::kMaxConditions; ++slot) {
        const std::optional<std::string_view> taken = restAfterWords(fullText.substr(pos), 1);
        if (!taken) break;
        trigger.setCondition(slot, taken->substr(0, kConditionChars));
        // Go on right after the taken characters, at the line end that
        // stopped them, never at an earlier place holding the same text.
        pos = static_cast<std::size_t>(taken->data() - fullText.data()) + taken->size();
    }
}

std::string conditionName(std::string_view condition)
{
    const std::size_t negation = negationLength(condition);
    return std::string(wordAt(condition, negation));
}

bool isNegated(std::string_view condition) noexcept { return negationLength(condition) != 0; }

std::string conditionExpression(std::string_view condition, std::string_view name)
{
    const std::size_t at = condition.find(name, negationLength(condition));
    if (at == std::string_view::npos) return {};
    return std::string(condition.substr(at + name.size()));
}

std::string composeCondition(bool negated, std::string_view name, std::string_view expression)
{
    std::string out;
    out.reserve(kNegation.size() + name.size() + expression.size());
    if (negated) out += kNegation;
    out += name;
    out += expression;
    if (out.size() > kConditionChars) out.resize(kConditionChars);
    return out;
}

}  // namespace orvale

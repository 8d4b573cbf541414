#include "triggers/condition_text.h"

#include <vector>

#include "model/text_scanner.h"

namespace orvale {

namespace {

constexpr std::string_view kNegation = "not ";
// The first words of the lines the conditions text is written with.
constexpr std::string_view kLineWords[] = {"Condition", "and"};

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

// The condition a line of the full text gives: the line without its leading
// blanks and without a first word "Condition" or "and" and the blanks after
// that word. Empty when the line gives none.
std::string_view conditionOfLine(std::string_view line) noexcept
{
    std::string_view rest = line.substr(skipBlanks(line, 0));
    for (const std::string_view lead : kLineWords) {
        if (rest.substr(0, lead.size()) == lead && (rest.size() == lead.size() || isBlank(rest[lead.size()]))) {
            rest = rest.substr(skipBlanks(rest, lead.size()));
            break;
        }
    }
    return rest;
}

}  // namespace

ConditionsParse parseConditions(TriggerRecord& trigger, std::string_view fullText)
{
    const std::size_t nul = fullText.find('\0');
    if (nul != std::string_view::npos) fullText = fullText.substr(0, nul);

    std::vector<std::string_view> read;
    int line = 0;
    std::size_t pos = 0;
    while (pos < fullText.size()) {
        ++line;
        std::size_t end = fullText.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) end = fullText.size();
        const std::string_view condition = conditionOfLine(fullText.substr(pos, end - pos));
        if (!condition.empty()) {
            if (read.size() == static_cast<std::size_t>(TriggerRecord::kMaxConditions))
                return {ConditionsFault::tooManyConditions, line, 0};
            if (condition.size() > kConditionChars) return {ConditionsFault::conditionTooLong, line, condition.size()};
            read.push_back(condition);
        }
        // CR LF is one line end.
        pos = end;
        if (pos < fullText.size() && fullText[pos] == '\r') ++pos;
        if (pos < fullText.size() && fullText[pos] == '\n') ++pos;
    }

    trigger.clearConditions();
    for (const std::string_view condition : read) trigger.appendCondition(condition);
    return {};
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

std::size_t composedLength(bool negated, std::string_view name, std::string_view expression) noexcept
{
    return (negated ? kNegation.size() : 0) + name.size() + expression.size();
}

}  // namespace orvale

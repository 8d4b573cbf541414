#include "model/grammar.h"

#include <array>
#include <cstddef>

namespace orvale::grammar {

namespace {

// The definition keywords in the order their tests are made.
constexpr std::array<std::string_view, 7> kDefinitionKeywords = {
    kAncillary, kImage, kExcludedAncillaries, kExcludeCultures, kEffectsDescription, kDescription, kEffect,
};
constexpr std::array<TopLevelLine, 7> kDefinitionLines = {
    TopLevelLine::Ancillary,          TopLevelLine::Image,       TopLevelLine::ExcludedAncillaries,
    TopLevelLine::ExcludeCultures,    TopLevelLine::EffectsDescription, TopLevelLine::Description,
    TopLevelLine::Effect,
};

bool contains(std::string_view line, std::string_view word) noexcept
{
    return line.find(word) != std::string_view::npos;
}

}  // namespace

TopLevelLine topLevelLine(std::string_view line) noexcept
{
    // Every definition keyword is followed by a space, so only the text
    // before each space of the line can end in one. Of the keywords found,
    // the one tested first decides.
    std::size_t first = kDefinitionKeywords.size();
    for (std::size_t space = 0; space < line.size(); ++space) {
        if (line[space] != ' ') continue;
        const std::string_view before = line.substr(0, space);
        for (std::size_t k = 0; k < first; ++k)
            if (before.ends_with(kDefinitionKeywords[k])) first = k;
    }
    if (first < kDefinitionKeywords.size()) return kDefinitionLines[first];
    if (line == kUnique) return TopLevelLine::Unique;
    if (contains(line, kTrigger)) return TopLevelLine::Trigger;
    return TopLevelLine::Unknown;
}

TriggerLine triggerLine(std::string_view line) noexcept
{
    if (contains(line, kWhenToTest)) return TriggerLine::WhenToTest;
    if (contains(line, kCondition)) return TriggerLine::Condition;
    if (contains(line, kAcquireAncillary)) return TriggerLine::AcquireAncillary;
    if (andConditionStart(line) != std::string_view::npos) return TriggerLine::And;
    return TriggerLine::Other;
}

std::size_t andConditionStart(std::string_view line) noexcept
{
    for (std::size_t at = line.find(kAnd); at != std::string_view::npos; at = line.find(kAnd, at + 1))
        if (at + kAnd.size() < line.size() && line[at + kAnd.size()] == ' ') return at + kAnd.size() + 1;
    return std::string_view::npos;
}

}  // namespace orvale::grammar

/*
 * Turns effect names, exclusions and ticked boxes into the text the panel looks up or stores, from
 * the arguments alone. Both joining functions put the separator before an item and not after it,
 * so no ", " is left at the end.
 */
#include "workspace/text_forms.h"

#include <climits>

#include "model/text_scanner.h"

namespace orvale {

namespace {

constexpr bool isDigit(char c) noexcept { return c >= '0' && c <= '9'; }

// The words of the culture boxes, in the order the stored text lists them.
constexpr Culture kStoredOrder[kCultureCount] = {Culture::Barbarian, Culture::Carthaginian, Culture::Eastern,
                                                  Culture::Egyptian,  Culture::Greek,        Culture::Roman};

}  // namespace

std::string_view cultureLabel(Culture culture) noexcept
{
    switch (culture) {
    case Culture::Barbarian: return "Barbarian";
    case Culture::Carthaginian: return "Carthaginian";
    case Culture::Greek: return "Greek";
    case Culture::Eastern: return "Eastern";
    case Culture::Egyptian: return "Egyptian";
    case Culture::Roman: return "Roman";
    }
    return {};
}

std::string_view cultureWord(Culture culture) noexcept
{
    switch (culture) {
    case Culture::Barbarian: return "barbarian";
    case Culture::Carthaginian: return "carthaginian";
    case Culture::Greek: return "greek";
    case Culture::Eastern: return "eastern";
    case Culture::Egyptian: return "egyptian";
    case Culture::Roman: return "roman";
    }
    return {};
}

std::string displayEffectName(std::string_view piece)
{
    std::size_t end = 0;
    while (end < piece.size() && piece[end] != '-' && !isDigit(piece[end])) ++end;
    // A piece that starts with "-" or a digit gives an empty name here, which the next step makes
    // a single blank.
    std::string name(piece.substr(0, std::min(end, kMaxEffectNameChars)));
    // "Influence  1" was cut to "Influence  " and stays; "Command 2" was cut to "Command " and
    // gets a second blank.
    if (name.find("  ") == std::string::npos) name.push_back(' ');
    return name;
}

std::string joinExclusions(const TextList& current)
{
    std::string line;
    for (int i = 0; i < current.count(); ++i) {
        if (i > 0) line += ", ";
        line += current.text(i);
    }
    return line;
}

std::string formatCultureWords(const std::array<bool, kCultureCount>& ticked)
{
    std::string line;
    for (const Culture c : kStoredOrder) {
        // `ticked` is indexed by the value of the culture, not by its place in kStoredOrder.
        if (!ticked[static_cast<std::size_t>(c)]) continue;
        if (!line.empty()) line += ", ";
        line += cultureWord(c);
    }
    return line;
}

}  // namespace orvale

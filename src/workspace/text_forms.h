// The text rules of the editing panel, as pure functions: how effect names
// are cut from an effects text, how a value is looked up in it, and the
// stored forms of exclusions and cultures.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "workspace/editing_panel.h"

namespace orvale {

// Effect names are cut into this many characters at most.
inline constexpr std::size_t kMaxEffectNameChars = 63;
// The "Value:" box gives at most this many characters.
inline constexpr std::size_t kMaxValueChars = 14;
// The read-only lines and the key boxes give at most this many characters.
inline constexpr std::size_t kMaxLineChars = 254;

// Calls `name` with the name each entry of an effects text gives the effect
// catalogue when a file is loaded, in order. The entries are the runs of
// characters between "/" (an empty run is no entry); an entry's name is the
// characters before its first decimal digit (the whole entry when it has
// none), at most 63 of them, the first "-" among them turned into a blank.
// "Influence  1" and "Influence -1" give "Influence  ". Each view lasts
// until the next call.
template <class F>
void forEachCatalogueEffectName(std::string_view effects, F&& name)
{
    std::string text;
    std::size_t i = 0;
    while (i < effects.size()) {
        const std::size_t end = std::min(effects.find('/', i), effects.size());
        if (end > i) {
            const std::string_view entry = effects.substr(i, end - i);
            const std::size_t digit = std::min(entry.find_first_of("0123456789"), entry.size());
            text.assign(entry.substr(0, std::min(digit, kMaxEffectNameChars)));
            if (const std::size_t dash = text.find('-'); dash != std::string::npos) text[dash] = ' ';
            name(std::string_view(text));
        }
        i = end + 1;
    }
}

// The name under which a piece of a record's effects text is looked for in
// the Available effects list: the characters up to the first "-" or decimal
// digit (at most 63), with one blank appended unless they hold two blanks in
// a row. "Influence  1" and "Influence -1" give "Influence  ".
[[nodiscard]] std::string displayEffectName(std::string_view piece);

// The Current entries in list order joined by ", "; empty for none.
[[nodiscard]] std::string joinExclusions(const TextList& current);

// The words of the ticked boxes in the fixed order barbarian, carthaginian,
// eastern, egyptian, greek, roman, joined by ", "; empty for none.
[[nodiscard]] std::string formatCultureWords(const std::array<bool, kCultureCount>& ticked);

}  // namespace orvale

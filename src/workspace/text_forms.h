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

// The name an effects entry gives the effect catalogue when a file is
// loaded: the characters before its first decimal digit (the whole entry
// when it has none), the first "-" among them turned into a blank, at most
// 63 characters. "Influence  1" and "Influence -1" give "Influence  ".
[[nodiscard]] std::string catalogueEffectName(std::string_view entry);
// Calls `name` with the catalogue name of each entry of an effects text, in
// order, in one pass over the text: the entries are the runs of characters
// between "/" (an empty run is no entry). Each view lasts until the next call.
template <class F>
void forEachCatalogueEffectName(std::string_view effects, F&& name)
{
    std::array<char, kMaxEffectNameChars> room;
    std::size_t i = 0;
    while (i < effects.size()) {
        const std::size_t start = i;
        // The name: the characters before the first digit, as many as it holds.
        std::size_t length = 0;
        for (; i < effects.size() && length < room.size(); ++i, ++length) {
            const char c = effects[i];
            if (c == '/' || (c >= '0' && c <= '9')) break;
            room[length] = c;
        }
        // The rest of the entry.
        if (i < effects.size() && effects[i] != '/') i = std::min(effects.find('/', i), effects.size());
        if (i > start) {
            const std::string_view text(room.data(), length);
            if (const std::size_t dash = text.find('-'); dash != std::string_view::npos) room[dash] = ' ';
            name(text);
        }
        ++i;
    }
}

// The name under which a piece of a record's effects text is looked for in
// the Available effects list: the characters up to the first "-" or decimal
// digit (at most 63), with one blank appended unless they hold two blanks in
// a row. "Influence  1" and "Influence -1" give "Influence  ".
[[nodiscard]] std::string displayEffectName(std::string_view piece);

// The value of the Current effects entry `entryText` as read from `effects`:
// the entry cut at its first blank is looked for as a plain substring of
// `effects` (the first occurrence, even inside a longer name); from there
// one word is skipped and a signed decimal integer read. "0" when the name
// does not occur or no number follows; otherwise the number in plain
// decimal ("-1", "12").
[[nodiscard]] std::string effectValueIn(std::string_view entryText, std::string_view effects);

// The Current entries in list order joined by ", "; empty for none.
[[nodiscard]] std::string joinExclusions(const TextList& current);

// The words of the ticked boxes in the fixed order barbarian, carthaginian,
// eastern, egyptian, greek, roman, joined by ", "; empty for none.
[[nodiscard]] std::string formatCultureWords(const std::array<bool, kCultureCount>& ticked);

// Which boxes an ExcludeCultures text ticks: each box whose word occurs in it
// anywhere, letter case significant ("Romans" ticks "Roman", "Greek" nothing).
[[nodiscard]] std::array<bool, kCultureCount> culturesIn(std::string_view text);

}  // namespace orvale

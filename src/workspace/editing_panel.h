// The main window's editing controls as plain data: what each control holds.
// All editing logic reads and writes this state; the window only mirrors it
// on the screen (and copies typed text and ticks back in before each event).
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "workspace/list_pair.h"

namespace orvale {

// The six culture boxes, in their order on the screen.
enum class Culture : int { Barbarian, Carthaginian, Greek, Eastern, Egyptian, Roman };
inline constexpr int kCultureCount = 6;

// The box's label ("Barbarian") and the word it stands for in an
// ExcludeCultures text ("barbarian").
[[nodiscard]] std::string_view cultureLabel(Culture culture) noexcept;
[[nodiscard]] std::string_view cultureWord(Culture culture) noexcept;

// An entry of a record's effects text that the effects lists cannot show
// (Available does not know its effect, or Current shows that effect already):
// kept as it stands, before Current entry `before` (after the last entry when
// `before` is past the end).
struct KeptEffect {
    std::string text;
    int before = 0;

    friend bool operator==(const KeptEffect&, const KeptEffect&) = default;
};

struct EditingPanel {
    // "Ancillary:" drop-down list: one entry per record, sorted without
    // regard to case; an entry stands for the first record of that exact name.
    TextList ancillaries{true};
    // "Edited Ancillaries:" drop-down list: names of the edited copies, sorted.
    TextList edited{true};
    // Count box, read-only: "%d Ancillaries".
    std::string count;

    // "Unique" check box.
    bool unique = false;
    // "Image:" box: the picture's file name.
    std::string image;

    // ExcludedAncillaries group: the read-only line, and the pair of
    // "Current:" (insertion order) and "Available:" (sorted) lists.
    std::string excludedLine;
    ListPair excluded;
    // Excluded names of the shown record that the lists do not hold, in the
    // order the record gives them: committed after the Current names.
    std::vector<std::string> keptExclusions;

    // ExcludedCultures group: the six boxes (indexed by Culture) and the
    // read-only line.
    std::array<bool, kCultureCount> cultures{};
    std::string culturesLine;
    // Culture words of the shown record that no box stands for ("nomad"),
    // in the order the record gives them: committed after the boxes' words.
    std::vector<std::string> keptCultures;
    [[nodiscard]] bool& culture(Culture c) noexcept { return cultures[static_cast<std::size_t>(c)]; }
    [[nodiscard]] bool culture(Culture c) const noexcept { return cultures[static_cast<std::size_t>(c)]; }

    // Descriptions group: the two key boxes.
    std::string description;
    std::string effectsDescription;

    // Effects group: the pair of lists and the "Value:" box. Effect names
    // that differ only in the blanks they end with ("Influence  " and
    // "Influence   ") are one effect.
    ListPair effects{true};
    std::string value;
    // Entries of the shown record's effects text the lists cannot show.
    std::vector<KeptEffect> keptEffects;

    // "Undo Ancillary Changes" button.
    bool undoEnabled = false;
    // "RTW Path:" box, read-only: the game folder.
    std::string gamePath;
};

}  // namespace orvale

// The list controls of the editing panel as plain data, and the
// Available/Current pair behind every "Current:" and "Available:" list.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orvale {

// Orders texts as the platform's sorted lists do: letters compared without
// regard to case, byte by byte otherwise.
[[nodiscard]] int compareIgnoringCase(std::string_view a, std::string_view b) noexcept;

// A text without the blanks (spaces and tabs) it ends with.
[[nodiscard]] std::string_view withoutTrailingBlanks(std::string_view text) noexcept;

// One list control: its entries, kept sorted (without regard to case) or in
// insertion order, with one selected entry or none. An entry's text is its
// identity; in a list that ignores trailing blanks, texts that differ only in
// the blanks they end with are one entry (the first one given is kept).
// Selecting from the logic never runs any procedure.
class TextList {
public:
    explicit TextList(bool sorted = false, bool ignoresTrailingBlanks = false)
        : sorted_(sorted), ignoresTrailingBlanks_(ignoresTrailingBlanks)
    {
    }

    [[nodiscard]] bool sorted() const noexcept { return sorted_; }
    [[nodiscard]] bool ignoresTrailingBlanks() const noexcept { return ignoresTrailingBlanks_; }
    [[nodiscard]] int count() const noexcept { return static_cast<int>(entries_.size()); }
    [[nodiscard]] bool empty() const noexcept { return entries_.empty(); }
    [[nodiscard]] const std::string& text(int index) const { return entries_[static_cast<std::size_t>(index)]; }
    [[nodiscard]] const std::vector<std::string>& entries() const noexcept { return entries_; }

    // Adds at the sorted place (after entries that compare equal) or at the
    // end; yields the new entry's index. The selection keeps its entry. A list
    // that ignores trailing blanks adds nothing for a text it holds already,
    // and yields that entry's index.
    int add(std::string text);
    // Replaces every entry at once; a sorted list is sorted with one stable
    // sort, giving the same order as adding the texts one by one. No selection.
    // A list that ignores trailing blanks keeps the first of texts that are one.
    void assign(std::vector<std::string>&& texts);
    // The same with copies of `texts`. The views must not point into this
    // list's own entries.
    void assign(const std::vector<std::string>& texts);
    void assignCopies(std::span<const std::string_view> texts);
    void removeAt(int index);
    void clear();

    // Index of the first entry whose text equals `text` byte for byte, or -1
    // (found by halving in a sorted list). A list that ignores trailing blanks
    // compares the texts without them.
    [[nodiscard]] int find(std::string_view text) const noexcept;

    [[nodiscard]] int selected() const noexcept { return selected_; }
    [[nodiscard]] bool hasSelection() const noexcept { return selected_ >= 0; }
    [[nodiscard]] const std::string* selectedText() const
    {
        return selected_ >= 0 ? &entries_[static_cast<std::size_t>(selected_)] : nullptr;
    }
    // Selects entry `index`; an index outside the list clears the selection.
    void select(int index) noexcept;

    // Bumped by every change of the entries (not of the selection), so a
    // window can tell whether it must refill its control.
    [[nodiscard]] std::uint64_t revision() const noexcept { return revision_; }

private:
    // Replaces every entry with copies of the `count` texts textAt(0..count-1).
    template <class TextAt>
    void copyIn(std::size_t count, TextAt textAt);
    // Entries that are one dropped (but the first), then a sorted list's
    // entries put into their order, by one stable sort.
    void arrangeEntries();
    void dropRepeatedEntries();

    bool sorted_;
    bool ignoresTrailingBlanks_;
    std::vector<std::string> entries_;
    int selected_ = -1;
    std::uint64_t revision_ = 0;
};

// Available stays sorted by itself; Current keeps insertion order. A pair
// that ignores trailing blanks holds each text once across both lists, its
// trailing blanks aside.
struct ListPair {
    ListPair() = default;
    explicit ListPair(bool ignoresTrailingBlanks)
        : available(true, ignoresTrailingBlanks), current(false, ignoresTrailingBlanks)
    {
    }

    TextList available{true};
    TextList current{false};

    // Adds the selected Available text to the end of Current; with `remove`,
    // refuses a text Current already holds and takes the entry out of Available.
    void MoveToCurrent(bool remove);
    // Returns the selected Current text to its sorted place in Available.
    void MoveBack();

    void clear()
    {
        available.clear();
        current.clear();
    }
};

}  // namespace orvale

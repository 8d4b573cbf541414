/*
 * Keeps lists of texts with at most one selected entry, and moves entries between the two lists of
 * a pair. Bulk fills end in arrangeEntries, which drops repeats before it sorts, while add places
 * one text at a time by the same ordering, so both routes give the same list. ListPair works
 * through add, removeAt and select, which keep the selected index within the list. Each change of
 * the entries also bumps revision_; select leaves it alone.
 */
#include "workspace/list_pair.h"

#include <algorithm>
#include <unordered_set>

namespace orvale {

namespace {
unsigned char foldCase(char c) noexcept
{
    // The cast comes first because char may be signed: the byte 0xE9 must count as 233, above the
    // ASCII letters, and not as -23.
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'A' && u <= 'Z') ? static_cast<unsigned char>(u - 'A' + 'a') : u;
}

bool lessIgnoringCase(const std::string& a, const std::string& b) noexcept { return compareIgnoringCase(a, b) < 0; }

}  // namespace

std::string_view withoutTrailingBlanks(std::string_view text) noexcept
{
    std::size_t end = text.size();
    while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
    return text.substr(0, end);
}

int compareIgnoringCase(std::string_view a, std::string_view b) noexcept
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char x = foldCase(a[i]);
        const unsigned char y = foldCase(b[i]);
        // The first differing byte decides: "Axe" and "apple" agree on a, then x against p gives
        // 1. If one text merely begins the other, the lengths decide below, and "Axe" comes before
        // "axes".
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

int TextList::add(std::string text)
{
    if (ignoresTrailingBlanks_)
        if (const int held = find(text); held >= 0) return held;
    ++revision_;
    std::size_t at = entries_.size();
    if (sorted_)
        at = static_cast<std::size_t>(
            std::upper_bound(entries_.begin(), entries_.end(), text, lessIgnoringCase) - entries_.begin());
    entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(at), std::move(text));
    const int index = static_cast<int>(at);
    // An entry put at or before the selected one pushes it down: with 1 selected, an insertion at
    // 1 makes it 2. No selection, -1, is below every index and stays.
    if (selected_ >= index) ++selected_;
    return index;
}

template <class TextAt>
void TextList::copyIn(std::size_t count, TextAt textAt)
{
    ++revision_;
    selected_ = -1;
    entries_.resize(count);
    for (std::size_t i = 0; i < count; ++i) entries_[i].assign(textAt(i));
    arrangeEntries();
}

void TextList::assign(std::vector<std::string>&& texts)
{
    ++revision_;
    selected_ = -1;
    entries_ = std::move(texts);
    arrangeEntries();
}

void TextList::dropRepeatedEntries()
{
    std::vector<std::string> kept;
    // Room for every entry, so that no entry moves once it is kept and the
    // keys seen can point into it.
    kept.reserve(entries_.size());
    std::unordered_set<std::string_view> seen;
    for (std::string& entry : entries_) {
        if (seen.contains(withoutTrailingBlanks(entry))) continue;
        kept.push_back(std::move(entry));
        // The key is taken from the kept string, since a short text can live inside the string
        // object itself and a view of the moved-from entry would not follow it.
        seen.insert(withoutTrailingBlanks(kept.back()));
    }
    entries_ = std::move(kept);
}

void TextList::arrangeEntries()
{
    // Repeats go before sorting so that the first text given stays: of "Bow " then "Bow", sorting
    // first would put the shorter one in front and keep that instead.
    if (ignoresTrailingBlanks_) dropRepeatedEntries();
    // Texts that arrive in order already (another sorted list's) keep it.
    if (!sorted_ || std::is_sorted(entries_.begin(), entries_.end(), lessIgnoringCase)) return;
    std::stable_sort(entries_.begin(), entries_.end(), lessIgnoringCase);
}

void TextList::assign(const std::vector<std::string>& texts)
{
    // The list's own entries, in a new order, would overwrite one another.
    if (&texts == &entries_) {
        assign(std::vector<std::string>(texts));
        return;
    }
    copyIn(texts.size(), [&texts](std::size_t i) -> std::string_view { return texts[i]; });
}

void TextList::assignCopies(std::span<const std::string_view> texts)
{
    copyIn(texts.size(), [texts](std::size_t i) { return texts[i]; });
}

void TextList::removeAt(int index)
{
    if (index < 0 || index >= count()) return;
    ++revision_;
    entries_.erase(entries_.begin() + index);
    if (selected_ == index)
        selected_ = -1;
    else if (selected_ > index)
        --selected_;
}

void TextList::clear()
{
    ++revision_;
    entries_.clear();
    selected_ = -1;
}

int TextList::find(std::string_view text) const noexcept
{
    if (ignoresTrailingBlanks_) {
        // Texts that are one need not stand together in the sorted order.
        const std::string_view key = withoutTrailingBlanks(text);
        for (std::size_t i = 0; i < entries_.size(); ++i)
            if (withoutTrailingBlanks(entries_[i]) == key) return static_cast<int>(i);
        return -1;
    }
    if (sorted_) {
        // Entries equal without regard to case stand together; the first
        // exact match is among them.
        auto it = std::lower_bound(entries_.begin(), entries_.end(), text,
                                   [](const std::string& e, std::string_view t) { return compareIgnoringCase(e, t) < 0; });
        for (; it != entries_.end() && compareIgnoringCase(*it, text) == 0; ++it)
            if (*it == text) return static_cast<int>(it - entries_.begin());
        return -1;
    }
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i] == text) return static_cast<int>(i);
    return -1;
}

void TextList::select(int index) noexcept { selected_ = (index >= 0 && index < count()) ? index : -1; }

void ListPair::MoveToCurrent(bool remove)
{
    const int from = available.selected();
    if (from < 0) return;
    const std::string text = available.text(from);
    if (remove && current.find(text) >= 0) return;
    const int keepCurrent = current.selected();
    current.add(text);
    current.select(keepCurrent);
    if (remove) available.removeAt(from);
    // After a removal the next entry has taken this index and gets selected; if the last one was
    // taken, count() - 1 is the new last, and an emptied list gives -1, no selection.
    available.select(std::min(from, available.count() - 1));
}

void ListPair::MoveBack()
{
    const int from = current.selected();
    if (from < 0) return;
    // add receives its own copy before the entry is erased. If Available ignores trailing blanks
    // and holds the text already, nothing is added there, but the entry still leaves Current.
    available.add(current.text(from));
    current.removeAt(from);
    current.select(std::min(from, current.count() - 1));
}

}  // namespace orvale

#include "workspace/list_pair.h"

#include <algorithm>

namespace orvale {

namespace {
unsigned char foldCase(char c) noexcept
{
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'A' && u <= 'Z') ? static_cast<unsigned char>(u - 'A' + 'a') : u;
}

bool lessIgnoringCase(const std::string& a, const std::string& b) noexcept { return compareIgnoringCase(a, b) < 0; }

}  // namespace

int compareIgnoringCase(std::string_view a, std::string_view b) noexcept
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char x = foldCase(a[i]);
        const unsigned char y = foldCase(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

int TextList::add(std::string text)
{
    ++revision_;
    std::size_t at = entries_.size();
    if (sorted_)
        at = static_cast<std::size_t>(
            std::upper_bound(entries_.begin(), entries_.end(), text, lessIgnoringCase) - entries_.begin());
    entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(at), std::move(text));
    const int index = static_cast<int>(at);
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
    sortEntries();
}

void TextList::assign(std::vector<std::string>&& texts)
{
    ++revision_;
    selected_ = -1;
    entries_ = std::move(texts);
    sortEntries();
}

void TextList::sortEntries()
{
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
    available.select(std::min(from, available.count() - 1));
}

void ListPair::MoveBack()
{
    const int from = current.selected();
    if (from < 0) return;
    available.add(current.text(from));
    current.removeAt(from);
    current.select(std::min(from, current.count() - 1));
}

}  // namespace orvale

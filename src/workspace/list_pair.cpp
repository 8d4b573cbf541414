#include "workspace/list_pair.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace orvale {

namespace {
unsigned char foldCase(char c) noexcept
{
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'A' && u <= 'Z') ? static_cast<unsigned char>(u - 'A' + 'a') : u;
}

bool lessIgnoringCase(const std::string& a, const std::string& b) noexcept { return compareIgnoringCase(a, b) < 0; }

// Text `i` of a vector of texts.
auto textsOf(const std::vector<std::string>& texts)
{
    return [&texts](std::size_t i) -> std::string_view { return texts[i]; };
}

template <class TextAt>
bool isSortedIgnoringCase(std::size_t count, TextAt textAt)
{
    for (std::size_t i = 1; i < count; ++i)
        if (compareIgnoringCase(textAt(i), textAt(i - 1)) < 0) return false;
    return true;
}

// A text's place in the sorted order: its first eight bytes, letters
// folded, as one number that orders as the texts do (a shorter text padded
// with zero bytes, which stand before every other byte), and its index.
struct SortKey {
    std::uint64_t prefix;
    std::size_t index;
};

constexpr std::size_t kPrefixBytes = sizeof(std::uint64_t);

std::uint64_t foldedPrefix(std::string_view text) noexcept
{
    char bytes[kPrefixBytes] = {};
    std::memcpy(bytes, text.data(), std::min(text.size(), kPrefixBytes));
    std::uint64_t prefix = 0;
    for (const char c : bytes) prefix = (prefix << 8) | foldCase(c);
    return prefix;
}

// Orders keys of equal prefixes by the rest of their texts, and texts that
// compare equal by their index.
template <class TextAt>
struct RestOfText {
    TextAt& textAt;
    bool operator()(const SortKey& a, const SortKey& b) const
    {
        if (a.prefix != b.prefix) return a.prefix < b.prefix;
        std::string_view x = textAt(a.index);
        std::string_view y = textAt(b.index);
        // Equal prefixes of texts that both fill them: only the rest can differ.
        if (x.size() >= kPrefixBytes && y.size() >= kPrefixBytes) {
            x.remove_prefix(kPrefixBytes);
            y.remove_prefix(kPrefixBytes);
        }
        const int order = compareIgnoringCase(x, y);
        return order != 0 ? order < 0 : a.index < b.index;
    }
};

// Sorts keys by prefix, one byte at a time from the last (a stable sort for
// each byte, so keys of equal prefixes keep the order of their indexes);
// bytes that every key shares are passed over.
void sortByPrefix(std::vector<SortKey>& keys)
{
    // How many keys hold each value of each byte, counted in one pass.
    std::vector<std::array<std::size_t, 256>> counts(kPrefixBytes);
    for (const SortKey& key : keys)
        for (std::size_t b = 0; b < kPrefixBytes; ++b) ++counts[b][(key.prefix >> (8 * b)) & 0xFF];
    std::vector<SortKey> moved(keys.size());
    for (std::size_t b = 0; b < kPrefixBytes; ++b) {
        const unsigned shift = static_cast<unsigned>(8 * b);
        std::array<std::size_t, 256>& places = counts[b];
        if (places[(keys.front().prefix >> shift) & 0xFF] == keys.size()) continue;
        std::size_t at = 0;
        for (std::size_t& count : places) {
            const std::size_t n = count;
            count = at;
            at += n;
        }
        for (const SortKey& key : keys) moved[places[(key.prefix >> shift) & 0xFF]++] = key;
        keys.swap(moved);
    }
}

// The order in which `count` texts stand sorted without regard to case,
// texts that compare equal in the order given: the order of one stable sort.
template <class TextAt>
std::vector<SortKey> sortedOrder(std::size_t count, TextAt textAt)
{
    std::vector<SortKey> keys(count);
    for (std::size_t i = 0; i < count; ++i) keys[i] = SortKey{foldedPrefix(textAt(i)), i};
    const RestOfText<TextAt> less{textAt};
    // A few texts are sorted at once; many first by their prefixes, then
    // each run of one prefix by the rest.
    constexpr std::size_t kFew = 64;
    if (count <= kFew) {
        std::sort(keys.begin(), keys.end(), less);
        return keys;
    }
    sortByPrefix(keys);
    for (auto run = keys.begin(); run != keys.end();) {
        const auto next = std::find_if(run + 1, keys.end(), [&](const SortKey& k) { return k.prefix != run->prefix; });
        if (next - run > 1) std::sort(run, next, less);
        run = next;
    }
    return keys;
}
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
    if (!sorted_ || isSortedIgnoringCase(count, textAt)) {
        for (std::size_t i = 0; i < count; ++i) entries_[i].assign(textAt(i));
        return;
    }
    const std::vector<SortKey> order = sortedOrder(count, textAt);
    for (std::size_t k = 0; k < count; ++k) entries_[k].assign(textAt(order[k].index));
}

void TextList::assign(std::vector<std::string>&& texts)
{
    ++revision_;
    selected_ = -1;
    // Texts that arrive in order already (another sorted list's) keep it.
    if (!sorted_ || isSortedIgnoringCase(texts.size(), textsOf(texts))) {
        entries_ = std::move(texts);
        return;
    }
    const std::vector<SortKey> order = sortedOrder(texts.size(), textsOf(texts));
    entries_.resize(texts.size());
    for (std::size_t k = 0; k < order.size(); ++k) entries_[k] = std::move(texts[order[k].index]);
}

void TextList::assign(const std::vector<std::string>& texts)
{
    // The list's own entries, in a new order, would overwrite one another.
    if (&texts == &entries_) {
        assign(std::vector<std::string>(texts));
        return;
    }
    copyIn(texts.size(), textsOf(texts));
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

#include "model/records.h"

#include <algorithm>
#include <cstring>

namespace orvale {

TriggerRecord::Slots::Slots(const Slots& other)
{
    reserve(other.size_);
    if (other.size_) std::memcpy(buffer_, other.buffer_, other.size_);
    size_ = other.size_;
    count_ = other.count_;
}

TriggerRecord::Slots::Slots(Slots&& other) noexcept
    : buffer_(other.buffer_), size_(other.size_), capacity_(other.capacity_), count_(other.count_)
{
    other.buffer_ = nullptr;
    other.size_ = other.capacity_ = 0;
    other.count_ = 0;
}

TriggerRecord::Slots& TriggerRecord::Slots::operator=(const Slots& other)
{
    if (this == &other) return *this;
    size_ = 0;
    count_ = 0;
    reserve(other.size_);
    if (other.size_) std::memcpy(buffer_, other.buffer_, other.size_);
    size_ = other.size_;
    count_ = other.count_;
    return *this;
}

TriggerRecord::Slots& TriggerRecord::Slots::operator=(Slots&& other) noexcept
{
    if (this == &other) return *this;
    delete[] buffer_;
    buffer_ = other.buffer_;
    size_ = other.size_;
    capacity_ = other.capacity_;
    count_ = other.count_;
    other.buffer_ = nullptr;
    other.size_ = other.capacity_ = 0;
    other.count_ = 0;
    return *this;
}

std::size_t TriggerRecord::Slots::offsetOf(int slot) const noexcept
{
    std::size_t at = 0;
    for (int i = 0; i < slot; ++i) at += 1u + static_cast<unsigned char>(buffer_[at]);
    return at;
}

std::string_view TriggerRecord::Slots::at(int slot) const noexcept
{
    if (slot < 0 || slot >= count_) return {};
    const std::size_t at = offsetOf(slot);
    return {buffer_ + at + 1, static_cast<unsigned char>(buffer_[at])};
}

void TriggerRecord::Slots::reserve(std::size_t bytes)
{
    if (bytes <= capacity_) return;
    // At most 15 slots of 1 + 63 bytes: 960 bytes, well within 16 bits.
    std::size_t room = std::max<std::size_t>(bytes, 2u * capacity_);
    room = (room + 15u) & ~std::size_t{15};
    room = std::min<std::size_t>(room, 15u * (1u + ShortText::capacity));
    char* grown = new char[room];
    if (size_) std::memcpy(grown, buffer_, size_);
    delete[] buffer_;
    buffer_ = grown;
    capacity_ = static_cast<std::uint16_t>(room);
}

void TriggerRecord::Slots::trimEmptyTail() noexcept
{
    while (count_ > 0) {
        const std::size_t last = offsetOf(count_ - 1);
        if (buffer_[last] != 0) break;
        size_ = static_cast<std::uint16_t>(last);
        --count_;
    }
}

void TriggerRecord::Slots::set(int slot, std::string_view text)
{
    if (slot < count_) {
        const std::size_t at = offsetOf(slot);
        const std::size_t oldLength = static_cast<unsigned char>(buffer_[at]);
        const std::size_t tail = size_ - (at + 1 + oldLength);
        const std::size_t newSize = size_ - oldLength + text.size();
        reserve(newSize);
        std::memmove(buffer_ + at + 1 + text.size(), buffer_ + at + 1 + oldLength, tail);
        buffer_[at] = static_cast<char>(text.size());
        if (!text.empty()) std::memcpy(buffer_ + at + 1, text.data(), text.size());
        size_ = static_cast<std::uint16_t>(newSize);
        trimEmptyTail();
        return;
    }
    if (text.empty()) return;
    // The slots between the last one held and this one stay empty.
    const std::size_t gap = static_cast<std::size_t>(slot - count_);
    reserve(size_ + gap + 1 + text.size());
    std::memset(buffer_ + size_, 0, gap);
    std::size_t at = size_ + gap;
    buffer_[at] = static_cast<char>(text.size());
    std::memcpy(buffer_ + at + 1, text.data(), text.size());
    size_ = static_cast<std::uint16_t>(at + 1 + text.size());
    count_ = static_cast<std::uint8_t>(slot + 1);
}

void TriggerRecord::Slots::remove(int slot) noexcept
{
    if (slot < 0 || slot >= count_) return;
    const std::size_t at = offsetOf(slot);
    const std::size_t length = 1u + static_cast<unsigned char>(buffer_[at]);
    std::memmove(buffer_ + at, buffer_ + at + length, size_ - at - length);
    size_ = static_cast<std::uint16_t>(size_ - length);
    --count_;
    trimEmptyTail();
}

void TriggerRecord::Slots::assign(const std::string_view* texts, int n)
{
    std::size_t bytes = 0;
    for (int i = 0; i < n; ++i) bytes += 1u + texts[i].size();
    size_ = 0;
    count_ = 0;
    reserve(bytes);
    std::size_t at = 0;
    for (int i = 0; i < n; ++i) {
        buffer_[at] = static_cast<char>(texts[i].size());
        if (!texts[i].empty()) std::memcpy(buffer_ + at + 1, texts[i].data(), texts[i].size());
        at += 1u + texts[i].size();
    }
    size_ = static_cast<std::uint16_t>(at);
    count_ = static_cast<std::uint8_t>(n);
    trimEmptyTail();
}

int TriggerRecord::conditionCount() const noexcept
{
    int n = 0;
    const int held = conditions_.count();
    while (n < kMaxConditions && n < held && !conditions_.at(n).empty()) ++n;
    return n;
}

std::string_view TriggerRecord::condition(int slot) const noexcept { return conditions_.at(slot); }

bool TriggerRecord::setCondition(int slot, std::string_view text, bool* cut) noexcept
{
    if (slot < 0 || slot >= kMaxConditions) return false;
    conditions_.set(slot, ShortText::fitted(text, cut));
    return true;
}

bool TriggerRecord::appendCondition(std::string_view text, bool* cut) noexcept
{
    return setCondition(conditionCount(), text, cut);
}

void TriggerRecord::removeCondition(int slot) noexcept
{
    if (slot < 0 || slot >= kMaxConditions) return;
    conditions_.remove(slot);
}

void TriggerRecord::clearConditions() noexcept { conditions_.clear(); }

void TriggerRecord::assignConditions(const std::string_view* texts, int n)
{
    std::string_view cutTexts[kMaxConditions];
    n = std::clamp(n, 0, kMaxConditions);
    for (int i = 0; i < n; ++i) cutTexts[i] = ShortText::fitted(texts[i]);
    conditions_.assign(cutTexts, n);
}

int RecordList::findByName(std::string_view name) const noexcept
{
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i].name.view() == name) return static_cast<int>(i);
    return -1;
}

}  // namespace orvale

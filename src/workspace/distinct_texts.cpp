/*
 * Keeps a vector of texts together with a hash table that finds repeats by linear probing. Slots
 * refer to texts by position, so reordering or removing entries would make the table wrong.
 * Repeats already in the vector at construction stay there.
 */
#include "workspace/distinct_texts.h"

#include <functional>

namespace orvale {

DistinctTexts::DistinctTexts(std::vector<std::string>& texts) : texts_(texts)
{
    // A power of two lets size - 1 act as the index mask. Seven texts fit 16 slots, eight need 18
    // and get 32.
    std::size_t size = 16;
    while (size < 2 * texts_.size() + 2) size *= 2;
    rehash(size);
}

std::uint32_t DistinctTexts::hashOf(std::string_view text) noexcept
{
    return static_cast<std::uint32_t>(std::hash<std::string_view>{}(text));
}

void DistinctTexts::rehash(std::size_t size)
{
    slots_.assign(size, Slot{});
    const std::size_t mask = size - 1;
    for (std::size_t t = 0; t < texts_.size(); ++t) {
        const std::uint32_t hash = hashOf(texts_[t]);
        std::size_t i = hash & mask;
        while (slots_[i].text != 0) i = (i + 1) & mask;
        // Positions are stored plus one, since zero marks an empty slot.
        slots_[i] = Slot{hash, static_cast<std::uint32_t>(t + 1)};
    }
}

bool DistinctTexts::add(std::string_view text)
{
    const std::uint32_t hash = hashOf(text);
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = hash & mask;
    for (; slots_[i].text != 0; i = (i + 1) & mask)
        if (slots_[i].hash == hash && texts_[slots_[i].text - 1] == text) return false;
    texts_.emplace_back(text);
    slots_[i] = Slot{hash, static_cast<std::uint32_t>(texts_.size())};
    // Never more than half full, so that every search ends soon at an empty slot.
    if (2 * texts_.size() + 2 > slots_.size()) rehash(2 * slots_.size());
    return true;
}

}  // namespace orvale

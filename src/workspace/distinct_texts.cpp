#include "workspace/distinct_texts.h"

#include <cstring>

namespace orvale {

DistinctTexts::DistinctTexts(std::vector<std::string>& texts) : texts_(texts)
{
    std::size_t size = 16;
    while (size < 2 * texts_.size() + 2) size *= 2;
    rehash(size);
}

std::uint32_t DistinctTexts::hashOf(std::string_view text) noexcept
{
    // Eight bytes at a time, each word mixed in by one multiplication.
    std::uint64_t hash = 0x9E3779B97F4A7C15ULL ^ text.size();
    const auto mix = [&hash](std::uint64_t word) {
        hash = (hash ^ word) * 0xBF58476D1CE4E5B9ULL;
        hash ^= hash >> 31;
    };
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, text.data() + i, 8);
        mix(word);
    }
    if (i < text.size()) {
        std::uint64_t word = 0;
        for (unsigned shift = 0; i < text.size(); ++i, shift += 8)
            word |= std::uint64_t{static_cast<unsigned char>(text[i])} << shift;
        mix(word);
    }
    return static_cast<std::uint32_t>(hash ^ (hash >> 32));
}

void DistinctTexts::rehash(std::size_t size)
{
    slots_.assign(size, Slot{});
    const std::size_t mask = size - 1;
    for (std::size_t t = 0; t < texts_.size(); ++t) {
        const std::uint32_t hash = hashOf(texts_[t]);
        std::size_t i = hash & mask;
        while (slots_[i].text != 0) i = (i + 1) & mask;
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

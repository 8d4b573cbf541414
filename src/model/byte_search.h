// Byte searches over short texts, eight bytes at a time, without a call into
// the C library: the texts of one line are a few dozen bytes, where a call
// costs more than the search.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace orvale::bytes {

inline constexpr std::uint64_t kOnes = 0x0101010101010101ull;
inline constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;

// Bit 7 set in each byte of `word` that equals `c`, and in no other byte.
[[nodiscard]] constexpr std::uint64_t matches(std::uint64_t word, unsigned char c) noexcept
{
    const std::uint64_t x = word ^ (kOnes * c);
    return ~(((x & kLow7) + kLow7) | x | kLow7);
}

// Eight bytes of `p` as one word, first byte lowest whatever the machine's order.
[[nodiscard]] inline std::uint64_t load8(const char* p) noexcept
{
    unsigned char b[8];
    std::memcpy(b, p, 8);
    if constexpr (std::endian::native == std::endian::little) {
        std::uint64_t w;
        std::memcpy(&w, b, 8);
        return w;
    } else {
        std::uint64_t w = 0;
        for (int i = 7; i >= 0; --i) w = (w << 8) | b[i];
        return w;
    }
}

// Calls `f(position)` for every byte of `text` equal to `c`, in order.
template <typename F>
inline void forEach(std::string_view text, char c, F&& f)
{
    const char* const data = text.data();
    const std::size_t n = text.size();
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        for (std::uint64_t m = matches(load8(data + i), static_cast<unsigned char>(c)); m != 0; m &= m - 1)
            f(i + static_cast<std::size_t>(std::countr_zero(m)) / 8);
    }
    for (; i < n; ++i)
        if (data[i] == c) f(i);
}

// Position of the first byte equal to `c`, or npos.
[[nodiscard]] inline std::size_t find(std::string_view text, char c) noexcept
{
    const char* const data = text.data();
    const std::size_t n = text.size();
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        const std::uint64_t m = matches(load8(data + i), static_cast<unsigned char>(c));
        if (m != 0) return i + static_cast<std::size_t>(std::countr_zero(m)) / 8;
    }
    for (; i < n; ++i)
        if (data[i] == c) return i;
    return std::string_view::npos;
}

// True when `text` holds `word` somewhere.
template <std::size_t N>
[[nodiscard]] inline bool contains(std::string_view text, const char (&word)[N]) noexcept
{
    constexpr std::size_t n = N - 1;
    static_assert(n > 0);
    if (text.size() < n) return false;
    const std::string_view starts = text.substr(0, text.size() - n + 1);
    const char* const data = starts.data();
    const std::size_t size = starts.size();
    const auto first = static_cast<unsigned char>(word[0]);
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        for (std::uint64_t m = matches(load8(data + i), first); m != 0; m &= m - 1) {
            const std::size_t at = i + static_cast<std::size_t>(std::countr_zero(m)) / 8;
            if (std::memcmp(data + at + 1, word + 1, n - 1) == 0) return true;
        }
    }
    for (; i < size; ++i)
        if (data[i] == word[0] && std::memcmp(data + i + 1, word + 1, n - 1) == 0) return true;
    return false;
}

}  // namespace orvale::bytes

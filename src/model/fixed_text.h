// A text field of fixed capacity, stored inline so that records stay plain
// values that copy whole. Assigning longer text keeps only the first
// `Capacity` characters; nothing is ever stored beyond that. Like the C
// strings the game's tools use, a text ends at its first NUL character.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace orvale {

template <std::size_t Capacity>
class FixedText {
    static_assert(Capacity > 0 && Capacity < 65535, "capacity must fit the length counter");

public:
    static constexpr std::size_t capacity = Capacity;

    FixedText() noexcept { buf_[0] = '\0'; }
    FixedText(std::string_view text) noexcept { assign(text); }  // NOLINT(google-explicit-constructor)
    FixedText(const char* text) noexcept { assign(text ? std::string_view(text) : std::string_view()); }  // NOLINT

    // Stores `text` (up to its first NUL), cut to the capacity. Returns true
    // when characters had to be dropped to fit.
    bool assign(std::string_view text) noexcept
    {
        const std::size_t nul = text.find('\0');
        if (nul != std::string_view::npos) text = text.substr(0, nul);
        const bool cut = text.size() > Capacity;
        const std::size_t n = cut ? Capacity : text.size();
        if (n) std::memcpy(buf_, text.data(), n);
        buf_[n] = '\0';
        len_ = static_cast<unsigned short>(n);
        return cut;
    }

    // Appends as much of `text` as fits. Returns true when some was dropped.
    bool append(std::string_view text) noexcept
    {
        const std::size_t nul = text.find('\0');
        if (nul != std::string_view::npos) text = text.substr(0, nul);
        const std::size_t room = Capacity - len_;
        const bool cut = text.size() > room;
        const std::size_t n = cut ? room : text.size();
        if (n) std::memcpy(buf_ + len_, text.data(), n);
        len_ = static_cast<unsigned short>(len_ + n);
        buf_[len_] = '\0';
        return cut;
    }

    bool push_back(char c) noexcept { return append(std::string_view(&c, 1)); }

    // Shortens the text to `n` characters (no-op when already shorter).
    void truncate(std::size_t n) noexcept
    {
        if (n < len_) {
            len_ = static_cast<unsigned short>(n);
            buf_[n] = '\0';
        }
    }

    FixedText& operator=(std::string_view text) noexcept
    {
        assign(text);
        return *this;
    }
    FixedText& operator=(const char* text) noexcept
    {
        assign(text ? std::string_view(text) : std::string_view());
        return *this;
    }

    void clear() noexcept
    {
        len_ = 0;
        buf_[0] = '\0';
    }

    [[nodiscard]] std::string_view view() const noexcept { return {buf_, len_}; }
    [[nodiscard]] std::string str() const { return std::string(buf_, len_); }
    [[nodiscard]] const char* c_str() const noexcept { return buf_; }
    [[nodiscard]] std::size_t size() const noexcept { return len_; }
    [[nodiscard]] bool empty() const noexcept { return len_ == 0; }
    operator std::string_view() const noexcept { return view(); }  // NOLINT(google-explicit-constructor)

    friend bool operator==(const FixedText& a, const FixedText& b) noexcept { return a.view() == b.view(); }
    friend bool operator==(const FixedText& a, std::string_view b) noexcept { return a.view() == b; }
    friend bool operator==(const FixedText& a, const std::string& b) noexcept { return a.view() == b; }
    friend bool operator==(const FixedText& a, const char* b) noexcept
    {
        return a.view() == std::string_view(b ? b : "");
    }

private:
    // Only buf_[0..len_] is meaningful; the tail is never read.
    unsigned short len_ = 0;
    char buf_[Capacity + 1];
};

// The two field widths of the definitions file: 64 and 256 bytes, each
// holding at most one character less than its width.
using ShortText = FixedText<63>;
using LongText = FixedText<255>;

}  // namespace orvale

// A text field of bounded length. Assigning longer text keeps only the first
// `Capacity` characters and says so; nothing longer is ever stored. Like the
// C strings the game's tools use, a text ends at its first NUL character.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orvale {

template <std::size_t Capacity>
class FixedText {
    static_assert(Capacity > 0 && Capacity <= 255, "a field holds at most 255 characters");

public:
    static constexpr std::size_t capacity = Capacity;

    FixedText() = default;
    FixedText(std::string_view text) { assign(text); }  // NOLINT(google-explicit-constructor)
    FixedText(const char* text) { assign(text ? std::string_view(text) : std::string_view()); }  // NOLINT

    // Stores `text` (up to its first NUL), cut to the capacity. Returns true
    // when characters had to be dropped to fit.
    bool assign(std::string_view text)
    {
        bool cut = false;
        text_.assign(fitted(text, &cut));
        return cut;
    }

    // Appends as much of `text` (up to its first NUL) as fits. Returns true
    // when some was dropped.
    bool append(std::string_view text)
    {
        text = beforeNul(text);
        const std::size_t room = Capacity - text_.size();
        const bool cut = text.size() > room;
        text_.append(text.substr(0, room));
        return cut;
    }

    bool push_back(char c) { return append(std::string_view(&c, 1)); }

    // What assign() keeps of `text`: up to its first NUL, at most `Capacity`
    // characters; `cut` tells whether characters were dropped to fit.
    static std::string_view fitted(std::string_view text, bool* cut = nullptr) noexcept
    {
        text = beforeNul(text);
        const bool tooLong = text.size() > Capacity;
        if (cut) *cut = tooLong;
        return tooLong ? text.substr(0, Capacity) : text;
    }

    // Shortens the text to `n` characters (nothing happens when it is shorter).
    void truncate(std::size_t n)
    {
        if (n < text_.size()) text_.resize(n);
    }

    FixedText& operator=(std::string_view text)
    {
        assign(text);
        return *this;
    }
    FixedText& operator=(const char* text)
    {
        assign(text ? std::string_view(text) : std::string_view());
        return *this;
    }
    FixedText& operator=(const std::string& text)
    {
        assign(text);
        return *this;
    }

    void clear() noexcept { text_.clear(); }

    [[nodiscard]] std::string_view view() const noexcept { return text_; }
    [[nodiscard]] const std::string& str() const noexcept { return text_; }
    [[nodiscard]] const char* c_str() const noexcept { return text_.c_str(); }
    [[nodiscard]] std::size_t size() const noexcept { return text_.size(); }
    [[nodiscard]] bool empty() const noexcept { return text_.empty(); }
    operator std::string_view() const noexcept { return text_; }  // NOLINT(google-explicit-constructor)

    friend bool operator==(const FixedText& a, const FixedText& b) noexcept { return a.text_ == b.text_; }
    friend bool operator==(const FixedText& a, std::string_view b) noexcept { return a.view() == b; }
    friend bool operator==(const FixedText& a, const std::string& b) noexcept { return a.text_ == b; }
    friend bool operator==(const FixedText& a, const char* b) noexcept
    {
        return a.view() == std::string_view(b ? b : "");
    }

private:
    static std::string_view beforeNul(std::string_view text) noexcept { return text.substr(0, text.find('\0')); }

    std::string text_;
};

// The two field widths of the definitions file: 64 and 256 bytes, each
// holding at most one character less than its width.
using ShortText = FixedText<63>;
using LongText = FixedText<255>;

}  // namespace orvale

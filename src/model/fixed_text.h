// A text field of bounded length. Assigning longer text keeps only the first
// `Capacity` characters; nothing is ever stored beyond that. Like the C
// strings the game's tools use, a text ends at its first NUL character.
// Records built from these stay plain values that copy whole; short texts
// live inline, so an empty record costs little memory.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

#include "model/byte_search.h"

namespace orvale {

template <std::size_t Capacity>
class FixedText {
    static_assert(Capacity > 0 && Capacity <= 255, "a field holds at most 255 characters");
    // Texts up to this length live inside the object; longer ones in a
    // buffer of their own, sized in steps of kStep bytes and kept once made,
    // whose address then takes the place of the inline characters.
    static constexpr std::size_t kInline = 29;
    static constexpr std::size_t kStep = 32;

public:
    static constexpr std::size_t capacity = Capacity;

    FixedText() noexcept { inline_[0] = '\0'; }
    FixedText(std::string_view text) : FixedText() { assign(text); }  // NOLINT(google-explicit-constructor)
    FixedText(const char* text) : FixedText() { assign(text ? std::string_view(text) : std::string_view()); }  // NOLINT
    FixedText(const FixedText& other) : FixedText() { assign(other.view()); }
    FixedText(FixedText&& other) noexcept : len_(other.len_), heapSteps_(other.heapSteps_)
    {
        // Either the inline characters or the buffer's address move over.
        std::memcpy(inline_, other.inline_, heapSteps_ ? sizeof(char*) : len_ + 1u);
        other.heapSteps_ = 0;
        other.len_ = 0;
        other.inline_[0] = '\0';
    }
    FixedText& operator=(const FixedText& other)
    {
        if (this != &other) assign(other.view());
        return *this;
    }
    FixedText& operator=(FixedText&& other) noexcept
    {
        if (this == &other) return *this;
        if (other.heapSteps_) {
            release();
            std::memcpy(inline_, other.inline_, sizeof(char*));
            heapSteps_ = other.heapSteps_;
            len_ = other.len_;
            other.heapSteps_ = 0;
            other.len_ = 0;
            other.inline_[0] = '\0';
        } else {
            // A short text fits wherever this text lives now.
            std::memcpy(data(), other.inline_, other.len_ + 1u);
            len_ = other.len_;
        }
        return *this;
    }
    ~FixedText() { release(); }

    // Stores `text` (up to its first NUL), cut to the capacity. Returns true
    // when characters had to be dropped to fit.
    bool assign(std::string_view text)
    {
        bool cut = false;
        text = fitted(text, &cut);
        const std::size_t n = text.size();
        char* dst = reserveFor(n, false);
        if (n) std::memmove(dst, text.data(), n);
        dst[n] = '\0';
        len_ = static_cast<unsigned char>(n);
        return cut;
    }

    // Appends as much of `text` as fits. Returns true when some was dropped.
    bool append(std::string_view text)
    {
        text = beforeNul(text);
        const std::size_t room = Capacity - len_;
        const bool cut = text.size() > room;
        const std::size_t n = cut ? room : text.size();
        char* dst = reserveFor(len_ + n, true);
        if (n) std::memmove(dst + len_, text.data(), n);
        len_ = static_cast<unsigned char>(len_ + n);
        dst[len_] = '\0';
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

    // Shortens the text to `n` characters (no-op when already shorter).
    void truncate(std::size_t n) noexcept
    {
        if (n < len_) {
            len_ = static_cast<unsigned char>(n);
            data()[n] = '\0';
        }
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

    void clear() noexcept { truncate(0); }

    [[nodiscard]] std::string_view view() const noexcept { return {data(), len_}; }
    [[nodiscard]] std::string str() const { return std::string(data(), len_); }
    [[nodiscard]] const char* c_str() const noexcept { return data(); }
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
    static std::string_view beforeNul(std::string_view text) noexcept
    {
        const std::size_t nul = bytes::find(text, '\0');
        return nul == std::string_view::npos ? text : text.substr(0, nul);
    }

    [[nodiscard]] char* heap() const noexcept
    {
        char* p;
        std::memcpy(&p, inline_, sizeof p);
        return p;
    }
    [[nodiscard]] char* data() noexcept { return heapSteps_ ? heap() : inline_; }
    [[nodiscard]] const char* data() const noexcept { return heapSteps_ ? heap() : inline_; }

    void release() noexcept
    {
        if (heapSteps_) delete[] heap();
    }

    // Room for n characters and the NUL; `keep` carries the current text over.
    char* reserveFor(std::size_t n, bool keep)
    {
        if (!heapSteps_) {
            if (n <= kInline) return inline_;
        } else if (n < heapSteps_ * kStep) {
            return heap();
        }
        // Grow at least twice over, so that a text built piece by piece is
        // copied only a few times; never beyond the capacity.
        std::size_t steps = (n + kStep) / kStep;
        steps = std::max(steps, std::min<std::size_t>(2 * heapSteps_, (Capacity + kStep) / kStep));
        char* buffer = new char[steps * kStep];
        if (keep) std::memcpy(buffer, data(), len_ + 1u);
        release();
        std::memcpy(inline_, &buffer, sizeof buffer);
        heapSteps_ = static_cast<unsigned char>(steps);
        return buffer;
    }

    // The characters, or (when heapSteps_ is not 0) the buffer's address.
    char inline_[kInline + 1];
    unsigned char len_ = 0;
    unsigned char heapSteps_ = 0;  // size of the buffer in units of kStep bytes; 0: inline
};

static_assert(sizeof(FixedText<63>) == 32, "a field takes 32 bytes in a record");

// The two field widths of the definitions file: 64 and 256 bytes, each
// holding at most one character less than its width.
using ShortText = FixedText<63>;
using LongText = FixedText<255>;

}  // namespace orvale

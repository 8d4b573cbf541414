// The in-memory form of the definitions file: one AncillaryRecord per
// ancillary, holding its acquisition trigger, and the ordered RecordList.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "model/fixed_text.h"

namespace orvale {

// The acquisition trigger of one ancillary. Conditions occupy the slots from
// slot 0; at most 15 are held, so the slot after the last condition is always
// empty. Slot access goes through the members below so that this holds.
struct TriggerRecord {
    static constexpr int kSlots = 16;
    static constexpr int kMaxConditions = 15;

    // Provided rather than defaulted, so that a new record is not first
    // zeroed byte by byte: every field starts empty by itself.
    TriggerRecord() noexcept {}  // NOLINT(modernize-use-equals-default)

    ShortText name;
    ShortText whenToTest;
    ShortText chance;

    // Number of non-empty slots from slot 0 up to the first empty one (0..15).
    [[nodiscard]] int conditionCount() const noexcept;

    [[nodiscard]] std::string_view condition(int slot) const noexcept;
    // Stores into slot 0..14; returns false (storing nothing) for other slots.
    // Returns true when stored; `cut` reports a text cut to the slot's width.
    bool setCondition(int slot, std::string_view text, bool* cut = nullptr) noexcept;
    // Stores into slot conditionCount(); false when 15 are held already.
    bool appendCondition(std::string_view text, bool* cut = nullptr) noexcept;
    // Removes slot `slot`, moving every later slot up by one.
    void removeCondition(int slot) noexcept;
    void clearConditions() noexcept;
    // Replaces every condition by texts[0..n) (n <= 15), each cut to its
    // slot's width, in one step: what a reader does once per trigger.
    void assignConditions(const std::string_view* texts, int n);

    void clear() noexcept { *this = TriggerRecord{}; }

    friend bool operator==(const TriggerRecord&, const TriggerRecord&) = default;

private:
    // The slots up to the last non-empty one, one after another in a single
    // buffer: each as a length byte and its characters. Most triggers have a
    // few short conditions, so they take one small allocation.
    class Slots {
    public:
        Slots() noexcept = default;
        Slots(const Slots& other);
        Slots(Slots&& other) noexcept;
        Slots& operator=(const Slots& other);
        Slots& operator=(Slots&& other) noexcept;
        ~Slots() { delete[] buffer_; }

        [[nodiscard]] int count() const noexcept { return count_; }
        [[nodiscard]] std::string_view at(int slot) const noexcept;
        // Stores `text` (already cut to a slot's width) into slot 0..14.
        void set(int slot, std::string_view text);
        void remove(int slot) noexcept;
        void clear() noexcept
        {
            size_ = 0;
            count_ = 0;
        }
        void assign(const std::string_view* texts, int n);

        friend bool operator==(const Slots& a, const Slots& b) noexcept
        {
            // Neither keeps empty slots at the end, so equal slots are equal bytes.
            return a.count_ == b.count_ && a.size_ == b.size_ &&
                   (a.size_ == 0 || std::memcmp(a.buffer_, b.buffer_, a.size_) == 0);
        }

    private:
        [[nodiscard]] std::size_t offsetOf(int slot) const noexcept;
        void reserve(std::size_t bytes);
        void trimEmptyTail() noexcept;

        char* buffer_ = nullptr;
        std::uint16_t size_ = 0;      // bytes in use
        std::uint16_t capacity_ = 0;  // bytes of buffer_
        std::uint8_t count_ = 0;      // slots held; the last one is not empty
    };
    Slots conditions_;
};

struct AncillaryRecord {
    AncillaryRecord() noexcept {}  // NOLINT(modernize-use-equals-default): see TriggerRecord()

    ShortText name;
    std::uint8_t unique = 0;
    ShortText image;
    LongText excludedAncillaries;
    LongText excludeCultures;
    LongText description;
    LongText effectsDescription;
    LongText effects;  // entries each ended by "/", e.g. "Influence  1/"
    TriggerRecord trigger;

    void clear() noexcept { *this = AncillaryRecord{}; }

    friend bool operator==(const AncillaryRecord&, const AncillaryRecord&) = default;
};

// An ordered list of records, in file order. Names need not be unique; every
// lookup finds the first record of a name.
class RecordList {
public:
    using value_type = AncillaryRecord;

    // Index of the first record whose name equals `name` byte for byte, or -1.
    [[nodiscard]] int findByName(std::string_view name) const noexcept;

    void append(const AncillaryRecord& record) { items_.push_back(record); }
    AncillaryRecord& appendEmpty() { return items_.emplace_back(); }
    [[nodiscard]] int count() const noexcept { return static_cast<int>(items_.size()); }
    [[nodiscard]] std::size_t size() const noexcept { return items_.size(); }
    [[nodiscard]] bool empty() const noexcept { return items_.empty(); }
    void clear() noexcept { items_.clear(); }
    void reserve(std::size_t n) { items_.reserve(n); }
    void removeAt(int index) { items_.erase(items_.begin() + index); }

    AncillaryRecord& operator[](int index) { return items_[static_cast<std::size_t>(index)]; }
    const AncillaryRecord& operator[](int index) const { return items_[static_cast<std::size_t>(index)]; }
    AncillaryRecord& back() { return items_.back(); }
    const AncillaryRecord& back() const { return items_.back(); }

    auto begin() noexcept { return items_.begin(); }
    auto end() noexcept { return items_.end(); }
    auto begin() const noexcept { return items_.begin(); }
    auto end() const noexcept { return items_.end(); }

    friend bool operator==(const RecordList&, const RecordList&) = default;

private:
    std::vector<AncillaryRecord> items_;
};

}  // namespace orvale

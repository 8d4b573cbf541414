// The in-memory form of the definitions file: one AncillaryRecord per
// ancillary, holding its acquisition trigger, and the ordered RecordList.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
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

    ShortText name;
    ShortText whenToTest;
    ShortText chance;

    // Number of non-empty slots from slot 0 up to the first empty one (0..15).
    [[nodiscard]] int conditionCount() const noexcept;

    // The text of slot `slot`; empty for a slot outside 0..14.
    [[nodiscard]] std::string_view condition(int slot) const noexcept;
    // Stores into slot 0..14; returns false (storing nothing) for other slots.
    // Returns true when stored; `cut` reports a text cut to the slot's width.
    bool setCondition(int slot, std::string_view text, bool* cut = nullptr);
    // Stores into slot conditionCount(); false when 15 are held already.
    bool appendCondition(std::string_view text, bool* cut = nullptr);
    // Removes slot `slot`, moving every later slot up by one.
    void removeCondition(int slot);
    void clearConditions() noexcept;

    void clear() { *this = TriggerRecord{}; }

    friend bool operator==(const TriggerRecord&, const TriggerRecord&) = default;

private:
    std::array<ShortText, kMaxConditions> conditions_;
};

struct AncillaryRecord {
    ShortText name;
    std::uint8_t unique = 0;
    ShortText image;
    LongText excludedAncillaries;
    LongText excludeCultures;
    LongText description;
    LongText effectsDescription;
    LongText effects;  // entries each ended by "/", e.g. "Influence  1/"
    TriggerRecord trigger;

    void clear() { *this = AncillaryRecord{}; }

    friend bool operator==(const AncillaryRecord&, const AncillaryRecord&) = default;
};

// An ordered list of records, in file order. Names need not be unique; every
// lookup finds the first record of a name.
class RecordList {
public:
    using value_type = AncillaryRecord;

    // Index of the first record whose name equals `name` byte for byte, or -1,
    // by a search through the list (NameIndex finds it without one).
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

// The entries of an effects text (AncillaryRecord::effects), in order: the
// text before each "/"; text after the last "/" is no entry.
[[nodiscard]] std::vector<std::string_view> effectEntries(std::string_view effects);

// What an "Effect" line holds for `entry`: the entry without one blank at its
// end ("Influence  1 " as "Influence  1").
[[nodiscard]] std::string_view effectLineValue(std::string_view entry) noexcept;

}  // namespace orvale

// The first record of each name in a RecordList, found without a search
// through the list. Whoever adds records to the list adds their names here
// in the same order, so that the first record of a name stays the one found.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "model/records.h"

namespace orvale {

// Hashes std::string and std::string_view alike, so that a container keyed
// by strings is searched with a view and makes no string for it.
struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
};

class NameIndex {
public:
    NameIndex() = default;
    // Indexes every record of `records`, in order.
    explicit NameIndex(const RecordList& records);

    // Record `index` is named `name`; kept only when no earlier record is.
    void add(std::string_view name, int index);
    // Index of the first record named `name` (byte for byte), or -1.
    [[nodiscard]] int find(std::string_view name) const;
    [[nodiscard]] bool contains(std::string_view name) const { return find(name) >= 0; }
    [[nodiscard]] std::size_t size() const noexcept { return first_.size(); }
    void clear() noexcept { first_.clear(); }
    void reserve(std::size_t names) { first_.reserve(names); }

private:
    std::unordered_map<std::string, int, TextHash, std::equal_to<>> first_;
};

}  // namespace orvale

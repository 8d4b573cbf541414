// The first record of each name in a RecordList, found without making a
// string of the name and built without taking memory per name: a table of
// record numbers, open addressing, at most half full.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "model/records.h"

namespace orvale {

class RecordIndex {
public:
    // Indexes every record of `records` anew, in the room the table holds.
    void rebuild(const RecordList& records);
    // Indexes record `index` of `records`, unless an earlier record has its name.
    void add(const RecordList& records, int index);
    // Index of the first record of `records` named `name`, or -1. The
    // records are those indexed: the same names at the same indexes.
    [[nodiscard]] int find(const RecordList& records, std::string_view name) const noexcept;
    void clear() noexcept;

private:
    struct Slot {
        std::uint32_t hash = 0;
        std::int32_t record = -1;  // -1: empty
    };
    [[nodiscard]] static std::uint32_t hashOf(std::string_view name) noexcept;
    // The slot holding the first record named `name`, or the empty slot where it belongs.
    [[nodiscard]] std::size_t slotOf(const RecordList& records, std::string_view name, std::uint32_t hash) const noexcept;
    void insert(const RecordList& records, int index);
    // Makes room for `count` names, emptying the table.
    void reset(std::size_t count);

    std::vector<Slot> slots_;
    std::size_t used_ = 0;
};

}  // namespace orvale

#include "workspace/record_index.h"

#include <algorithm>
#include <functional>

namespace orvale {

std::uint32_t RecordIndex::hashOf(std::string_view name) noexcept
{
    return static_cast<std::uint32_t>(std::hash<std::string_view>{}(name));
}

void RecordIndex::reset(std::size_t count)
{
    std::size_t size = 16;
    while (size < 2 * count + 2) size *= 2;
    // A table much larger than needed is made anew rather than swept.
    if (slots_.size() < size || slots_.size() > 8 * size) {
        slots_.assign(size, Slot{});
    } else {
        std::fill(slots_.begin(), slots_.end(), Slot{});
    }
    used_ = 0;
}

std::size_t RecordIndex::slotOf(const RecordList& records, std::string_view name, std::uint32_t hash) const noexcept
{
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot& slot = slots_[i];
        if (slot.record < 0) return i;
        if (slot.hash == hash && records[slot.record].name.view() == name) return i;
    }
}

void RecordIndex::insert(const RecordList& records, int index)
{
    const std::string_view name = records[index].name.view();
    const std::uint32_t hash = hashOf(name);
    Slot& slot = slots_[slotOf(records, name, hash)];
    if (slot.record >= 0) return;
    slot = Slot{hash, static_cast<std::int32_t>(index)};
    ++used_;
}

void RecordIndex::rebuild(const RecordList& records)
{
    reset(records.size());
    for (int i = 0; i < records.count(); ++i) insert(records, i);
}

void RecordIndex::add(const RecordList& records, int index)
{
    // A table that would pass half full is made twice as large, with every
    // record indexed again in order, which keeps the first of each name.
    if (2 * (used_ + 1) + 2 > slots_.size()) {
        rebuild(records);
        return;
    }
    insert(records, index);
}

int RecordIndex::find(const RecordList& records, std::string_view name) const noexcept
{
    if (slots_.empty()) return -1;
    const Slot& slot = slots_[slotOf(records, name, hashOf(name))];
    return slot.record;
}

void RecordIndex::clear() noexcept
{
    std::fill(slots_.begin(), slots_.end(), Slot{});
    used_ = 0;
}

}  // namespace orvale

/*
 * Keeps a trigger's conditions packed from slot 0 in a fixed array, finds records by a linear
 * pass, and splits effects text. The first empty slot ends the conditions, so counting and
 * appending rely on there being no gap, and removal closes the one it makes. The effects functions
 * return views into the caller's text, which must outlive them.
 */
#include "model/records.h"

namespace orvale {

int TriggerRecord::conditionCount() const noexcept
{
    int n = 0;
    while (n < kMaxConditions && !conditions_[static_cast<std::size_t>(n)].empty()) ++n;
    return n;
}

std::string_view TriggerRecord::condition(int slot) const noexcept
{
    if (slot < 0 || slot >= kMaxConditions) return {};
    return conditions_[static_cast<std::size_t>(slot)].view();
}

bool TriggerRecord::setCondition(int slot, std::string_view text, bool* cut)
{
    if (slot < 0 || slot >= kMaxConditions) return false;
    const bool wasCut = conditions_[static_cast<std::size_t>(slot)].assign(text);
    if (cut) *cut = wasCut;
    return true;
}

bool TriggerRecord::appendCondition(std::string_view text, bool* cut)
{
    // With 15 conditions held the count is 15, a slot setCondition refuses, so nothing is
    // overwritten.
    return setCondition(conditionCount(), text, cut);
}

void TriggerRecord::removeCondition(int slot)
{
    if (slot < 0 || slot >= kMaxConditions) return;
    for (int i = slot; i + 1 < kMaxConditions; ++i)
        conditions_[static_cast<std::size_t>(i)] = std::move(conditions_[static_cast<std::size_t>(i + 1)]);
    // The loop ends with slot 13 taking slot 14, so the last slot must be emptied here.
    conditions_.back().clear();
}

void TriggerRecord::clearConditions() noexcept
{
    for (ShortText& slot : conditions_) slot.clear();
}

int RecordList::findByName(std::string_view name) const noexcept
{
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i].name.view() == name) return static_cast<int>(i);
    return -1;
}

std::vector<std::string_view> effectEntries(std::string_view effects)
{
    std::vector<std::string_view> entries;
    // "a//b/c" yields "a", "" and "b".
    for (std::size_t slash = effects.find('/'); slash != std::string_view::npos; slash = effects.find('/')) {
        entries.push_back(effects.substr(0, slash));
        effects.remove_prefix(slash + 1);
    }
    return entries;
}

std::string_view effectLineValue(std::string_view entry) noexcept
{
    if (!entry.empty() && entry.back() == ' ') entry.remove_suffix(1);
    return entry;
}

}  // namespace orvale

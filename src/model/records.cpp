#include "model/records.h"

namespace orvale {

int TriggerRecord::conditionCount() const noexcept
{
    int n = 0;
    const int held = static_cast<int>(conditions_.size());
    while (n < kMaxConditions && n < held && !conditions_[static_cast<std::size_t>(n)].empty()) ++n;
    return n;
}

std::string_view TriggerRecord::condition(int slot) const noexcept
{
    if (slot < 0 || static_cast<std::size_t>(slot) >= conditions_.size()) return {};
    return conditions_[static_cast<std::size_t>(slot)].view();
}

bool TriggerRecord::setCondition(int slot, std::string_view text, bool* cut) noexcept
{
    if (slot < 0 || slot >= kMaxConditions) return false;
    const auto at = static_cast<std::size_t>(slot);
    bool wasCut = false;
    if (at < conditions_.size()) {
        wasCut = conditions_[at].assign(text);
        // Keep no empty slots at the end, so that equal triggers compare equal.
        while (!conditions_.empty() && conditions_.back().empty()) conditions_.pop_back();
    } else if (!ShortText(text).empty()) {
        if (conditions_.capacity() == 0) conditions_.reserve(4);
        conditions_.resize(at + 1);
        wasCut = conditions_[at].assign(text);
    }
    if (cut) *cut = wasCut;
    return true;
}

bool TriggerRecord::appendCondition(std::string_view text, bool* cut) noexcept
{
    return setCondition(conditionCount(), text, cut);
}

void TriggerRecord::removeCondition(int slot) noexcept
{
    if (slot < 0 || slot >= kMaxConditions) return;
    const auto at = static_cast<std::size_t>(slot);
    if (at >= conditions_.size()) return;
    conditions_.erase(conditions_.begin() + slot);
    while (!conditions_.empty() && conditions_.back().empty()) conditions_.pop_back();
}

void TriggerRecord::clearConditions() noexcept { conditions_.clear(); }

int RecordList::findByName(std::string_view name) const noexcept
{
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i].name.view() == name) return static_cast<int>(i);
    return -1;
}

}  // namespace orvale

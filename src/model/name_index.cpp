/*
 * Keeps the first index added for each name: try_emplace leaves an existing entry alone, so a
 * later duplicate never replaces it.
 */
#include "model/name_index.h"

namespace orvale {

NameIndex::NameIndex(const RecordList& records)
{
    first_.reserve(records.size());
    for (int i = 0; i < records.count(); ++i) add(records[i].name.view(), i);
}

void NameIndex::add(std::string_view name, int index)
{
    first_.try_emplace(std::string(name), index);
}

int NameIndex::find(std::string_view name) const
{
    const auto it = first_.find(name);
    return it == first_.end() ? -1 : it->second;
}

}  // namespace orvale

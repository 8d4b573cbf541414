#include "workspace/record_index.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace orvale {
namespace {

RecordList recordsNamed(const std::vector<std::string>& names)
{
    RecordList records;
    for (const std::string& name : names) records.appendEmpty().name = name;
    return records;
}

// What the index must answer: the first record of the name, found by a plain search.
int firstNamed(const RecordList& records, std::string_view name)
{
    for (int i = 0; i < records.count(); ++i)
        if (records[i].name.view() == name) return i;
    return -1;
}

void expectFindsAsASearch(const RecordIndex& index, const RecordList& records, const std::vector<std::string>& asked)
{
    for (const std::string& name : asked) EXPECT_EQ(index.find(records, name), firstNamed(records, name)) << name;
}

TEST(RecordIndex, FindsTheFirstRecordOfEachNameExactly)
{
    const std::vector<std::string> names{"alpha", "Alpha", "beta", "alpha", "", "gamma", "beta", "alphA"};
    const RecordList records = recordsNamed(names);
    RecordIndex index;
    index.rebuild(records);
    expectFindsAsASearch(index, records, names);
    expectFindsAsASearch(index, records, {"ALPHA", "alph", "alpha ", "delta", "gamm", "gammaa"});
    EXPECT_EQ(index.find(records, "alpha"), 0);
    EXPECT_EQ(index.find(records, "beta"), 2);
}

TEST(RecordIndex, NothingIsFoundBeforeARebuildOrAfterAClear)
{
    const RecordList records = recordsNamed({"a", "b"});
    RecordIndex index;
    EXPECT_EQ(index.find(records, "a"), -1);
    EXPECT_EQ(index.find(records, ""), -1);
    index.rebuild(records);
    EXPECT_EQ(index.find(records, "b"), 1);
    index.clear();
    EXPECT_EQ(index.find(records, "a"), -1);
    EXPECT_EQ(index.find(records, "b"), -1);
}

// Records added one at a time, through many growths of the table, each
// found at once; a name added again keeps its first record.
TEST(RecordIndex, AddedRecordsAreFoundAndTheFirstOfANameStays)
{
    for (const bool builtFirst : {false, true}) {
        RecordList records = recordsNamed({"x", "y"});
        RecordIndex index;
        if (builtFirst) {
            index.rebuild(records);
        } else {
            index.add(records, 0);
            index.add(records, 1);
        }
        std::vector<std::string> names{"x", "y"};
        for (int i = 0; i < 3000; ++i) {
            // Every third name is one given before.
            const std::string name = i % 3 == 2 ? names[static_cast<std::size_t>(i) / 2] : "n" + std::to_string(i);
            records.appendEmpty().name = name;
            names.push_back(name);
            index.add(records, records.count() - 1);
            EXPECT_EQ(index.find(records, name), firstNamed(records, name)) << i;
        }
        expectFindsAsASearch(index, records, names);
        expectFindsAsASearch(index, records, {"n", "n3000", "X", ""});
    }
}

// A rebuild answers for the records given to it only, whether there are
// more or fewer of them than before.
TEST(RecordIndex, ARebuildForgetsTheRecordsBefore)
{
    std::vector<std::string> many;
    for (int i = 0; i < 500; ++i) many.push_back("r" + std::to_string(i));
    const RecordList large = recordsNamed(many);
    const RecordList small = recordsNamed({"r7", "s", "r3"});
    RecordIndex index;
    index.rebuild(large);
    expectFindsAsASearch(index, large, many);
    index.rebuild(small);
    expectFindsAsASearch(index, small, many);
    expectFindsAsASearch(index, small, {"s", "r7", "r3"});
    index.rebuild(large);
    expectFindsAsASearch(index, large, many);
    expectFindsAsASearch(index, large, {"s"});
}

}  // namespace
}  // namespace orvale

// Checks against the real definitions file of a published mod, when the
// corpus folder is present beside the project.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "model/definitions_reader.h"
#include "model/definitions_writer.h"
#include "platform/files.h"

namespace orvale {
namespace {

const std::string kFile = std::string(ORVALE_CORPUS_DIR) + "/rop/data/export_descr_ancillaries.txt";

TEST(Corpus, ReadsEveryAncillaryAndKeepsTheTwoSecondTriggers)
{
    const auto bytes = platform::readFile(kFile);
    if (!bytes) GTEST_SKIP() << "corpus not present: " << kFile;
    RecordList records;
    int messages = 0;
    const ReadReport report = readDefinitions(*bytes, records, [&](std::string_view) { ++messages; });
    EXPECT_EQ(records.count(), 260);
    EXPECT_TRUE(report.keptLines.empty());
    std::set<std::string> further;
    for (const auto& t : report.triggers)
        if (t.further) further.insert(t.name.str());
    EXPECT_EQ(further, (std::set<std::string>{"trigger_Navigator2", "trigger_seamaster2"}));
    EXPECT_EQ(report.unmatchedTriggerCount(), 0u);
    EXPECT_EQ(messages, 0);
    EXPECT_EQ(report.triggers.size(), 162u);

    // What the writer makes of it reads back to the same records.
    const std::string written = writeDefinitions(records, platform::localTimeNow());
    RecordList back;
    const ReadReport second = readDefinitions(written, back);
    EXPECT_TRUE(second.keptLines.empty());
    EXPECT_EQ(second.unmatchedTriggerCount(), 0u);
    ASSERT_EQ(back.count(), records.count());
    for (int i = 0; i < records.count(); ++i) EXPECT_EQ(back[i], records[i]) << records[i].name.view();
}

}  // namespace
}  // namespace orvale

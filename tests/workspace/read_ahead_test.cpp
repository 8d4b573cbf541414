// The definitions file read at start-up on a thread of its own: the load
// takes it only for its own folder's file as it still is, and shows the same
// as a load that reads the file itself.
#include <gtest/gtest.h>

#include <string>

#include "session_fixture.h"
#include "workspace/read_ahead.h"

namespace orvale::test {
namespace {

const char* const kFile =
    "Ancillary b\r\n"
    "    Image b.tga\r\n"
    "    Effect Influence  1\r\n"
    "Ancillary a\r\n"
    "    Image a.tga\r\n"
    "Trigger trigger_zz\r\n"
    "    WhenToTest CharacterTurnEnd\r\n"
    "    AcquireAncillary zz chance 1\r\n"
    "Trigger trigger_a\r\n"
    "    WhenToTest CharacterTurnStart\r\n"
    "    Condition IsGeneral\r\n"
    "    AcquireAncillary a chance 5\r\n"
    "Type unknown\r\n";

class ReadAheadTest : public SessionTest {
protected:
    // A session started in the temporary folder, with `early` when given.
    EditorSession& start(StartUpRead* early)
    {
        session = std::make_unique<EditorSession>(window, workingDirectory());
        session->Start(early);
        return *session;
    }
};

TEST_F(ReadAheadTest, AStartWithTheReadAheadShowsWhatAPlainStartShows)
{
    folder.write(kDefinitions, kFile);
    start(nullptr);
    const RecordList plainRecords = ws().records;
    const std::vector<std::string> plainMessages = window.messages;
    const std::vector<std::string> plainList = texts(panel().ancillaries);
    const std::string plainImage = panel().image;
    window.forget();

    StartUpRead early(workingDirectory());
    start(&early);
    EXPECT_EQ(ws().records, plainRecords);
    EXPECT_EQ(window.messages, plainMessages);  // "could not find", then the stop, in order
    ASSERT_EQ(window.messages.size(), 2u);
    EXPECT_EQ(texts(panel().ancillaries), plainList);
    EXPECT_EQ(panel().image, plainImage);
    EXPECT_TRUE(session->lastReadReport().stoppedEarly);
}

TEST_F(ReadAheadTest, AFileChangedAfterTheReadAheadIsReadAgain)
{
    folder.write(kDefinitions, kFile);
    StartUpRead early(workingDirectory());
    early.wait();
    folder.write(kDefinitions, "Ancillary changed\r\n    Image c.tga\r\n");
    start(&early);
    ASSERT_EQ(ws().records.count(), 1);
    EXPECT_EQ(ws().records[0].name, "changed");
    EXPECT_TRUE(window.messages.empty());
}

TEST_F(ReadAheadTest, AReadAheadOfAnotherFolderIsNotTaken)
{
    folder.write(kDefinitions, "Ancillary here\r\n");
    TempFolder other;
    other.write(kDefinitions, "Ancillary elsewhere\r\n");
    std::string otherDir = other.path();
    otherDir.pop_back();
    StartUpRead early(otherDir);
    start(&early);
    ASSERT_EQ(ws().records.count(), 1);
    EXPECT_EQ(ws().records[0].name, "here");
}

TEST_F(ReadAheadTest, WithoutAFileTheStartLoadsNothingAsBefore)
{
    StartUpRead early(workingDirectory());
    start(&early);
    EXPECT_TRUE(ws().records.empty());
    EXPECT_TRUE(panel().ancillaries.empty());
    // Taken once at most: a second look gives nothing.
    ReadAhead ahead;
    EXPECT_FALSE(early.take(session->gameFolder().definitionsPath(), ahead));
}

}  // namespace
}  // namespace orvale::test

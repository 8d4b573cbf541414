// Definitions files that are not loaded as they stand: a byte-order mark
// before the first line, a Git LFS pointer, a file too large to read, and a
// file rewritten by another program while it is being loaded.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/files.h"
#include "session_fixture.h"

namespace orvale::test {
namespace {

using Names = std::vector<std::string>;

class UnreadableFile : public SessionTest {
protected:
    [[nodiscard]] std::string definitionsPath() const { return folder.path() + "data\\export_descr_ancillaries.txt"; }
};

TEST_F(UnreadableFile, AByteOrderMarkIsPassedOverAndWrittenAgainBySave)
{
    const std::string file = "\xEF\xBB\xBF" "Ancillary scribe\r\n    Image scribe.tga\r\n";
    load(file);
    EXPECT_TRUE(loadMessages.empty());
    EXPECT_TRUE(session->lastReadReport().byteOrderMark);
    EXPECT_TRUE(session->lastReadReport().keptLines.empty());
    EXPECT_EQ(texts(panel().ancillaries), Names{"scribe"});
    EXPECT_EQ(ws().records[0].image, "scribe.tga");

    panel().unique = true;
    ASSERT_TRUE(session->SaveAll());
    const std::string saved = folder.read(kDefinitions);
    EXPECT_EQ(saved, "\xEF\xBB\xBF" "Ancillary scribe\r\n    Image scribe.tga\r\n    Unique\r\n");
    EXPECT_EQ(folder.read("data/export_descr_ancillaries.txt.bak"), file);
    EXPECT_TRUE(session->lastReadReport().byteOrderMark);
    EXPECT_EQ(ws().records[0].unique, 1);
}

TEST_F(UnreadableFile, AGitLfsPointerIsNamedAndNeverWrittenOver)
{
    const std::string pointer = "version https://git-lfs.github.com/spec/v1\n"
                                "oid sha256:4d7a214614ab2935c943f9e0ff69d22eadbb8f32b1258daaa5e2ca24d17e2393\n"
                                "size 583044\n";
    folder.write(kDefinitions, pointer);
    open();
    EXPECT_FALSE(session->LoadWorkspace());
    const std::string message = definitionsPath() + " is a Git LFS pointer, not the file itself: run git lfs pull";
    EXPECT_EQ(window.messages, Names{message});
    EXPECT_EQ(message, gitLfsPointerMessage(definitionsPath()));
    EXPECT_TRUE(ws().records.empty());
    EXPECT_EQ(panel().count, "0 Ancillaries");
    window.forget();

    AncillaryRecord added;
    added.name = "new_one";
    session->AddNewAncillary(added);
    EXPECT_FALSE(session->SaveAll());
    EXPECT_EQ(window.messages, Names{message});
    EXPECT_EQ(folder.read(kDefinitions), pointer);
    EXPECT_FALSE(folder.exists("data/export_descr_ancillaries.txt.bak"));
}

TEST_F(UnreadableFile, AFileAboveTheLimitIsRefusedWithItsSizeAndNeverWrittenOver)
{
    folder.write(kDefinitions, "Ancillary a\r\n");
    // A sparse file: its size alone is refused, before anything is read.
    const unsigned long long size = platform::kMaxDataFileSize + 1;
    std::filesystem::resize_file(folder.file(kDefinitions), size);
    open();
    EXPECT_FALSE(session->LoadWorkspace());
    const std::string message = tooLargeMessage(definitionsPath(), size, platform::kMaxDataFileSize);
    EXPECT_EQ(window.messages, Names{message});
    EXPECT_NE(message.find(std::to_string(size)), std::string::npos);
    EXPECT_NE(message.find(std::to_string(platform::kMaxDataFileSize)), std::string::npos);
    EXPECT_TRUE(ws().records.empty());
    window.forget();

    EXPECT_FALSE(session->SaveAll());
    EXPECT_EQ(window.messages, Names{message});
    EXPECT_EQ(std::filesystem::file_size(folder.file(kDefinitions)), size);
}

// Another program rewrites the file in place (emptied, then written anew)
// over and over while the editor loads it: every load either reads one
// whole version of it or says that it changed, and never crashes.
TEST_F(UnreadableFile, LoadsWhileAnotherProgramRewritesTheFileInPlace)
{
    std::string file;
    for (int i = 0; file.size() <= 96 * 1024; ++i)
        file += "Ancillary a" + std::to_string(i) + "\r\n    Image a.tga\r\n    Effect Influence  1\r\n";
    load(file);
    const int wholeCount = ws().records.count();

    std::atomic<bool> stop{false};
    std::thread writer([&] {
        const std::string path = folder.file(kDefinitions);
        while (!stop) {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out.write(file.data(), static_cast<std::streamsize>(file.size()));
        }
    });
    for (int round = 0; round < 40; ++round) {
        const bool loaded = session->LoadWorkspace();
        if (loaded) {
            // What was read is some prefix of the file, cut at most inside its last line.
            EXPECT_LE(ws().records.count(), wholeCount);
        } else {
            EXPECT_TRUE(ws().records.empty());
        }
        for (const std::string& message : window.messages)
            EXPECT_TRUE(message == changingMessage(definitionsPath()) || message.rfind("Reading ", 0) == 0)
                << message;
        window.forget();
    }
    stop = true;
    writer.join();
}

}  // namespace
}  // namespace orvale::test

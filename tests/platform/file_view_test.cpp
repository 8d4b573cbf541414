#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "platform/file_view.h"
#include "platform/files.h"
#include "support/case_name.h"
#include "support/temp_folder.h"

namespace orvale::platform {
namespace {

// Bytes that differ from one offset to the next, so that a view of the
// wrong part of a file, or of a stale buffer, cannot pass for the right one.
std::string patterned(std::size_t size)
{
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + i / 251) & 0xFF);
    return bytes;
}

struct SizeCase {
    const char* what;
    std::size_t size;
};

class FileViewSizes : public ::testing::TestWithParam<SizeCase> {};

// Every size gives the file's bytes exactly as readFile does; the large ones
// are mapped rather than copied.
TEST_P(FileViewSizes, GivesTheBytesReadFileGives)
{
    test::TempFolder tmp;
    const std::string bytes = patterned(GetParam().size);
    tmp.write("data/export_descr_ancillaries.txt", bytes);
    const std::string path = tmp.path() + "data\\export_descr_ancillaries.txt";

    FileView view;
    ASSERT_TRUE(view.open(path));
    EXPECT_EQ(view.bytes().size(), bytes.size());
    EXPECT_TRUE(view.bytes() == bytes);
    EXPECT_TRUE(view.bytes() == readFile(path).value());
    EXPECT_EQ(view.mapped(), bytes.size() >= FileView::kMapFrom);
}

INSTANTIATE_TEST_SUITE_P(Sizes, FileViewSizes,
                         ::testing::Values(SizeCase{"empty", 0}, SizeCase{"one byte", 1},
                                           SizeCase{"just below mapping", FileView::kMapFrom - 1},
                                           SizeCase{"at mapping", FileView::kMapFrom},
                                           SizeCase{"several chunks and a bit", 3 * FileView::kMapFrom + 17}),
                         test::CaseName());

TEST(FileView, KeepsEveryByteUntranslated)
{
    test::TempFolder tmp;
    const std::string awkward = std::string("line one\r\nline two\rthree\nnul:") + '\0' + "\x1A after ^Z \xFF\xFE\x80";
    for (const std::string& bytes : {awkward, awkward + patterned(FileView::kMapFrom) + awkward}) {
        tmp.write("data/x.txt", bytes);
        FileView view;
        ASSERT_TRUE(view.open(tmp.path() + "data\\x.txt"));
        EXPECT_TRUE(view.bytes() == bytes) << bytes.size();
    }
}

// Wherever readFile gives nothing, the view opens nothing.
TEST(FileView, OpensNothingWhereReadFileGivesNothing)
{
    test::TempFolder tmp;
    tmp.write("data/x.txt", "x");
    tmp.write("data/big.txt", patterned(FileView::kMapFrom));
    const std::vector<std::string> paths = {tmp.path() + "data",
                                            tmp.path() + "data\\",
                                            tmp.path(),
                                            tmp.path() + "data\\missing.txt",
                                            tmp.path() + "missing\\x.txt",
                                            tmp.path() + "data\\x.txt\\",
                                            tmp.path() + "data\\big.txt\\",
                                            tmp.path() + std::string(300, 'a') + "\\x.txt"};
    for (const std::string& path : paths) {
        ASSERT_FALSE(readFile(path).has_value()) << path;
        FileView view;
        EXPECT_FALSE(view.open(path)) << path;
        EXPECT_TRUE(view.bytes().empty()) << path;
        EXPECT_FALSE(view.mapped()) << path;
    }
}

// Paths are found as every file operation finds them (letter case included).
TEST(FileView, FindsTheFilesReadFileFinds)
{
    test::TempFolder tmp;
    tmp.write("data/export_descr_ancillaries.txt", patterned(FileView::kMapFrom + 5));
    for (const char* spelling : {"data\\export_descr_ancillaries.txt", "DATA\\Export_Descr_Ancillaries.TXT",
                                 "data/export_descr_ancillaries.txt"}) {
        const std::string path = tmp.path() + spelling;
        const std::optional<std::string> read = readFile(path);
        FileView view;
        EXPECT_EQ(view.open(path), read.has_value()) << spelling;
        if (read) {
            EXPECT_TRUE(view.bytes() == *read) << spelling;
        }
    }
}

// One view opened again and again shows only the file opened last.
TEST(FileView, OpenedAgainShowsOnlyTheLastFile)
{
    test::TempFolder tmp;
    const std::string large = patterned(2 * FileView::kMapFrom);
    const std::string small = "a small file";
    const std::string smaller = "tiny";
    tmp.write("large.txt", large);
    tmp.write("small.txt", small);
    tmp.write("smaller.txt", smaller);

    FileView view;
    ASSERT_TRUE(view.open(tmp.path() + "small.txt"));
    EXPECT_TRUE(view.bytes() == small);
    ASSERT_TRUE(view.open(tmp.path() + "large.txt"));
    EXPECT_TRUE(view.bytes() == large);
    ASSERT_TRUE(view.open(tmp.path() + "smaller.txt"));
    EXPECT_TRUE(view.bytes() == smaller);
    EXPECT_FALSE(view.mapped());
    EXPECT_FALSE(view.open(tmp.path() + "missing.txt"));
    EXPECT_TRUE(view.bytes().empty());
    ASSERT_TRUE(view.open(tmp.path() + "large.txt"));
    view.close();
    EXPECT_TRUE(view.bytes().empty());
    EXPECT_FALSE(view.mapped());
}

// The bytes read stay as they were read when the file is replaced the way
// the editor replaces files, by a new file put in its place. (Windows does
// not put a file in the place of one that is mapped.)
TEST(FileView, KeepsItsBytesWhenTheFileIsReplacedByANewOne)
{
#ifdef _WIN32
    GTEST_SKIP() << "a mapped file is not replaced on Windows";
#else
    test::TempFolder tmp;
    const std::string path = tmp.path() + "data\\export_descr_ancillaries.txt";
    const std::string before = patterned(FileView::kMapFrom + 3);
    tmp.write("data/export_descr_ancillaries.txt", before);
    FileView view;
    ASSERT_TRUE(view.open(path));
    ASSERT_TRUE(view.mapped());
    const std::string after(FileView::kMapFrom + 3, 'z');
    ASSERT_EQ(replaceFile(path, after), WriteStatus::Ok);
    EXPECT_TRUE(view.bytes() == before);
    view.close();
    EXPECT_EQ(readFile(path), after);
#endif
}

}  // namespace
}  // namespace orvale::platform

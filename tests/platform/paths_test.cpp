/*
 * Drives the platform layer's path and file functions against real temporary folders and checks
 * that game-style paths, with either slash and in varying letter case, reach the right file.
 * Checks on single characters and names come first, then the length limit, then two fixtures.
 * LetterCase writes a small tree in mixed case and goes to it through other spellings.
 * EmptyGameFolder makes its temporary folder the working directory and puts the old one back
 * afterwards. Writes are often checked by a second route: made through one spelling, then read
 * back through tmp under the stored one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/paths.h"
#include "support/system.h"
#include "support/temp_folder.h"

namespace orvale::platform {
namespace {

namespace fs = std::filesystem;

constexpr bool kWindows = test::kOnWindows;

// Changes ASCII letters only, whatever the locale. Separators, digits and the bytes of other
// characters pass through, so the result differs from the input in letter case alone.
std::string upper(std::string s)
{
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

std::string lower(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// Sorts by byte value, so that a comparison does not hang on the order in which the listing came.
// Capitals sort before small letters: "Text", "UI", "export_descr_ancillaries.txt".
std::vector<std::string> sortedListing(const std::string& path)
{
    std::vector<std::string> names = listDirectory(path);
    std::sort(names.begin(), names.end());
    return names;
}

TEST(Separators, NativeOneIsBackslashOnWindowsAndSlashElsewhere)
{
    EXPECT_EQ(nativeSeparator(), kWindows ? '\\' : '/');
    // The standard library as a second opinion: make_preferred turns the slash of "a/b" into the
    // platform's own separator, which is then the character at index 1.
    EXPECT_EQ(std::string(1, nativeSeparator()), fs::path("a/b").make_preferred().string().substr(1, 1));
}

TEST(Separators, BothSlashesSeparateAndNothingElseDoes)
{
    struct Case {
        char c;
        bool separates;
    };
    // The failure text gives the character as a number, because a NUL or a space would not show in
    // the output.
    for (const Case& k : {Case{'\\', true}, Case{'/', true}, Case{':', false}, Case{'.', false}, Case{' ', false},
                          Case{'\0', false}, Case{'a', false}})
        EXPECT_EQ(isSeparator(k.c), k.separates) << "character " << static_cast<int>(k.c);
}

TEST(FileName, IsTheTextAfterTheLastSeparatorOfEitherKind)
{
    struct Case {
        const char* path;
        const char* name;
    };
    // The two mixed rows each end with a different kind of separator, so a search for one kind
    // alone would return "dir\pic.tga" or "dir/pic.tga".
    for (const Case& k : {Case{"data\\text\\export_ancillaries.txt", "export_ancillaries.txt"},
                          Case{"/games/rtw/data/x.tga", "x.tga"}, Case{"mixed/dir\\pic.tga", "pic.tga"},
                          Case{"mixed\\dir/pic.tga", "pic.tga"}, Case{"plain.txt", "plain.txt"},
                          Case{"C:\\Games\\RTW\\", ""}, Case{"", ""}})
        EXPECT_EQ(fileNameOf(k.path), k.name) << k.path;
}

// A path of exactly `length` characters inside `tmp`: folders of at most 60
// characters, then a file name of at least `minName` characters.
std::string pathOfLength(const test::TempFolder& tmp, std::size_t length, std::size_t minName, std::string& folder)
{
    folder = tmp.path();
    // Each pass adds 61 characters and runs only while more than minName would still be left. With
    // a temporary path of 40 characters, length 255 and minName 12, the rest goes 215, 154, 93, 32
    // and the name gets 32. The subtraction is unsigned, so the temporary path must be shorter
    // than length.
    while (length - folder.size() > minName + 61) {
        folder += std::string(60, 'd') + "\\";
        fs::create_directories(tmp.file(folder.substr(tmp.path().size())));
    }
    return folder + std::string(length - folder.size(), 'f');
}

TEST(PathLimit, TwoHundredFiftyFiveCharactersWorkAndOneMoreIsRefused)
{
    // The two minimums move the split between folders and name: the name gets 13 to 73 characters
    // with 12, and 41 to 101 with 40.
    for (const std::size_t minName : {std::size_t{12}, std::size_t{40}}) {
        test::TempFolder tmp;
        // Below 150 at least 106 characters remain, more than the 40 + 61 at which pathOfLength
        // stops, so at least one new folder is made and the listings below hold nothing but this
        // test's files.
        ASSERT_LT(tmp.path().size(), 150u) << "the temporary folder leaves too little room: " << tmp.path();
        std::string folder;
        const std::string longest = pathOfLength(tmp, kMaxPathLength, minName, folder);
        ASSERT_EQ(longest.size(), 255u);
        ASSERT_TRUE(resolvePath(longest).has_value());
        EXPECT_EQ(replaceFile(longest, "full"), WriteStatus::Ok) << longest;
        // The .bak adds four characters to a path already at the limit, 259 in all, and must still
        // be written: the limit holds for the path the caller gives.
        EXPECT_EQ(replaceFile(longest, "again", ReplaceOptions{true}), WriteStatus::Ok) << longest;
        EXPECT_EQ(appendToFile(longest, "+"), WriteStatus::Ok);
        EXPECT_TRUE(fileExists(longest));
        EXPECT_EQ(readFile(longest), "again+");
        EXPECT_EQ(sortedListing(folder).size(), 2u) << "the file and its .bak, nothing else";

        // The folder of this path exists and was just written to, so the extra character is what
        // the refusals below turn on.
        const std::string tooLong = longest + "x";
        EXPECT_FALSE(resolvePath(tooLong).has_value());
        EXPECT_EQ(replaceFile(tooLong, "never"), WriteStatus::OpenFailed);
        EXPECT_EQ(appendToFile(tooLong, "never"), WriteStatus::OpenFailed);
        EXPECT_FALSE(writeTextFile(tooLong, "never"));
        EXPECT_FALSE(fileExists(tooLong));
        EXPECT_FALSE(readFile(tooLong).has_value());
        EXPECT_FALSE(readTextLine(tooLong, 254).has_value());
        EXPECT_EQ(sortedListing(folder).size(), 2u) << "a refused path creates nothing";
    }
    // A long folder is refused as well.
    test::TempFolder tmp;
    const std::string folder = tmp.path() + std::string(kMaxPathLength, 'g');
    EXPECT_FALSE(isDirectory(folder));
    EXPECT_TRUE(listDirectory(folder).empty());
}

// The game's own spelling: a folder written by hand in one letter case is
// reached through any other, every component of it, the game folder included.
class LetterCase : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Folders and file names mix capitals and small letters, so neither an all-upper nor an
        // all-lower spelling matches a whole path exactly.
        tmp.write("Data/Text/Export_Ancillaries.txt", "texts");
        tmp.write("Data/export_descr_ancillaries.txt", "definitions");
        tmp.write("Data/UI/Ancillaries/Scribe.TGA", "picture");
    }
    // gtest builds the fixture anew for each test, so a test may change these files without
    // touching the next one's.
    test::TempFolder tmp;
};

TEST_F(LetterCase, EverySpellingOfAnExistingFileReachesIt)
{
    struct Case {
        std::string folder;
        const char* relative;
        const char* bytes;
    };
    const std::string exact = tmp.path();
    // The rows change the relative part first, with both slashes and partial changes of case, and
    // the last two also respell the temporary folder itself, so the lookup cannot take the leading
    // folders as given.
    for (const Case& k : {
             Case{exact, "Data\\Text\\Export_Ancillaries.txt", "texts"},
             Case{exact, "data\\text\\export_ancillaries.txt", "texts"},
             Case{exact, "DATA\\TEXT\\EXPORT_ANCILLARIES.TXT", "texts"},
             Case{exact, "data/Text\\export_ANCILLARIES.txt", "texts"},
             Case{exact, "data\\export_descr_ancillaries.txt", "definitions"},
             Case{exact, "DATA\\UI\\ANCILLARIES\\scribe.tga", "picture"},
             Case{upper(exact), "data\\text\\export_ancillaries.txt", "texts"},
             Case{lower(exact), "DATA\\UI\\ANCILLARIES\\SCRIBE.TGA", "picture"},
         }) {
        const std::string path = k.folder + k.relative;
        EXPECT_TRUE(fileExists(path)) << path;
        EXPECT_FALSE(isDirectory(path)) << path;
        EXPECT_EQ(readFile(path), k.bytes) << path;
    }
}

TEST_F(LetterCase, FoldersAreFoundWithOrWithoutAFinalSeparator)
{
    for (const std::string& folder : {upper(tmp.path()) + "DATA\\UI\\ANCILLARIES", upper(tmp.path()) + "DATA\\UI\\ANCILLARIES\\",
                                      lower(tmp.path()) + "data/ui/ancillaries/"}) {
        EXPECT_TRUE(isDirectory(folder)) << folder;
        EXPECT_FALSE(fileExists(folder)) << folder;
        // The listing gives the name as stored, "Scribe.TGA", not in the letter case the folder
        // was asked for.
        EXPECT_EQ(listDirectory(folder), std::vector<std::string>{"Scribe.TGA"}) << folder;
    }
}

TEST_F(LetterCase, WritingThroughAnotherSpellingReplacesTheSameFile)
{
    const std::string other = upper(tmp.path()) + "DATA\\TEXT\\EXPORT_ANCILLARIES.TXT";
    ASSERT_EQ(replaceFile(other, "new texts", ReplaceOptions{true}), WriteStatus::Ok);
    EXPECT_EQ(tmp.read("Data/Text/Export_Ancillaries.txt"), "new texts");
    ASSERT_EQ(appendToFile(lower(tmp.path()) + "data\\text\\export_ancillaries.txt", "!"), WriteStatus::Ok);
    EXPECT_EQ(tmp.read("Data/Text/Export_Ancillaries.txt"), "new texts!");
    // Which spelling the names keep is the file system's business; there are two files.
    std::vector<std::string> names = listDirectory(tmp.path() + "Data\\Text\\");
    // Lowering has to come before the sort, since the stored spelling may differ between systems
    // and would change the byte order.
    for (std::string& name : names) name = lower(name);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"export_ancillaries.txt", "export_ancillaries.txt.bak"}));
    // On a file system where case matters, a write that took the spelling literally would have
    // left a second folder "DATA" here.
    EXPECT_EQ(sortedListing(tmp.path()), std::vector<std::string>{"Data"});
}

TEST_F(LetterCase, ANewFileGoesIntoTheExistingFolderAndKeepsItsName)
{
    // The folder is matched to the existing "Data", while the file name matches nothing there and
    // is therefore used as given.
    ASSERT_EQ(replaceFile(upper(tmp.path()) + "DATA\\export_descr_ancillary_enums.txt", "enums"), WriteStatus::Ok);
    EXPECT_EQ(sortedListing(tmp.path()), std::vector<std::string>{"Data"});
    EXPECT_EQ(tmp.read("Data/export_descr_ancillary_enums.txt"), "enums");
}

TEST_F(LetterCase, TheSettingsFileIsOneFileUnderBothOfItsNames)
{
    ASSERT_TRUE(writeTextFile(tmp.path() + "tamsel.ini", "C:\\Games\\RTW\\"));
    EXPECT_EQ(readTextLine(tmp.path() + "Tamsel.ini", 254), "C:\\Games\\RTW\\");
    ASSERT_TRUE(writeTextFile(tmp.path() + "tamsel.ini", "D:\\"));
    EXPECT_EQ(readTextLine(tmp.path() + "Tamsel.ini", 254), "D:\\");

    // The other way round: the capitalised file is there first, and the write under the small name
    // must go into it. Two files would make the count 2 and leave "old" to be read.
    test::TempFolder other;
    other.write("Tamsel.ini", "old");
    ASSERT_TRUE(writeTextFile(other.path() + "tamsel.ini", "new"));
    EXPECT_EQ(listDirectory(other.path()).size(), 1u);
    EXPECT_EQ(readTextLine(other.path() + "Tamsel.ini", 254), "new");
}

TEST_F(LetterCase, AMissingFileIsMissingInEverySpelling)
{
    // Three ways to miss: no such file in a folder that exists, a known file name below a folder
    // that does not, and "Dat", which is only the beginning of "Data".
    for (const char* relative : {"data\\text\\missing.txt", "DATA\\MISSING\\EXPORT_ANCILLARIES.TXT", "Dat\\Text"}) {
        const std::string path = tmp.path() + relative;
        EXPECT_FALSE(fileExists(path)) << path;
        EXPECT_FALSE(readFile(path).has_value()) << path;
    }
    // A write does not create missing folders, which the unchanged listing of "Data" confirms.
    EXPECT_EQ(replaceFile(tmp.path() + "DATA\\MISSING\\new.txt", "x"), WriteStatus::OpenFailed);
    EXPECT_EQ(sortedListing(tmp.path() + "Data"), (std::vector<std::string>{"Text", "UI", "export_descr_ancillaries.txt"}));
}

TEST_F(LetterCase, AnExactSpellingWinsOverOneThatDiffersInCase)
{
    if (kWindows) GTEST_SKIP() << "needs a file system where letter case matters: Windows' cannot hold both names";
    tmp.write("Data/Text/export_ancillaries.txt", "lower");
    EXPECT_EQ(readFile(tmp.path() + "Data\\Text\\export_ancillaries.txt"), "lower");
    EXPECT_EQ(readFile(tmp.path() + "Data\\Text\\Export_Ancillaries.txt"), "texts");
    // Neither spelled exactly: the first name in byte order ("E" < "e").
    EXPECT_EQ(readFile(tmp.path() + "DATA\\TEXT\\EXPORT_ANCILLARIES.TXT"), "texts");
}

// An empty game folder makes every data path relative to the working directory.
class EmptyGameFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Taken before the change below, since the working directory belongs to the whole process
        // and TearDown needs the old one.
        saved = fs::current_path();
        tmp.write("Data/Export_Descr_Ancillaries.txt", "definitions");
        fs::current_path(tmp.path());
    }
    // Runs before the members are destroyed, so the process has left the temporary folder by the
    // time tmp goes away, and later tests start from the usual directory.
    void TearDown() override { fs::current_path(saved); }
    fs::path saved;
    test::TempFolder tmp;
};

TEST_F(EmptyGameFolder, DataPathsAreRelativeToTheWorkingDirectory)
{
    const std::string gameFolder;
    EXPECT_EQ(readFile(gameFolder + "data\\export_descr_ancillaries.txt"), "definitions");
    EXPECT_TRUE(isDirectory(gameFolder + "data\\"));
    EXPECT_EQ(sortedListing(gameFolder), std::vector<std::string>{"Data"});
    EXPECT_EQ(sortedListing(gameFolder + "DATA"), std::vector<std::string>{"Export_Descr_Ancillaries.txt"});
    ASSERT_EQ(replaceFile(gameFolder + "data\\export_descr_ancillaries.txt", "saved"), WriteStatus::Ok);
    EXPECT_EQ(tmp.read("Data/Export_Descr_Ancillaries.txt"), "saved");
    ASSERT_TRUE(writeTextFile("tamsel.ini", ""));
    EXPECT_EQ(readTextLine("Tamsel.ini", 254), "");
    EXPECT_FALSE(fileExists(gameFolder));
    EXPECT_FALSE(readFile(gameFolder).has_value());
}

TEST_F(EmptyGameFolder, TheWorkingDirectoryHasNoFinalSeparatorAndPrefixesNames)
{
    const std::string cwd = currentDirectory();
    // Ends the test here if there is no text, because back() on an empty string is undefined.
    ASSERT_FALSE(cwd.empty());
    EXPECT_FALSE(isSeparator(cwd.back())) << cwd;
    // Both sides are lowered, so the two may differ in letter case but in nothing else.
    EXPECT_EQ(lower(cwd + nativeSeparator()), lower(tmp.path()));
    if (kWindows) {
        EXPECT_EQ(cwd.find('/'), std::string::npos) << cwd;
    }
    const std::string gameFolder = cwd + "\\";
    EXPECT_EQ(readFile(gameFolder + "data\\export_descr_ancillaries.txt"), "definitions");
}

}  // namespace
}  // namespace orvale::platform

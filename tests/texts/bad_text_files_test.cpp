// The display-text and enumeration files in every form they are met in
// besides the right one: a FIFO, a folder, a link to a device, a file past
// the size limit, a Git LFS pointer, and each text encoding the game does not
// read. For each, what the descriptions dialog (opening, then saving), the
// new ancillary's display-text append and its enumeration append do: the
// message the user sees, and that a file refused is left exactly as it was.
// Nothing is read of a file that is refused for what it is or for its size.
//
// The FIFO and device cases would hang if a read or a write waited on them;
// their CTest TIMEOUT turns that into a failure. They are skipped under Wine.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <system_error>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "platform/files.h"
#include "support/case_name.h"
#include "support/system.h"
#include "support/temp_folder.h"
#include "support/fake_window.h"
#include "texts/data_file_messages.h"
#include "texts/descriptions_dialog_state.h"
#include "texts/new_ancillary.h"
#include "texts/test_helpers.h"
#include "texts/text_encoding.h"

namespace orvale {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

constexpr const char* kTexts = "data/text/export_ancillaries.txt";
constexpr const char* kEnums = "data/export_descr_ancillary_enums.txt";

const std::string kLfsPointer =
    "version https://git-lfs.github.com/spec/v1\n"
    "oid sha256:4d7a214614ab2935c943f9e0ff69d22eadbb8f32b1258daaa5e2ca24d17e2393\n"
    "size 146844\n";

std::string utf16be(std::u16string_view units, bool withMark)
{
    std::string out = withMark ? "\xFE\xFF"s : ""s;
    for (const char16_t u : units) {
        out.push_back(static_cast<char>(u >> 8));
        out.push_back(static_cast<char>(u & 0xFF));
    }
    return out;
}

const std::u16string kEntries = u"{alpha} Alpha\u2026\r\n\r\n{alpha_desc}\r\nText\r\n\r\n";

// What a case leaves at the file's place, and a reason to skip it.
enum class Kind { Regular, Folder, Fifo, Device };

struct Made {
    Kind kind = Kind::Regular;
    std::optional<std::string> skip;
};

using Make = std::function<Made(const test::TempFolder&, const std::string& relative)>;

Make bytes(std::string content)
{
    return [content](const test::TempFolder& f, const std::string& relative) {
        f.write(relative, content);
        return Made{};
    };
}

Made fifoAt(const test::TempFolder& f, const std::string& relative)
{
#ifdef _WIN32
    (void)f;
    (void)relative;
    return {Kind::Fifo, "no FIFOs under Windows"};
#else
    f.write("data/text/.keep", "");
    if (mkfifo(f.file(relative).c_str(), 0600) != 0) return {Kind::Fifo, "cannot make a FIFO here"};
    return {Kind::Fifo, std::nullopt};
#endif
}

Made deviceLinkAt(const test::TempFolder& f, const std::string& relative)
{
    if (test::kOnWindows) return {Kind::Device, "no devices to link to under Windows"};
    f.write("data/text/.keep", "");
    std::error_code ec;
    fs::create_symlink("/dev/zero", f.file(relative), ec);
    if (ec) return {Kind::Device, "no symbolic links here"};
    return {Kind::Device, std::nullopt};
}

Made folderAt(const test::TempFolder& f, const std::string& relative)
{
    f.write(relative + "/inside", "x");
    return {Kind::Folder, std::nullopt};
}

Made pastTheLimit(const test::TempFolder& f, const std::string& relative)
{
    f.write(relative, "\xFF\xFE");
    std::error_code ec;
    fs::resize_file(f.file(relative), platform::kMaxDataFileSize + 1, ec);
    if (ec) return {Kind::Regular, "cannot make a file past the limit here"};
    return {};
}

// What an operation ends in.
enum class Expect {
    Done,         // no message; the file is written (or, for Open, read)
    Missing,      // the message a missing file gets
    SizeLimit,    // the file's size and the limit
    Encoding,     // the file's encoding by name, or that it is a Git LFS pointer
    WriteFailed,  // the operation's failure to write
};

struct TextFileCase {
    const char* what;
    Make make;
    Expect openAndSave;      // the descriptions dialog: Open, and Save after it
    Expect describeAppend;   // the display-text entries of a new ancillary
    Expect enumAppend;       // the enumeration entries of a new ancillary
    TextEncoding encoding = TextEncoding::Empty;  // for Expect::Encoding
};

void PrintTo(const TextFileCase& c, std::ostream* out) { *out << c.what; }

std::string sizeMessage(const std::string& path)
{
    return dataFileReadMessage(path, platform::ReadStatus::TooLarge, platform::kMaxDataFileSize + 1, "");
}

class BadTextFiles : public testing::TestWithParam<TextFileCase> {
protected:
    // The file's state, to show that a refused operation left it alone.
    struct State {
        Kind kind;
        std::string content;  // of a regular file, when it is small
    };

    State stateOf(const Made& made, const std::string& relative) const
    {
        State s{made.kind, {}};
        if (made.kind == Kind::Regular && fs::file_size(folder.file(relative)) < (1u << 20))
            s.content = folder.read(relative);
        return s;
    }

    void expectUnchanged(const State& before, const std::string& relative) const
    {
        std::error_code ec;
        const fs::file_status now = fs::symlink_status(folder.file(relative), ec);
        switch (before.kind) {
        case Kind::Regular:
            ASSERT_TRUE(fs::is_regular_file(now));
            if (fs::file_size(folder.file(relative)) < (1u << 20)) {
                EXPECT_EQ(folder.read(relative), before.content);
            } else {
                EXPECT_EQ(fs::file_size(folder.file(relative)), platform::kMaxDataFileSize + 1);
            }
            break;
        case Kind::Folder: EXPECT_TRUE(fs::is_directory(now)); break;
        case Kind::Fifo: EXPECT_EQ(now.type(), fs::file_type::fifo); break;
        case Kind::Device:
            EXPECT_TRUE(fs::is_symlink(now));
            EXPECT_EQ(fs::read_symlink(folder.file(relative)), fs::path("/dev/zero"));
            break;
        }
    }

    static bool readsNothing(const Made& made, Expect expect)
    {
        return made.kind == Kind::Fifo || made.kind == Kind::Device || expect == Expect::SizeLimit;
    }

    // The message of `expect` for `path`, given the operation's own texts.
    std::string messageOf(Expect expect, const std::string& path, const std::string& missing,
                          const std::string& writeFailed, bool eightBitFile) const
    {
        switch (expect) {
        case Expect::Done: return "";
        case Expect::Missing: return missing;
        case Expect::SizeLimit: return sizeMessage(path);
        case Expect::Encoding:
            return eightBitFile ? eightBitEncodingMessage(path, GetParam().encoding)
                                : displayTextEncodingMessage(path, GetParam().encoding);
        case Expect::WriteFailed: return writeFailed;
        }
        return "?";
    }

    test::TempFolder folder;
    test::RecordingWindow window;
};

TEST_P(BadTextFiles, TheDescriptionsDialogOpensAndSavesOnlyWhatTheGameReads)
{
    const Made made = GetParam().make(folder, kTexts);
    if (made.skip) GTEST_SKIP() << *made.skip;
    const State before = stateOf(made, kTexts);
    const std::string path = folder.path() + "data\\text\\export_ancillaries.txt";
    const Expect expect = GetParam().openAndSave;

    DescriptionsDialogState dialog(folder.path(), "alpha", "alpha_desc", "alpha_effects_desc");
    platform::resetBytesReadCount();
    EXPECT_EQ(dialog.Open(window), expect == Expect::Done);
    if (readsNothing(made, expect)) {
        EXPECT_EQ(platform::bytesReadCount(), 0u);
    }
    dialog.fields().nameText = u"New name";
    const bool saved = dialog.Save(window);
    EXPECT_EQ(saved, expect == Expect::Done);

    if (expect == Expect::Done) {
        EXPECT_TRUE(window.messages.empty()) << window.messages.front();
        EXPECT_EQ(detectTextEncoding(folder.read(kTexts)).encoding, TextEncoding::Utf16LeWithMark);
    } else {
        // Open shows why; Save, should it be called all the same, says it again and writes nothing.
        const std::string message = messageOf(expect, path, "Error loading " + path, "", false);
        EXPECT_EQ(orvale::test::withoutWriteReasons(window.messages), (std::vector<std::string>{message, message}));
        expectUnchanged(before, kTexts);
    }
}

TEST_P(BadTextFiles, TheNewAncillarysDisplayTextsAreAppendedOnlyToWhatTheGameReads)
{
    const Made made = GetParam().make(folder, kTexts);
    if (made.skip) GTEST_SKIP() << *made.skip;
    const State before = stateOf(made, kTexts);
    const std::string path = folder.path() + "data\\text\\export_ancillaries.txt";
    const Expect expect = GetParam().describeAppend;

    platform::resetBytesReadCount();
    const AppendResult result = AppendDescriptionEntries(folder.path(), BuildNewAncillary("gamma"));
    if (readsNothing(made, expect)) {
        EXPECT_EQ(platform::bytesReadCount(), 0u);
    }
    EXPECT_EQ(static_cast<bool>(result), expect == Expect::Done);
    EXPECT_EQ(orvale::test::withoutWriteReasons({result.message}).front(), messageOf(expect, path, "Failed to open file " + path, "Failed to open file " + path, false));
    if (expect == Expect::Done) {
        EXPECT_EQ(folder.read(kTexts).substr(0, before.content.size()), before.content);
        DescriptionTable table;
        ASSERT_TRUE(table.Load(path));
        EXPECT_EQ(table.FindEntry(EntrySlot::Name, "gamma", EntryKind::NameEntry).text, u"Insert Name Here");
    } else {
        expectUnchanged(before, kTexts);
    }
}

TEST_P(BadTextFiles, TheNewAncillarysEnumerationIsAppendedOnlyTo8BitText)
{
    const Made made = GetParam().make(folder, kEnums);
    if (made.skip) GTEST_SKIP() << *made.skip;
    const State before = stateOf(made, kEnums);
    const std::string path = folder.path() + "data\\export_descr_ancillary_enums.txt";
    const Expect expect = GetParam().enumAppend;

    platform::resetBytesReadCount();
    const AppendResult result = AppendEnumEntries(folder.path(), BuildNewAncillary("gamma"));
    if (readsNothing(made, expect)) {
        EXPECT_EQ(platform::bytesReadCount(), 0u);
    }
    EXPECT_EQ(static_cast<bool>(result), expect == Expect::Done);
    EXPECT_EQ(orvale::test::withoutWriteReasons({result.message}).front(), messageOf(expect, path, "Failed to open file " + path, "Failed to open file " + path, true));
    if (expect == Expect::Done) {
        EXPECT_EQ(folder.read(kEnums), before.content + "gamma\r\ngamma_desc\r\ngamma_effects_desc\r\n");
    } else {
        expectUnchanged(before, kEnums);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadTextFiles,
    testing::Values(
        TextFileCase{"UTF-16LE with its mark", bytes(test::bytesOf(kEntries, true)), Expect::Done, Expect::Done,
                     Expect::Encoding, TextEncoding::Utf16LeWithMark},
        TextFileCase{"8-bit ASCII", bytes("{alpha} Alpha\r\n\r\n"), Expect::Done, Expect::Done, Expect::Done},
        TextFileCase{"8-bit Latin-1", bytes("{alpha} Caf\xE9\r\n\r\n"), Expect::Done, Expect::Done, Expect::Done},
        TextFileCase{"a FIFO", fifoAt, Expect::Missing, Expect::Missing, Expect::Missing},
        TextFileCase{"a link to dev zero", deviceLinkAt, Expect::Missing, Expect::Missing, Expect::Missing},
        TextFileCase{"a folder", folderAt, Expect::Missing, Expect::Missing, Expect::Missing},
        TextFileCase{"a file past the limit", pastTheLimit, Expect::SizeLimit, Expect::SizeLimit, Expect::SizeLimit},
        TextFileCase{"a Git LFS pointer", bytes(kLfsPointer), Expect::Encoding, Expect::Encoding, Expect::Encoding,
                     TextEncoding::GitLfsPointer},
        TextFileCase{"UTF-16LE without its mark", bytes(test::bytesOf(kEntries, false)), Expect::Encoding,
                     Expect::Encoding, Expect::Encoding, TextEncoding::Utf16LeWithoutMark},
        TextFileCase{"UTF-16BE with its mark", bytes(utf16be(kEntries, true)), Expect::Encoding, Expect::Encoding,
                     Expect::Encoding, TextEncoding::Utf16Be},
        TextFileCase{"UTF-16BE without its mark", bytes(utf16be(kEntries, false)), Expect::Encoding,
                     Expect::Encoding, Expect::Encoding, TextEncoding::Utf16Be},
        TextFileCase{"UTF-8 with its mark", bytes("\xEF\xBB\xBF{alpha} Alpha\xE2\x80\xA6\r\n"), Expect::Encoding,
                     Expect::Encoding, Expect::Done, TextEncoding::Utf8},
        TextFileCase{"UTF-8 without its mark", bytes("{alpha} Alpha\xE2\x80\xA6\r\n"), Expect::Encoding,
                     Expect::Encoding, Expect::Done, TextEncoding::Utf8},
        TextFileCase{"UTF-16LE of an odd size", bytes(test::bytesOf(kEntries, true) + "\r"), Expect::Encoding,
                     Expect::Encoding, Expect::Encoding, TextEncoding::OddUtf16}),
    test::CaseName{});

// Between the dialog's Open and its Save the file was replaced by something
// that is not a regular file: Save refuses to write into it or in its place.
struct SwappedCase {
    const char* what;
    std::function<Made(const test::TempFolder&, const std::string&)> make;
};

void PrintTo(const SwappedCase& c, std::ostream* out) { *out << c.what; }

class SwappedBeforeSave : public testing::TestWithParam<SwappedCase> {};

TEST_P(SwappedBeforeSave, SaveWritesNothing)
{
    test::TempFolder folder;
    folder.write(kTexts, test::bytesOf(kEntries, true));
    test::RecordingWindow window;
    DescriptionsDialogState dialog(folder.path(), "alpha", "alpha_desc", "alpha_effects_desc");
    ASSERT_TRUE(dialog.Open(window));

    fs::remove(folder.file(kTexts));
    const Made made = GetParam().make(folder, kTexts);
    if (made.skip) GTEST_SKIP() << *made.skip;
    dialog.fields().nameText = u"New name";
    EXPECT_FALSE(dialog.Save(window));
    const std::string path = folder.path() + "data\\text\\export_ancillaries.txt";
    EXPECT_EQ(orvale::test::withoutWriteReasons(window.messages), (std::vector<std::string>{"Failed to save, could not open file " + path}));

    std::error_code ec;
    const fs::file_status now = fs::symlink_status(folder.file(kTexts), ec);
    switch (made.kind) {
    case Kind::Fifo: EXPECT_EQ(now.type(), fs::file_type::fifo); break;
    case Kind::Device: EXPECT_TRUE(fs::is_symlink(now)); break;
    case Kind::Folder: EXPECT_TRUE(fs::is_directory(now)); break;
    case Kind::Regular: break;
    }
    // Nothing was left beside it either.
    std::size_t entries = 0;
    for (const auto& e : fs::directory_iterator(folder.file("data/text"))) entries += e.path().filename() != ".keep";
    EXPECT_EQ(entries, 1u);
}

INSTANTIATE_TEST_SUITE_P(Targets, SwappedBeforeSave,
                         testing::Values(SwappedCase{"a FIFO", fifoAt}, SwappedCase{"a link to dev zero", deviceLinkAt},
                                         SwappedCase{"a folder", folderAt}),
                         test::CaseName{});

TEST(DataFileReadMessage, SaysTheSizeAndTheLimit)
{
    EXPECT_EQ(dataFileReadMessage("/g/e.txt", platform::ReadStatus::TooLarge, 1073741824, "missing"),
              "/g/e.txt is 1,073,741,824 bytes: the editor reads files of at most 67,108,864 bytes (64 MB)");
    EXPECT_EQ(dataFileReadMessage("/g/e.txt", platform::ReadStatus::NotRegular, 0, "Error loading /g/e.txt"),
              "Error loading /g/e.txt");
    EXPECT_EQ(dataFileReadMessage("/g/e.txt", platform::ReadStatus::Ok, 10, "missing"), "");
    EXPECT_EQ(withThousandsSeparators(0), "0");
    EXPECT_EQ(withThousandsSeparators(999), "999");
    EXPECT_EQ(withThousandsSeparators(1000), "1,000");
}

}  // namespace
}  // namespace orvale

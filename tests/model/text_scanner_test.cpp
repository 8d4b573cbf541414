/*
 * Checks how a scanner cuts raw bytes into content lines and how small helpers take words out of
 * one line. Two tables drive parameterized tests: allLines collects what repeated readLine calls
 * deliver, and extract runs the helper that a row names. The plain tests ask the scanner about the
 * line it delivered last (cut or not, number, offsets), so they ask after a successful readLine
 * and before the next one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/text_scanner.h"

namespace orvale {
namespace {

std::vector<std::string> allLines(std::string_view bytes)
{
    TextScanner scanner(bytes);
    std::vector<std::string> lines;
    std::string line;
    while (scanner.readLine(line)) {
        lines.push_back(line);
        // A scanner that never reports its end is stopped after 1001 lines, so it shows up as an
        // unequal list and not as a test that hangs.
        if (lines.size() > 1000) break;
    }
    return lines;
}

using Lines = std::vector<std::string>;

struct ScanCase {
    const char* what;
    std::string bytes;
    Lines expected;
};

class ReadLine : public testing::TestWithParam<ScanCase> {};

TEST_P(ReadLine, DeliversTheContentLines)
{
    EXPECT_EQ(allLines(GetParam().bytes), GetParam().expected) << GetParam().what;
}

// The first line has rules of its own: it is delivered even when empty or blank, with its
// indentation, while later empty or blank lines are dropped and later indentation is removed. A
// line holding only a comment is dropped, first line or not. Blanks before a comment stay, so "
// second ;note" gives "second ".
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadLine,
    testing::Values(
        ScanCase{"five CR LF lines", "first\r\n\r\n   second ;note\r\n;only a comment\r\nthird\r\n",
                 {"first", "second ", "third"}},
        ScanCase{"empty file", "", {""}},
        ScanCase{"first byte is a line end", "\r\nword\r\n", {"", "word"}},
        ScanCase{"leading blanks of the first line stay", "  \tword\r\n  next", {"  \tword", "next"}},
        ScanCase{"comment-only last line", "word\r\n; the end", {"word"}},
        ScanCase{"last line without a line end", "a\r\nlast", {"a", "last"}},
        ScanCase{"lone LF and lone CR end lines", "a\nb\rc", {"a", "b", "c"}},
        ScanCase{"comment-only first line", ";c\r\nword\r\n", {"word"}},
        ScanCase{"comment at the end of a line", "Unique;c\r\n", {"Unique"}},
        ScanCase{"vertical tab is not skipped", "a\r\n\vb\r\n", {"a", "\vb"}},
        ScanCase{"a line ends at a NUL byte", std::string("ab\0cd\r\nef", 9), {"ab", "ef"}},
        ScanCase{"only blanks", " \r\n \t \r\n", {" "}}));

TEST(ReadLine, CutsALongLineAtTheLineCapacityAndDropsTheRest)
{
    // Of the 300 characters before the comment the first 255 are delivered; the other 45 and the
    // comment are passed over, so the next call starts at "next".
    const std::string bytes = std::string(300, 'x') + ";c\r\nnext\r\n";
    TextScanner scanner(bytes);
    std::string line;
    ASSERT_TRUE(scanner.readLine(line));
    EXPECT_EQ(line, std::string(255, 'x'));
    EXPECT_TRUE(scanner.lineWasCut());
    ASSERT_TRUE(scanner.readLine(line));
    EXPECT_EQ(line, "next");
    EXPECT_FALSE(scanner.lineWasCut());
    EXPECT_FALSE(scanner.readLine(line));
}

TEST(ReadLine, NumbersPhysicalLines)
{
    // Lines that are not delivered still count: 2 and 6 are empty and 3 holds a comment, so a, b,
    // c and d get 1, 4, 5 and 7. CR LF counts as one line end, like a lone CR or LF.
    TextScanner scanner("a\r\n\r\n;c\r\nb\rc\n\nd");
    std::string line;
    std::vector<std::size_t> numbers;
    while (scanner.readLine(line)) numbers.push_back(scanner.lineNumber());
    EXPECT_EQ(numbers, (std::vector<std::size_t>{1, 4, 5, 7}));
}

// Each delivered line says where it stands in the bytes: its first
// character (after the indentation) and the end of its physical line.
TEST(ReadLine, GivesTheOffsetsOfEachLine)
{
    const std::string bytes = "a;x\r\n  \r\n;c\r\n    bb\rc\n\nd";
    TextScanner scanner(bytes);
    std::string_view line;
    std::vector<std::string> seen;
    while (scanner.readLine(line)) {
        const std::size_t at = scanner.lineOffset();
        const std::size_t end = scanner.lineEndOffset();
        // For bb the blanks at 13 to 16 are passed over, so it starts at 17 and ends at 19, where
        // its CR stands. The end includes a comment: a;x gives 0..3 though only a is delivered.
        seen.push_back(std::string(line) + "@" + std::to_string(at) + ".." + std::to_string(end) + " " +
                       bytes.substr(at, end - at));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"a@0..3 a;x", "bb@17..19 bb", "c@20..21 c", "d@23..24 d"}));

    // Started past a prefix, offsets still count from the first byte.
    TextScanner after("\xEF\xBB\xBF" "Ancillary a\r\n", 3);
    ASSERT_TRUE(after.readLine(line));
    EXPECT_EQ(line, "Ancillary a");
    EXPECT_EQ(after.lineOffset(), 3u);
    EXPECT_EQ(after.lineNumber(), 1u);
}

TEST(ReadLine, AMegabyteLineIsReadInBoundedSpace)
{
    // The rest of the long line is not handed over as further lines: two lines come out, not
    // thousands.
    const std::string bytes = std::string(1 << 20, 'q') + "\r\nEffect x 1";
    EXPECT_EQ(allLines(bytes), (Lines{std::string(255, 'q'), "Effect x 1"}));
}

TEST(TrimTrailingBlanks, RemovesSpacesOnly)
{
    // A tab ends the trimming: "a \t " loses only its last space.
    for (auto [in, out] : std::vector<std::pair<std::string, std::string>>{
             {"", ""}, {"   ", ""}, {"a  ", "a"}, {"a\t", "a\t"}, {"a \t ", "a \t"}}) {
        std::string s = in;
        trimTrailingBlanks(s);
        EXPECT_EQ(s, out) << '"' << in << '"';
        EXPECT_EQ(trimTrailingBlanks(std::string_view(in)), out);
    }
}

struct ExtractCase {
    const char* form;
    std::string line;
    std::optional<std::string> expected;
};

std::optional<std::string> extract(const ExtractCase& c)
{
    std::optional<std::string_view> v;
    const std::string form = c.form;
    if (form == "secondWord") v = secondWord(c.line);
    if (form == "rest1") v = restAfterWords(c.line, 1);
    if (form == "rest3") v = restAfterWords(c.line, 3);
    if (form == "Image") v = keywordWord(c.line, "Image");
    if (form == "Ancillary") v = keywordWord(c.line, "Ancillary");
    if (form == "Effect") v = keywordRest(c.line, "Effect");
    if (form == "trigger_") v = prefixWord(c.line, "trigger_");
    if (!v) return std::nullopt;
    return std::string(*v);
}

class Extraction : public testing::TestWithParam<ExtractCase> {};

TEST_P(Extraction, TakesWhatTheFormTakes)
{
    EXPECT_EQ(extract(GetParam()), GetParam().expected) << GetParam().form << " on \"" << GetParam().line << '"';
}

// The keyword and prefix forms match at the first byte and by letter case, and need no blank after
// the keyword: AncillaryX gives X. keywordWord stops at the next blank, while keywordRest and
// restAfterWords keep trailing blanks. An empty remainder counts as nothing, as in "Condition   ".
INSTANTIATE_TEST_SUITE_P(
    Cases, Extraction,
    testing::Values(ExtractCase{"secondWord", "Trigger trigger_scribe", "trigger_scribe"},
                    ExtractCase{"secondWord", "  WhenToTest \t CharacterTurnEnd  extra", "CharacterTurnEnd"},
                    ExtractCase{"secondWord", "Trigger", std::nullopt},
                    ExtractCase{"secondWord", "", std::nullopt},
                    ExtractCase{"rest1", "Condition not EndedInSettlement", "not EndedInSettlement"},
                    ExtractCase{"rest1", "Condition   X  ", "X  "},
                    ExtractCase{"rest1", "Condition", std::nullopt},
                    ExtractCase{"rest1", "Condition   ", std::nullopt},
                    ExtractCase{"rest3", "AcquireAncillary scribe chance 10", "10"},
                    ExtractCase{"rest3", "AcquireAncillary scribe  chance  10 ", "10 "},
                    ExtractCase{"rest3", "AcquireAncillary scribe chance", std::nullopt},
                    ExtractCase{"Image", "Image ", std::nullopt},
                    ExtractCase{"Image", "Image  a.tga b", "a.tga"},
                    ExtractCase{"Image", " Image a.tga", std::nullopt},
                    ExtractCase{"Image", "image a.tga", std::nullopt},
                    ExtractCase{"Ancillary", "AncillaryX", "X"},
                    ExtractCase{"Effect", "Effect Influence  1 ", "Influence  1 "},
                    ExtractCase{"Effect", "Effect", std::nullopt},
                    ExtractCase{"Effect", "xEffect Influence 1", std::nullopt},
                    ExtractCase{"trigger_", "trigger_scribe", "scribe"},
                    ExtractCase{"trigger_", "Trigger_scribe", std::nullopt},
                    ExtractCase{"trigger_", "trigger_", std::nullopt}));

}  // namespace
}  // namespace orvale

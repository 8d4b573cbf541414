#include "checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace orvale::check {
namespace {

using test::TempFolder;

const std::string kDefs = "data/export_descr_ancillaries.txt:";

// A definition block with a picture, both keys and one effect; `extra` lines
// go after the "Image" line.
std::string ancillary(const std::string& name, const std::string& extra = "", const std::string& picture = "pic.tga")
{
    return ";------------------------------------------\r\n"
           "Ancillary " + name + "\r\n"
           "    Image " + picture + "\r\n" + extra +
           "    Description " + name + "_desc\r\n"
           "    EffectsDescription " + name + "_effects_desc\r\n"
           "    Effect Influence  1\r\n\r\n";
}

std::string trigger(const std::string& name, bool acquire = true)
{
    return ";------------------------------------------\r\n"
           "Trigger " + name + "\r\n"
           "    WhenToTest CharacterTurnEnd\r\n"
           "    Condition EndedInSettlement\r\n" +
           (acquire ? "    AcquireAncillary x chance 10\r\n" : "") + "\r\n";
}

// An uncompressed true-colour TGA picture, bottom row first.
std::string tga(int width, int height, int depth, std::size_t cut = 0)
{
    std::string bytes(18, '\0');
    bytes[2] = 2;
    bytes[12] = static_cast<char>(width & 0xFF);
    bytes[13] = static_cast<char>(width >> 8);
    bytes[14] = static_cast<char>(height & 0xFF);
    bytes[15] = static_cast<char>(height >> 8);
    bytes[16] = static_cast<char>(depth);
    bytes[17] = 8;
    bytes.append(static_cast<std::size_t>(width * height * (depth / 8)), '\x40');
    bytes.resize(bytes.size() - cut);
    return bytes;
}

// The display-text entries of an ancillary, as the game's file holds them.
std::string textEntries(const std::string& name)
{
    return "{" + name + "}\tName of " + name + "\r\n\r\n{" + name + "_desc}\r\nAbout " + name + "\r\n\r\n{" + name +
           "_effects_desc}\r\nEffects of " + name + "\r\n\r\n";
}

std::string enumEntries(const std::string& name) { return name + "\r\n" + name + "_desc\r\n" + name + "_effects_desc\r\n"; }

// A game folder. Unless a case says otherwise it holds display texts and
// enumeration lines for every name in `known`, and a good picture pic.tga.
struct Case {
    const char* title;
    std::string definitions;
    std::vector<std::string> expected;  // finding lines, in order
    std::vector<std::string> known = {"A", "B"};
    std::optional<std::string> texts;  // whole display-text file (text, written as UTF-16 with FF FE)
    std::optional<std::string> enums;  // whole enumeration file
    std::map<std::string, std::optional<std::string>> files = {{"data/ui/ancillaries/pic.tga", tga(33, 41, 32)}};
};

void writeFolder(const TempFolder& folder, const Case& c)
{
    folder.write("data/export_descr_ancillaries.txt", c.definitions);
    std::string texts = "\xAC\xAC Display texts\r\n";
    std::string enums;
    for (const auto& name : c.known) {
        texts += textEntries(name);
        enums += enumEntries(name);
    }
    if (c.texts) texts = *c.texts;
    if (texts != "<none>") folder.write("data/text/export_ancillaries.txt", test::utf16le(texts, true));
    if (c.enums) enums = *c.enums;
    if (enums != "<none>") folder.write("data/export_descr_ancillary_enums.txt", enums);
    for (const auto& [path, bytes] : c.files) {
        if (bytes)
            folder.write(path, *bytes);
        else
            std::filesystem::create_directories(folder.file(path));
    }
}

std::vector<std::string> findingLines(const CheckResult& result)
{
    std::vector<std::string> lines;
    for (const auto& f : result.findings) lines.push_back(formatFinding(f));
    return lines;
}

const std::string kBoth = ancillary("A") + ancillary("B") + trigger("trigger_A") + trigger("trigger_B");

class CheckCase : public ::testing::TestWithParam<Case> {};

TEST_P(CheckCase, ReportsExactlyTheExpectedFindings)
{
    const Case& c = GetParam();
    TempFolder folder;
    writeFolder(folder, c);
    const CheckResult result = checkGameFolder(folder.path());
    ASSERT_TRUE(result.definitionsRead);
    EXPECT_EQ(findingLines(result), c.expected);

    std::size_t errors = 0;
    for (const auto& line : c.expected) errors += line.find(": error: ") != std::string::npos ? 1 : 0;
    EXPECT_EQ(result.errors, errors);
    EXPECT_EQ(result.warnings, c.expected.size() - errors);
    EXPECT_EQ(exitStatus(result), errors ? 1 : 0);
}

// Line numbers: each ancillary() block has 7 lines and each trigger() block
// 6, so in kBoth A is at line 2, B at 9, trigger_A at 16, trigger_B at 22.
// A case names only the parts of its folder that differ from the default.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
const Case kCases[] = {
    {"clean folder", kBoth, {}},
    {"clean folder, files spelled in other letter cases",
     kBoth,
     {},
     {"A", "B"},
     {},
     {},
     {{"data/UI/Ancillaries/PIC.TGA", tga(33, 41, 24)}}},

    // ---- Reading of the definitions file
    {"reading stops at a keyword followed by a tab",
     ancillary("A") + "Ancillary B\r\n    Image\tpic.tga\r\n" + trigger("trigger_A"),
     {kDefs + "8: error: ancillary \"B\" has no description key (no \"Description\" line), so its description "
              "cannot be found in data/text/export_ancillaries.txt",
      kDefs + "8: error: ancillary \"B\" has no effects description key (no \"EffectsDescription\" line), so its "
              "effects description cannot be found in data/text/export_ancillaries.txt",
      kDefs + "8: warning: ancillary \"B\" has no picture (no \"Image\" line)",
      kDefs + "9: error: reading stops at this line, which is not part of the file's grammar: \"Image\tpic.tga\"; "
              "the rest of the file is invisible to the editor (a keyword must be followed by a space, not a tab)"}},
    {"reading stops at \"Unique\" with a blank after it",
     ancillary("A", "    Unique \r\n    ExcludedAncillaries A\r\n") + ancillary("B"),
     {kDefs + "2: error: ancillary \"A\" has no description key (no \"Description\" line), so its description "
              "cannot be found in data/text/export_ancillaries.txt",
      kDefs + "2: error: ancillary \"A\" has no effects description key (no \"EffectsDescription\" line), so its "
              "effects description cannot be found in data/text/export_ancillaries.txt",
      kDefs + "4: error: reading stops at this line, which is not part of the file's grammar: \"Unique \"; the rest "
              "of the file is invisible to the editor (\"Unique\" must stand alone on its line)"}},
    {"a UTF-8 byte-order mark before the first line",
     "\xEF\xBB\xBF" + kBoth,
     {kDefs + "1: warning: the file begins with a UTF-8 byte-order mark; the editor passes over it and keeps it"}},
    {"a Git LFS pointer instead of the file",
     "version https://git-lfs.github.com/spec/v1\noid sha256:0123\nsize 583044\n",
     {kDefs + "1: error: the file is a Git LFS pointer, not the file itself: run git lfs pull"}},
    {"definition line before the first ancillary",
     "    Image pic.tga\r\n" + kBoth,
     {kDefs + "1: warning: this line comes before the first \"Ancillary\" line and is ignored"}},
    {"text longer than its field",
     ancillary("A", "    ExcludeCultures " + std::string(300, 'x') + "\r\n") + ancillary("B"),
     {kDefs + "4: warning: a text on this line is longer than its field holds and is cut when read"}},

    // ---- Triggers
    {"trigger whose ancillary does not exist",
     kBoth + trigger("trigger_Navigator2"),
     {kDefs + "28: error: trigger \"trigger_Navigator2\" has no ancillary \"Navigator2\"; the editor drops it"}},
    {"trigger before its ancillary",
     ancillary("A") + trigger("trigger_B") + ancillary("B") + trigger("trigger_A"),
     {kDefs + "9: error: trigger \"trigger_B\" comes before its ancillary \"B\" (line 15); the editor drops it"}},
    {"trigger not named after an ancillary",
     kBoth + trigger("TriggerA"),
     {kDefs + "28: error: trigger \"TriggerA\" is not named \"trigger_\" followed by an ancillary's name; the "
              "editor drops it"}},
    {"two triggers of one name",
     kBoth + trigger("trigger_A"),
     {kDefs + "28: error: trigger \"trigger_A\" is defined twice (first at line 16); this one replaces the first"}},
    {"trigger without AcquireAncillary runs into the next",
     kBoth + trigger("trigger_A", false) + "; the next one is swallowed\r\n" + trigger("trigger_B"),
     {kDefs + "28: error: trigger \"trigger_A\" is defined twice (first at line 16); this one replaces the first",
      kDefs + "28: error: trigger \"trigger_A\" has no \"AcquireAncillary\" line before the next trigger: it runs on "
              "into trigger \"trigger_B\" at line 34, whose lines it takes as its own"}},
    {"trigger without AcquireAncillary runs into two, then to the end",
     ancillary("A") + ancillary("B") + trigger("trigger_A", false) + trigger("trigger_B", false) +
         trigger("trigger_A", false),
     {kDefs + "16: error: trigger \"trigger_A\" has no \"AcquireAncillary\" line before the next trigger: it runs on "
              "into trigger \"trigger_B\" at line 21 and 1 more trigger, whose lines it takes as its own, and on to "
              "the end of the file"}},
    {"last trigger without AcquireAncillary",
     kBoth + trigger("trigger_B", false),
     {kDefs + "28: error: trigger \"trigger_B\" is defined twice (first at line 22); this one replaces the first",
      kDefs + "28: error: trigger \"trigger_B\" has no \"AcquireAncillary\" line: its block runs to the end of the "
              "file"}},
    {"the word Trigger in a comment or a condition starts no trigger",
     ancillary("A") + ancillary("B") + trigger("trigger_A", false) +
         "; Trigger trigger_X is gone\r\n          and Trigger trigger_Y\r\n    AcquireAncillary A chance 5\r\n\r\n" +
         trigger("trigger_B"),
     {}},

    // ---- Ancillaries
    {"two ancillaries of one name",
     ancillary("A") + ancillary("B") + ancillary("A") + trigger("trigger_A") + trigger("trigger_B"),
     {kDefs + "16: error: ancillary \"A\" is defined twice (first at line 2); the editor shows only the first"}},
    {"exclusions: more than three, unknown names, unique without itself",
     ancillary("A", "    Unique\r\n    ExcludedAncillaries B, C,  A ,D\r\n") +
         ancillary("B", "    Unique\r\n    ExcludedAncillaries A, B\r\n") + ancillary("U", "    Unique\r\n"),
     {kDefs + "2: error: ancillary \"A\" names 4 ancillaries in one \"ExcludedAncillaries\" line; the game takes at "
              "most 3",
      kDefs + "2: warning: ancillary \"A\" excludes \"C\", which is not an ancillary",
      kDefs + "2: warning: ancillary \"A\" excludes \"D\", which is not an ancillary",
      kDefs + "20: warning: unique ancillary \"U\" does not exclude itself in \"ExcludedAncillaries\""},
     {"A", "B", "U"}},

    // ---- Display texts
    {"display texts missing",
     kBoth,
     {kDefs + "2: error: display name \"{A}\" of ancillary \"A\" is missing from data/text/export_ancillaries.txt; "
              "the game crashes when it shows the ancillary",
      kDefs + "9: error: effects description \"{B_effects_desc}\" of ancillary \"B\" is missing from "
              "data/text/export_ancillaries.txt; the game crashes when it shows the ancillary"},
     {"A", "B"},
     // {A} only inside another entry's key, {B_effects_desc} without its closing brace.
     "{AB}\tx\r\n{A_desc}\r\nx\r\n{A_effects_desc}\r\nx\r\n{B}\tx\r\n{B_desc}\r\nx\r\n{B_effects_desc\r\nx\r\n"},
    {"display-text file missing is one finding",
     kBoth,
     {kDefs + "2: error: the display-text file data/text/export_ancillaries.txt is missing or cannot be read; the "
              "game crashes when it shows any of the 2 ancillaries"},
     {"A", "B"},
     "<none>"},
    {"effects key ending in a blank",
     ";---\r\nAncillary A\r\n    Image pic.tga\r\n    Description A_desc\r\n    EffectsDescription A_effects_desc "
     "\r\n" + ancillary("B") + trigger("trigger_A"),
     {kDefs + "2: warning: effects description key \"A_effects_desc \" of ancillary \"A\" ends in a blank: the "
              "editor looks for \"{A_effects_desc }\", which is not in data/text/export_ancillaries.txt"}},

    // ---- Enumerations
    {"names missing from the enumeration file",
     kBoth,
     {kDefs + "2: warning: description key \"A_desc\" of ancillary \"A\" is not in "
              "data/export_descr_ancillary_enums.txt",
      kDefs + "9: warning: display name key \"B\" of ancillary \"B\" is not in data/export_descr_ancillary_enums.txt"},
     {"A", "B"},
     {},
     "A\r\n  A_effects_desc  \r\nB_desc\nB_effects_desc"},
    {"enumeration file missing is one finding",
     kBoth,
     {kDefs + "2: warning: the enumeration file data/export_descr_ancillary_enums.txt is missing or cannot be read; "
              "the names of no ancillary are checked against it"},
     {"A", "B"},
     {},
     "<none>"},

    // ---- Pictures
    {"picture folder missing is one finding",
     kBoth,
     {kDefs + "2: warning: the picture folder data/ui/ancillaries/ is missing; the ancillaries name 1 "
              "picture, none of which is checked"},
     {"A", "B"},
     {},
     {},
     {}},
    {"pictures missing, of the wrong size or depth, or broken; each once",
     ";---\r\nAncillary A\r\n    Image gone.tga\r\n    Description A_desc\r\n    EffectsDescription A_effects_desc\r\n" +
         ancillary("B") + ancillary("C", "", "small.tga") + ancillary("D", "", "deep.tga") +
         ancillary("E", "", "deep.tga") + ancillary("F", "", "short.tga"),
     {kDefs + "2: warning: picture \"gone.tga\" of ancillary \"A\" is missing from data/ui/ancillaries/",
      kDefs + "14: warning: picture \"small.tga\" of ancillary \"C\" is 34x41 at 32 bits, not 33x41 at 24 or 32 "
               "bits; the editor shows its placeholder",
      kDefs + "21: warning: picture \"deep.tga\" used by 2 ancillaries, the first \"D\", cannot be decoded "
               "(Unsupported); the editor shows its placeholder",
      kDefs + "35: warning: picture \"short.tga\" of ancillary \"F\" cannot be decoded (BadData); the editor shows "
               "its placeholder"},
     {"A", "B", "C", "D", "E", "F"},
     {},
     {},
     {{"data/ui/ancillaries/pic.tga", tga(33, 41, 32)},
      {"data/ui/ancillaries/small.tga", tga(34, 41, 32)},
      {"data/ui/ancillaries/deep.tga", tga(33, 41, 16)},
      {"data/ui/ancillaries/short.tga", tga(33, 41, 24, 1)}}},
    {"ancillary without a picture",
     ";---\r\nAncillary A\r\n    Description A_desc\r\n    EffectsDescription A_effects_desc\r\n" + ancillary("B"),
     {kDefs + "2: warning: ancillary \"A\" has no picture (no \"Image\" line)"}},
};

#pragma GCC diagnostic pop

std::string caseName(const ::testing::TestParamInfo<Case>& info)
{
    std::string name;
    for (const char c : std::string(info.param.title))
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return std::to_string(info.index) + "_" + name;
}

INSTANTIATE_TEST_SUITE_P(Folders, CheckCase, ::testing::ValuesIn(kCases), caseName);

TEST(Check, DefinitionsFileThatCannotBeReadGivesStatusTwo)
{
    TempFolder folder;
    const CheckResult result = checkGameFolder(folder.path());
    EXPECT_FALSE(result.definitionsRead);
    EXPECT_TRUE(result.findings.empty());
    EXPECT_EQ(exitStatus(result), 2);
}

TEST(Check, ReportEndsWithTheCounts)
{
    Case c = kCases[0];
    c.definitions = kBoth + trigger("trigger_C");
    c.files.clear();
    TempFolder folder;
    writeFolder(folder, c);
    const CheckResult result = checkGameFolder(folder.path());
    EXPECT_EQ(formatReport(result),
              kDefs + "2: warning: the picture folder data/ui/ancillaries/ is missing; the ancillaries name 1 "
                      "picture, none of which is checked\n" +
                  kDefs + "28: error: trigger \"trigger_C\" has no ancillary \"C\"; the editor drops it\n"
                          "orvale-check: 1 error, 1 warning in 2 ancillaries and 3 triggers\n");
    EXPECT_EQ(exitStatus(result), 1);
}

TEST(Check, FolderArgumentGetsOneSeparator)
{
    EXPECT_EQ(gameFolderPrefix(""), "");
    EXPECT_EQ(gameFolderPrefix("game/"), "game/");
    EXPECT_EQ(gameFolderPrefix("game\\"), "game\\");
    EXPECT_EQ(gameFolderPrefix("game").size(), 5u);
}

TEST(Check, HelpExplainsEveryCheck)
{
    const std::string_view help = helpText();
    for (const char* words : {"Usage: orvale-check [GAME_FOLDER]", "reading stops", "cannot be found", "two triggers",
                              "AcquireAncillary", "display-text file", "more than three", "not an ancillary",
                              "exclude itself", "33x41", "enumeration file", "cut when read", "Exit status"})
        EXPECT_NE(help.find(words), std::string_view::npos) << words;
}

// The published mod in the shared corpus: its two triggers without an
// ancillary are found at their "Trigger" lines, and they are its only errors.
TEST(CheckCorpus, FindsTheTwoUnmatchedTriggersOfTheMod)
{
    const std::string folder = std::string(ORVALE_CORPUS_DIR) + "/rop/";
    if (!std::filesystem::exists(folder + "data/export_descr_ancillaries.txt")) GTEST_SKIP() << "no corpus";
    const std::string text = test::readBytes(folder + "data/export_descr_ancillaries.txt");
    auto lineOf = [&](const std::string& needle) {
        const std::size_t at = text.find(needle);
        return static_cast<std::size_t>(1 + std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'));
    };

    const CheckResult result = checkGameFolder(folder);
    ASSERT_TRUE(result.definitionsRead);
    EXPECT_EQ(result.ancillaries, 260u);
    std::vector<std::string> errors;
    for (const auto& f : result.findings)
        if (f.severity == Severity::Error) errors.push_back(formatFinding(f));
    EXPECT_EQ(errors, (std::vector<std::string>{
                          kDefs + std::to_string(lineOf("Trigger trigger_Navigator2")) +
                              ": error: trigger \"trigger_Navigator2\" has no ancillary \"Navigator2\"; the editor "
                              "drops it",
                          kDefs + std::to_string(lineOf("Trigger trigger_seamaster2")) +
                              ": error: trigger \"trigger_seamaster2\" has no ancillary \"seamaster2\"; the editor "
                              "drops it",
                      }));
    EXPECT_EQ(exitStatus(result), 1);
}

}  // namespace
}  // namespace orvale::check

/*
 * Builds small game folders on disk, runs checkGameFolder over them and compares the findings,
 * counts and exit status with text written out by hand. The block builders make definitions of a
 * fixed number of lines, so a case can state the line of a finding; writeFolder adds the display
 * texts, enumerations and pictures that keep the rest of the folder free of findings. The table
 * kCases feeds one parameterised test, and its first entry and its expected lines are used again
 * by tests further down. The last tests read whole mods and pass over those that are not there.
 */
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

// Ends in the colon, so a line number can follow at once: kDefs + "9: error: ..." starts a finding
// line. The path is relative to the game folder, whatever that folder is called.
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

// The ancillary a trigger named "trigger_X" acquires unless told: X.
std::string namedAncillary(const std::string& triggerName)
{
    // "trigger_" has 8 characters, so "trigger_Navigator2" gives "Navigator2" whether or not that
    // ancillary exists, which is how a case gets an undefined one. A name of another form gives
    // "x", so such a trigger comes with its own `acquires`.
    return triggerName.starts_with("trigger_") ? triggerName.substr(8) : "x";
}

// With `acquire` false the "AcquireAncillary" line is left out, the block shrinks from 6 lines to
// 5, and `acquires` and `chance` have no effect. An empty `acquires` means the ancillary that the
// trigger's name gives. `chance` is text and not a number so that a case can pass "ten".
std::string trigger(const std::string& name, bool acquire = true, const std::string& acquires = "",
                    const std::string& chance = "10")
{
    return ";------------------------------------------\r\n"
           "Trigger " + name + "\r\n"
           "    WhenToTest CharacterTurnEnd\r\n"
           "    Condition EndedInSettlement\r\n" +
           (acquire ? "    AcquireAncillary " + (acquires.empty() ? namedAncillary(name) : acquires) + " chance " +
                          chance + "\r\n"
                    : std::string()) +
           "\r\n";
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
    // 33x41 at 32 bits gives 5412 bytes, a file of 5430 with the header.
    bytes.append(static_cast<std::size_t>(width * height * (depth / 8)), '\x40');
    // Drops bytes from the end while the header still promises them: 33x41 at 24 bits with a cut
    // of 1 has 4076 of its 4077 bytes. `cut` may not exceed the size, since the subtraction is
    // unsigned.
    bytes.resize(bytes.size() - cut);
    return bytes;
}

// The display-text entries of an ancillary, as the game's file holds them.
std::string textEntries(const std::string& name)
{
    // The keys are the ones ancillary() writes for the same name: A gives {A}, {A_desc} and
    // {A_effects_desc}. A change to the suffixes here must be made there and in enumEntries too,
    // or the default folders report missing keys.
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
    // Not derived from the definitions: a case that defines further ancillaries lists them here,
    // or their texts and enumeration lines are missing as well and add findings of their own.
    std::vector<std::string> known = {"A", "B"};
    std::optional<std::string> texts;  // whole display-text file (text, written as UTF-16 with FF FE)
    // Takes the same three forms as `texts`, but is written without the change to UTF-16.
    std::optional<std::string> enums;  // whole enumeration file
    // A case that gives this map replaces it as a whole, so one that only adds a text file has to
    // list pic.tga again. A path without bytes stands for a folder to be made.
    std::map<std::string, std::optional<std::string>> files = {{"data/ui/ancillaries/pic.tga", tga(33, 41, 32)}};
    // The case for --all gives {true}, which sets the first member of CheckOptions by its
    // position.
    CheckOptions options = {};
};

// The game folder is `folder`, or its subfolder `under` ("game/").
void writeFolder(const TempFolder& folder, const Case& c, const std::string& under = "")
{
    // `under` is put straight in front of the paths, so it must end in a separator or be empty.
    folder.write(under + "data/export_descr_ancillaries.txt", c.definitions);
    std::string texts = "\xAC\xAC Display texts\r\n";
    std::string enums;
    for (const auto& name : c.known) {
        texts += textEntries(name);
        enums += enumEntries(name);
    }
    if (c.texts) texts = *c.texts;
    if (texts != "<none>") folder.write(under + "data/text/export_ancillaries.txt", test::utf16le(texts, true));
    if (c.enums) enums = *c.enums;
    if (enums != "<none>") folder.write(under + "data/export_descr_ancillary_enums.txt", enums);
    // Comes last so that an entry can replace a file written above: the cases with a Git LFS
    // pointer or a wrong encoding put their raw bytes over the display texts this way.
    for (const auto& [path, bytes] : c.files) {
        if (bytes)
            folder.write(under + path, *bytes);
        else
            std::filesystem::create_directories(folder.file(under + path));
    }
}

std::vector<std::string> findingLines(const CheckResult& result)
{
    std::vector<std::string> lines;
    // Formatted lines rather than Finding objects are compared, so path, line, severity, message
    // and check name are all tested, and a failure prints text that can be read.
    for (const auto& f : result.findings) lines.push_back(formatFinding(f));
    return lines;
}

const std::string kBoth = ancillary("A") + ancillary("B") + trigger("trigger_A") + trigger("trigger_B");

class CheckCase : public ::testing::TestWithParam<Case> {};

// One body for the whole table. The expected counts are worked out from the expected lines and not
// from the result, so a finding that is listed right but counted under another severity fails
// here.
TEST_P(CheckCase, ReportsExactlyTheExpectedFindings)
{
    const Case& c = GetParam();
    TempFolder folder;
    writeFolder(folder, c);
    const CheckResult result = checkGameFolder(folder.path(), c.options);
    ASSERT_TRUE(result.definitionsRead);
    // Compares whole lists, so an extra finding or another order fails just as a missing one does.
    EXPECT_EQ(findingLines(result), c.expected);

    // The severity is found by its place between two colons, so an expected message must not hold
    // ": error: " or ": note: " in its own words.
    std::size_t errors = 0;
    for (const auto& line : c.expected) errors += line.find(": error: ") != std::string::npos ? 1 : 0;
    EXPECT_EQ(result.errors, errors);
    std::size_t notes = 0;
    for (const auto& line : c.expected) notes += line.find(": note: ") != std::string::npos ? 1 : 0;
    EXPECT_EQ(result.notes, notes);
    EXPECT_EQ(result.warnings, c.expected.size() - errors - notes);
    EXPECT_EQ(exitStatus(result), errors ? 1 : 0);
}

// Line numbers: each ancillary() block has 7 lines and each trigger() block
// 6, so in kBoth A is at line 2, B at 9, trigger_A at 16 (its
// "AcquireAncillary" line at 19), trigger_B at 22; a trigger after kBoth
// is at 28, its "AcquireAncillary" line at 31.
// A case names only the parts of its folder that differ from the default.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

// Sixteen conditions: the sixteenth ("and" line 16 of the block) is beyond
// what the editor holds.
std::string longTrigger()
{
    std::string text = ";---\r\nTrigger trigger_A2\r\n    WhenToTest CharacterTurnEnd\r\n    Condition EndedInSettlement\r\n";
    for (int i = 0; i < 15; ++i) text += "          and IsGeneral\r\n";
    return text + "    AcquireAncillary A chance 1\r\n";
}

// Each entry fills the members of Case in order, so a later member can be given only with those
// before it. An empty {} in the place of `texts` or `enums` is an unset optional and gives the
// default file; in the place of `files` it is an empty map, so not even the picture folder is
// made. The first entry has to stay a folder without findings, because tests further down copy
// kCases[0] and change its definitions.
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
    {"a definition keyword followed by a tab",
     ancillary("A") + "Ancillary B\r\n    Image\tpic.tga\r\n    Description B_desc\r\n    EffectsDescription "
                      "B_effects_desc\r\n" + trigger("trigger_A") + trigger("trigger_B"),
     {kDefs + "9: error: a tab follows \"Image\": the game does not read this line as that field; write a space "
              "after the keyword [keyword-tab]"}},
    {"a tab after Description or EffectsDescription: no finding about the keys",
     ancillary("A") + "Ancillary B\r\n    Image pic.tga\r\n    Description\tB_desc\r\n    EffectsDescription\tB_effects_desc\r\n" +
         trigger("trigger_A") + trigger("trigger_B"),
     {kDefs + "10: error: a tab follows \"Description\": the game does not read this line as that field; write a "
               "space after the keyword [keyword-tab]",
      kDefs + "11: error: a tab follows \"EffectsDescription\": the game does not read this line as that field; write "
               "a space after the keyword [keyword-tab]"}},
    {"a keyword without its value: no finding about the field",
     ancillary("A") + "Ancillary B\r\n    Image\r\n    Description B_desc\r\n    EffectsDescription B_effects_desc\r\n" +
         "WhenToTest CharacterTurnEnd\r\n" + trigger("trigger_A") + trigger("trigger_B"),
     {kDefs + "9: warning: no value can be taken out of this line (\"Image\"); it is kept as it stands and sets no "
              "field [line-unread]",
      kDefs + "12: warning: no value can be taken out of this line (\"WhenToTest CharacterTurnEnd\"); it is kept as "
               "it stands and sets no field [line-unread]"}},
    {"\"Unique\" with a blank after it",
     ancillary("A", "    Unique \r\n    ExcludedAncillaries A\r\n") + ancillary("B") + trigger("trigger_A") +
         trigger("trigger_B"),
     {kDefs + "4: error: \"Unique\" must stand alone on its line; the game does not read \"Unique \" as \"Unique\" "
              "[unique-not-alone]"}},
    {"unknown keywords: five lines of each, then their count",
     ancillary("A", std::string("    Type Security\r\n") + "    Type Security\r\n    Type Security\r\n"
                    "    Type Security\r\n    Type Security\r\n    Type Security\r\n    Type Security\r\n"
                    "    Hidden\r\n") + ancillary("B") + trigger("trigger_A") + trigger("trigger_B"),
     {kDefs + "4: warning: the RTW grammar does not know \"Type\" (\"Type Security\"); the line is kept as it "
              "stands and none of it is a field [unknown-keyword]",
      kDefs + "5: warning: the RTW grammar does not know \"Type\" (\"Type Security\"); the line is kept as it "
              "stands and none of it is a field [unknown-keyword]",
      kDefs + "6: warning: the RTW grammar does not know \"Type\" (\"Type Security\"); the line is kept as it "
              "stands and none of it is a field [unknown-keyword]",
      kDefs + "7: warning: the RTW grammar does not know \"Type\" (\"Type Security\"); the line is kept as it "
              "stands and none of it is a field [unknown-keyword]",
      kDefs + "8: warning: the RTW grammar does not know \"Type\" (\"Type Security\"); the line is kept as it "
              "stands and none of it is a field [unknown-keyword]",
      kDefs + "9: warning: 2 more lines of \"Type\" from here on, 7 in all, which the RTW grammar does not know "
              "either (--all lists every one) [unknown-keyword]",
      kDefs + "11: warning: the RTW grammar does not know \"Hidden\" (\"Hidden\"); the line is kept as it stands "
               "and none of it is a field [unknown-keyword]"}},
    {"unknown keywords with --all, between blocks and in a trigger",
     ancillary("A", "    Religious_Belief pagan  1\r\n") + "ShowStats\r\n" + ancillary("B") +
         ";---\r\nTrigger trigger_A\r\n    WhenToTest CharacterTurnEnd\r\n    Priority 5\r\n"
         "    AcquireAncillary A chance 10\r\n" + trigger("trigger_B"),
     {kDefs + "4: warning: the RTW grammar does not know \"Religious_Belief\" (\"Religious_Belief pagan  1\"); the "
              "line is kept as it stands and none of it is a field [unknown-keyword]",
      kDefs + "9: warning: the RTW grammar does not know \"ShowStats\" (\"ShowStats\"); the line is kept as it "
              "stands and none of it is a field [unknown-keyword]",
      kDefs + "20: warning: the RTW grammar does not know \"Priority\" in a trigger (\"Priority 5\"); the line is "
               "kept as it stands and none of it is a field [unknown-keyword]"},
     {"A", "B"},
     {},
     {},
     {{"data/ui/ancillaries/pic.tga", tga(33, 41, 32)}},
     {true}},
    {"a UTF-8 byte-order mark before the first line",
     "\xEF\xBB\xBF" + kBoth,
     {kDefs + "1: warning: the file begins with a UTF-8 byte-order mark; the editor passes over it and keeps it "
              "[byte-order-mark]"}},
    {"a Git LFS pointer instead of the file",
     "version https://git-lfs.github.com/spec/v1\noid sha256:0123\nsize 583044\n",
     {kDefs + "1: error: the file is a Git LFS pointer, not the file itself: git lfs pull fetches the real file "
              "[git-lfs-pointer]"}},
    {"a Git LFS pointer instead of the display texts",
     kBoth,
     {"data/text/export_ancillaries.txt:1: error: the file is a Git LFS pointer, not the file itself: git lfs pull "
      "fetches the real file [git-lfs-pointer]"},
     {"A", "B"},
     {},
     {},
     {{"data/ui/ancillaries/pic.tga", tga(33, 41, 32)},
      {"data/text/export_ancillaries.txt", "version https://git-lfs.github.com/spec/v1\noid sha256:0123\nsize 583044\n"}}},
    {"definition line before the first ancillary",
     "    Image pic.tga\r\n" + kBoth,
     {kDefs + "1: warning: this line comes before the first \"Ancillary\" line and is ignored [orphan-line]"}},
    {"text longer than its field",
     ancillary("A", "    ExcludeCultures " + std::string(300, 'x') + "\r\n") + ancillary("B"),
     {kDefs + "4: warning: a text on this line is longer than its field holds and is cut when read [line-cut]"}},

    // ---- Triggers
    {"second triggers of an ancillary, and names that follow no pattern, are fine",
     kBoth + trigger("trigger_Navigator2", true, "A") + trigger("TriggerB", true, "B"),
     {}},
    {"trigger acquiring an ancillary defined nowhere",
     kBoth + trigger("trigger_Navigator2"),
     {kDefs + "31: error: trigger \"trigger_Navigator2\" acquires \"Navigator2\", which is defined nowhere in the "
               "file [trigger-ancillary-undefined]"}},
    {"trigger naming no ancillary at all",
     kBoth + ";---\r\nTrigger Lonely\r\n    WhenToTest CharacterTurnEnd\r\n    AcquireAncillary\r\n",
     {kDefs + "30: error: trigger \"Lonely\" names no ancillary: it has no \"AcquireAncillary\" line naming one, "
               "and its name is not \"trigger_\" followed by an ancillary's name [trigger-ancillary-undefined]",
      kDefs + "30: error: trigger \"Lonely\" has the chance \"\", which is not a whole number [chance-not-number]"}},
    {"trigger before the ancillary it acquires",
     ancillary("A") + trigger("trigger_B") + ancillary("B") + trigger("trigger_A"),
     {kDefs + "9: note: trigger \"trigger_B\" comes before the ancillary \"B\" it acquires (line 15); the game "
              "reads it, the editor keeps it as it stands but cannot edit it [trigger-before-ancillary]"}},
    {"trigger named after another defined ancillary than it acquires",
     kBoth + trigger("trigger_A", true, "B"),
     {kDefs + "28: note: trigger \"trigger_A\" is named like the trigger at line 16; the game reads both "
              "[trigger-name-twice]",
      kDefs + "28: warning: trigger \"trigger_A\" is named after the ancillary \"A\" but acquires \"B\" "
              "[trigger-name-mismatch]"}},
    {"chance that is not a whole number",
     kBoth + trigger("trigger_A2", true, "A", "ten") + trigger("trigger_B2", true, "B", "-5"),
     {kDefs + "31: error: trigger \"trigger_A2\" has the chance \"ten\", which is not a whole number "
               "[chance-not-number]"}},
    {"more conditions than the editor holds",
     kBoth + longTrigger(),
     {kDefs + "45: warning: trigger \"trigger_A2\" has more than 15 conditions; the editor holds 15, and this one "
               "and those after it are kept as they stand [conditions-over-limit]"}},
    {"trigger without AcquireAncillary runs into the next",
     kBoth + trigger("trigger_A", false) + "; the next one is swallowed\r\n" + trigger("trigger_B"),
     {kDefs + "28: note: trigger \"trigger_A\" is named like the trigger at line 16; the game reads both "
              "[trigger-name-twice]",
      kDefs + "28: error: trigger \"trigger_A\" has no \"AcquireAncillary\" line before the next trigger: it runs on "
              "into trigger \"trigger_B\" at line 34, whose lines it takes as its own [trigger-no-acquire]",
      kDefs + "28: warning: trigger \"trigger_A\" is named after the ancillary \"A\" but acquires \"B\" "
              "[trigger-name-mismatch]"}},
    {"trigger without AcquireAncillary runs into two, then to the end",
     ancillary("A") + ancillary("B") + trigger("trigger_A", false) + trigger("trigger_B", false) +
         trigger("trigger_A", false),
     {kDefs + "16: error: trigger \"trigger_A\" has no \"AcquireAncillary\" line before the next trigger: it runs on "
              "into trigger \"trigger_B\" at line 21 and 1 more trigger, whose lines it takes as its own, and on to "
              "the end of the file [trigger-no-acquire]"}},
    {"last trigger without AcquireAncillary",
     kBoth + trigger("trigger_B", false),
     {kDefs + "28: note: trigger \"trigger_B\" is named like the trigger at line 22; the game reads both "
              "[trigger-name-twice]",
      kDefs + "28: error: trigger \"trigger_B\" has no \"AcquireAncillary\" line: its block runs to the end of the "
              "file [trigger-no-acquire]"}},
    {"the word Trigger in a comment or a condition starts no trigger",
     ancillary("A") + ancillary("B") + trigger("trigger_A", false) +
         "; Trigger trigger_X is gone\r\n          and Trigger trigger_Y\r\n    AcquireAncillary A chance 5\r\n\r\n" +
         trigger("trigger_B"),
     {}},

    // ---- Ancillaries
    {"two ancillaries of one name",
     ancillary("A") + ancillary("B") + ancillary("A") + trigger("trigger_A") + trigger("trigger_B"),
     {kDefs + "16: error: ancillary \"A\" is defined twice (first at line 2); the editor shows only the first "
               "[ancillary-defined-twice]"}},
    {"exclusions: more than three, unknown names, unique without itself",
     ancillary("A", "    Unique\r\n    ExcludedAncillaries B, C,  A ,D\r\n") +
         ancillary("B", "    Unique\r\n    ExcludedAncillaries A, B\r\n") + ancillary("U", "    Unique\r\n"),
     {kDefs + "2: error: ancillary \"A\" names 4 ancillaries in one \"ExcludedAncillaries\" line; the game takes at "
              "most 3 [excluded-over-limit]",
      kDefs + "2: warning: ancillary \"A\" excludes \"C\", which is not an ancillary [excluded-unknown]",
      kDefs + "2: warning: ancillary \"A\" excludes \"D\", which is not an ancillary [excluded-unknown]",
      kDefs + "20: warning: unique ancillary \"U\" does not exclude itself in \"ExcludedAncillaries\" "
               "[unique-not-self-excluded]"},
     {"A", "B", "U"}},
    {"an excluded ancillary defined further down is an ancillary",
     ancillary("A", "    ExcludedAncillaries B\r\n") + ancillary("B", "    Type Security\r\n") + trigger("trigger_A") +
         trigger("trigger_B"),
     {kDefs + "12: warning: the RTW grammar does not know \"Type\" (\"Type Security\"); the line is kept as it "
               "stands and none of it is a field [unknown-keyword]"}},
    {"effects: a value that is not a whole number, none, the same effect twice",
     ancillary("A", "    Effect Fertility  abc\r\n    Effect Influence  2\r\n    Effect Command\r\n") +
         ancillary("B", "    Effect Morale  -1\r\n") + trigger("trigger_A") + trigger("trigger_B"),
     {kDefs + "4: error: effect \"Fertility\" of ancillary \"A\" has the value \"abc\", which is not a whole number "
              "[effect-value-not-number]",
      kDefs + "6: error: effect \"Command\" of ancillary \"A\" has no value [effect-value-not-number]",
      kDefs + "9: warning: effect \"Influence\" of ancillary \"A\" is given twice (first at line 5) [effect-twice]"}},

    // ---- Display texts
    {"display texts missing",
     kBoth,
     {kDefs + "2: error: display name \"{A}\" of ancillary \"A\" is missing from data/text/export_ancillaries.txt; "
              "the game crashes when it shows the ancillary [display-text-missing]",
      kDefs + "9: error: effects description \"{B_effects_desc}\" of ancillary \"B\" is missing from "
              "data/text/export_ancillaries.txt; the game crashes when it shows the ancillary [display-text-missing]"},
     {"A", "B"},
     // {A} only inside another entry's key, {B_effects_desc} without its closing brace.
     "{AB}\tx\r\n{A_desc}\r\nx\r\n{A_effects_desc}\r\nx\r\n{B}\tx\r\n{B_desc}\r\nx\r\n{B_effects_desc\r\nx\r\n"},
    {"display-text file missing is one finding, about that file",
     kBoth,
     {"data/text/export_ancillaries.txt:1: error: the display-text file data/text/export_ancillaries.txt is missing "
      "or cannot be read; the game crashes when it shows any of the 2 ancillaries [display-texts-unreadable]"},
     {"A", "B"},
     "<none>"},
    {"display-text and enumeration files in encodings the game misreads",
     kBoth,
     {"data/export_descr_ancillary_enums.txt:1: error: data/export_descr_ancillary_enums.txt is UTF-16LE with a "
      "byte-order mark; the game reads 8-bit text; no name is checked against it [enums-encoding]",
      "data/text/export_ancillaries.txt:1: error: data/text/export_ancillaries.txt is UTF-8; the game reads UTF-16LE "
      "with a byte-order mark; no display text is checked [display-texts-encoding]"},
     {"A", "B"},
     {},
     {},
     {{"data/ui/ancillaries/pic.tga", tga(33, 41, 32)},
      {"data/text/export_ancillaries.txt", "\xEF\xBB\xBF" + textEntries("A") + textEntries("B")},
      {"data/export_descr_ancillary_enums.txt", test::utf16le(enumEntries("A") + enumEntries("B"), true)}}},
    {"effects key ending in a blank",
     ";---\r\nAncillary A\r\n    Image pic.tga\r\n    Description A_desc\r\n    EffectsDescription A_effects_desc "
     "\r\n" + ancillary("B") + trigger("trigger_A"),
     {kDefs + "2: warning: effects description key \"A_effects_desc \" of ancillary \"A\" ends in a blank: the "
              "editor looks for \"{A_effects_desc }\", which is not in data/text/export_ancillaries.txt "
              "[display-key-blank]"}},
    {"no description key",
     ";---\r\nAncillary A\r\n    Image pic.tga\r\n    EffectsDescription A_effects_desc\r\n" + ancillary("B") +
         trigger("trigger_A") + trigger("trigger_B"),
     {kDefs + "2: error: ancillary \"A\" has no description key (no \"Description\" line), so its description "
              "cannot be found in data/text/export_ancillaries.txt [display-key-none]"}},

    // ---- Enumerations
    {"names missing from the enumeration file",
     kBoth,
     {kDefs + "2: warning: description key \"A_desc\" of ancillary \"A\" is not in "
              "data/export_descr_ancillary_enums.txt [enum-missing]",
      kDefs + "9: warning: display name key \"B\" of ancillary \"B\" is not in data/export_descr_ancillary_enums.txt "
              "[enum-missing]"},
     {"A", "B"},
     {},
     "A\r\n  A_effects_desc  \r\nB_desc\nB_effects_desc"},
    {"enumeration file missing is one finding, about that file",
     kBoth,
     {"data/export_descr_ancillary_enums.txt:1: warning: the enumeration file data/export_descr_ancillary_enums.txt "
      "is missing or cannot be read; the names of no ancillary are checked against it [enums-unreadable]"},
     {"A", "B"},
     {},
     "<none>"},

    // ---- Pictures
    {"picture folder missing is one finding",
     kBoth,
     {kDefs + "2: warning: the picture folder data/ui/ancillaries/ is missing; the ancillaries name 1 "
              "picture, none of which is checked [picture-folder-missing]"},
     {"A", "B"},
     {},
     {},
     {}},
    {"pictures missing, of the wrong size or depth, or broken; each once",
     ";---\r\nAncillary A\r\n    Image gone.tga\r\n    Description A_desc\r\n    EffectsDescription A_effects_desc\r\n" +
         ancillary("B") + ancillary("C", "", "small.tga") + ancillary("D", "", "deep.tga") +
         ancillary("E", "", "deep.tga") + ancillary("F", "", "short.tga"),
     {kDefs + "2: warning: picture \"gone.tga\" of ancillary \"A\" is missing from data/ui/ancillaries/ "
              "[picture-missing]",
      kDefs + "14: warning: picture \"small.tga\" of ancillary \"C\" is 34x41 at 32 bits, not 33x41 at 24 or 32 "
               "bits; the editor shows its placeholder [picture-bad]",
      kDefs + "21: warning: picture \"deep.tga\" used by 2 ancillaries, the first \"D\", cannot be decoded "
               "(Unsupported); the editor shows its placeholder [picture-bad]",
      kDefs + "35: warning: picture \"short.tga\" of ancillary \"F\" cannot be decoded (BadData); the editor shows "
               "its placeholder [picture-bad]"},
     {"A", "B", "C", "D", "E", "F"},
     {},
     {},
     {{"data/ui/ancillaries/pic.tga", tga(33, 41, 32)},
      {"data/ui/ancillaries/small.tga", tga(34, 41, 32)},
      {"data/ui/ancillaries/deep.tga", tga(33, 41, 16)},
      {"data/ui/ancillaries/short.tga", tga(33, 41, 24, 1)}}},
    {"ancillary without a picture",
     ";---\r\nAncillary A\r\n    Description A_desc\r\n    EffectsDescription A_effects_desc\r\n" + ancillary("B"),
     {kDefs + "2: warning: ancillary \"A\" has no picture (no \"Image\" line) [picture-none]"}},
};

#pragma GCC diagnostic pop

// googletest takes only letters, digits and underscores in these names and wants them distinct.
// The index in front keeps two titles apart that turn into the same text: entry 0, "clean folder",
// becomes "0_clean_folder". Putting a case in the middle of the table renumbers the names after
// it.
std::string caseName(const ::testing::TestParamInfo<Case>& info)
{
    std::string name;
    // The cast matters because isalnum is undefined for a negative char, which a title outside
    // ASCII could hold.
    for (const char c : std::string(info.param.title))
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return std::to_string(info.index) + "_" + name;
}

INSTANTIATE_TEST_SUITE_P(Folders, CheckCase, ::testing::ValuesIn(kCases), caseName);

TEST(Check, DefinitionsFileThatCannotBeReadGivesStatusTwo)
{
    // Left empty, so there is no definitions file. That is reported by the flag and the status
    // alone, with no finding, which keeps status 2, for a check that did not take place, apart
    // from status 1 for errors found.
    TempFolder folder;
    const CheckResult result = checkGameFolder(folder.path());
    EXPECT_FALSE(result.definitionsRead);
    EXPECT_TRUE(result.findings.empty());
    EXPECT_EQ(exitStatus(result), 2);
}

TEST(Check, ReportEndsWithTheCounts)
{
    Case c = kCases[0];
    c.definitions = kBoth + trigger("trigger_C") + trigger("trigger_B");
    // Without pic.tga no picture folder is made. Both ancillaries name the same picture, so the
    // finding counts 1 picture and not 2.
    c.files.clear();
    TempFolder folder;
    writeFolder(folder, c);
    const CheckResult result = checkGameFolder(folder.path());
    // Compares the whole report, so the order of the findings, the line ends and the closing
    // summary are tested together.
    EXPECT_EQ(formatReport(result),
              kDefs + "2: warning: the picture folder data/ui/ancillaries/ is missing; the ancillaries name 1 "
                      "picture, none of which is checked [picture-folder-missing]\n" +
                  kDefs + "31: error: trigger \"trigger_C\" acquires \"C\", which is defined nowhere in the file "
                          "[trigger-ancillary-undefined]\n" +
                  kDefs + "34: note: trigger \"trigger_B\" is named like the trigger at line 22; the game reads both "
                          "[trigger-name-twice]\n"
                          "orvale-check: 1 error, 1 warning, 1 note in 2 ancillaries and 4 triggers; conditions not "
                          "checked (no docudemon_conditions.txt in the game folder or its parent; --conditions FILE "
                          "names one)\n");
    EXPECT_EQ(exitStatus(result), 1);
}

TEST(Check, AllListsEveryLineOfAnUnknownKeyword)
{
    std::string lines;
    // Seven is two more than the five lines that are listed one by one, so the shortened list ends
    // in one line for the other two: 5 + 1 = 6 findings against 7 with `all`.
    for (int i = 0; i < 7; ++i) lines += "    Transferable  1\r\n";
    Case c = kCases[0];
    c.definitions = ancillary("A", lines) + ancillary("B") + trigger("trigger_A") + trigger("trigger_B");
    TempFolder folder;
    writeFolder(folder, c);
    for (const bool all : {false, true}) {
        CheckOptions options;
        options.all = all;
        const CheckResult result = checkGameFolder(folder.path(), options);
        EXPECT_EQ(result.findings.size(), all ? 7u : 6u);
        EXPECT_EQ(result.warnings, result.findings.size());
        EXPECT_EQ(exitStatus(result), 0);
    }
}

// The game's documentation of conditions, in the form it ships in.
const std::string kConditions =
    "Triggers, conditions and events\r\n===============================\r\n\r\n"
    "---------------------------------------------------\r\n"
    "Identifier:              I_InBattle\r\nTrigger requirements:    \r\nParameters:              None\r\n"
    "Sample use:              InBattle\r\nDescription:             Are we in battle?\r\n"
    "---------------------------------------------------\r\n"
    "Identifier:              EndedInSettlement\r\nParameters:              none\r\n"
    "Sample use:              EndedInSettlement\r\n"
    "---------------------------------------------------\r\n"
    "Identifier:              IsGeneral\r\nParameters:              \r\nSample use:              IsGeneral\r\n"
    "---------------------------------------------------\r\n"
    "Identifier:              TradingResource\r\nParameters:              resource description\r\n"
    "Sample use:              TradingResource wine\r\n"
    "---------------------------------------------------\r\n"
    "Identifier:              Trait\r\nParameters:              trait description, logic token, level\r\n"
    "Sample use:              not Trait GoodCommander >= 1\r\n"
    "---------------------------------------------------\r\n"
    "Identifier:              ScrollDidOpen\r\nParameters:              Scroll Name\r\nSample use:              \r\n";

// A trigger of every kind of condition: known, negated, the identifier in
// place of the name, unknown, and two without their parameters.
const std::string kConditionTrigger =
    ";---\r\nTrigger trigger_A2\r\n    WhenToTest CharacterTurnEnd\r\n    Condition InBattle\r\n"
    "          and not Trait Drunk >= 1\r\n          and not EndedInSettlement\r\n          and I_InBattle\r\n"
    "          and TradingResource\r\n          and ScrollDidOpen\r\n          and not  Unheard x\r\n"
    "          and IsGeneral\r\n    AcquireAncillary A chance 1\r\n";

// The block follows the 26 lines of kBoth, so "I_InBattle", on its seventh line, is at 26 + 7 =
// 33. It is unknown since the documented use is "InBattle"; "ScrollDidOpen" has an empty sample,
// yet is known by its identifier. The conditions at 30 to 32 and "IsGeneral" at 37 agree with the
// documentation and give nothing.
const std::vector<std::string> kConditionFindings = {
    kDefs + "33: warning: condition \"I_InBattle\" of trigger \"trigger_A2\" is not in docudemon_conditions.txt "
            "[condition-unknown]",
    kDefs + "34: warning: condition \"TradingResource\" of trigger \"trigger_A2\" has no parameter, but takes some by "
            "docudemon_conditions.txt [condition-no-parameter]",
    kDefs + "35: warning: condition \"ScrollDidOpen\" of trigger \"trigger_A2\" has no parameter, but takes some by "
            "docudemon_conditions.txt [condition-no-parameter]",
    kDefs + "36: warning: condition \"Unheard\" of trigger \"trigger_A2\" is not in docudemon_conditions.txt "
            "[condition-unknown]",
};

// One set of findings has to come out whichever way the documentation is found, so the place of
// the file changes how it is looked up and nothing else.
TEST(CheckConditions, AgainstTheFileInTheGameFolderItsParentOrGiven)
{
    Case c = kCases[0];
    c.definitions = kBoth + kConditionTrigger;
    // The game folder is game/ in a temporary folder; each way of finding
    // the documentation in turn.
    struct Way {
        const char* title;
        std::string at;  // relative to the temporary folder
        bool option;     // named with --conditions
    };
    // The parent of game/ is the temporary folder itself. In the third turn the file lies in
    // neither searched place and has another name, so it can be found only through the option.
    for (const Way& way : {Way{"in the game folder", "game/docudemon_conditions.txt", false},
                           Way{"in its parent", "docudemon_conditions.txt", false},
                           Way{"given", "elsewhere/docs.txt", true}}) {
        SCOPED_TRACE(way.title);
        // A new folder for each turn, or the file of an earlier turn would be found in the next.
        TempFolder folder;
        const std::string game = folder.path() + "game/";
        writeFolder(folder, c, "game/");
        folder.write(way.at, kConditions);
        CheckOptions options;
        if (way.option) options.conditionsFile = folder.file(way.at);
        const CheckResult result = checkGameFolder(game, options);
        EXPECT_EQ(findingLines(result), kConditionFindings);
        EXPECT_FALSE(result.conditionsFile.empty());
        EXPECT_NE(formatSummary(result).find("; conditions checked against "), std::string::npos);
        EXPECT_EQ(exitStatus(result), 0);
    }
}

TEST(CheckConditions, SkippedWithoutTheFileAndTheSummarySaysSo)
{
    Case c = kCases[0];
    // The same trigger as in the test above, with four conditions to report, so the empty list
    // shows that the conditions were not checked at all.
    c.definitions = kBoth + kConditionTrigger;
    TempFolder folder;
    writeFolder(folder, c);
    const CheckResult result = checkGameFolder(folder.path());
    EXPECT_TRUE(result.findings.empty());
    EXPECT_TRUE(result.conditionsFile.empty());
    EXPECT_NE(formatSummary(result).find("; conditions not checked (no docudemon_conditions.txt"), std::string::npos);

    CheckOptions options;
    // A file named with the option that cannot be read is a different matter from none being
    // found: the status is 2, so a mistyped path does not go unnoticed.
    options.conditionsFile = folder.file("no/such/file.txt");
    const CheckResult given = checkGameFolder(folder.path(), options);
    EXPECT_FALSE(given.conditionsFileRead);
    EXPECT_EQ(exitStatus(given), 2);
}

TEST(CheckFormats, GithubEscapesMessagesAndPropertiesAndNamesFilesFromTheWorkingDirectory)
{
    // In a message the percent sign and the line ends are escaped, while comma and colon stay. The
    // percent sign of the text must not be treated after the line ends, or the one in %0D would be
    // escaped again to %250D.
    EXPECT_EQ(githubMessageEscaped("50% done\r\nnext, a:b"), "50%25 done%0D%0Anext, a:b");
    // In a property comma and colon are escaped too, because they separate the properties and end
    // the list of them.
    EXPECT_EQ(githubPropertyEscaped("a,b:c%\n"), "a%2Cb%3Ac%25%0A");

    const Finding finding{Severity::Note, "trigger-name-twice", "data/x, y:z.txt", 3, "100% \"so\""};
    EXPECT_EQ(formatGithub(finding, "mods/rop/"),
              "::notice file=mods/rop/data/x%2C y%3Az.txt,line=3,title=trigger-name-twice::100%25 \"so\"");
    // A prefix below the working directory is written relative to it, so /work/game/ seen from
    // /work becomes game/; the relative prefix above is used as it stands. generic_string gives
    // forward slashes on Windows too, as the expected text has them.
    const std::string here = std::filesystem::current_path().generic_string();
    EXPECT_EQ(formatGithub(finding, here + "/game/"),
              "::notice file=game/data/x%2C y%3Az.txt,line=3,title=trigger-name-twice::100%25 \"so\"");
    EXPECT_TRUE(formatGithub({Severity::Error, "c", "f", 1, "m"}, "").starts_with("::error file=f,line=1,"));
    EXPECT_TRUE(formatGithub({Severity::Warning, "c", "f", 1, "m"}, "").starts_with("::warning file=f,line=1,"));
}

TEST(CheckFormats, JsonHoldsEveryFieldWithEightBitTextAsUtf8)
{
    CheckResult result;
    result.definitionsRead = true;
    EXPECT_EQ(formatJson(result), "[]\n");
    result.findings = {{Severity::Error, "effect-value-not-number", "data/a.txt", 4, "caf\xE9 \"x\"\t\\"},
                       {Severity::Note, "trigger-name-twice", "data/a.txt", 9, "n"}};
    EXPECT_EQ(formatJson(result),
              "[\n"
              "  {\"file\": \"data/a.txt\", \"line\": 4, \"severity\": \"error\", \"check\": "
              "\"effect-value-not-number\", \"message\": \"caf\xC3\xA9 \\\"x\\\"\\u0009\\\\\"},\n"
              "  {\"file\": \"data/a.txt\", \"line\": 9, \"severity\": \"note\", \"check\": \"trigger-name-twice\", "
              "\"message\": \"n\"}\n"
              "]\n");
}

TEST(Check, FolderArgumentGetsOneSeparator)
{
    // An empty argument stays empty, so the paths remain relative; a separator added here would
    // turn them into paths from the root.
    EXPECT_EQ(gameFolderPrefix(""), "");
    EXPECT_EQ(gameFolderPrefix("game/"), "game/");
    EXPECT_EQ(gameFolderPrefix("game\\"), "game\\");
    // Only the length is compared, 4 letters and one separator, which leaves open which separator
    // is added.
    EXPECT_EQ(gameFolderPrefix("game").size(), 5u);
}

// --help names every check the cases meet, with its severity's heading.
TEST(Check, HelpNamesEveryCheck)
{
    const std::string help(helpText());
    for (const char* words : {"Usage: orvale-check [GAME_FOLDER]", "--format=github", "--format=json", "--all",
                              "--conditions FILE", "Errors:", "Warnings:", "Notes:", "git lfs pull",
                              "A warning, not an error", "Exit status"})
        EXPECT_NE(help.find(words), std::string::npos) << words;
    // The names are gathered from the expected findings, so a check that gets a case must also
    // have a help entry, without a list kept by hand. The same name may come up many times, which
    // does no harm.
    std::vector<std::string> lines = kConditionFindings;
    for (const Case& c : kCases) lines.insert(lines.end(), c.expected.begin(), c.expected.end());
    for (const std::string& line : lines) {
        const std::size_t open = line.rfind(" [");
        ASSERT_NE(open, std::string::npos) << line;
        // Leaves out the blank and bracket in front and the bracket behind: in "x [line-cut]"
        // `open` is 1 and the size 12, so 8 characters from place 3 give "line-cut".
        const std::string name = line.substr(open + 2, line.size() - open - 3);
        // The name must be alone on its line and indented by two blanks, so a mention in running
        // text or as part of a longer name does not count.
        EXPECT_NE(help.find("\n  " + name + "\n"), std::string::npos) << name;
    }
}

// The mods of the shared corpus, checked as a CI run would check them.
std::optional<std::string> corpusFolder(const std::string& mod)
{
    const std::string folder = std::string(ORVALE_CORPUS_DIR) + "/" + mod + "/";
    // A missing corpus is a normal state and not a failure; the callers skip or pass over the mod.
    // The definitions file is looked for and not just the folder, since nothing can be checked
    // without it.
    if (!std::filesystem::exists(folder + "data/export_descr_ancillaries.txt")) return std::nullopt;
    return folder;
}

std::size_t countOf(const CheckResult& result, const std::string& check)
{
    return static_cast<std::size_t>(std::count_if(result.findings.begin(), result.findings.end(),
                                                  [&](const Finding& f) { return f.check == check; }));
}

// Holds the check to no errors on a whole mod, where a rule that is too strict would show. The
// counts of ancillaries and triggers are those of this corpus and change with it.
TEST(CheckCorpus, RopPassesWithItsSecondTriggersAndKnownConditions)
{
    const auto folder = corpusFolder("rop");
    // Skipped and not passed, so that a run without the corpus can be told from one that checked
    // it.
    if (!folder) GTEST_SKIP() << "no corpus";
    const CheckResult result = checkGameFolder(*folder);
    ASSERT_TRUE(result.definitionsRead);
    EXPECT_EQ(result.ancillaries, 260u);
    EXPECT_EQ(result.triggers, 162u);
    EXPECT_EQ(result.errors, 0u);
    EXPECT_EQ(exitStatus(result), 0);
    // No option was given, so the documentation must have been found in the mod's folder or its
    // parent. Without this line the next one would also hold for a run that never looked at
    // conditions.
    EXPECT_FALSE(result.conditionsFile.empty());
    EXPECT_EQ(countOf(result, "condition-unknown"), 0u);
    // One warning is asked for by the ancillary's name, so that a check which reports nothing at
    // all does not pass. The quotes in the searched text keep a longer name from matching.
    const bool iunius = std::any_of(result.findings.begin(), result.findings.end(), [](const Finding& f) {
        return f.check == "unique-not-self-excluded" && f.message.find("\"iunius_pennus\"") != std::string::npos;
    });
    EXPECT_TRUE(iunius);
}

// These mods use lines the RTW grammar does not know. Such lines have to be reported and then
// passed over, with the blocks around them read to the end, which the full counts and the absence
// of errors show.
TEST(CheckCorpus, ModsWithOtherKeywordsAreReadWhole)
{
    struct Mod {
        const char* name;
        std::size_t ancillaries, triggers;
        std::vector<std::string> keywords;
    };
    for (const Mod& mod : {Mod{"rtwbi", 230, 230, {"Religious_Belief"}}, Mod{"kingdoms", 518, 692, {"Type", "Transferable"}}}) {
        SCOPED_TRACE(mod.name);
        const auto folder = corpusFolder(mod.name);
        // Goes on to the other mod, where GTEST_SKIP would end the whole test.
        if (!folder) continue;
        const CheckResult result = checkGameFolder(*folder);
        EXPECT_EQ(result.ancillaries, mod.ancillaries);
        EXPECT_EQ(result.triggers, mod.triggers);
        EXPECT_NE(formatSummary(result).find(std::to_string(mod.ancillaries) + " ancillaries and " +
                                             std::to_string(mod.triggers) + " triggers"),
                  std::string::npos);
        for (const std::string& keyword : mod.keywords) {
            const bool reported = std::any_of(result.findings.begin(), result.findings.end(), [&](const Finding& f) {
                // The quotes are part of the search, so "Type" is not found inside a longer word.
                // One finding is enough, as the repeats are summed up after five.
                return f.check == "unknown-keyword" && f.severity == Severity::Warning &&
                       f.message.find("\"" + keyword + "\"") != std::string::npos;
            });
            EXPECT_TRUE(reported) << keyword;
        }
        // A block cut short at an unknown line would lose a "Description" or "Image" line that
        // comes after it and show up here.
        EXPECT_EQ(countOf(result, "display-key-none"), 0u);
        EXPECT_EQ(countOf(result, "picture-none"), 0u);
        EXPECT_EQ(result.errors, 0u);
    }
}

}  // namespace
}  // namespace orvale::check

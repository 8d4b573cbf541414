/*
 * Checks the bytes that writeDefinitions makes from a RecordList, along with the time text and the
 * conditions text. Short outputs are compared with a golden file or spelled-out strings, and long
 * ones with plainLayout, a second and simpler writer of the same layout. A change of format
 * therefore has to be made in the writer, in plainLayout, in the golden file and in the literals
 * together. The record builders feed several tests, and a fixed time keeps their output
 * repeatable. The last test sends the text through readDefinitions to show which field values
 * survive a round trip.
 */
#include <gtest/gtest.h>

#include <string>

#include "model/definitions_reader.h"
#include "model/definitions_writer.h"
#include "support/temp_folder.h"

namespace orvale {
namespace {

// The single-digit day, hour, minute and second show the two kinds of padding: the day is filled
// with a blank and the clock parts with zeros, giving "Dec  7 09:05:03".
platform::LocalTime sampleTime()
{
    platform::LocalTime t;
    t.year = 2026;
    t.month = 12;
    t.day = 7;
    t.weekday = 1;
    t.hour = 9;
    t.minute = 5;
    t.second = 3;
    return t;
}

TEST(TimeText, HasTheFixedTwentyFourCharacterForm)
{
    EXPECT_EQ(formatTimeText(sampleTime()), "Mon Dec  7 09:05:03 2026");
    // The initialiser follows the field order year, month, day, weekday, hour, minute, second. The
    // weekday is printed from its own field, counted from Sunday as 0, so 6 gives "Sat" and 5
    // gives "Fri".
    platform::LocalTime t{2031, 2, 28, 6, 23, 59, 59};
    EXPECT_EQ(formatTimeText(t), "Sat Feb 28 23:59:59 2031");
    platform::LocalTime first{1999, 1, 1, 5, 0, 0, 0};
    EXPECT_EQ(formatTimeText(first), "Fri Jan  1 00:00:00 1999");
    // The current time has no known text, so just its length is checked: 3 + 1 + 3 + 1 + 2 + 1 + 8
    // + 1 + 4 = 24. The clock test below relies on this width.
    EXPECT_EQ(formatTimeText(platform::localTimeNow()).size(), 24u);
}

// Three records that between them take the main branches of the layout: one with all fields
// filled, one with a name only, and one with no name but with a trigger. Each is filled before the
// next appendEmpty, so no reference is used after the list has grown.
RecordList goldenRecords()
{
    RecordList list;
    AncillaryRecord& scribe = list.appendEmpty();
    scribe.name = "scribe";
    scribe.image = "scribe_ancillary.tga";
    scribe.unique = 1;
    scribe.excludedAncillaries = "poet, bard";
    scribe.excludeCultures = "greek, roman";
    scribe.description = "scribe_desc";
    scribe.effectsDescription = "scribe_effects_desc";
    // Two blanks stand before the second "/", and only one blank is dropped per entry, so "Command
    // -2 " keeps its other one. The "//" gives an empty entry, and "trailing" has no "/" after it
    // and is left out.
    scribe.effects = "Influence  1 /Command -2  //trailing";
    scribe.trigger.name = "trigger_scribe";
    scribe.trigger.whenToTest = "CharacterTurnEnd";
    scribe.trigger.appendCondition("EndedInSettlement");
    scribe.trigger.appendCondition("not IsGeneral");
    scribe.trigger.chance = "10";

    list.appendEmpty().name = "poet";

    // Without a name the "Ancillary" line is left out, while the trigger block still writes its
    // "AcquireAncillary" line with nothing between that word and " chance 5".
    AncillaryRecord& unnamed = list.appendEmpty();
    unnamed.image = "orphan.tga";
    unnamed.description = "orphan_desc";
    unnamed.effects = "Farming 1/";
    unnamed.trigger.name = "trigger_somebody_else";
    unnamed.trigger.whenToTest = "CharacterTurnStart";
    unnamed.trigger.appendCondition("EndedInSettlement");
    unnamed.trigger.chance = "5";
    return list;
}

TEST(DefinitionsWriter, MatchesTheHandWrittenGoldenFileByteForByte)
{
    // The folder macro has to be a string literal, since it is joined to the file name by the
    // compiler. The writer ends lines with CR LF, so a golden file converted to bare LF no longer
    // matches.
    const std::string golden = test::readBytes(ORVALE_TEST_DATA_DIR "/golden_small.txt");
    EXPECT_EQ(writeDefinitions(goldenRecords(), sampleTime()), golden);
}

TEST(DefinitionsWriter, TheTimeLineIsTheOnlyPartThatDependsOnTheClock)
{
    const std::string a = writeDefinitions(goldenRecords(), sampleTime());
    const std::string b = writeDefinitions(goldenRecords(), platform::localTimeNow());
    // The cuts below use the same offsets in both texts, so they mean something only if the sizes
    // agree.
    ASSERT_EQ(a.size(), b.size());
    // The start of the second line, just past the first CR LF. That line is ";" and 24 characters
    // of time, so adding 25 resumes at its line end, and the two comparisons leave out the time
    // alone.
    const std::size_t line2 = a.find("\r\n") + 2;
    EXPECT_EQ(a.substr(0, line2), b.substr(0, line2));
    EXPECT_EQ(a.substr(line2 + 25), b.substr(line2 + 25));
}

TEST(DefinitionsWriter, AnEmptyListGivesHeaderAndBannersOnly)
{
    EXPECT_EQ(writeDefinitions(RecordList{}, sampleTime()),
              ";This file was generated from the Brimwick Orvale v1.03\r\n"
              ";Mon Dec  7 09:05:03 2026\r\n\r\n"
              ";===============================================================\r\n"
              ";== ANCILLARY DATA STARTS HERE ==\r\n"
              ";===============================================================\r\n\r\n"
              ";===============================================================\r\n"
              ";== ANCILLARY TRIGGERS START HERE ==\r\n"
              ";===============================================================\r\n\r\n");
}

TEST(ConditionsText, IsTheConditionAndAndLines)
{
    TriggerRecord t;
    // With no conditions the prefix comes back alone, without a line end. In a whole file
    // plainLayout expects no condition line at all in that case.
    EXPECT_EQ(conditionsText(t), "    Condition ");
    t.appendCondition("EndedInSettlement");
    EXPECT_EQ(conditionsText(t), "    Condition EndedInSettlement\r\n");
    // Both prefixes are 14 characters wide, so the conditions stand in one column.
    t.appendCondition("not IsGeneral");
    t.appendCondition("Trait Smart >= 1");
    EXPECT_EQ(conditionsText(t),
              "    Condition EndedInSettlement\r\n          and not IsGeneral\r\n          and Trait Smart >= 1\r\n");
}

// The layout of one file written the plain way, a line at a time, for the
// cases below whose output is too long to spell out.
std::string plainLayout(const RecordList& list, const platform::LocalTime& time)
{
    std::string out = ";This file was generated from the Brimwick Orvale v1.03\r\n;" + formatTimeText(time) + "\r\n\r\n";
    out += ";===============================================================\r\n"
           ";== ANCILLARY DATA STARTS HERE ==\r\n"
           ";===============================================================\r\n\r\n";
    const std::string separator = ";------------------------------------------\r\n";
    // Captures out by reference, so each call adds to the text being built. The value is added as
    // it stands, with no trimming or escaping.
    const auto line = [&out](const char* prefix, std::string_view value) {
        out += prefix;
        out += value;
        out += "\r\n";
    };
    for (const AncillaryRecord& r : list) {
        out += separator;
        if (!r.name.empty()) line("Ancillary ", r.name);
        // Unlike the texts around it, the image has no check for empty: a record without one still
        // gets the bare "    Image " line.
        line("    Image ", r.image);
        if (r.unique) out += "    Unique\r\n";
        if (!r.excludedAncillaries.empty()) line("    ExcludedAncillaries ", r.excludedAncillaries);
        if (!r.excludeCultures.empty()) line("    ExcludeCultures ", r.excludeCultures);
        if (!r.description.empty()) line("    Description ", r.description);
        if (!r.effectsDescription.empty()) line("    EffectsDescription ", r.effectsDescription);
        // Leaves out the closing blank line as well, so the separator of the next record follows
        // directly. A text that is not empty but has no "/" goes on, writes no effect and still
        // gets the blank line.
        if (r.effects.empty()) continue;
        std::string_view effects = r.effects.view();
        // Each "/" ends an entry, and the view is then moved past it. "Influence  1 /Command -2/"
        // gives "Influence  1" and "Command -2"; whatever is left when no "/" remains is dropped.
        for (std::size_t slash = effects.find('/'); slash != std::string_view::npos; slash = effects.find('/')) {
            std::string_view entry = effects.substr(0, slash);
            // The check for empty comes first because back() may not be called on an empty view.
            // At most one blank goes, so " /" gives an empty entry and "a  /" keeps one blank.
            if (!entry.empty() && entry.back() == ' ') entry.remove_suffix(1);
            line("    Effect ", entry);
            effects.remove_prefix(slash + 1);
        }
        out += "\r\n";
    }
    out += ";===============================================================\r\n"
           ";== ANCILLARY TRIGGERS START HERE ==\r\n"
           ";===============================================================\r\n\r\n";
    // The triggers need a second pass, because their banner and blocks come after the data of all
    // the records. A record with an empty trigger still adds a separator and a blank line.
    for (const AncillaryRecord& r : list) {
        const TriggerRecord& t = r.trigger;
        out += separator;
        if (!t.name.empty()) line("Trigger ", t.name);
        if (!t.whenToTest.empty()) line("    WhenToTest ", t.whenToTest);
        // conditionCount ends at the first empty slot, so a condition that stands after a gap is
        // not written.
        for (int i = 0; i < t.conditionCount(); ++i) line(i == 0 ? "    Condition " : "          and ", t.condition(i));
        if (t.conditionCount() > 0) out += "\r\n";
        // The name here is that of the record, not of the trigger. The chance alone decides
        // whether the line appears.
        if (!t.chance.empty()) out += "    AcquireAncillary " + r.name.str() + " chance " + t.chance.str() + "\r\n";
        out += "\r\n";
    }
    return out;
}

// Every field at its longest, 15 conditions of 63 characters, and effects
// texts with the most entries a field can hold.
RecordList largestRecords()
{
    RecordList list;
    // Alternates "a/" and "/", three characters for each two steps. 128 steps give 192 characters,
    // well inside the 255 that the field holds, with 64 entries of "a" and 64 empty ones.
    const std::string effects128 = [] {
        std::string s;
        for (int i = 0; i < 128 && s.size() + 2 <= 255; ++i) s += (i % 2) ? "/" : "a/";
        return s;
    }();
    const std::string effectsTexts[] = {
        std::string(255, '/'),                                   // 255 empty entries: the largest block
        effects128,                                              // entries of one and no characters
        std::string(254, 'e') + "/",                             // one entry of 254 characters
        std::string(253, 'e') + " /",                            // its blank dropped
        std::string(127, 'x') + "/" + std::string(127, 'y'),     // text after the last "/" left out
        std::string(255, ' '),                                   // no "/" at all
        "/", " /", "a/", "ab /", "Influence  1/Command -2/",      // texts shorter than eight
        std::string(7, 'q') + "/", std::string(8, 'q') + "/", std::string(9, 'q') + "/",
        std::string(15, 'q') + "/" + std::string(15, 'r') + "/", // "/" on every side of an 8-byte step
        std::string(16, 'q') + "/",  std::string(17, 'q') + "/",
    };
    int k = 0;
    for (const std::string& effects : effectsTexts) {
        AncillaryRecord& a = list.appendEmpty();
        // A different letter for each text, 'A' for the first and 'B' for the second, so a
        // mismatch in the output can be traced to its record.
        a.name = std::string(63, static_cast<char>('A' + k % 26));
        a.image = std::string(63, 'i');
        a.unique = 1;
        a.excludedAncillaries = std::string(255, 'x');
        a.excludeCultures = std::string(255, 'c');
        a.description = std::string(255, 'd');
        a.effectsDescription = std::string(255, 'e');
        a.effects = effects;
        a.trigger.name = std::string(63, 't');
        a.trigger.whenToTest = std::string(63, 'w');
        for (int i = 0; i < TriggerRecord::kMaxConditions; ++i)
            a.trigger.appendCondition(std::string(62, static_cast<char>('a' + i)) + std::to_string(i % 10));
        a.trigger.chance = std::string(63, '9');
        ++k;
    }
    // Texts of every length from 0 to 255 in one field or another, so that
    // each size of copy is taken.
    for (int n = 0; n <= 255; ++n) {
        // The trigger's WhenToTest stays empty in these records, so its line is left out. The name
        // is empty at n = 0, 64, 128 and 192, which leaves out the "Ancillary" line too.
        AncillaryRecord& a = list.appendEmpty();
        a.name = std::string(static_cast<std::size_t>(n % 64), 'n');
        a.image = std::string(static_cast<std::size_t>(63 - n % 64), 'i');
        a.description = std::string(static_cast<std::size_t>(n), 'd');
        a.effectsDescription = std::string(static_cast<std::size_t>(255 - n), 'e');
        // At n = 255 this is 127 + 2 + 85 + 1 = 215 characters, so the field never cuts it and the
        // last "/" stays.
        a.effects = std::string(static_cast<std::size_t>(n / 2), 'f') + " /" + std::string(static_cast<std::size_t>(n / 3), 'g') + "/";
        a.trigger.name = std::string(static_cast<std::size_t>(n % 64), 't');
        // The length runs from 1 to 63 and is never 0, since an empty first condition would make
        // the count 0.
        a.trigger.appendCondition(std::string(static_cast<std::size_t>(n % 63 + 1), 'c'));
        a.trigger.chance = std::to_string(n);
    }
    return list;
}

TEST(DefinitionsWriter, FieldsAtTheirLongestAndEffectsOfEveryFormAreWrittenLineForLine)
{
    const RecordList list = largestRecords();
    const std::string written = writeDefinitions(list, sampleTime());
    const std::string expected = plainLayout(list, sampleTime());
    // Stops at a wrong size, so that two very long texts are not printed for a difference in
    // length.
    ASSERT_EQ(written.size(), expected.size());
    EXPECT_EQ(written, expected);
    // The 255 entries of empty effects take one line each.
    std::size_t emptyEffects = 0;
    for (std::size_t at = written.find("    Effect \r\n"); at != std::string::npos;
         at = written.find("    Effect \r\n", at + 1))
        ++emptyEffects;
    // 255 come from the first effects text and 64 from the alternating one. Entries such as "/"
    // and " /" add a few more, hence a lower bound.
    EXPECT_GE(emptyEffects, 255u + 64u);
}

TEST(DefinitionsWriter, ManyLargeRecordsMakeOneFileAsLongAsTheirLines)
{
    RecordList list;
    // Kept apart from the list being filled, so the inner loop never walks over a list that is
    // growing. 40 copies of 17 + 256 records make 10920.
    const RecordList largest = largestRecords();
    for (int copy = 0; copy < 40; ++copy)
        for (const AncillaryRecord& r : largest) list.append(r);
    const std::string written = writeDefinitions(list, sampleTime());
    EXPECT_GT(written.size(), 4u << 20);
    EXPECT_EQ(written, plainLayout(list, sampleTime()));
}

TEST(DefinitionsWriter, AppendsAfterWhatTheTextHeldAlready)
{
    const RecordList list = largestRecords();
    std::string out(3000, '#');
    // This overload adds to the string it is given and does not clear it. It is tried on a long
    // text and on a single character.
    writeDefinitions(list, sampleTime(), out);
    EXPECT_EQ(out, std::string(3000, '#') + plainLayout(list, sampleTime()));
    std::string small = "x";
    writeDefinitions(goldenRecords(), sampleTime(), small);
    EXPECT_EQ(small, "x" + writeDefinitions(goldenRecords(), sampleTime()));
}

TEST(ConditionsText, FifteenConditionsOfTheLongestWidth)
{
    TriggerRecord t;
    std::string expected;
    for (int i = 0; i < TriggerRecord::kMaxConditions; ++i) {
        // 62 letters and one digit fill a slot exactly, and the letter differs in each slot, so a
        // swapped or shortened condition shows.
        const std::string c = std::string(62, static_cast<char>('a' + i)) + std::to_string(i % 10);
        ASSERT_TRUE(t.appendCondition(c));
        expected += (i == 0 ? "    Condition " : "          and ") + c + "\r\n";
    }
    EXPECT_EQ(conditionsText(t), expected);
}

// Records of every form the reader itself produces read back to equal records.
TEST(DefinitionsWriter, ReadsBackToEqualRecords)
{
    RecordList list;
    {
        AncillaryRecord& a = list.appendEmpty();
        a.name = "full";
        a.image = "full.tga";
        a.unique = 1;
        a.excludedAncillaries = "bare, odd";
        a.excludeCultures = "barbarian, carthaginian, eastern, egyptian, greek, roman";
        a.description = "full_desc";
        a.effectsDescription = "full effects desc with blanks";
        // Written without a blank before any "/" and with a "/" at the end. The writer drops such
        // a blank and any text after the last "/", so other forms would not come back equal.
        a.effects = "Influence  1/Command -3/NavalCommand 2/";
        a.trigger.name = "trigger_full";
        a.trigger.whenToTest = "CharacterTurnEnd";
        for (int i = 0; i < 15; ++i) a.trigger.appendCondition("Cond" + std::to_string(i) + " x >= " + std::to_string(i));
        a.trigger.chance = "100";
    }
    list.appendEmpty().name = "bare";
    {
        AncillaryRecord& a = list.appendEmpty();
        a.name = "odd";
        a.effects = "Solo  -1/";
        a.trigger.name = "trigger_odd";
        // The blank at the end here, and the two after the condition below, must survive: neither
        // the writer nor the reader may trim these values.
        a.trigger.chance = "1 ";
        a.trigger.appendCondition("not EndedInSettlement  ");
    }
    {
        AncillaryRecord& a = list.appendEmpty();
        a.name = "long";
        a.image = std::string(63, 'i');
        a.description = std::string(240, 'd');
        a.effectsDescription = std::string(230, 'e');
        a.excludedAncillaries = std::string(230, 'x');
    }
    const std::string bytes = writeDefinitions(list, sampleTime());
    RecordList back;
    const ReadReport report = readDefinitions(bytes, back);
    EXPECT_TRUE(report.keptLines.empty());
    EXPECT_EQ(report.cutCount(), 0u);
    // The loop below indexes both lists by the same number, so the counts have to agree first.
    ASSERT_EQ(back.count(), list.count());
    for (int i = 0; i < list.count(); ++i) EXPECT_EQ(back[i], list[i]) << "record " << i;
}

}  // namespace
}  // namespace orvale

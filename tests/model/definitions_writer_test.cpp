#include <gtest/gtest.h>

#include <string>

#include "model/definitions_reader.h"
#include "model/definitions_writer.h"
#include "support/temp_folder.h"

namespace orvale {
namespace {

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
    platform::LocalTime t{2031, 2, 28, 6, 23, 59, 59};
    EXPECT_EQ(formatTimeText(t), "Sat Feb 28 23:59:59 2031");
    platform::LocalTime first{1999, 1, 1, 5, 0, 0, 0};
    EXPECT_EQ(formatTimeText(first), "Fri Jan  1 00:00:00 1999");
    EXPECT_EQ(formatTimeText(platform::localTimeNow()).size(), 24u);
}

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
    scribe.effects = "Influence  1 /Command -2  //trailing";
    scribe.trigger.name = "trigger_scribe";
    scribe.trigger.whenToTest = "CharacterTurnEnd";
    scribe.trigger.appendCondition("EndedInSettlement");
    scribe.trigger.appendCondition("not IsGeneral");
    scribe.trigger.chance = "10";

    list.appendEmpty().name = "poet";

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
    const std::string golden = test::readBytes(ORVALE_TEST_DATA_DIR "/golden_small.txt");
    EXPECT_EQ(writeDefinitions(goldenRecords(), sampleTime()), golden);
}

TEST(DefinitionsWriter, TheTimeLineIsTheOnlyPartThatDependsOnTheClock)
{
    const std::string a = writeDefinitions(goldenRecords(), sampleTime());
    const std::string b = writeDefinitions(goldenRecords(), platform::localTimeNow());
    ASSERT_EQ(a.size(), b.size());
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
    EXPECT_EQ(conditionsText(t), "    Condition ");
    t.appendCondition("EndedInSettlement");
    EXPECT_EQ(conditionsText(t), "    Condition EndedInSettlement\r\n");
    t.appendCondition("not IsGeneral");
    t.appendCondition("Trait Smart >= 1");
    EXPECT_EQ(conditionsText(t),
              "    Condition EndedInSettlement\r\n          and not IsGeneral\r\n          and Trait Smart >= 1\r\n");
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
    EXPECT_FALSE(report.stoppedEarly);
    EXPECT_EQ(report.cutCount(), 0u);
    ASSERT_EQ(back.count(), list.count());
    for (int i = 0; i < list.count(); ++i) EXPECT_EQ(back[i], list[i]) << "record " << i;
}

}  // namespace
}  // namespace orvale

#include "workspace/text_forms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace orvale {
namespace {

TEST(CatalogueEffectName, CutsBeforeTheFirstDigitAndTurnsTheFirstDashIntoABlank)
{
    EXPECT_EQ(catalogueEffectName("Influence  1"), "Influence  ");
    EXPECT_EQ(catalogueEffectName("Influence -1"), "Influence  ");
    EXPECT_EQ(catalogueEffectName("Influence 1"), "Influence ");
    EXPECT_EQ(catalogueEffectName("Influence  -3"), "Influence   ");
    EXPECT_EQ(catalogueEffectName("NoDigits here"), "NoDigits here");
    EXPECT_EQ(catalogueEffectName("Two-Part -2"), "Two Part -");
}

// The names of a whole effects text, in one pass, are those of its entries
// split at "/" one by one.
TEST(CatalogueEffectName, ThePassOverAWholeTextGivesTheNamesOfItsEntries)
{
    const std::string longName(70, 'x');
    const std::string longDashed = std::string(62, 'y') + "-z-w";
    const std::vector<std::string> texts = {"",
                                            "/",
                                            "//",
                                            "Influence  1/",
                                            "Influence  1/Command  -1/",
                                            "Influence -1/Two-Part -2/NoDigits here/",
                                            "//Influence  1//Management  2",
                                            "Last without slash  3",
                                            "3 digit first/-/--/- -1/",
                                            longName + "  1/" + longDashed + " 2/" + std::string(63, 'q') + "-5/",
                                            std::string("Nul\0inside  1/", 14) + "After  2/"};
    for (const std::string& text : texts) {
        std::vector<std::string> expected;
        std::size_t i = 0;
        while (i < text.size()) {
            const std::size_t end = std::min(text.find('/', i), text.size());
            if (end > i) expected.push_back(catalogueEffectName(text.substr(i, end - i)));
            i = end + 1;
        }
        std::vector<std::string> names;
        forEachCatalogueEffectName(text, [&](std::string_view name) { names.emplace_back(name); });
        EXPECT_EQ(names, expected) << text;
    }
}

TEST(CatalogueEffectName, KeepsAtMost63Characters)
{
    const std::string longName(70, 'x');
    EXPECT_EQ(catalogueEffectName(longName + "  1"), std::string(63, 'x'));
}

TEST(DisplayEffectName, EndsInTwoBlanksForBothSpellings)
{
    EXPECT_EQ(displayEffectName("Influence  1"), "Influence  ");
    EXPECT_EQ(displayEffectName("Influence -1"), "Influence  ");
    EXPECT_EQ(displayEffectName("Influence 1"), "Influence  ");
    EXPECT_EQ(displayEffectName("Influence  -3"), "Influence  ");
    EXPECT_EQ(displayEffectName("Bare"), "Bare ");
}

TEST(EffectValueIn, ReadsTheNumberAfterTheFirstOccurrence)
{
    EXPECT_EQ(effectValueIn("Influence  ", "Influence  1/"), "1");
    EXPECT_EQ(effectValueIn("Influence  ", "Command  2/Influence  -3/"), "-3");
    EXPECT_EQ(effectValueIn("Influence  ", "Command  2/"), "0");
    EXPECT_EQ(effectValueIn("Command  ", "NavalCommand  2/Command  1/"), "2");
    EXPECT_EQ(effectValueIn("Influence  ", "Influence  x/"), "0");
    EXPECT_EQ(effectValueIn("Influence  ", "Influence  007/"), "7");
    EXPECT_EQ(effectValueIn("Influence  ", "Influence  +4/"), "4");
    EXPECT_EQ(effectValueIn("Influence  ", "Influence"), "0");
}

TEST(JoinExclusions, JoinsInListOrder)
{
    TextList current;
    EXPECT_EQ(joinExclusions(current), "");
    current.add("b");
    current.add("a");
    EXPECT_EQ(joinExclusions(current), "b, a");
}

TEST(FormatCultureWords, FixedOrderWhateverTheBoxes)
{
    std::array<bool, kCultureCount> ticked{};
    EXPECT_EQ(formatCultureWords(ticked), "");
    ticked[static_cast<std::size_t>(Culture::Roman)] = true;
    EXPECT_EQ(formatCultureWords(ticked), "roman");
    ticked[static_cast<std::size_t>(Culture::Greek)] = true;
    ticked[static_cast<std::size_t>(Culture::Barbarian)] = true;
    EXPECT_EQ(formatCultureWords(ticked), "barbarian, greek, roman");
    ticked.fill(true);
    const std::string all = formatCultureWords(ticked);
    EXPECT_EQ(all, "barbarian, carthaginian, eastern, egyptian, greek, roman");
    EXPECT_EQ(all.size(), 56u);
}

TEST(CulturesIn, SubstringsWithLetterCase)
{
    auto ticked = culturesIn("greek, roman");
    EXPECT_TRUE(ticked[static_cast<std::size_t>(Culture::Greek)]);
    EXPECT_TRUE(ticked[static_cast<std::size_t>(Culture::Roman)]);
    EXPECT_FALSE(ticked[static_cast<std::size_t>(Culture::Barbarian)]);
    EXPECT_TRUE(culturesIn("romans")[static_cast<std::size_t>(Culture::Roman)]);
    EXPECT_FALSE(culturesIn("Romans")[static_cast<std::size_t>(Culture::Roman)]);
    const auto none = culturesIn("Greek");
    for (bool t : none) EXPECT_FALSE(t);
}

TEST(Cultures, LabelsAndWords)
{
    EXPECT_EQ(cultureLabel(Culture::Carthaginian), "Carthaginian");
    EXPECT_EQ(cultureWord(Culture::Egyptian), "egyptian");
}

}  // namespace
}  // namespace orvale

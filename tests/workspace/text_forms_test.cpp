/*
 * Checks how the text helpers turn effect entries, exclusion lists and culture boxes into the
 * names and lines used elsewhere. Effect names come in two forms, one for the catalogue and one
 * for display, and much the same spellings are put through both because the results can differ in
 * their trailing blanks. Blanks are therefore significant in every expected name. The joining and
 * formatting tests fix the order and separators of their output.
 */
#include "workspace/text_forms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace orvale {
namespace {

// The catalogue names of a whole effects text, in order.
std::vector<std::string> catalogueNames(std::string_view effects)
{
    std::vector<std::string> names;
    // The callback receives a view, so each name is copied into a string that outlives the call.
    forEachCatalogueEffectName(effects, [&](std::string_view name) { names.emplace_back(name); });
    return names;
}

TEST(CatalogueEffectName, CutsBeforeTheFirstDigitAndTurnsTheFirstDashIntoABlank)
{
    using Names = std::vector<std::string>;
    EXPECT_EQ(catalogueNames("Influence  1/"), Names{"Influence  "});
    EXPECT_EQ(catalogueNames("Influence -1/"), Names{"Influence  "});
    EXPECT_EQ(catalogueNames("Influence 1/"), Names{"Influence "});
    // The cut before 3 leaves "Influence  -", and the dash becomes a third blank. Only the first
    // dash is replaced, which is why "Two-Part -2" keeps its second one.
    EXPECT_EQ(catalogueNames("Influence  -3/"), Names{"Influence   "});
    EXPECT_EQ(catalogueNames("NoDigits here/"), Names{"NoDigits here"});
    EXPECT_EQ(catalogueNames("Two-Part -2/"), Names{"Two Part -"});
}

// The names of a whole effects text are those of its entries, split at "/";
// empty runs give none.
TEST(CatalogueEffectName, AWholeTextGivesTheNamesOfItsEntries)
{
    using Names = std::vector<std::string>;
    const std::string longName(70, 'x');
    // Names end at 63 characters: here 62 letters and the blank made from the first dash fill
    // them, and "z-w" is lost.
    const std::string longDashed = std::string(62, 'y') + "-z-w";
    // An empty run gives no name, but "3 digit first" gives an empty one, as its digit comes
    // first. The embedded Nul needs explicit lengths and must not end the text.
    const struct {
        std::string text;
        Names names;
    } cases[] = {
        {"", {}},
        {"/", {}},
        {"//", {}},
        {"Influence  1/Command  -1/", {"Influence  ", "Command   "}},
        {"Influence -1/Two-Part -2/NoDigits here/", {"Influence  ", "Two Part -", "NoDigits here"}},
        {"//Influence  1//Management  2", {"Influence  ", "Management  "}},
        {"Last without slash  3", {"Last without slash  "}},
        {"3 digit first/-/--/- -1/", {"", " ", " -", "  -"}},
        {longName + "  1/" + longDashed + " 2/" + std::string(63, 'q') + "-5/",
         {std::string(63, 'x'), std::string(62, 'y') + " ", std::string(63, 'q')}},
        {std::string("Nul\0inside  1/", 14) + "After  2/", {std::string("Nul\0inside  ", 12), "After  "}},
    };
    for (const auto& c : cases) EXPECT_EQ(catalogueNames(c.text), c.names) << c.text;
}

TEST(DisplayEffectName, EndsInTwoBlanksForBothSpellings)
{
    EXPECT_EQ(displayEffectName("Influence  1"), "Influence  ");
    EXPECT_EQ(displayEffectName("Influence -1"), "Influence  ");
    EXPECT_EQ(displayEffectName("Influence 1"), "Influence  ");
    EXPECT_EQ(displayEffectName("Influence  -3"), "Influence  ");
    // Without a dash or digit only one blank is added.
    EXPECT_EQ(displayEffectName("Bare"), "Bare ");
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
    // The six words have 46 letters, and five separators of two characters make 56.
    EXPECT_EQ(all.size(), 56u);
}

TEST(Cultures, LabelsAndWords)
{
    EXPECT_EQ(cultureLabel(Culture::Carthaginian), "Carthaginian");
    EXPECT_EQ(cultureWord(Culture::Egyptian), "egyptian");
}

}  // namespace
}  // namespace orvale

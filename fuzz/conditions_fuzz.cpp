// Condition text rules on arbitrary bytes: the parsed conditions stay within
// the record's limits and read back from their own text, and splitting a
// condition into its parts and joining them again gives it back, normalised.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "model/definitions_writer.h"
#include "model/records.h"
#include "model/text_scanner.h"
#include "triggers/condition_text.h"

namespace {

void check(bool ok)
{
    if (!ok) std::abort();
}

// What joining the parts of `condition` must give: the condition without its
// leading blanks, a negation followed by exactly one space.
std::string normalised(std::string_view condition)
{
    std::size_t i = 0;
    while (i < condition.size() && orvale::isBlank(condition[i])) ++i;
    if (i == condition.size()) return std::string(condition);  // no word: unchanged
    if (orvale::isNegated(condition)) {
        std::size_t j = i + 4;
        while (j < condition.size() && orvale::isBlank(condition[j])) ++j;
        return "not " + std::string(condition.substr(j));
    }
    return std::string(condition.substr(i));
}

void checkParts(std::string_view condition)
{
    const std::string name = orvale::conditionName(condition);
    check(name.size() <= condition.size());
    for (char c : name) check(!orvale::isBlank(c));
    const bool negated = orvale::isNegated(condition);
    const std::string expression = orvale::conditionExpression(condition, name);
    const std::string composed = orvale::composeCondition(negated, name, expression);
    check(composed.size() <= orvale::kConditionChars);
    if (condition.size() <= orvale::kConditionChars) {
        check(composed == normalised(condition));
        // Once normalised, a condition comes back exactly.
        const std::string again = orvale::composeCondition(
            orvale::isNegated(composed), orvale::conditionName(composed),
            orvale::conditionExpression(composed, orvale::conditionName(composed)));
        check(again == composed);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    orvale::TriggerRecord trigger;
    trigger.name = "trigger_Fuzz";
    trigger.chance = "10";
    orvale::parseConditions(trigger, text);
    const int n = trigger.conditionCount();
    check(n <= orvale::TriggerRecord::kMaxConditions);
    check(trigger.condition(orvale::TriggerRecord::kMaxConditions).empty());
    check(trigger.name == "trigger_Fuzz" && trigger.chance == "10");
    for (int i = 0; i < n; ++i) {
        const std::string_view c = trigger.condition(i);
        check(!c.empty() && c.size() <= orvale::kConditionChars);
        check(!orvale::isBlank(c.front()));
        check(c.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos);
        checkParts(c);
    }

    // The conditions text of the parsed conditions reads back to them.
    orvale::TriggerRecord back = trigger;
    orvale::parseConditions(back, orvale::conditionsText(trigger));
    check(back == trigger);

    // The input itself taken as one condition, and cut to a condition's width.
    checkParts(text);
    checkParts(text.substr(0, orvale::kConditionChars));
    return 0;
}

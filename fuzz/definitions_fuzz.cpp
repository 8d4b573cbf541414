// Reads arbitrary bytes as a definitions file, writes the records back and
// reads them again. Nothing may crash; and when every record has the forms
// the reader itself produces, the second read gives the same records.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "model/definitions_document.h"
#include "model/definitions_reader.h"
#include "model/definitions_writer.h"
#include "model/text_scanner.h"

namespace {

using namespace orvale;

bool inReaderForms(const RecordList& records, const ReadReport& report)
{
    if (report.cutCount() != 0 || report.droppedConditions != 0 || report.unmatchedTriggerCount() != 0) return false;
    std::set<std::string_view> names;
    for (const auto& r : records) {
        if (r.name.empty() || !names.insert(r.name.view()).second) return false;
        // Effect entries neither begin with a blank nor end with a space.
        std::string_view effects = r.effects.view();
        for (std::size_t slash; (slash = effects.find('/')) != std::string_view::npos; effects.remove_prefix(slash + 1)) {
            const std::string_view entry = effects.substr(0, slash);
            if (!entry.empty() && (isBlank(entry.front()) || entry.back() == ' ')) return false;
        }
        const TriggerRecord& t = r.trigger;
        const bool empty = t.name.empty() && t.whenToTest.empty() && t.chance.empty() && t.conditionCount() == 0;
        if (!empty && (t.chance.empty() || t.name.view() != "trigger_" + r.name.str())) return false;
        // Conditions after an empty slot are not part of the trigger and are not written.
        for (int slot = t.conditionCount(); slot < TriggerRecord::kSlots; ++slot)
            if (!t.condition(slot).empty()) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    RecordList first;
    const ReadReport report = readDefinitions(bytes, first, [](std::string_view) {});
    for (const auto& r : first)
        if (r.name.size() > 63 || r.effects.size() > 255 || r.trigger.conditionCount() > 15) std::abort();

    // Saved as a document: with nothing edited the bytes are the file's own;
    // an edit of the first record must not crash, and reads back to what
    // it meant or says what it would lose.
    if (!(editDefinitions(bytes, report, first, {}, {}, platform::LocalTime{}).bytes == bytes)) std::abort();
    if (!first.empty()) {
        RecordEdit edit{0, first[0]};
        edit.next.unique = edit.next.unique ? 0 : 1;
        edit.next.effects = "Influence  1/";
        edit.next.trigger.chance = "7";
        const DocumentSave save = editDefinitions(bytes, report, first, {edit}, {}, platform::LocalTime{});
        (void)readBackLosses(save, report, first);
    }

    const std::string written = writeDefinitions(first, platform::LocalTime{});
    RecordList second;
    const ReadReport again = readDefinitions(written, second, [](std::string_view) {});
    if (inReaderForms(first, report) && again.cutCount() == 0) {
        if (!again.keptLines.empty() || second.count() != first.count()) std::abort();
        for (int i = 0; i < first.count(); ++i)
            if (!(first[i] == second[i])) std::abort();
    }
    return 0;
}

#include "texts/new_ancillary.h"

#include "model/definitions_reader.h"
#include "model/definitions_writer.h"
#include "model/text_scanner.h"
#include "platform/files.h"
#include "texts/description_table.h"
#include "workspace/window_services.h"

namespace orvale {

AncillaryRecord BuildNewAncillary(std::string_view name)
{
    const std::string n(name);
    AncillaryRecord record;
    record.name = n;
    record.unique = 0;
    record.image = "scribe_ancillary.tga";
    record.description = n + "_desc";
    record.effectsDescription = n + "_effects_desc";
    record.effects = "Influence  1/";
    record.trigger.name = "trigger_" + n;
    record.trigger.whenToTest = "CharacterTurnEnd";
    record.trigger.setCondition(0, "EndedInSettlement");
    record.trigger.chance = "10";
    return record;
}

std::string NewAncillaryName(std::string_view typed)
{
    std::string name(typed);
    for (char& c : name)
        if (c == ' ') c = '_';
    return name;
}

namespace {

// True when the definitions file, written with this record alone and read
// again, gives back the very same record.
bool readsBack(const AncillaryRecord& record)
{
    RecordList list;
    list.append(record);
    const std::string bytes = writeDefinitions(list, platform::LocalTime{});
    RecordList back;
    const ReadReport report = readDefinitions(bytes, back);
    return !report.stoppedEarly && back.count() == 1 && back[0] == record;
}

}  // namespace

std::optional<std::string> NewAncillaryNameProblem(std::string_view name, const RecordList& records)
{
    std::string quoted = "\"";
    quoted += name;
    quoted += '"';
    if (name.empty()) return "Enter a name for the new ancillary";
    if (name.size() > kMaxNewAncillaryName)
        return "The name " + quoted + " is too long: a name holds at most " +
               std::to_string(kMaxNewAncillaryName) + " characters";
    for (const char c : name)
        if (c == ';' || c == '\0' || isBlank(c))
            return "The name " + quoted + " cannot be used: a name holds no \";\", tab or line break";
    if (!readsBack(BuildNewAncillary(name)))
        return "The name " + quoted + " cannot be used: the definitions file would not read it back";
    if (records.findByName(name) != -1) return "An ancillary named " + quoted + " already exists";
    return std::nullopt;
}

std::string enumEntriesText(const AncillaryRecord& record)
{
    std::string text;
    for (const std::string_view line : {record.name.view(), record.description.view(), record.effectsDescription.view()}) {
        text += line;
        text += "\r\n";
    }
    return text;
}

std::string descriptionEntriesText(const AncillaryRecord& record)
{
    std::string text;
    const auto entry = [&text](std::string_view key, std::string_view after) {
        text += '{';
        text += key;
        text += after;
    };
    entry(record.name, "} Insert Name Here\r\n\r\n");
    entry(record.description, "}\r\nTodo: add description\r\n\r\n");
    entry(record.effectsDescription, "}\r\nTodo: add effects description\r\n\r\n");
    return text;
}

bool AppendEnumEntries(std::string_view gameFolder, const AncillaryRecord& record)
{
    const std::string path = std::string(gameFolder) + std::string(kEnumsFileName);
    return platform::appendToFile(path, enumEntriesText(record)) == platform::WriteStatus::Ok;
}

bool AppendDescriptionEntries(std::string_view gameFolder, const AncillaryRecord& record)
{
    const std::string path = std::string(gameFolder) + std::string(kDescriptionsFileName);
    std::string bytes;
    const std::optional<std::string> present = platform::readFile(path);
    if ((present && present->empty()) || (!present && !platform::fileExists(path))) bytes += "\xFF\xFE";
    WriteWideText(bytes, descriptionEntriesText(record));
    return platform::appendToFile(path, bytes) == platform::WriteStatus::Ok;
}

bool NewAncillaryDialogState::Create(std::string_view gameFolder, const RecordList& records,
                                     WindowServices& services)
{
    const std::string newName = NewAncillaryName(name);
    if (const auto problem = NewAncillaryNameProblem(newName, records)) {
        services.showMessage(*problem);
        return false;
    }
    record_ = BuildNewAncillary(newName);
    if (createEnumEntries && !AppendEnumEntries(gameFolder, record_))
        services.showMessage("Failed to open file " + std::string(gameFolder) + std::string(kEnumsFileName));
    if (createDescriptionEntries && !AppendDescriptionEntries(gameFolder, record_))
        services.showMessage("Failed to open file " + std::string(gameFolder) + std::string(kDescriptionsFileName));
    return true;
}

}  // namespace orvale

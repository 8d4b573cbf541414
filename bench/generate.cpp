#include "generate.h"

#include "model/definitions_reader.h"
#include "model/definitions_writer.h"

namespace orvale::bench {

RecordList generateRecords(int count)
{
    static const char* const kEffects[] = {"Influence", "Management", "Command", "PersonalSecurity", "Farming"};
    RecordList records;
    records.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        AncillaryRecord& r = records.appendEmpty();
        const std::string name = "anc_" + std::to_string(i);
        r.name = name;
        r.image = "scribe_ancillary.tga";
        r.unique = static_cast<std::uint8_t>(i % 3 == 0);
        if (i > 0) r.excludedAncillaries = "anc_" + std::to_string(i - 1);
        r.excludeCultures = (i % 2) ? "barbarian, roman" : "greek";
        r.description = name + "_desc";
        r.effectsDescription = name + "_effects_desc";
        r.effects = std::string(kEffects[i % 5]) + "  " + std::to_string(i % 3 + 1) + "/" + kEffects[(i + 2) % 5] +
                    "  -1/";
        r.trigger.name = "trigger_" + name;
        r.trigger.whenToTest = (i % 2) ? "CharacterTurnEnd" : "CharacterTurnStart";
        r.trigger.appendCondition("EndedInSettlement");
        r.trigger.appendCondition("not IsGeneral");
        r.trigger.appendCondition("SettlementBuildingExists >= market");
        r.trigger.chance = std::to_string(i % 20 + 1);
    }
    return records;
}

std::string generateDefinitionsFile(int count)
{
    return writeDefinitions(generateRecords(count), platform::LocalTime{});
}

void readDefinitionsLoop(benchmark::State& state, const std::string& bytes)
{
    RecordList records;
    for (auto _ : state) {
        records.clear();
        auto report = readDefinitions(bytes, records);
        benchmark::DoNotOptimize(records.count());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}

void readDefinitionsFreshListLoop(benchmark::State& state, const std::string& bytes)
{
    for (auto _ : state) {
        RecordList records;
        auto report = readDefinitions(bytes, records);
        benchmark::DoNotOptimize(records.count());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}

void writeDefinitionsLoop(benchmark::State& state, int count)
{
    const RecordList records = generateRecords(count);
    const platform::LocalTime time;
    for (auto _ : state) {
        std::string out = writeDefinitions(records, time);
        benchmark::DoNotOptimize(out.data());
    }
}

}  // namespace orvale::bench

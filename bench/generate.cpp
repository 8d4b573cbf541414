/*
 * Builds record lists whose content depends on nothing but each record's index, turns them into
 * definitions text, and times or supports the timing of reading and writing that text. A generated
 * or corpus text can be given to TempGameFolder, whose definitionsPath() then feeds the two
 * functions that read from disk. The two loops work on memory alone, so file access stays out of
 * their times.
 */
#include "generate.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "model/data_paths.h"
#include "model/definitions_reader.h"
#include "model/definitions_writer.h"
#include "model/name_index.h"
#include "platform/files.h"
#include "platform/paths.h"

namespace orvale::bench {

namespace fs = std::filesystem;

RecordList generateRecords(int count)
{
    static const char* const kEffects[] = {"Influence", "Management", "Command", "PersonalSecurity", "Farming"};
    RecordList records;
    // The count must be zero or more, as the cast would turn a negative one into a huge size.
    records.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        AncillaryRecord& r = records.appendEmpty();
        const std::string name = "anc_" + std::to_string(i);
        r.name = name;
        r.image = "scribe_ancillary.tga";
        r.unique = static_cast<std::uint8_t>(i % 3 == 0);
        // Each record excludes the one before it; the first has no predecessor and excludes
        // nothing.
        if (i > 0) r.excludedAncillaries = "anc_" + std::to_string(i - 1);
        r.excludeCultures = (i % 2) ? "barbarian, roman" : "greek";
        r.description = name + "_desc";
        r.effectsDescription = name + "_effects_desc";
        // Every entry ends with a slash, and the offset of 2 within five names keeps the two
        // effects different. Record 7 gets "Command  2/Farming  -1/".
        r.effects = std::string(kEffects[i % 5]) + "  " + std::to_string(i % 3 + 1) + "/" + kEffects[(i + 2) % 5] +
                    "  -1/";
        r.trigger.name = "trigger_" + name;
        r.trigger.whenToTest = (i % 2) ? "CharacterTurnEnd" : "CharacterTurnStart";
        r.trigger.appendCondition("EndedInSettlement");
        r.trigger.appendCondition("not IsGeneral");
        r.trigger.appendCondition("SettlementBuildingExists >= market");
        // Runs from 1 to 20 and starts over: record 19 gets "20", record 20 gets "1".
        r.trigger.chance = std::to_string(i % 20 + 1);
    }
    return records;
}

std::string generateDefinitionsFile(int count)
{
    return writeDefinitions(generateRecords(count), platform::LocalTime{});
}

std::optional<std::string> corpusDefinitionsFile(std::string_view mod)
{
    const platform::FileRead file = platform::readDataFile(std::string(ORVALE_CORPUS_DIR) + "/" + std::string(mod) + "/" +
                                                           std::string(kDefinitionsFile));
    // Any failed read counts as an absent corpus, so the caller can't tell the two apart.
    if (file.status != platform::ReadStatus::Ok) return std::nullopt;
    return file.bytes;
}

TempGameFolder::TempGameFolder(const std::string& definitions) : bytes_(definitions)
{
    // Shared by all instances, so two folders made within one clock tick still get different
    // names.
    static std::atomic<int> made{0};
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    const fs::path root =
        fs::temp_directory_path() / ("orvale-bench-" + std::to_string(stamp) + "-" + std::to_string(made++));
    fs::create_directories(root / "data");
    root_ = root.string();
    folder_ = root_ + platform::nativeSeparator();
    // Needs folder_ to be set already, since definitionsPath() is built from it.
    if (platform::replaceFile(definitionsPath(), bytes_) != platform::WriteStatus::Ok) {
        std::fprintf(stderr, "cannot write %s\n", definitionsPath().c_str());
        std::exit(1);
    }
}

TempGameFolder::~TempGameFolder()
{
    std::error_code ec;
    // The error code overload reports a failed removal without throwing, which in a destructor
    // would end the program.
    fs::remove_all(root_, ec);
}

std::string TempGameFolder::definitionsPath() const { return folder_ + std::string(kDefinitionsFile); }

std::size_t readAndSplitLines(const std::string& path)
{
    const platform::FileRead file = platform::readDataFile(path);
    const std::string_view bytes = file.bytes;
    std::size_t lines = 0;
    std::string line;
    for (std::size_t start = 0; start < bytes.size();) {
        // Without a further newline the end becomes the size, so an unterminated last line counts
        // too: "a\nb" gives 2 lines, and "a\n" gives 1.
        const std::size_t end = std::min(bytes.find('\n', start), bytes.size());
        line.assign(bytes.substr(start, end - start));
        benchmark::DoNotOptimize(line.data());
        ++lines;
        start = end + 1;
    }
    return lines;
}

std::size_t readDefinitionsFile(const std::string& path)
{
    const platform::FileRead file = platform::readDataFile(path);
    // Fresh containers on each call, so their allocation is part of the measured work, unlike in
    // readDefinitionsLoop.
    RecordList records;
    NameIndex names;
    const ReadReport report = readDefinitions(file.bytes, records, names);
    benchmark::DoNotOptimize(report.triggers.size());
    return records.size();
}

void readDefinitionsLoop(benchmark::State& state, const std::string& bytes)
{
    RecordList records;
    NameIndex names;
    for (auto _ : state) {
        // Emptying happens inside the timed loop and so counts towards each run.
        records.clear();
        names.clear();
        auto report = readDefinitions(bytes, records, names);
        benchmark::DoNotOptimize(records.count());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}

void writeDefinitionsLoop(benchmark::State& state, int count)
{
    // Made before the loop, which keeps generation out of the measured time.
    const RecordList records = generateRecords(count);
    const platform::LocalTime time;
    for (auto _ : state) {
        std::string out = writeDefinitions(records, time);
        benchmark::DoNotOptimize(out.data());
    }
}

}  // namespace orvale::bench

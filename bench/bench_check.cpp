// Checking a game folder of 10,000 ancillaries with orvale-check's checks,
// against loading the same folder into the editor's workspace.
#include <benchmark/benchmark.h>

#include "ratios.h"
#include "silent_window.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "checks.h"
#include "generate.h"
#include "model/data_paths.h"
#include "model/definitions_reader.h"
#include "platform/files.h"
#include "texts/description_table.h"
#include "workspace/editor_session.h"
#include "workspace/window_services.h"

namespace {

using namespace orvale;

// The display texts and the enumeration both run from anc_0 to anc_9999 and build their names
// separately, so a change to the naming belongs in both.
constexpr int kAncillaries = 10000;

using bench::SilentWindow;

// The display texts of every ancillary, laid out like the game's file.
std::string displayTextFile(int count)
{
    std::u16string text = u"\u00AC Lines that begin with \u00AC are comments\r\n\r\n";
    for (int i = 0; i < count; ++i) {
        const std::u16string n = widenByValue("anc_" + std::to_string(i));
        text += u"{" + n + u"}\tAncillary number " + n + u"\r\n\r\n";
        // Adjacent literals join before any + is applied, so the break inside the sentence needs
        // no operator. The curly quotes and the ellipsis lie beyond U+00FF and do not fit in one
        // byte.
        text += u"{" + n + u"_desc}\r\n\u201CA retainer of long service, trusted by the household and feared by "
                          u"its rivals\u2026\u201D\r\n\r\n";
        text += u"{" + n + u"_effects_desc}\r\n+1 Influence, +1 Management\r\n\r\n";
    }
    // FF FE is the byte order mark of UTF-16 little-endian. It has to precede the first character,
    // so it is in place before the text is written.
    std::string bytes = "\xFF\xFE";
    WriteWideText(bytes, text);
    return bytes;
}

// Lists the keys that displayTextFile puts in braces, one to a line: number 7 gives anc_7,
// anc_7_desc and anc_7_effects_desc, so 10,000 ancillaries make 30,000 lines.
std::string enumerationFile(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i) {
        const std::string n = "anc_" + std::to_string(i);
        text += n + "\r\n" + n + "_desc\r\n" + n + "_effects_desc\r\n";
    }
    return text;
}

// The game's documentation of the conditions the generated triggers use,
// so that their names and parameters are checked too.
std::string conditionsFile()
{
    std::string text = "Triggers, conditions and events\r\n\r\n";
    // Each entry holds identifier, parameters and sample use, parted by '|'. The first two must
    // not contain that character; the third takes everything after the second '|'.
    for (const char* entry : {"EndedInSettlement|None|EndedInSettlement", "IsGeneral|None|IsGeneral",
                              "SettlementBuildingExists|logic token, building level|SettlementBuildingExists >= market"}) {
        const std::string fields = entry;
        // For "IsGeneral|None|IsGeneral" a is 9 and b is 14, so the parameters are the 14 - 9 - 1
        // = 4 characters from position 10, "None".
        const std::size_t a = fields.find('|'), b = fields.find('|', a + 1);
        text += "---------------------------------------------------\r\nIdentifier:              " + fields.substr(0, a) +
                "\r\nParameters:              " + fields.substr(a + 1, b - a - 1) +
                "\r\nSample use:              " + fields.substr(b + 1) + "\r\n";
    }
    return text;
}

// A 33 x 41 picture at 32 bits, bottom row first.
std::string picture()
{
    // An 18-byte TGA header, zero but for the fields set below. Width and height are 16-bit
    // little-endian; both are under 256, so their low bytes suffice. The pixels must match them:
    // 33 * 41 * 4 = 5412 bytes.
    std::string bytes(18, '\0');
    bytes[2] = 2;
    bytes[12] = 33;
    bytes[14] = 41;
    bytes[16] = 32;
    bytes[17] = 8;
    bytes.append(33 * 41 * 4, '\x7F');
    return bytes;
}

// Ends the process when a file cannot be written, since times taken on an incomplete folder would
// mean nothing.
void write(const std::string& path, const std::string& bytes)
{
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    if (platform::replaceFile(path, bytes) != platform::WriteStatus::Ok) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::exit(1);
    }
}

// The game folder, with a final separator; written once per run.
const std::string& gameFolder()
{
    // The initialiser of a static local runs on the first call only; later calls return the same
    // string without touching the disk.
    static const std::string folder = [] {
        const std::filesystem::path root = std::filesystem::temp_directory_path() / "orvale-bench-check";
        // Callers append relative paths such as kDefinitionsFile directly, so the separator has to
        // be part of the string.
        const std::string prefix = root.string() + static_cast<char>(std::filesystem::path::preferred_separator);
        auto at = [&](const char* relative) { return (root / relative).string(); };
        write(at("data/export_descr_ancillaries.txt"), bench::generateDefinitionsFile(kAncillaries));
        write(at("data/text/export_ancillaries.txt"), displayTextFile(kAncillaries));
        write(at("data/export_descr_ancillary_enums.txt"), enumerationFile(kAncillaries));
        write(at("docudemon_conditions.txt"), conditionsFile());
        for (const auto& r : bench::generateRecords(8)) write(at("data/ui/ancillaries/") + r.image.str(), picture());
        return prefix;
    }();
    return folder;
}

void BM_LoadWorkspace(benchmark::State& state)
{
    // Declared before the session that is given it, so that it is destroyed after the session.
    SilentWindow window;
    EditorSession session(window, gameFolder());
    session.gameFolder().setText(gameFolder());
    for (auto _ : state) {
        if (!session.LoadWorkspace()) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(session.workspace().records.size());
    }
}

// The floor without the workspace: the definitions read and the display
// texts decoded.
void BM_ReadDefinitionsAndTexts(benchmark::State& state)
{
    for (auto _ : state) {
        RecordList records;
        const auto bytes = platform::readFile(gameFolder() + std::string(kDefinitionsFile));
        const ReadReport report = readDefinitions(*bytes, records);
        DescriptionTable table;
        table.Load(gameFolder() + std::string(kDisplayTextsFile));
        benchmark::DoNotOptimize(report.triggers.size());
        benchmark::DoNotOptimize(table.size());
    }
}

// Everything orvale-check does, conditions included, output text included.
void BM_CheckFolder(benchmark::State& state)
{
    std::size_t findings = 0;
    for (auto _ : state) {
        const check::CheckResult result = check::checkGameFolder(gameFolder());
        const std::string report = check::formatReport(result);
        findings = result.findings.size();
        // With no conditions file the time would stand for less work than the full check.
        if (result.conditionsFile.empty()) state.SkipWithError("conditions not checked");
        benchmark::DoNotOptimize(report.data());
    }
    state.counters["findings"] = static_cast<double>(findings);
}

BENCHMARK(BM_LoadWorkspace)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadDefinitionsAndTexts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckFolder)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return orvale::bench::runBenchmarks(argc, argv, [] {
        using namespace orvale::bench;
        SilentWindow window;
        // Calling gameFolder() here puts the files on disk before pairedRatio times either side.
        EditorSession session(window, gameFolder());
        session.gameFolder().setText(gameFolder());
        printRatio("check 10k / workspace load 10k",
                   pairedRatio([] { benchmark::DoNotOptimize(check::formatReport(check::checkGameFolder(gameFolder()))); },
                               [&] { session.LoadWorkspace(); }),
                   2);
    });
}

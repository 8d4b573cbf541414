// The editing workspace: loading a game folder, switching between two
// ancillaries and saving, on a real mod (when the shared corpus is there)
// and on generated ones, each measured against the reading and writing of
// the definitions file that it is built on.
#include <benchmark/benchmark.h>

#include "ratios.h"
#include "silent_window.h"

#include <map>
#include <memory>
#include <string>

#include "generate.h"
#include "model/definitions_reader.h"
#include "model/definitions_writer.h"
#include "model/name_index.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "workspace/editor_session.h"

namespace {

using namespace orvale;
using bench::SilentWindow;
using bench::TempGameFolder;

// 0 stands for the real mod "rop" of the shared corpus (about 260 ancillaries).
constexpr int kRealMod = 0;

const TempGameFolder* gameOf(int count)
{
    static std::map<int, std::unique_ptr<TempGameFolder>> games;
    auto& game = games[count];
    if (!game) {
        if (count == kRealMod) {
            const auto bytes = bench::corpusDefinitionsFile("rop");
            if (!bytes) return nullptr;
            game = std::make_unique<TempGameFolder>(*bytes);
        } else {
            game = std::make_unique<TempGameFolder>(bench::generateDefinitionsFile(count));
        }
    }
    return game.get();
}

std::unique_ptr<EditorSession> sessionOn(const TempGameFolder& game, WindowServices& window)
{
    auto session = std::make_unique<EditorSession>(window, game.folder());
    session->gameFolder().setText(game.folder());
    return session;
}

// The two ancillaries the switching goes between: both have effects, an
// exclusion and cultures.
constexpr const char* kFirst = "anc_5000";
constexpr const char* kSecond = "anc_5001";

// The write that a save makes, as it makes it: the records written into a
// text and the text put in the place of a file beside the definitions file,
// flushed, with a .bak of the file it replaces.
void writeAsSaveDoes(const RecordList& records, const std::string& path)
{
    const std::string bytes = writeDefinitions(records, platform::localTimeNow());
    platform::replaceFile(path, bytes, platform::ReplaceOptions{.keepBackup = true});
}

void BM_LoadWorkspace(benchmark::State& state)
{
    const TempGameFolder* game = gameOf(static_cast<int>(state.range(0)));
    if (!game) return state.SkipWithError("no corpus");
    SilentWindow window;
    auto session = sessionOn(*game, window);
    for (auto _ : state) benchmark::DoNotOptimize(session->LoadWorkspace());
    state.counters["ancillaries"] = static_cast<double>(session->workspace().records.count());
}

// A save with one record edited: "Unique" on the shown ancillary, ticked
// and cleared in turns, so that every save writes the file.
void saveOneEdit(EditorSession& session)
{
    session.panel().unique = !session.panel().unique;
    session.SaveAll();
}

void BM_SaveAll(benchmark::State& state)
{
    const TempGameFolder* game = gameOf(static_cast<int>(state.range(0)));
    if (!game) return state.SkipWithError("no corpus");
    SilentWindow window;
    auto session = sessionOn(*game, window);
    session->LoadWorkspace();
    for (auto _ : state) {
        session->panel().unique = !session->panel().unique;
        if (!session->SaveAll()) state.SkipWithError("save failed");
    }
}

void BM_SelectAncillary(benchmark::State& state)
{
    SilentWindow window;
    auto session = sessionOn(*gameOf(10000), window);
    session->LoadWorkspace();
    TextList& list = session->panel().ancillaries;
    const int first = list.find(kFirst);
    const int second = list.find(kSecond);
    bool toFirst = true;
    for (auto _ : state) {
        list.select(toFirst ? first : second);
        session->SelectAncillary();
        toFirst = !toFirst;
    }
    if (!session->panel().edited.empty()) state.SkipWithError("switching made an ancillary edited");
}

BENCHMARK(BM_LoadWorkspace)->Arg(kRealMod)->Arg(1500)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveAll)->Arg(kRealMod)->Arg(1500)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectAncillary)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    return orvale::bench::runBenchmarks(argc, argv, [] {
        using namespace orvale::bench;
        const TempGameFolder& small = *gameOf(10000);
        const TempGameFolder& large = *gameOf(100000);
        SilentWindow window;
        auto session = sessionOn(small, window);
        auto largeSession = sessionOn(large, window);
        const std::string path = small.definitionsPath();
        const auto load = [&] { session->LoadWorkspace(); };
        const auto read = [&] { readDefinitionsFile(path); };
        printRatio("load 10k / read 10k", pairedRatio(load, read), 1.5);
        printRatio("load 100k / load 10k", pairedRatio([&] { largeSession->LoadWorkspace(); }, load), 12);

        // Switching back and forth: every switch commits, compares and displays.
        session->LoadWorkspace();
        TextList& list = session->panel().ancillaries;
        const int first = list.find(kFirst);
        const int second = list.find(kSecond);
        bool toFirst = true;
        const auto select = [&] {
            list.select(toFirst ? first : second);
            session->SelectAncillary();
            toFirst = !toFirst;
        };
        printRatio("select 10k / load 10k", pairedRatio(select, load, 100, 1), 0.01);

        // The save of one edited record against what a save must do at
        // least: write the file as it writes it, and read it back.
        session->LoadWorkspace();
        const RecordList records = session->workspace().records;
        const std::string beside = small.folder() + "data\\beside_the_definitions.txt";
        printRatio("SaveAll one edited of 10k / (write 10k + read 10k)",
                   pairedRatio([&] { saveOneEdit(*session); },
                               [&] {
                                   writeAsSaveDoes(records, beside);
                                   readDefinitionsFile(path);
                               }),
                   3);
    });
}

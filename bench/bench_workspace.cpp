// The editing workspace on large generated mods: loading, switching between
// two ancillaries, and saving, each against the definitions reader and
// writer that they are built on.
#include <benchmark/benchmark.h>

#include "ratios.h"
#include "silent_window.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "generate.h"
#include "model/definitions_reader.h"
#include "model/definitions_writer.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "workspace/editor_session.h"

namespace {

using namespace orvale;
namespace fs = std::filesystem;

using bench::SilentWindow;

// A game folder of `count` generated ancillaries, removed at exit.
class GameFolderOnDisk {
public:
    explicit GameFolderOnDisk(int count)
    {
        static std::atomic<int> n{0};
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        root_ = fs::temp_directory_path() / ("orvale-bench-" + std::to_string(stamp) + "-" + std::to_string(n++));
        fs::create_directories(root_ / "data");
        bytes_ = bench::generateDefinitionsFile(count);
        platform::replaceFile(definitions(), bytes_);
    }
    ~GameFolderOnDisk()
    {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    [[nodiscard]] std::string folder() const { return root_.string() + platform::nativeSeparator(); }
    [[nodiscard]] std::string definitions() const { return folder() + std::string(kDefinitionsFileName); }
    [[nodiscard]] const std::string& bytes() const { return bytes_; }

private:
    fs::path root_;
    std::string bytes_;
};

GameFolderOnDisk& gameOf(int count)
{
    static std::map<int, std::unique_ptr<GameFolderOnDisk>> games;
    auto& game = games[count];
    if (!game) game = std::make_unique<GameFolderOnDisk>(count);
    return *game;
}

std::unique_ptr<EditorSession> sessionOn(const GameFolderOnDisk& game, WindowServices& window)
{
    auto session = std::make_unique<EditorSession>(window, fs::temp_directory_path().string());
    session->gameFolder().setText(game.folder());
    return session;
}

void BM_ReadDefinitions(benchmark::State& state) { bench::readDefinitionsLoop(state, gameOf(static_cast<int>(state.range(0))).bytes()); }

void BM_WriteDefinitions(benchmark::State& state)
{
    bench::writeDefinitionsLoop(state, static_cast<int>(state.range(0)));
}

void BM_LoadWorkspace(benchmark::State& state)
{
    SilentWindow window;
    auto session = sessionOn(gameOf(static_cast<int>(state.range(0))), window);
    for (auto _ : state) benchmark::DoNotOptimize(session->LoadWorkspace());
    state.counters["ancillaries"] = static_cast<double>(session->workspace().records.count());
}

// Back and forth between two ancillaries that both have effects, an
// exclusion and cultures: every switch commits, compares and displays.
void BM_SelectAncillary(benchmark::State& state)
{
    SilentWindow window;
    auto session = sessionOn(gameOf(static_cast<int>(state.range(0))), window);
    session->LoadWorkspace();
    TextList& list = session->panel().ancillaries;
    const int first = list.find("anc_5000");
    const int second = list.find("anc_5001");
    bool toFirst = true;
    for (auto _ : state) {
        list.select(toFirst ? first : second);
        session->SelectAncillary();
        toFirst = !toFirst;
    }
    if (!session->panel().edited.empty()) state.SkipWithError("switching made an ancillary edited");
}

void BM_SaveAll(benchmark::State& state)
{
    SilentWindow window;
    auto session = sessionOn(gameOf(static_cast<int>(state.range(0))), window);
    session->LoadWorkspace();
    for (auto _ : state)
        if (!session->SaveAll()) state.SkipWithError("save failed");
}

BENCHMARK(BM_ReadDefinitions)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteDefinitions)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadWorkspace)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectAncillary)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveAll)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    const int status = orvale::bench::runBenchmarks(argc, argv, [](const orvale::bench::RatioReporter& r) {
        const double read = r.seconds("BM_ReadDefinitions/10000");
        const double write = r.seconds("BM_WriteDefinitions/10000");
        r.printRatio("load 10k / read 10k", "BM_LoadWorkspace/10000", "BM_ReadDefinitions/10000", 2);
        r.printRatio("select 10k / load 10k", "BM_SelectAncillary/10000", "BM_LoadWorkspace/10000", 0.01);
        r.printRatio("save 10k / (write 10k + read 10k)", r.seconds("BM_SaveAll/10000") / (write + read), 3);
        r.printRatio("load 100k / load 10k", "BM_LoadWorkspace/100000", "BM_LoadWorkspace/10000", 12);
        std::printf("  the reader alone: read 100k / read 10k = %.2f\n",
                    r.seconds("BM_ReadDefinitions/100000") / read);
    });
    return status;
}

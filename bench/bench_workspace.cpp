// The editing workspace on large generated mods: loading, switching between
// two ancillaries, and saving, each against the definitions reader and
// writer that they are built on.
#include <benchmark/benchmark.h>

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

// A window that shows nothing.
class SilentWindow : public WindowServices {
public:
    void showMessage(std::string_view) override {}
    bool askYesNo(std::string_view) override { return false; }
    void repaintPreview() override {}
    std::optional<std::string> chooseFolder(std::string_view) override { return std::nullopt; }
    std::optional<std::string> chooseOpenFile(const OpenFileRequest&) override { return std::nullopt; }
};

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

void BM_ReadDefinitions(benchmark::State& state)
{
    const std::string& bytes = gameOf(static_cast<int>(state.range(0))).bytes();
    for (auto _ : state) {
        RecordList records;
        auto report = readDefinitions(bytes, records);
        benchmark::DoNotOptimize(records.count());
    }
}

void BM_WriteDefinitions(benchmark::State& state)
{
    const RecordList records = bench::generateRecords(static_cast<int>(state.range(0)));
    const platform::LocalTime time;
    for (auto _ : state) {
        std::string out = writeDefinitions(records, time);
        benchmark::DoNotOptimize(out.data());
    }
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

// Prints the ratios the targets are stated in, from the runs above.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& r : runs) times_[r.benchmark_name()] = seconds(r);
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const double read = times_["BM_ReadDefinitions/10000"];
        const double write = times_["BM_WriteDefinitions/10000"];
        const double load = times_["BM_LoadWorkspace/10000"];
        std::printf("\nload 10k / read 10k                 = %.2f (target <= 2)\n", load / read);
        std::printf("select 10k / load 10k               = %.4f (target <= 0.01)\n",
                    times_["BM_SelectAncillary/10000"] / load);
        std::printf("save 10k / (write 10k + read 10k)   = %.2f (target <= 3)\n",
                    times_["BM_SaveAll/10000"] / (write + read));
        std::printf("load 100k / load 10k                = %.2f (target <= 12)\n",
                    times_["BM_LoadWorkspace/100000"] / load);
        std::printf("  the reader alone: read 100k / 10k = %.2f\n", times_["BM_ReadDefinitions/100000"] / read);
    }

private:
    static double seconds(const Run& r)
    {
        return r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
    }
    std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

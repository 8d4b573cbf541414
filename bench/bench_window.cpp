// The window's own cost on top of the editing logic: start-up with a
// definitions file of 10,000 ancillaries against start-up with an empty game
// folder, and one change of the shown ancillary through the window's
// "Ancillary:" list against the same SelectAncillary on the session alone.
// Runs on Qt's offscreen platform unless another one is asked for.
#include <benchmark/benchmark.h>

#include "ratios.h"

#include <QApplication>
#include <QComboBox>

#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "generate.h"
#include "ui/main_window.h"
#include "workspace/editor_session.h"

namespace {

using namespace orvale;
namespace fs = std::filesystem;

constexpr int kLargeCount = 10000;

// Answers every box at once: a benchmark never waits on the user.
class QuietServices final : public WindowServices {
public:
    void showMessage(std::string_view) override { ++messages; }
    bool askYesNo(std::string_view) override { return true; }
    void repaintPreview() override {}
    std::optional<std::string> chooseFolder(std::string_view) override { return std::nullopt; }
    std::optional<std::string> chooseOpenFile(const OpenFileRequest&) override { return std::nullopt; }
    int messages = 0;
};

// A game folder in the temporary folder, removed at exit.
class GameFolderOnDisk {
public:
    explicit GameFolderOnDisk(int count)
    {
        path_ = fs::temp_directory_path() /
                ("orvale-bench-window-" + std::to_string(count) + "-" +
                 std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        fs::create_directories(path_ / "data" / "ui" / "ancillaries");
        if (count > 0) {
            std::ofstream(path_ / "data" / "export_descr_ancillaries.txt", std::ios::binary)
                << bench::generateDefinitionsFile(count);
        }
        // The picture that every generated ancillary names, so each repaint decodes one.
        std::string tga(18, '\0');
        tga[2] = 2;
        tga[12] = 33;
        tga[14] = 41;
        tga[16] = 24;
        tga.append(33 * 41 * 3, '\x60');
        std::ofstream(path_ / "data" / "ui" / "ancillaries" / "scribe_ancillary.tga", std::ios::binary) << tga;
    }
    ~GameFolderOnDisk()
    {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    [[nodiscard]] std::string path() const { return path_.string(); }

private:
    fs::path path_;
};

const GameFolderOnDisk& folderOf(int count)
{
    static std::map<int, std::unique_ptr<GameFolderOnDisk>> folders;
    auto& folder = folders[count];
    if (!folder) folder = std::make_unique<GameFolderOnDisk>(count);
    return *folder;
}

// The window alone, within one process: made, initialised (game folder, load, first
// ancillary shown), shown and painted once, then closed and destroyed.
void BM_WindowStartUp(benchmark::State& state)
{
    const std::string folder = folderOf(static_cast<int>(state.range(0))).path();
    QuietServices services;
    for (auto _ : state) {
        auto window = std::make_unique<ui::MainWindow>(folder);
        window->setScriptedServices(&services);
        window->initialise();
        window->show();
        QCoreApplication::processEvents();
        window.reset();
    }
    state.counters["messages"] = services.messages;
}
BENCHMARK(BM_WindowStartUp)->Arg(0)->Arg(kLargeCount)->Unit(benchmark::kMillisecond)->Name("WindowStartUp");

// The same start-up of the session alone, no window: what the load itself costs.
void BM_LogicStartUp(benchmark::State& state)
{
    const std::string folder = folderOf(static_cast<int>(state.range(0))).path();
    QuietServices services;
    for (auto _ : state) {
        EditorSession session(services, folder);
        session.Start();
        benchmark::DoNotOptimize(session.workspace().records.count());
    }
}
BENCHMARK(BM_LogicStartUp)->Arg(0)->Arg(kLargeCount)->Unit(benchmark::kMillisecond)->Name("LogicStartUp");

// The whole start-up of a process, as the user waits for it: the program
// loaded, Qt's application made, the window made, initialised, shown and
// painted once. The program is this benchmark itself, run as a probe.
constexpr const char* kProbeOption = "--start-up-probe";

int runStartUpProbe(int argc, char** argv)
{
    QApplication app(argc, argv);
    QuietServices services;
    ui::MainWindow window(argv[2]);
    window.setScriptedServices(&services);
    window.initialise();
    window.show();
    QCoreApplication::processEvents();
    return window.session().workspace().records.count() >= 0 ? 0 : 1;
}

// One whole start-up of the probe on `folder`; false when it failed.
bool startProbe(const std::string& folder)
{
    static std::string self = fs::read_symlink("/proc/self/exe").string();
    std::string option = kProbeOption;
    std::string game = folder;
    char* args[] = {self.data(), option.data(), game.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, self.c_str(), nullptr, nullptr, args, environ) != 0) return false;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_ProcessStartUp(benchmark::State& state)
{
    const std::string folder = folderOf(static_cast<int>(state.range(0))).path();
    for (auto _ : state) {
        if (!startProbe(folder)) {
            state.SkipWithError("the probe failed");
            break;
        }
    }
}
BENCHMARK(BM_ProcessStartUp)->Arg(0)->Arg(kLargeCount)->Unit(benchmark::kMillisecond)->Name("ProcessStartUp");

// Two ancillaries next to each other in the list, shown in turn.
constexpr int kFirst = 5000;
constexpr int kSecond = 5001;

// One change in the window: the user's choice in the "Ancillary:" list runs
// the handler (panel read, SelectAncillary with its synchronous paint of the
// preview, panel mirrored). With `paintAll` the time also holds the painting
// of every control the change touched, which the toolkit otherwise does later
// in the event loop; without it that painting happens between the timed
// changes.
void selectInWindow(benchmark::State& state, bool paintAll)
{
    QuietServices services;
    ui::MainWindow window(folderOf(kLargeCount).path());
    window.setScriptedServices(&services);
    window.initialise();
    window.show();
    QCoreApplication::processEvents();
    QComboBox* list = window.controls().ancillaryList;
    int next = kFirst;
    for (auto _ : state) {
        // The user's choice in the drop-down list.
        list->setCurrentIndex(next);
        emit list->activated(next);
        next = next == kFirst ? kSecond : kFirst;
        if (paintAll) {
            QCoreApplication::processEvents();
        } else {
            state.PauseTiming();
            QCoreApplication::processEvents();
            state.ResumeTiming();
        }
    }
    if (window.session().workspace().shownIndex < 0) state.SkipWithError("nothing shown");
    state.counters["messages"] = services.messages;
}

void BM_SelectInWindow(benchmark::State& state)
{
    selectInWindow(state, false);
}
BENCHMARK(BM_SelectInWindow)->Unit(benchmark::kMicrosecond)->Name("SelectAncillary/window");

void BM_SelectInWindowPaintingAll(benchmark::State& state)
{
    selectInWindow(state, true);
}
BENCHMARK(BM_SelectInWindowPaintingAll)->Unit(benchmark::kMicrosecond)->Name("SelectAncillary/window+painting");

void BM_SelectInLogic(benchmark::State& state)
{
    QuietServices services;
    EditorSession session(services, folderOf(kLargeCount).path());
    session.Start();
    int next = kFirst;
    for (auto _ : state) {
        session.panel().ancillaries.select(next);
        session.SelectAncillary();
        next = next == kFirst ? kSecond : kFirst;
    }
    if (session.workspace().shownIndex < 0) state.SkipWithError("nothing shown");
    state.counters["messages"] = services.messages;
}
BENCHMARK(BM_SelectInLogic)->Unit(benchmark::kMicrosecond)->Name("SelectAncillary/logic");

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc >= 3 && std::string_view(argv[1]) == kProbeOption) return runStartUpProbe(argc, argv);
    QApplication app(argc, argv);
    return orvale::bench::runBenchmarks(argc, argv, [] {
        using namespace orvale::bench;
        const std::string large = folderOf(kLargeCount).path();
        const std::string empty = folderOf(0).path();
        printRatio("start-up 10k / empty (whole process)",
                   pairedRatio([&] { startProbe(large); }, [&] { startProbe(empty); }), 1.5);
    });
}

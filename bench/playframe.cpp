// One frame of play on the busiest level (level 25: nine robots, the most of any level, with their flashers and the
// player, HUD, combo counter and pools): the engine's update step, the play state's collision passes and the draw
// into the camera's batches, against the frame of an empty state measured in the same run. The goal is under
// 0.17 ms per frame in a release build, 1% of a 60 Hz frame. The peak memory of a run through the first five levels,
// made in a process of its own, is reported as the counter "peak_MB" (the goal is under 80 MB), beside that of the
// empty engine in a process of its own, and what a pass through all fifty levels leaves allocated.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "arc/ArcG.h"
#include "arc/ArcGame.h"
#include "arc/ArcState.h"
#include "arc/graphics/BitmapFrontEnd.h"
#include "arc/system/frontEnds/CameraFrontEnd.h"
#include "arc/system/frontEnds/InputFrontEnd.h"
#include "dais/Lib.h"
#include "dais/display/Stage.h"
#include "dais/events/Event.h"
#include "dais/net/SharedObject.h"
#include "game/PlayState.h"
#include "game/Reg.h"
#include "game/helpers/ControlBox.h"
#include "game/helpers/levelstuff/LevelManager.h"
#include "keel/Application.h"
#include "keel/system/StorageDirectory.h"
#include "lang/Class.h"

namespace {

/// The whole engine in a hidden window on a clock that moves 17 ms per frame, so every frame runs one step; saves
/// go to a temporary directory.
class RunningGame {
public:
    RunningGame() {
        std::string pattern = (std::filesystem::temp_directory_path() / "veltrane-bench-XXXXXX").string();
        _saves = mkdtemp(pattern.data());
        keel::StorageDirectory::setOverride(_saves);
        arc::ArcG::staticInit();
        game::Reg::staticInit();
        keel::WindowAttributes attributes;
        attributes.width = 832;
        attributes.height = 480;
        attributes.hidden = true;
        attributes.context.vsync = false;
        _stage = dais::Lib::createWindow(*_application, attributes);
        _game = lang::make<arc::ArcGame>(416, 240, &lang::Class::of<arc::ArcState>(), 2.0, 60, 60, true);
        _now = 1000;
        _game->getTimer = [] { return _now; };
        _stage->get_root()->addChild(_game);
        frame();
        game::helpers::ControlBox::setupManager();
    }
    ~RunningGame() {
        if (auto state = arc::ArcG::get_state()) state->destroy();
        arc::ArcG::cameras->reset();
        arc::ArcG::bitmap->reset();
        _stage->get_root()->removeChild(_game);
        _game = nullptr;
        arc::ArcG::game = nullptr;
        arc::ArcG::inputs->destroy();
        arc::ArcG::inputs->list.clear();
        game::Reg::staticInit();
        dais::SharedObject::unloadAll();
        keel::StorageDirectory::setOverride("");
        std::error_code ignored;
        std::filesystem::remove_all(_saves, ignored);
    }

    void frame() {
        _now += 17;
        dais::Event event(dais::Event::ENTER_FRAME);
        _stage->dispatchEvent(event);
    }
    /// A new game on the level (1 to 50), run past its count-down.
    void playLevel(int level) {
        arc::ArcG::switchState(lang::make<game::PlayState>(game::PlayerTypes::Health, true));
        frame();
        game::helpers::levelstuff::LevelManager::get_instance()->setLevelNumber(level - 1);
        frame();
        auto play = std::dynamic_pointer_cast<game::PlayState>(arc::ArcG::get_state());
        frame();
        for (int i = 0; i < 300 && play && play->subState; ++i) frame();
    }

private:
    std::string                        _saves;
    std::shared_ptr<keel::Application> _application = lang::make<keel::Application>();
    std::shared_ptr<dais::Stage>       _stage;
    std::shared_ptr<arc::ArcGame>      _game;
    /// The game's clock, of static storage since the game reads it through a plain function.
    static inline int64_t _now = 1000;
};

/// Baseline: a frame of the engine with an empty state.
void BM_EmptyStateFrame(benchmark::State& state) {
    RunningGame running;
    for (auto _ : state) running.frame();
}
BENCHMARK(BM_EmptyStateFrame)->Unit(benchmark::kMicrosecond);

/// A frame of play on level 25, its robots walking; the run is rebuilt whenever the stage has gone on too long.
void BM_BusiestLevelFrame(benchmark::State& state) {
    RunningGame running;
    running.playLevel(25);
    int frames = 0;
    for (auto _ : state) {
        running.frame();
        if (++frames % 600 == 0) {
            state.PauseTiming();
            running.playLevel(25);
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_BusiestLevelFrame)->Unit(benchmark::kMicrosecond);

/// The first five levels built and played for two seconds each.
void runFirstLevels() {
    RunningGame running;
    for (int level = 1; level <= 5; ++level) {
        running.playLevel(level);
        for (int i = 0; i < 120; ++i) running.frame();
    }
}

/// A "Name:   N kB" line of this process's status, in MB; 0 when missing.
double statusMegabytes(const std::string& name) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(name + ":", 0) == 0) return std::strtod(line.c_str() + name.size() + 1, nullptr) / 1024.0;
    }
    return 0;
}

/// Set in the process that makes the run: the pipe to write its numbers to.
constexpr const char* RUN_PIPE = "VELTRANE_BENCH_RUN_PIPE";

/// Runs the benchmark `name` alone in a fresh process (this program, started anew), which makes the run and writes
/// its peak and final resident sets; false when that process could not be made or reported nothing.
bool measureInFreshProcess(const std::string& name, double& peak, double& anonymous, double& file) {
    int ends[2];
    if (pipe(ends) != 0) return false;
    std::string              pipeSetting = std::string(RUN_PIPE) + "=" + std::to_string(ends[1]);
    std::vector<std::string> environment{pipeSetting};
    for (char** entry = environ; *entry; ++entry) environment.emplace_back(*entry);
    std::vector<char*> envp;
    for (auto& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string                executable = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string                filter = "--benchmark_filter=^" + name + "(/|$)";
    char*                      argv[] = {executable.data(), filter.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, ends[0]);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    int   failed = posix_spawn(&child, executable.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(ends[1]);
    std::string report;
    char        chunk[256];
    for (ssize_t got; !failed && (got = read(ends[0], chunk, sizeof chunk)) > 0;) report.append(chunk, size_t(got));
    close(ends[0]);
    int status = 0;
    if (!failed) waitpid(child, &status, 0);
    std::istringstream numbers(report);
    return !failed && WIFEXITED(status) && WEXITSTATUS(status) == 0 && (numbers >> peak >> anonymous >> file);
}

/// The peak resident set of `run`, the body of the benchmark `name`, in a process of its own, so nothing else this
/// program ran counts, and how that process's resident set ends, anonymous and file-backed (shared libraries, the GL
/// driver's among them).
void measurePeakMemory(benchmark::State& state, const std::string& name, void (*run)()) {
    if (const char* pipeFd = std::getenv(RUN_PIPE)) {
        for (auto _ : state) run();
        std::string numbers = std::to_string(statusMegabytes("VmHWM")) + " " +
                              std::to_string(statusMegabytes("RssAnon")) + " " +
                              std::to_string(statusMegabytes("RssFile")) + "\n";
        int fd = std::atoi(pipeFd);
        if (write(fd, numbers.data(), numbers.size()) != ssize_t(numbers.size())) state.SkipWithError("no report");
        close(fd);
        return;
    }
    double peak = 0, anonymous = 0, file = 0;
    for (auto _ : state) {
        if (!measureInFreshProcess(name, peak, anonymous, file)) {
            state.SkipWithError("the measuring process failed");
        }
    }
    state.counters["peak_MB"] = peak;
    state.counters["end_anon_MB"] = anonymous;
    state.counters["end_file_MB"] = file;
}

/// Baseline: the engine in its hidden window with an empty state, which the GL driver alone makes most of.
void BM_PeakMemoryOfTheEmptyEngine(benchmark::State& state) {
    measurePeakMemory(state, "BM_PeakMemoryOfTheEmptyEngine", [] { RunningGame running; });
}
BENCHMARK(BM_PeakMemoryOfTheEmptyEngine)->Unit(benchmark::kMillisecond)->Iterations(1);

/// The first five levels built and played for two seconds each.
void BM_PeakMemoryThroughFirstLevels(benchmark::State& state) {
    measurePeakMemory(state, "BM_PeakMemoryThroughFirstLevels", runFirstLevels);
}
BENCHMARK(BM_PeakMemoryThroughFirstLevels)->Unit(benchmark::kMillisecond)->Iterations(1);

/// Bytes the program has allocated and not freed, over every arena and mapped block.
double heapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
}

/// What every pass through all fifty levels (each built and played for four seconds) leaves allocated, after a first
/// pass that fills the caches and pools: a level, its count-down and its end screens should leave nothing behind, so
/// "heldKB" (a pass's average) stays near 0. Growth here is memory a long session never gets back.
void BM_HeapHeldByEachPassThroughAllLevels(benchmark::State& state) {
    RunningGame running;
    auto        pass = [&running] {
        for (int level = 1; level <= 50; ++level) {
            running.playLevel(level);
            for (int i = 0; i < 240; ++i) running.frame();
        }
    };
    pass();
    const double before = heapInUse();
    for (auto _ : state) pass();
    state.counters["heldKB"] = (heapInUse() - before) / 1024.0 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_HeapHeldByEachPassThroughAllLevels)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

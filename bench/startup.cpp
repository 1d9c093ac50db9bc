// Start-up, headless: the whole program's start until its window shows the first frame (assets, window, loading
// screen), and until the first state has been drawn (engine and first state too), against a bare window showing
// one frame, measured in the same run.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "app/ApplicationMain.h"
#include "arc/ArcG.h"
#include "arc/ArcState.h"
#include "arc/SignalFrontEnd.h"
#include "dais/Lib.h"
#include "keel/Application.h"
#include "keel/WindowAttributes.h"

namespace {

void headless() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
}

/// The whole program started as its main function starts it, in a hidden window: its loop not yet run.
std::shared_ptr<keel::Application> launchProgram() {
    game::ApplicationMain::arguments = {"--window-hidden=true"};
    arc::ArcG::staticInit();
    return game::ApplicationMain::launch();
}

/// Baseline: a hidden window of the game's size and one frame.
void BM_BareWindowFirstFrame(benchmark::State& state) {
    headless();
    for (auto _ : state) {
        auto                   application = lang::make<keel::Application>();
        keel::WindowAttributes attributes;
        attributes.hidden = true;
        dais::Lib::createWindow(*application, attributes);
        application->runFrames(1);
        application->closeWindow();
    }
}
BENCHMARK(BM_BareWindowFirstFrame)->Unit(benchmark::kMillisecond);

/// The program's start until its window has shown the first frame (the loading screen).
void BM_StartUpToFirstShownFrame(benchmark::State& state) {
    headless();
    for (auto _ : state) {
        auto application = launchProgram();
        application->runFrames(1);
        state.PauseTiming();
        if (application->frameCount() != 1) state.SkipWithError("no frame was shown");
        application->closeWindow();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartUpToFirstShownFrame)->Unit(benchmark::kMillisecond);

/// The program's start until the first state has been drawn once.
void BM_StartUpToFirstDrawnFrame(benchmark::State& state) {
    headless();
    for (auto _ : state) {
        auto application = launchProgram();
        bool drawn = false;
        for (int frames = 0; !drawn && frames < 10; ++frames) {
            application->runFrames(1);
            if (!drawn && arc::ArcG::signals && arc::ArcG::game) {
                arc::ArcG::signals->postDraw->add(lang::detached([&drawn] { drawn = true; }));
            }
        }
        state.PauseTiming();
        if (!drawn) state.SkipWithError("no frame was drawn");
        if (auto current = arc::ArcG::get_state()) current->destroy();
        application->closeWindow();
        arc::ArcG::game = nullptr;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartUpToFirstDrawnFrame)->Unit(benchmark::kMillisecond);

}  // namespace

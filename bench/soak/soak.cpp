// Memory over time: runs the whole program headless on a busy scene for many frames and samples the resident set
// size (RSS), then reports the slope of a straight line fitted through the samples after a warm-up. A flat run
// gives a slope near zero; growth that does not stop shows as a steady slope. Not a test: run it by hand or in a
// nightly job and read the numbers (--max-slope makes it fail above a bound, for such a job).
//
//   bench_soak [--frames N] [--sample-every N] [--max-slope MB_PER_MINUTE]
//
// Frames run as fast as the machine allows on a clock that advances 1/60 s per frame, so "minutes" are minutes of
// game time.
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/ApplicationMain.h"
#include "arc/ArcG.h"
#include "arc/ArcSprite.h"
#include "arc/ArcState.h"
#include "arc/math/ArcPoint.h"
#include "dais/display/Graphics.h"
#include "dais/display/Shape.h"
#include "dais/display/Stage.h"
#include "keel/Application.h"
#include "keel/Clock.h"

namespace {

constexpr int FRAMES_PER_MINUTE = 60 * 60;

/// Sprites of many sizes and colours that move, turn, fade and come and go, and a vector drawing beside them whose
/// size changes every frame: what a level does to the renderer, every kind of upload included.
class BusyState : public arc::ArcState {
public:
    void create() override {
        for (int i = 0; i < 400; ++i) {
            auto sprite = lang::make<arc::ArcSprite>(double(i * 37 % 800), double(i * 53 % 460));
            sprite->makeGraphic(4 + i % 13, 4 + i % 7, 0xFF000000u | uint32_t(i * 2654435761u >> 8));
            sprite->velocity->set(double(i % 11) - 5, double(i % 7) - 3);
            sprites.push_back(sprite);
            add(sprite);
        }
        drawing = lang::make<dais::Shape>();
        if (auto stage = arc::ArcG::get_stage()) stage->addChild(drawing);
    }
    void update(double elapsed) override {
        arc::ArcState::update(elapsed);
        ++frame;
        for (size_t i = 0; i < sprites.size(); ++i) {
            auto& sprite = sprites[i];
            sprite->set_angle(sprite->get_angle() + 3);
            sprite->set_alpha(0.5 + 0.5 * std::sin(frame * 0.05 + double(i)));
            if (sprite->get_x() < -20 || sprite->get_x() > 840) sprite->velocity->set_x(-sprite->velocity->get_x());
            if (sprite->get_y() < -20 || sprite->get_y() > 500) sprite->velocity->set_y(-sprite->velocity->get_y());
            if ((frame + int(i)) % 240 == 0) sprite->kill();
            if ((frame + int(i)) % 240 == 120) sprite->revive();
        }
        auto& g = *drawing->get_graphics();
        g.clear();
        g.lineStyle(2, 0xFFFFFF);
        g.beginFill(0x3366CC, 0.5);
        g.drawCircle(416, 240, 20 + frame % 97);
        g.endFill();
    }
    void onDestroy() override {
        if (drawing && drawing->get_parent()) drawing->get_parent()->removeChild(drawing);
        drawing = nullptr;
        sprites.clear();
        arc::ArcState::onDestroy();
    }

private:
    std::vector<std::shared_ptr<arc::ArcSprite>> sprites;
    std::shared_ptr<dais::Shape>                 drawing;
    int                                          frame = 0;
};

double residentMegabytes() {
    long  pages = 0, resident = 0;
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm) return 0;
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(statm);
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

/// Least-squares slope of y over x.
double slope(const std::vector<double>& x, const std::vector<double>& y) {
    double n = double(x.size()), sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (size_t i = 0; i < x.size(); ++i) sx += x[i], sy += y[i], sxx += x[i] * x[i], sxy += x[i] * y[i];
    double d = n * sxx - sx * sx;
    return d == 0 ? 0 : (n * sxy - sx * sy) / d;
}

struct Options {
    int    frames = 10 * FRAMES_PER_MINUTE;
    int    sampleEvery = FRAMES_PER_MINUTE / 4;
    double maxSlope = -1;
};

Options parse(int argc, char** argv) {
    Options options;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--frames") == 0) options.frames = std::max(1, std::atoi(argv[i + 1]));
        if (std::strcmp(argv[i], "--sample-every") == 0) options.sampleEvery = std::max(1, std::atoi(argv[i + 1]));
        if (std::strcmp(argv[i], "--max-slope") == 0) options.maxSlope = std::atof(argv[i + 1]);
    }
    return options;
}

}  // namespace

int main(int argc, char** argv) {
    Options options = parse(argc, argv);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    auto clock = std::make_shared<keel::ManualClock>(0);
    keel::Clock::install(clock);
    arc::ArcG::staticInit();
    game::ApplicationMain::arguments = {"--window-hidden=true"};
    auto application = game::ApplicationMain::launch();
    auto frame = [&] {
        clock->advance(1000 / 60 + (clock->now() % 3 == 0 ? 1 : 0));
        application->runFrames(1);
    };
    frame();
    arc::ArcG::switchState(lang::make<BusyState>());

    std::vector<double> minutes, megabytes;
    std::printf("minute  RSS MB\n");
    for (int f = 1; f <= options.frames; ++f) {
        frame();
        // A fresh scene every two minutes, so what a state switch leaves behind is measured too.
        if (f % (2 * FRAMES_PER_MINUTE) == 0) arc::ArcG::switchState(lang::make<BusyState>());
        if (f % options.sampleEvery == 0) {
            minutes.push_back(double(f) / FRAMES_PER_MINUTE);
            megabytes.push_back(residentMegabytes());
            std::printf("%6.2f  %7.2f\n", minutes.back(), megabytes.back());
            std::fflush(stdout);
        }
    }
    // The first fifth warms the caches up (shaders, glyphs, pools) and is left out of the fit.
    size_t              skip = minutes.size() / 5;
    std::vector<double> x(minutes.begin() + long(skip), minutes.end()),
        y(megabytes.begin() + long(skip), megabytes.end());
    double perMinute = slope(x, y);
    std::printf("slope after warm-up: %.3f MB per minute of game time over %zu samples\n", perMinute, x.size());
    if (options.maxSlope >= 0 && perMinute > options.maxSlope) {
        std::printf("above the bound of %.3f MB per minute\n", options.maxSlope);
        return 1;
    }
    return 0;
}

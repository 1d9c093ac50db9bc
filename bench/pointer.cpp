#include <benchmark/benchmark.h>

#include <memory>

#include "dais/display/Bitmap.h"
#include "dais/display/BitmapData.h"
#include "dais/display/Sprite.h"
#include "dais/display/Stage.h"
#include "dais/events/MouseEvent.h"
#include "keel/WindowHandler.h"
#include "lang/Object.h"

namespace {

constexpr int LAYERS = 10;
constexpr int SPRITES_PER_LAYER = 100;

/// A stage whose root holds `LAYERS` containers of `SPRITES_PER_LAYER` bitmap sprites each, spread over 832 x 480,
/// as a busy game scene; the engine's mouse is a stage listener, as in the game.
std::shared_ptr<dais::Stage> busyStage(int& stageEvents) {
    auto stage = lang::make<dais::Stage>(832, 480);
    auto pixels = lang::make<dais::BitmapData>(16, 16, true, 0xFFFFFFFF);
    for (int layer = 0; layer < LAYERS; ++layer) {
        auto container = lang::make<dais::Sprite>();
        for (int i = 0; i < SPRITES_PER_LAYER; ++i) {
            auto sprite = lang::make<dais::Sprite>();
            sprite->set_x((i * 37 + layer * 11) % 816);
            sprite->set_y((i * 53 + layer * 7) % 464);
            sprite->addChild(lang::make<dais::Bitmap>(pixels));
            container->addChild(sprite);
        }
        stage->get_root()->addChild(container);
    }
    for (const char* type : {dais::MouseEvent::MOUSE_MOVE, dais::MouseEvent::MOUSE_DOWN, dais::MouseEvent::MOUSE_UP}) {
        stage->addEventListener(type, lang::detached([&stageEvents](dais::Event&) { ++stageEvents; }));
    }
    return stage;
}

void moveAround(benchmark::State& state, dais::Stage& stage, const int& stageEvents) {
    keel::MouseInput move;
    int              step = 0;
    for (auto _ : state) {
        move.x = (step * 13) % 832;
        move.y = (step * 7) % 480;
        ++step;
        stage.onMouse(move);
    }
    benchmark::DoNotOptimize(stageEvents);
}

/// The game's case: many sprites, but only the stage listens to the pointer, so nothing is searched.
void BM_MouseMoveNoInteractiveChildren(benchmark::State& state) {
    int  events = 0;
    auto stage = busyStage(events);
    moveAround(state, *stage, events);
}
BENCHMARK(BM_MouseMoveNoInteractiveChildren);

/// The floor: the same listeners on an empty stage.
void BM_MouseMoveEmptyStage(benchmark::State& state) {
    int  events = 0;
    auto stage = lang::make<dais::Stage>(832, 480);
    stage->addEventListener(dais::MouseEvent::MOUSE_MOVE, lang::detached([&events](dais::Event&) { ++events; }));
    moveAround(state, *stage, events);
}
BENCHMARK(BM_MouseMoveEmptyStage);

/// One sprite on top listens (a debugger window): every event searches the whole list.
void BM_MouseMoveOneListeningSprite(benchmark::State& state) {
    int  events = 0;
    auto stage = busyStage(events);
    auto window = lang::make<dais::Sprite>();
    window->addChild(lang::make<dais::Bitmap>(lang::make<dais::BitmapData>(60, 60, true, 0xFF000000)));
    window->addEventListener(dais::MouseEvent::MOUSE_DOWN, dais::EventListener([](dais::Event&) {}));
    stage->get_root()->addChild(window);
    moveAround(state, *stage, events);
}
BENCHMARK(BM_MouseMoveOneListeningSprite);

}  // namespace

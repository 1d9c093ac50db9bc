#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "HeadlessEngine.h"
#include "arc/text/ArcText.h"
#include "dais/text/EmbeddedFonts.h"

namespace {

using namespace arc;

/// One frame of a HUD: ten texts in "Arcade N" (score, lives, level, combo, ...; some outlined, one with a
/// shadow), of which `changing` get a new text each frame, drawn by one camera into a hidden 832 x 480 window.
/// With 0 changing texts every frame only draws the ten bitmaps: the baseline of the other two.
void BM_HudFrame(benchmark::State& state) {
    const int      changing = static_cast<int>(state.range(0));
    HeadlessEngine engine;
    dais::EmbeddedFonts::registerAll();

    std::vector<std::shared_ptr<ArcText>> hud;
    for (int i = 0; i < 10; ++i) {
        auto text = lang::make<ArcText>(8 + (i % 2) * 208, 8 + (i / 2) * 20, 0, "SCORE 000000");
        auto style = i % 3 == 0 ? ArcTextBorderStyle::OUTLINE
                     : i == 5   ? ArcTextBorderStyle::SHADOW
                                : ArcTextBorderStyle::NONE;
        text->setFormat("assets/fonts/ARCADE_N.TTF", i < 2 ? 16 : 8, 0xFFFFFFFF, std::nullopt, style, 0xFF000000);
        hud.push_back(text);
    }

    int frame = 0;
    for (auto _ : state) {
        for (int i = 0; i < changing; ++i) {
            // Same width every frame: the bitmap is cleared and redrawn in place, as a score counter does.
            std::string digits = std::to_string(1000000 + (frame * 10 + i) % 1000000).substr(1);
            hud[(frame + i) % hud.size()]->set_text("SCORE " + digits);
        }
        engine.drawFrame([&] {
            for (const auto& text : hud) text->draw();
        });
        ++frame;
    }
    state.counters["changingTexts"] = changing;

    for (const auto& text : hud) text->destroy();
}
BENCHMARK(BM_HudFrame)->Arg(0)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);

/// The cost of one rebuild of a text's bitmap by border style: the work a changed text adds to its next draw.
void BM_TextRebuild(benchmark::State& state) {
    dais::EmbeddedFonts::registerAll();
    ArcG::renderTile = true;
    ArcG::renderBlit = false;
    ArcG::bitmap = lang::make<BitmapFrontEnd>();
    auto text = lang::make<ArcText>(0, 0, 0, "SCORE 000000");
    text->setFormat("assets/fonts/ARCADE_N.TTF", 8, 0xFFFFFFFF, std::nullopt,
                    static_cast<ArcTextBorderStyle>(state.range(0)), 0xFF000000);
    int n = 0;
    for (auto _ : state) {
        text->set_text(n++ % 2 ? "SCORE 000001" : "SCORE 000000");
        text->regenGraphic();
    }
    state.SetLabel(state.range(0) == 0   ? "NONE"
                   : state.range(0) == 1 ? "SHADOW"
                   : state.range(0) == 2 ? "OUTLINE"
                                         : "OUTLINE_FAST");
    text->destroy();
    ArcG::bitmap->reset();
    ArcG::bitmap = nullptr;
}
BENCHMARK(BM_TextRebuild)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

}  // namespace

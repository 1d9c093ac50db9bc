/*
 * Measures what it costs to record and draw a large quad batch through a custom shader. The
 * window, the shader and the per-quad arrays are made once, outside the timed loop. Each iteration
 * then clears the shape, records the same fill and quads again, renders the stage and waits for
 * GL.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "dais/Lib.h"
#include "dais/display/BitmapData.h"
#include "dais/display/GraphicsShader.h"
#include "dais/display/Shape.h"
#include "dais/display/Stage.h"
#include "keel/Application.h"
#include "keel/gl/GL.h"
#include "lang/Object.h"

namespace {

constexpr int QUADS = 10000;

/// One frame of 10,000 textured quads with per-quad alpha in one shader-filled batch, drawn headless; the
/// frame ends when the GPU has finished it.
void BM_TenThousandQuadsPerFrame(benchmark::State& state) {
    auto                   application = lang::make<keel::Application>();
    keel::WindowAttributes attributes;
    attributes.hidden = true;
    attributes.context.vsync = false;
    auto stage = dais::Lib::createWindow(*application, attributes);

    auto texture = lang::make<dais::BitmapData>(64, 64, true, 0xFFFFFFFF);
    auto shader = lang::make<dais::GraphicsShader>(
        R"(attribute vec4 dais_Position; attribute vec2 dais_TextureCoord; attribute float alpha;
varying vec2 uv; varying float a; uniform mat4 dais_Matrix;
void main(void) { uv = dais_TextureCoord; a = alpha; gl_Position = dais_Matrix * dais_Position; })",
        R"(varying vec2 uv; varying float a; uniform sampler2D bitmap;
void main(void) { gl_FragColor = texture2D(bitmap, uv) * a; })");
    shader->bitmap->input = texture;
    auto alpha = shader->getParameter<double>("alpha");

    std::vector<double> rects, transforms;
    auto                alphas = std::make_shared<std::vector<double>>();
    for (int i = 0; i < QUADS; ++i) {
        // Source rectangles walk the 4 x 4 grid of 16-pixel cells in the 64 x 64 texture row by
        // row, starting over after 16 quads: i = 7 gives (48, 16).
        rects.insert(rects.end(), {double(i % 4) * 16, double(i / 4 % 4) * 16, 16, 16});
        transforms.insert(transforms.end(), {1, 0, 0, 1, double(i * 37 % 816), double(i * 53 % 464)});
        // Four equal values per quad, one for each corner, since the shader reads alpha as a
        // vertex attribute; the sine keeps them between 0 and 1.
        alphas->insert(alphas->end(), 4, 0.5 + 0.5 * std::sin(i));
    }
    auto shape = lang::make<dais::Shape>();
    stage->addChild(shape);
    for (auto _ : state) {
        auto& g = *shape->get_graphics();
        g.clear();
        alpha->value = alphas;
        g.beginShaderFill(shader);
        g.drawQuads(rects, nullptr, &transforms);
        stage->render();
        // GL may queue commands, so without this wait an iteration could end before its drawing
        // does.
        KEEL_GL(glFinish());
    }
    state.counters["quads"] = QUADS;
    state.counters["drawCalls"] = stage->drawCalls();
    application->closeWindow();
}

}  // namespace

BENCHMARK(BM_TenThousandQuadsPerFrame)->Unit(benchmark::kMillisecond);

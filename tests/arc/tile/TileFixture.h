#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "arc/ArcG.h"
#include "arc/graphics/ArcGraphic.h"
#include "arc/graphics/BitmapFrontEnd.h"
#include "arc/tile/ArcTilemap.h"
#include "dais/display/BitmapData.h"
#include "support/EngineFixture.h"

namespace arc::test {

/// The engine's statics with a fresh graphic cache; maps made with `map` are destroyed afterwards.
class TileFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ArcG::bitmap = lang::make<BitmapFrontEnd>();
    }
    void TearDown() override {
        for (auto& map : maps) map->destroy();
        maps.clear();
        ArcG::bitmap->reset();
        ArcG::bitmap = nullptr;
        EngineFixture::TearDown();
    }

    /// Colour of frame k of `sheet`: opaque, one distinct red level per frame.
    static uint32_t frameColor(int k) { return 0xFF000000u | uint32_t(0x10 + 0x10 * k) << 16 | 0x4080u; }

    /// A cached one-row sheet of `frames` square tiles of `size` pixels, each filled with `frameColor`.
    static std::shared_ptr<ArcGraphic> sheet(int frames, int size = 16) {
        std::string key = "sheet" + std::to_string(frames) + "x" + std::to_string(size);
        if (auto cached = ArcG::bitmap->get(key)) return cached;
        auto bitmap = lang::make<dais::BitmapData>(frames * size, size, true, 0u);
        for (int k = 0; k < frames; ++k) bitmap->fillRect(dais::Rectangle(k * size, 0, size, size), frameColor(k));
        return ArcGraphic::fromBitmapData(bitmap, false, key);
    }

    /// An empty map, destroyed after the test.
    std::shared_ptr<ArcTilemap> blank() {
        auto m = lang::make<ArcTilemap>();
        maps.push_back(m);
        return m;
    }
    /// A map of 16-pixel tiles loaded from the values with an 8-frame sheet and the default indices.
    std::shared_ptr<ArcTilemap> map(const std::vector<int>& data, int width, int height, int frames = 8) {
        auto tilemap = blank();
        tilemap->loadMapFromArray(data, width, height, sheet(frames), 16, 16);
        return tilemap;
    }

    std::vector<std::shared_ptr<ArcTilemap>> maps;
};

}  // namespace arc::test

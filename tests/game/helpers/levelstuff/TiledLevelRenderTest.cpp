/*
 * Draws one level for each palette on a headless stage and compares each pixel with a stored PNG.
 * Every round installs its own zoomed camera as the default, builds the level, draws the
 * background group before the foreground group, then renders and reads the frame back. At the end
 * of the round the fixture's camera becomes the default again, because the camera is global state.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "arc/ArcCamera.h"
#include "arc/ArcG.h"
#include "arc/group/ArcTypedGroup.h"
#include "dais/HeadlessStage.h"
#include "dais/display/BitmapData.h"
#include "dais/display/Sprite.h"
#include "dais/utils/Assets.h"
#include "game/GameFixture.h"
#include "game/helpers/levelstuff/TiledLevel.h"
#include "support/PngFile.h"

using arc::ArcCamera;
using arc::ArcG;
using game::helpers::levelstuff::TiledLevel;

namespace {

/// A level as the play state draws its tiles: background (the palette's pattern), then the walls and platforms.
class TiledLevelRenderTest : public gametest::GameFixture {};

// Both numbers go into the name of the reference picture: level 15 with palette 2 is read from
// level15-palette2-zoom2.png.
struct Shot {
    int level;
    int palette;
};

TEST_F(TiledLevelRenderTest, LevelsDrawLikeTheirReferencesAtZoomTwo) {
    // One level of each palette, as the stage number chooses it.
    for (Shot shot : {Shot{1, 1}, Shot{15, 2}, Shot{25, 3}, Shot{35, 4}}) {
        const std::string name = "level" + std::to_string(shot.level) + "-palette" + std::to_string(shot.palette);
        SCOPED_TRACE(name);
        HeadlessStage window(832, 480);
        // 416 x 240 pixels at zoom 2 fill the 832 x 480 stage exactly.
        auto          view = lang::make<ArcCamera>(0, 0, 416, 240, 2);
        useDefaultCameras({view});
        ArcG::camera = view;
        window.stage->addChild(view->flashSprite);
        auto level = lang::make<TiledLevel>("assets/data/levels/level" + std::to_string(shot.level) + ".tmx", nullptr,
                                            shot.palette);
        // Opaque black has to go in before the tiles, as a later fill would cover them.
        view->fill(0xFF000000, true, 1);
        level->backgroundTiles->draw();
        level->foregroundTiles->draw();
        view->render();
        auto pixels = window.frame();
        // A new reference: run with VELTRANE_RENDER_DIR set, look at the picture written there and copy it over.
        EXPECT_TRUE(::test::saveRender(name, window.width, window.height, pixels));
        const auto reference =
            std::filesystem::path(VELTRANE_SOURCE_DIR) / "tests/game/helpers/levelstuff" / (name + "-zoom2.png");
        std::ifstream      file(reference, std::ios::binary);
        std::ostringstream bytes;
        bytes << file.rdbuf();
        auto expected = dais::Assets::decodeImage(bytes.str());
        ASSERT_TRUE(expected) << reference;
        // The loop below reads the reference at the window's coordinates, so the sizes must agree
        // first.
        ASSERT_EQ(expected->get_width(), window.width);
        ASSERT_EQ(expected->get_height(), window.height);
        int mismatches = 0;
        for (int y = 0; y < window.height; ++y) {
            for (int x = 0; x < window.width; ++x) {
                const uint32_t want = expected->getPixel32(x, y);
                // The counter moves only on a differing pixel, because && skips it otherwise. All
                // differences are counted, but only the first five are printed.
                if (window.at(pixels, x, y) != want && mismatches++ < 5) {
                    ADD_FAILURE() << "at " << x << "," << y << ": " << std::hex << window.at(pixels, x, y) << " want "
                                  << want;
                }
            }
        }
        EXPECT_EQ(mismatches, 0);
        level->destroy();
        view->destroy();
        ArcG::camera = camera;
        useDefaultCameras({camera});
    }
}

}  // namespace

/*
 * Renders the first playable frame of three levels and compares it pixel by pixel with stored PNG
 * pictures. Each picture depends on the random seed, the level and the number of steps run before
 * the frame is taken, so changing any of these calls for new references. The frame is saved before
 * it is compared, which leaves a picture to look at when the comparison fails.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "arc/math/ArcRandom.h"
#include "dais/display/BitmapData.h"
#include "dais/utils/Assets.h"
#include "game/GameLoopFixture.h"
#include "game/PlayState.h"
#include "game/helpers/ControlBox.h"
#include "game/helpers/levelstuff/LevelManager.h"
#include "support/PngFile.h"

using arc::ArcG;
using game::PlayState;

namespace {

class PlayRenderTest : public gametest::GameLoopFixture {
protected:
    void SetUp() override {
        GameLoopFixture::SetUp();
        game::helpers::ControlBox::setupManager();
        step();
    }
    /// Mismatching pixels against the reference picture of that name.
    int mismatches(const std::string& name, const std::vector<uint32_t>& pixels) {
        const auto         reference = std::filesystem::path(VELTRANE_SOURCE_DIR) / "tests/game/play" / (name + ".png");
        std::ifstream      file(reference, std::ios::binary);
        std::ostringstream bytes;
        bytes << file.rdbuf();
        auto expected = dais::Assets::decodeImage(bytes.str());
        // A missing, undecodable or wrongly sized picture gives -1, which also fails the caller's
        // check for 0, and keeps the loops from reading outside the reference.
        if (!expected || expected->get_width() != window->width || expected->get_height() != window->height) {
            ADD_FAILURE() << "no usable reference " << reference;
            return -1;
        }
        int count = 0;
        for (int y = 0; y < window->height; ++y) {
            for (int x = 0; x < window->width; ++x) {
                // The counter goes up only on a mismatch, because && stops at equal pixels. The
                // first five are reported one by one and the rest are only counted.
                if (window->at(pixels, x, y) != expected->getPixel32(x, y) && count++ < 5) {
                    ADD_FAILURE() << name << " at " << x << "," << y << ": " << std::hex << window->at(pixels, x, y)
                                  << " want " << expected->getPixel32(x, y);
                }
            }
        }
        return count;
    }
};

TEST_F(PlayRenderTest, TheFirstFrameAfterTheCountDownDrawsLikeItsReference) {
    for (int level : {1, 15, 35}) {
        const std::string name = "level" + std::to_string(level) + "-first-frame-zoom2";
        SCOPED_TRACE(name);
        // Seeded again for each level, so a picture does not depend on the levels drawn before it.
        ArcG::random->set_currentSeed(7);
        ArcG::switchState(lang::make<PlayState>(game::PlayerTypes::Health, true));
        step();
        // The manager counts from zero: level 15 is index 14. The play state is looked up only
        // after the step that follows.
        game::helpers::levelstuff::LevelManager::get_instance()->setLevelNumber(level - 1);
        step();
        auto play = std::dynamic_pointer_cast<PlayState>(ArcG::get_state());
        ASSERT_NE(play, nullptr);
        step();
        while (play->subState) step();
        auto pixels = window->frame();
        // A new reference: run with VELTRANE_RENDER_DIR set, look at the picture written there and copy it over.
        EXPECT_TRUE(::test::saveRender(name, window->width, window->height, pixels));
        EXPECT_EQ(mismatches(name, pixels), 0);
    }
}

}  // namespace

/*
 * Checks how the scale modes turn a window size into a game area, a scale and an offset. Each test
 * makes a mode, calls onMeasure with a window size and reads the mode's points; alignment setters
 * then move the offset without a new measurement. The modes work from the game size held in ArcG,
 * which onMeasure also writes, so the fixture sets it afresh before each test.
 */
#include <gtest/gtest.h>

#include "arc/ArcG.h"
#include "arc/RatioScaleMode.h"
#include "arc/math/ArcPoint.h"

using namespace arc;

namespace {

class ScaleModeTest : public testing::Test {
protected:
    void SetUp() override {
        // With the zoom of 2 the unscaled area is 832 x 480, which the expected scales are divided
        // by.
        ArcG::width = ArcG::initialWidth = 416;
        ArcG::height = ArcG::initialHeight = 240;
        ArcG::initialZoom = 2.0;
    }
};

struct Measure {
    int    windowWidth, windowHeight;
    bool   fillScreen;
    double gameWidth, gameHeight, scaleX, scaleY, offsetX, offsetY;
};

TEST_F(ScaleModeTest, RatioModeFitsTheGameAreaIntoTheWindow) {
    // For 1920 x 1080 the height gives a width of 1080 * 416 / 240 = 1872, a scale of 1080 / 480 =
    // 2.25 and bars of (1920 - 1872) / 2 = 24. Filling takes the larger fit instead: 1920 * 240 /
    // 416 = 1107.69 is cut to 1107, taller than the window, so the offset is negative.
    const Measure cases[] = {
        {832, 480, false, 832, 480, 1, 1, 0, 0},             // equal ratios: the whole window
        {1920, 1080, false, 1872, 1080, 2.25, 2.25, 24, 0},  // wider window: height taken, bars left and right
        {1000, 480, false, 832, 480, 1, 1, 84, 0},
        {1917, 1080, false, 1872, 1080, 2.25, 2.25, 23, 0},  // an odd leftover of 45: the extra pixel on the left
        {832, 1000, false, 832, 480, 1, 1, 0, 260},          // taller window: width taken
        {1920, 1080, true, 1920, 1107, 1920.0 / 832, 1107.0 / 480, 0, -13},  // -13.5 rounds up to -13
        {100, 0, false, 0, 0, 0, 0, 50, 0},  // no height: infinite window ratio, the height 0 is taken
    };
    for (const auto& c : cases) {
        auto mode = lang::make<RatioScaleMode>(c.fillScreen);
        mode->onMeasure(c.windowWidth, c.windowHeight);
        SCOPED_TRACE(testing::Message() << c.windowWidth << " x " << c.windowHeight << " fill " << c.fillScreen);
        EXPECT_EQ(mode->gameSize->get_x(), c.gameWidth);
        EXPECT_EQ(mode->gameSize->get_y(), c.gameHeight);
        EXPECT_DOUBLE_EQ(mode->scale->get_x(), c.scaleX);
        EXPECT_DOUBLE_EQ(mode->scale->get_y(), c.scaleY);
        EXPECT_EQ(mode->offset->get_x(), c.offsetX);
        EXPECT_EQ(mode->offset->get_y(), c.offsetY);
        EXPECT_EQ(mode->deviceSize->get_x(), c.windowWidth);
    }
}

TEST_F(ScaleModeTest, AlignmentPlacesTheAreaAtOnce) {
    auto mode = lang::make<RatioScaleMode>();
    mode->set_horizontalAlign(ArcHorizontalAlign::LEFT);
    EXPECT_EQ(mode->offset->get_x(), 0) << "before any measurement the sizes are 0";
    mode->onMeasure(1000, 480);
    EXPECT_EQ(mode->offset->get_x(), 0);
    mode->set_horizontalAlign(ArcHorizontalAlign::RIGHT);
    // The whole leftover goes to the left: 1000 - 832 = 168.
    EXPECT_EQ(mode->offset->get_x(), 168);
    // A window with spare height, 600 - 480 = 120, is needed for the vertical alignment to show.
    mode->onMeasure(832, 600);
    mode->set_verticalAlign(ArcVerticalAlign::BOTTOM);
    EXPECT_EQ(mode->offset->get_y(), 120);
    mode->set_verticalAlign(ArcVerticalAlign::TOP);
    EXPECT_EQ(mode->offset->get_y(), 0);
}

TEST_F(ScaleModeTest, MeasuringRestoresTheLogicalGameSize) {
    ArcG::width = 100;
    ArcG::height = 50;
    auto mode = lang::make<RatioScaleMode>();
    mode->onMeasure(832, 480);
    EXPECT_EQ(ArcG::width, 416);
    EXPECT_EQ(ArcG::height, 240);
    EXPECT_EQ(mode->gameSize->get_x(), 832) << "the ratio is the restored game's";
}

TEST_F(ScaleModeTest, BaseModeFillsTheWholeWindow) {
    auto mode = lang::make<BaseScaleMode>();
    mode->onMeasure(1000, 600);
    EXPECT_EQ(mode->gameSize->get_x(), 1000);
    EXPECT_EQ(mode->gameSize->get_y(), 600);
    EXPECT_EQ(mode->offset->get_x(), 0);
    // 600 / 480 = 1.25, while the x scale would be 1000 / 832: this mode stretches each axis on
    // its own and does not keep the ratio.
    EXPECT_DOUBLE_EQ(mode->scale->get_y(), 1.25);
}

}  // namespace

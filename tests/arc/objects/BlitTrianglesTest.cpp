#include <gtest/gtest.h>

#include "arc/ArcCamera.h"
#include "arc/ArcG.h"
#include "arc/graphics/ArcGraphic.h"
#include "arc/math/ArcPoint.h"
#include "dais/display/BitmapData.h"
#include "support/EngineFixture.h"

namespace arc {
namespace {

constexpr uint32_t BLIT_RED = 0xFFFF0000u, BLIT_GREEN = 0xFF00FF00u, BLIT_BLUE = 0xFF0000FFu, BLIT_WHITE = 0xFFFFFFFFu;

/// A 32 x 32 camera of the blit render method, which paints triangles straight into its buffer.
class BlitTriangles : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ArcG::renderBlit = true;
        ArcG::renderTile = false;
        view = lang::make<ArcCamera>(0, 0, 32, 32, 1);
        auto bitmap = lang::make<dais::BitmapData>(2, 2, true, 0);
        bitmap->setPixel32(0, 0, BLIT_RED);
        bitmap->setPixel32(1, 0, BLIT_GREEN);
        bitmap->setPixel32(0, 1, BLIT_BLUE);
        bitmap->setPixel32(1, 1, BLIT_WHITE);
        quarters = lang::make<ArcGraphic>(std::string("quarters"), bitmap);
    }
    void TearDown() override {
        view->destroy();
        ArcG::renderBlit = false;
        ArcG::renderTile = true;
        EngineFixture::TearDown();
    }
    /// An 8 x 8 square of the 2 x 2 picture (two triangles) with its top-left corner at `at`.
    void square(ArcPoint* at) {
        const std::vector<double> corners{0, 0, 8, 0, 8, 8, 0, 8};
        const std::vector<int>    indices{0, 1, 2, 0, 2, 3};
        const std::vector<double> uv{0, 0, 1, 0, 1, 1, 0, 1};
        view->drawTriangles(quarters, corners, indices, uv, nullptr, at);
    }
    uint32_t at(int x, int y) const { return view->buffer->getPixel32(x, y); }

    std::shared_ptr<ArcCamera>  view;
    std::shared_ptr<ArcGraphic> quarters;
};

TEST_F(BlitTriangles, PaintTheTexturedMeshAtItsPosition) {
    square(ArcPoint::get(4, 6));
    EXPECT_EQ(at(5, 7), BLIT_RED);
    EXPECT_EQ(at(10, 7), BLIT_GREEN);
    EXPECT_EQ(at(5, 12), BLIT_BLUE);
    EXPECT_EQ(at(11, 13), BLIT_WHITE);
    EXPECT_EQ(at(8, 10), BLIT_WHITE) << "the second triangle's corner";
    EXPECT_EQ(at(3, 7), 0u);
    EXPECT_EQ(at(12, 7), 0u);
    EXPECT_EQ(at(5, 14), 0u);
}

TEST_F(BlitTriangles, ADestroyedCameraHoldsNoPictureItPainted) {
    const std::weak_ptr<dais::BitmapData> picture = quarters->get_bitmap();
    square(ArcPoint::get(4, 6));
    ASSERT_EQ(at(5, 7), BLIT_RED);
    quarters = nullptr;
    view->destroy();
    EXPECT_TRUE(picture.expired());
}

TEST_F(BlitTriangles, AMeshOutsideTheCameraPaintsNothing) {
    square(ArcPoint::get(40, 0));
    for (uint32_t pixel : view->buffer->pixels()) ASSERT_EQ(pixel, 0u);
}

TEST_F(BlitTriangles, ZoomedCamerasMoveAndScaleTheMeshAsTheirOtherDraws) {
    view->set_zoom(2);  // zoomed in: the buffer starts at the visible part; the picture is enlarged on screen
    ASSERT_DOUBLE_EQ(view->viewOffsetX, 8);
    square(ArcPoint::get(8, 8));
    EXPECT_EQ(at(1, 1), BLIT_RED);
    EXPECT_EQ(at(5, 1), BLIT_GREEN);
    EXPECT_EQ(at(1, 5), BLIT_BLUE);
    EXPECT_EQ(at(9, 1), 0u);

    view->buffer->fillRect(view->buffer->get_rect(), 0);
    view->set_zoom(0.5);  // zoomed out: the blit matrix shrinks what is drawn into the buffer
    view->checkResize();  // as the draw pass's lock step does
    square(ArcPoint::get(0, 0));
    EXPECT_EQ(at(8, 8), BLIT_RED);
    EXPECT_EQ(at(10, 8), BLIT_GREEN);
    EXPECT_EQ(at(8, 10), BLIT_BLUE);
    EXPECT_EQ(at(12, 8), 0u);
    EXPECT_EQ(at(7, 8), 0u);
}

}  // namespace
}  // namespace arc

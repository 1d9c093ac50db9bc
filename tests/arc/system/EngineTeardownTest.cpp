#include <gtest/gtest.h>

#include <memory>

#include "arc/ArcBasic.h"
#include "arc/ArcCamera.h"
#include "arc/ArcObject.h"
#include "arc/ArcSprite.h"
#include "arc/effects/ArcSpriteUtil.h"
#include "arc/graphics/ArcGraphic.h"
#include "arc/graphics/tile/ArcGraphicsShader.h"
#include "arc/system/LoopFixture.h"
#include "dais/display/Graphics.h"
#include "dais/display/Sprite.h"

using namespace looptest;
using arc::ArcG;

namespace {

/// The engine running on a state that shows one plain sprite, so a frame draws it through the camera's batches;
/// a test may end the engine with its ordered teardown instead of the fixture's reset.
class EngineTeardown : public LoopFixture {
protected:
    void SetUp() override {
        LoopFixture::SetUp();
        frame(17);
        sprite = lang::make<arc::ArcSprite>(10, 10);
        sprite->makeGraphic(8, 8, 0xFFFF0000);
        state()->add(sprite);
        frame(17);
    }
    void TearDown() override {
        if (ArcG::cameras) {
            LoopFixture::TearDown();
            return;
        }
        game = nullptr;
        window.reset();
    }
    /// As the program ends: the engine's ordered teardown; the window goes after it.
    void endEngine() {
        sprite = nullptr;
        ArcG::teardown();
    }

    std::shared_ptr<arc::ArcSprite> sprite;
};

TEST_F(EngineTeardown, ObjectsWithoutCamerasReadTheFrontEndsListWhileItLivesAndAnEmptyListAfter) {
    const std::weak_ptr<arc::ArcCameraList> list = ArcG::cameras->list;
    ASSERT_EQ(ArcG::cameras->list->size(), 1U);
    auto basic = lang::make<arc::ArcBasic>();
    EXPECT_EQ(basic->get_cameras(), ArcG::cameras->list) << "the very list, not a copy";
    EXPECT_EQ(basic->get_camera(), ArcG::camera.get());
    // A camera added later is a draw target of such objects at once.
    auto second = lang::make<arc::ArcCamera>();
    ArcG::cameras->add(second);
    EXPECT_EQ(basic->get_cameras()->size(), 2U);

    endEngine();
    EXPECT_TRUE(list.expired()) << "the front end owned its list and nothing else held it";
    ASSERT_TRUE(basic->get_cameras());
    EXPECT_TRUE(basic->get_cameras()->empty());
    EXPECT_EQ(basic->get_camera(), nullptr);
    EXPECT_EQ(arc::ArcCamera::get_defaultCameras(), basic->get_cameras()) << "one shared empty list";
}

TEST_F(EngineTeardown, TheTeardownFreesTheDrawingSpriteAndTheLeanShader) {
    const std::weak_ptr<dais::Sprite>   drawing = arc::ArcSpriteUtil::get_flashGfxSprite();
    const std::weak_ptr<dais::Graphics> drawingGraphics = arc::ArcSpriteUtil::get_flashGfx();
    ASSERT_FALSE(drawing.expired());
    arc::ArcSpriteUtil::drawCircle(sprite.get(), 4, 4, 3, 0xFF00FF00);
    frame(17);
    // The plain sprite was drawn through the standard shader's lean one: the one this asks for is that one.
    const std::weak_ptr<arc::ArcGraphicsShader> lean = sprite->get_graphic()->shader->lean();
    const std::weak_ptr<arc::ArcGraphicsShader> standard = sprite->get_graphic()->shader;

    endEngine();
    EXPECT_TRUE(drawing.expired());
    EXPECT_TRUE(drawingGraphics.expired());
    EXPECT_FALSE(arc::ArcSpriteUtil::get_flashGfxSprite());
    EXPECT_FALSE(arc::ArcSpriteUtil::get_flashGfx());
    EXPECT_TRUE(standard.expired());
    EXPECT_TRUE(lean.expired()) << "no spent batch, canvas or static keeps it past the graphics";
}

TEST_F(EngineTeardown, TheDrawingSpriteStaysTheSameAcrossAStateSwitchAndAGameReset) {
    const auto drawing = arc::ArcSpriteUtil::get_flashGfxSprite();
    ASSERT_TRUE(drawing);
    EXPECT_EQ(arc::ArcSpriteUtil::get_flashGfx(), drawing->get_graphics());
    sprite = nullptr;
    ArcG::switchState(lang::make<JournalState>());
    frame(17);
    EXPECT_EQ(arc::ArcSpriteUtil::get_flashGfxSprite(), drawing);
    ArcG::resetGame();
    frame(17);
    EXPECT_EQ(arc::ArcSpriteUtil::get_flashGfxSprite(), drawing);
    EXPECT_EQ(arc::ArcSpriteUtil::get_flashGfx(), drawing->get_graphics());
}

TEST(EngineStart, ANewStartPutsTheClassSettingsAProgramChangedBackToTheirStartValues) {
    arc::ArcObject::SEPARATE_BIAS = 9;
    arc::ArcGraphic::defaultPersist = true;
    ArcG::staticInit();
    EXPECT_EQ(arc::ArcObject::SEPARATE_BIAS, 4.0);
    EXPECT_FALSE(arc::ArcGraphic::defaultPersist);
}

}  // namespace

/*
 * Checks that objects, cameras, backdrops and atlases are connected to the running game of
 * LoopFixture. Tests change the game from outside, by a window resize or a state switch, and check
 * what reaches each part through the game's signals. A state switch is carried out by the next
 * frame, so a frame follows each request. Listeners must also disappear with their owners, whether
 * these are destroyed or simply dropped.
 */
#include <gtest/gtest.h>

#include "arc/ArcCamera.h"
#include "arc/ArcObject.h"
#include "arc/BaseScaleMode.h"
#include "arc/addons/display/ArcBackdrop.h"
#include "arc/graphics/ArcGraphic.h"
#include "arc/graphics/atlas/ArcAtlas.h"
#include "arc/math/ArcPoint.h"
#include "arc/system/LoopFixture.h"
#include "dais/display/BitmapData.h"
#include "dais/display/Stage.h"

using namespace looptest;
using arc::ArcG;
using lang::make;

namespace {

/// How the objects, cameras, backdrops and atlases reach the running game.
using Wiring = LoopFixture;

// Makes an opaque square in one colour; only its size matters to the tests.
std::shared_ptr<dais::BitmapData> square(int side) {
    return make<dais::BitmapData>(side, side, true, 0xFF336699u);
}

TEST_F(Wiring, OverlapWithNothingSearchesTheCurrentState) {
    auto mover = make<arc::ArcObject>(5, 0, 10, 10);
    // The last position gives the motion: the mover came 3 pixels to the right, from 2 to 5, while
    // the wall stood still. That makes the contact one on the mover's right side.
    mover->last->set(2, 0);
    auto wall = make<arc::ArcObject>(10, 0, 10, 10);
    wall->last->set(10, 0);
    wall->set_immovable(true);
    state()->add(mover);
    state()->add(wall);
    EXPECT_TRUE(ArcG::collide());
    // The mover's right edge at 15 is 5 pixels inside the wall, which starts at 10. An immovable
    // wall gives no way, so the mover goes back the whole 5.
    EXPECT_EQ(mover->get_x(), 0);
    EXPECT_TRUE(mover->isTouching(arc::ArcObject::RIGHT));
}

TEST_F(Wiring, CamerasScaleWithTheScaleModeOfTheMoment) {
    EXPECT_DOUBLE_EQ(ArcG::camera->totalScaleX, 2) << "zoom 2 at scale 1";
    // Twice the window's 832 x 480, so the scale becomes 2 and, with zoom 2, the total 4.
    window->stage->onResize(1664, 960);
    EXPECT_DOUBLE_EQ(ArcG::get_scaleMode()->scale->get_x(), 2);
    EXPECT_DOUBLE_EQ(ArcG::camera->totalScaleX, 4) << "the game's resize lays the camera out again";
    // Made after the resize and never added to the cameras, so it has to find the current scale by
    // itself and be destroyed by the test.
    auto extra = make<arc::ArcCamera>();
    EXPECT_DOUBLE_EQ(extra->totalScaleY, 4);
    extra->destroy();
}

TEST_F(Wiring, CameraSizeChangesReachTheFrontEndsSignal) {
    std::vector<std::shared_ptr<arc::ArcCamera>> resized;
    ArcG::cameras->cameraResized->add(lang::detached([&](std::shared_ptr<arc::ArcCamera> c) { resized.push_back(c); }));
    ArcG::camera->set_width(200);
    // Repeats the width the camera already has; the three setter calls together give two signals.
    ArcG::camera->set_width(200);
    ArcG::camera->set_zoom(3);
    EXPECT_EQ(resized, (std::vector<std::shared_ptr<arc::ArcCamera>>{ArcG::camera, ArcG::camera}));
    // The listener refers to a local vector and must go before that does.
    ArcG::cameras->cameraResized->removeAll();
}

TEST_F(Wiring, TheBackgroundColourCarriesOverToTheNextStatesCamera) {
    // Holding the old camera keeps its address from being used again, so the comparison after the
    // switch is sound.
    auto first = ArcG::camera;
    state()->set_bgColor(0xFF112233u);
    auto made = make<arc::ArcCamera>();
    EXPECT_EQ(made->bgColor, 0xFF112233u) << "a new camera takes the default camera's colour";
    made->destroy();
    ArcG::switchState(make<JournalState>());
    frame(17);
    ASSERT_NE(ArcG::camera, first);
    EXPECT_EQ(ArcG::camera->bgColor, 0xFF112233u);
}

TEST_F(Wiring, BackdropsRebuildWhenTheGameIsResizedUntilDestroyed) {
    auto backdrop = make<arc::ArcBackdrop>(square(16));
    // That is 432 / 16 = 27 columns and 256 / 16 = 16 rows.
    EXPECT_EQ(backdrop->get_numTiles(), 27 * 16);  // (416 + 16) / 16 by (240 + 16) / 16
    ArcG::initialWidth = 208;                      // the next measurement gives the game this width
    window->stage->onResize(832, 480);
    // Only the width has changed: (208 + 16) / 16 = 14 columns.
    EXPECT_EQ(backdrop->get_numTiles(), 14 * 16);
    EXPECT_TRUE(ArcG::signals->gameResized->has(backdrop.get(), &arc::ArcBackdrop::onGameResize));
    backdrop->destroy();
    EXPECT_FALSE(ArcG::signals->gameResized->has(backdrop.get(), &arc::ArcBackdrop::onGameResize));
    // This is a static of the game and outlives the test, so it is put back for the next one.
    ArcG::initialWidth = 416;
}

TEST_F(Wiring, DroppedBackdropsAndAtlasesStopListening) {
    arc::ArcBackdrop* backdrop = nullptr;
    arc::ArcAtlas*    atlas = nullptr;
    {
        // Both owners end with this block. The raw pointers taken from them serve only as keys for
        // the lookups below and are never followed.
        auto b = make<arc::ArcBackdrop>(square(8));
        auto a = make<arc::ArcAtlas>("dropped");
        backdrop = b.get();
        atlas = a.get();
    }
    EXPECT_FALSE(ArcG::signals->gameResized->has(backdrop, &arc::ArcBackdrop::onGameResize));
    EXPECT_FALSE(ArcG::signals->preStateCreate->has(atlas, &arc::ArcAtlas::onClear));
    // The resize and the switch fire both signals once more; a listener left behind would be
    // called on a freed object.
    window->stage->onResize(832, 480);
    ArcG::switchState(make<JournalState>());
    frame(17);
}

TEST_F(Wiring, StateSwitchesClearAtlasesThatAreNotKept) {
    auto passing = make<arc::ArcAtlas>("passing");
    passing->addNode(square(4), "a");
    auto kept = make<arc::ArcAtlas>("kept");
    kept->set_persist(true);
    kept->addNode(square(4), "a");
    kept->get_graphic()->set_destroyOnNoUse(false);
    // A use count above zero, together with persist, carries the atlas through the first switch.
    kept->get_graphic()->set_useCount(1);
    std::shared_ptr<arc::ArcState> created;
    ArcG::signals->preStateCreate->add(lang::detached([&](std::shared_ptr<arc::ArcState> s) { created = s; }));

    auto next = make<JournalState>();
    ArcG::switchState(next);
    frame(17);
    EXPECT_EQ(created, next);
    EXPECT_FALSE(passing->root) << "destroyed before the new state's create";
    EXPECT_FALSE(ArcG::signals->preStateCreate->has(passing.get(), &arc::ArcAtlas::onClear));
    ASSERT_TRUE(kept->root);
    // Nothing else changes before the second switch: persist is still on, but an atlas whose
    // graphic has no users left is cleared all the same.
    kept->get_graphic()->set_useCount(0);
    ArcG::switchState(make<JournalState>());
    frame(17);
    EXPECT_FALSE(kept->root);
}

}  // namespace

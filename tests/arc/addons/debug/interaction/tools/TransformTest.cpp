/*
 * Drives the transform tool through simulated pointer input and checks the sprite it acts on. The
 * fixture adds a sprite to the state; choose() selects it and then activates the tool, and
 * dragMarker() presses on a marker and moves without releasing. Positions are given in world
 * pixels and turned into window pixels by windowAt(). The later cases cover a scrolled camera and
 * the letting go of the target and the signal listener.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "../OverlayScene.h"
#include "arc/ArcCamera.h"
#include "arc/addons/debug/TooltipOverlay.h"
#include "arc/addons/debug/interaction/tools/Transform.h"
#include "dais/text/TextField.h"
#include "e2e/RunningGame.h"

namespace {

using namespace arc;

/// `target`, 20 x 20 at world (100, 100), selected before the transform tool is chosen. The tool's cursor is 11
/// pixels wide, so the pointer's world position is half the window position plus 5.5.
struct TransformTool : debugtest::OverlayScene {
    std::shared_ptr<ArcSprite> target;
    std::shared_ptr<Transform> tool;

    void SetUp() override {
        OverlayScene::SetUp();
        target = sprite(100, 100);
        state().add(target);
        tool = overlay->getTool<Transform>();
    }
    // Selection comes first because the tool picks its target from the selection when it is
    // activated.
    void choose() {
        overlay->selectedItems->add(target);
        chooseTool(3);
    }
    /// The window position whose pointer lies within a quarter pixel of world (x, y).
    static std::pair<int, int> windowAt(double x, double y) {
        // Inverts world = window / 2 + 5.5. For world x 125 this gives (125 - 5.5) * 2 = 239, and
        // 239 / 2 + 5.5 is 125 again. Rounding is off by at most half a window pixel, which is a
        // quarter of a world pixel.
        return {int(std::round((x - 5.5) * 2)), int(std::round((y - 5.5) * 2))};
    }
    void dragMarker(double fromX, double fromY, double byX, double byY) {
        auto [x, y] = windowAt(fromX, fromY);
        moveTo(x, y);
        press(x, y);
        // One world pixel is two window pixels, so a drag of 30 moves the pointer by 60. The
        // button stays down, and the caller must release it.
        moveTo(x + int(byX * 2), y + int(byY * 2));
    }
};

TEST_F(TransformTool, ActivationTargetsTheFirstOnScreenSelectedSprite) {
    chooseTool(3);
    EXPECT_EQ(tool->get_target(), nullptr);
    EXPECT_TRUE(overlay->shouldDrawItemsSelection) << "an empty selection leaves the outlines on";
    // Choosing the active tool again leaves it, so that the next choice is a fresh activation with
    // the new selection.
    chooseTool(3);
    // Lies off screen and is selected before the target, so finding the target proves that
    // off-screen members are skipped.
    auto away = sprite(-500, 100);
    state().add(away);
    overlay->selectedItems->add(away);
    choose();
    EXPECT_EQ(tool->get_target(), target);
    EXPECT_FALSE(overlay->shouldDrawItemsSelection);
    chooseTool(3);
    EXPECT_TRUE(overlay->shouldDrawItemsSelection);
    overlay->clearSelection();
    // On screen but not a sprite. The tool ends up with no target instead of going on to the
    // sprite selected after it.
    overlay->selectedItems->add(lang::make<ArcObject>(100, 100, 10, 10));
    overlay->selectedItems->add(target);
    chooseTool(3);
    EXPECT_EQ(tool->get_target(), nullptr) << "the first on-screen member is not a sprite";
}

TEST_F(TransformTool, MarkersSitOutsideTheHitboxAndTurnWithTheSprite) {
    choose();
    const auto& m = tool->get_markers();
    // The hitbox spans 100 to 120 on both axes, and the markers stand 5 pixels outside it, at 95
    // and 125.
    EXPECT_DOUBLE_EQ(m[0].get_x(), 95);
    EXPECT_DOUBLE_EQ(m[0].get_y(), 95);
    EXPECT_DOUBLE_EQ(m[2].get_x(), 125);
    EXPECT_DOUBLE_EQ(m[3].get_y(), 125);
    target->set_angle(90);
    // The markers follow the new angle in an update. About the centre (110, 110), the offset (-15,
    // -15) turns into (15, -15), which is (125, 95).
    frames(1);
    EXPECT_NEAR(m[0].get_x(), 125, 0.5) << "a quarter turn clockwise about the centre";
    EXPECT_NEAR(m[0].get_y(), 95, 0.5);
    EXPECT_NEAR(m[1].get_x(), 125, 0.5);
    EXPECT_NEAR(m[1].get_y(), 125, 0.5);
}

TEST_F(TransformTool, HoveringAMarkerShowsItsCursor) {
    choose();
    auto [x, y] = windowAt(125, 95);
    moveTo(x, y);
    EXPECT_EQ(tool->cursorInUse, "transformScaleX");
    frames(1);
    std::string shown;
    for (const auto& child : overlay->get_customCursor()->children()) {
        // Joins the names of all visible cursors, so a second one left showing would make the
        // comparison fail.
        if (child->get_visible()) shown += child->name;
    }
    EXPECT_EQ(shown, "transformScaleX");
    // 40 window pixels are 20 world pixels, far enough to leave the marker.
    moveTo(x + 40, y + 40);
    EXPECT_EQ(tool->cursorInUse, "");
}

TEST_F(TransformTool, ScaleMarkersScaleByTheirAxesWithTheSizeInTheTooltip) {
    struct Case {
        double fromX, fromY;
        double scaleX, scaleY;
    };
    // The expected scales fit 1 + 2 * drag / size: dragging 20 across a width of 20 gives 3, and
    // 10 down a height of 20 gives 2. The corner marker changes both axes, the other two one each.
    const Case cases[] = {{125, 125, 3, 2}, {125, 95, 3, 1}, {95, 125, 1, 2}};
    choose();
    for (const auto& c : cases) {
        // Undoes the previous case. The frame afterwards brings the markers back to the unscaled
        // corners, where the next drag grabs them.
        target->scale->set(1, 1);
        target->updateHitbox();
        frames(1);
        dragMarker(c.fromX, c.fromY, 20, 10);
        EXPECT_DOUBLE_EQ(target->scale->get_x(), c.scaleX) << c.fromX << "," << c.fromY;
        EXPECT_DOUBLE_EQ(target->scale->get_y(), c.scaleY) << c.fromX << "," << c.fromY;
        EXPECT_DOUBLE_EQ(target->get_width(), 20 * c.scaleX);
        EXPECT_DOUBLE_EQ(target->origin->get_x(), 10);
        auto tooltip = tool->get_tooltip();
        EXPECT_TRUE(tooltip->get_visible());
        EXPECT_EQ(tooltip->textField->get_text(),
                  "w: " + std::to_string(int(20 * c.scaleX)) + "\nh: " + std::to_string(int(20 * c.scaleY)));
        auto [x, y] = windowAt(c.fromX + 20, c.fromY + 10);
        release(x, y);
        EXPECT_FALSE(tooltip->get_visible());
        EXPECT_FALSE(tool->isActing());
    }
    EXPECT_DOUBLE_EQ(target->get_x(), 100) << "the position never changes";
}

TEST_F(TransformTool, TheRotateMarkerTurnsTheSpriteFromWhereItWas) {
    choose();
    dragMarker(95, 95, 30, 0);  // from the upper left corner to the upper right one
    EXPECT_NEAR(target->get_angle(), 90, 2);
    const std::string text = tool->get_tooltip()->textField->get_text();
    EXPECT_EQ(text.substr(0, 5), "deg: ");
    // 90 degrees are about 1.5708 radians; only the leading digits are compared because the
    // pointer gives an approximate angle.
    EXPECT_NE(text.find("\nrad: 1.5"), std::string::npos) << text;
    auto [x, y] = windowAt(125, 95);
    release(x, y);
    target->set_angle(30);
    frames(1);
    const auto& corner = tool->get_markers()[0];
    auto [cx, cy] = windowAt(corner.get_x(), corner.get_y());
    moveTo(cx, cy);
    press(cx, cy);
    // Moves to the same place with the button down, so the rotation is computed for a drag of no
    // distance.
    moveTo(cx, cy);
    EXPECT_NEAR(target->get_angle(), 30, 2) << "grabbing the marker does not snap the sprite back";
    release(cx, cy);
}

TEST_F(TransformTool, RotationWorksOnAScrolledCamera) {
    ArcG::camera->scroll->set(50, 0);
    choose();
    const auto& corner = tool->get_markers()[0];
    EXPECT_DOUBLE_EQ(corner.get_x(), 45) << "markers are camera-relative";
    // The pointer's world position is its camera position plus the scroll.
    auto [x, y] = windowAt(95 - 50, 95);
    moveTo(x, y);
    press(x, y);
    auto [toX, toY] = windowAt(125 - 50, 95);
    moveTo(toX, toY);
    EXPECT_NEAR(target->get_angle(), 90, 2) << "the marker is measured from the sprite in the same space";
    release(toX, toY);
}

TEST_F(TransformTool, ADestroyedToolNoLongerHearsStateSwitches) {
    choose();
    // Counted while the tool still exists, so the check depends on the difference and not on how
    // many others listen.
    const size_t listening = ArcG::signals->preStateSwitch->numListeners();
    overlay->destroy();
    EXPECT_EQ(ArcG::signals->preStateSwitch->numListeners(), listening - 1);
    // The root holds the overlay as well, so clearing the test's own pointers alone would not free
    // it.
    root->removeChild(overlay);
    overlay = nullptr;
    tool = nullptr;  // the tool is gone now; a listener left behind would reach freed memory
    ArcG::switchState(lang::make<e2e::ProbeState>());
    frames(1);
}

TEST_F(TransformTool, AStateSwitchDropsTheTarget) {
    choose();
    ASSERT_EQ(tool->get_target(), target);
    ArcG::switchState(lang::make<e2e::ProbeState>());
    frames(1);
    EXPECT_EQ(tool->get_target(), nullptr);
}

}  // namespace

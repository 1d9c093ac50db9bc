/*
 * Checks that a drag moves the selected sprites, either with the mover active or with Shift held
 * under the pointer tool, and that nothing moves otherwise. Sprites follow the pointer's movement
 * in world pixels, which is half the movement in the window.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "../OverlayScene.h"
#include "arc/addons/debug/interaction/tools/Mover.h"
#include "arc/addons/debug/interaction/tools/Pointer.h"

namespace {

using namespace arc;

/// `a` at world (100, 100) selected, `b` at (140, 100) not.
struct MoverTool : debugtest::OverlayScene {
    void SetUp() override {
        OverlayScene::SetUp();
        addSpritesAAndB();
        overlay->selectedItems->add(a);
    }
};

TEST_F(MoverTool, AsTheActiveToolADragMovesTheSelectionByThePointersWorldMovement) {
    chooseTool(1);
    moveTo(400, 300);
    press(400, 300);
    EXPECT_DOUBLE_EQ(a->get_x(), 100) << "the first frame moves nothing";
    moveTo(406, 296);
    moveTo(414, 294);
    release(414, 294);
    // The pointer went 14 right and 6 up in the window, so `a` moves by 7 and -3, from (100, 100)
    // to (107, 97).
    EXPECT_DOUBLE_EQ(a->get_x(), 107);
    EXPECT_DOUBLE_EQ(a->get_y(), 97);
    EXPECT_DOUBLE_EQ(b->get_x(), 140);
    moveTo(450, 350);
    EXPECT_DOUBLE_EQ(a->get_x(), 107) << "released: no longer moving";
}

TEST_F(MoverTool, ShiftUnderThePointerToolMovesInsteadOfDrawingABox) {
    chooseTool(0);
    auto pointer = overlay->getTool<Pointer>();
    key(true, SDLK_LSHIFT);
    moveTo(220, 220);
    press(220, 220);
    EXPECT_FALSE(pointer->isSelecting()) << "the box was cancelled";
    moveTo(260, 240);
    release(260, 240);
    key(false, SDLK_LSHIFT);
    frames(1);
    // The drag of (40, 20) in the window is (20, 10) in the world.
    EXPECT_DOUBLE_EQ(a->get_x(), 120);
    EXPECT_DOUBLE_EQ(a->get_y(), 110);
    EXPECT_EQ(selection(), (std::vector<ArcObject*>{a.get()})) << "the selection stays as it was";
}

TEST_F(MoverTool, WithoutShiftOrTheToolNothingMoves) {
    // First a selection with the wrong tool, then the mover without a selection. The drag starts
    // near world (200, 150), well away from `a`.
    chooseTool(3);
    drag(400, 300, 440, 340);
    EXPECT_DOUBLE_EQ(a->get_x(), 100);
    overlay->clearSelection();
    chooseTool(1);
    drag(400, 300, 440, 340);
    EXPECT_DOUBLE_EQ(a->get_x(), 100) << "nothing selected";
}

}  // namespace

/*
 * Checks selecting by click, by box and with Ctrl. A press in the game starts a box, and the
 * release ends it and selects the sprites found, topmost first, in place of the old selection;
 * with Ctrl they are toggled instead. A release without such a press must change nothing.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "../OverlayScene.h"
#include "arc/addons/debug/interaction/tools/Pointer.h"

namespace {

using namespace arc;

/// The pointer tool chosen, with `a` at world (100, 100) and `b` at (140, 100), 20 x 20 each. With the cross cursor
/// the pointer's world position is half the window position plus 5.5 (half the cursor's width).
struct PointerTool : debugtest::OverlayScene {
    std::shared_ptr<Pointer> pointer;

    void SetUp() override {
        OverlayScene::SetUp();
        addSpritesAAndB();
        pointer = overlay->getTool<Pointer>();
        chooseTool(0);
    }
};

TEST_F(PointerTool, AClickSelectsTheSpriteUnderThePointer) {
    // The pointer is at 220 / 2 + 5.5 = 115.5 on both axes, inside `a`, which covers 100 to 120.
    moveTo(220, 220);
    click(220, 220);
    EXPECT_EQ(selection(), (std::vector<ArcObject*>{a.get()}));
    click(600, 400);
    EXPECT_TRUE(selection().empty()) << "a click on empty space empties the selection";
}

TEST_F(PointerTool, ADragSelectsWhatItsBoxOverlapsWhicheverWayItGoes) {
    // The box runs from (100.5, 100.5) to (170.5, 130.5) and overlaps both sprites. `b` comes
    // first because it was added later and so lies on top.
    drag(190, 190, 330, 250);
    EXPECT_EQ(selection(), (std::vector<ArcObject*>{b.get(), a.get()}));
    click(600, 400);
    // The same box from its bottom right corner: a negative extent has to be turned round before
    // sprites are looked for.
    drag(330, 250, 190, 190);
    EXPECT_EQ(selection(), (std::vector<ArcObject*>{b.get(), a.get()}));
}

TEST_F(PointerTool, TheBoxFollowsThePointerDuringTheDrag) {
    moveTo(190, 190);
    press(190, 190);
    moveTo(250, 230);
    EXPECT_TRUE(pointer->isSelecting());
    // Starts at 190 / 2 + 5.5 and measures (250 - 190) / 2 by (230 - 190) / 2.
    EXPECT_DOUBLE_EQ(pointer->get_selectionArea().x, 100.5);
    EXPECT_DOUBLE_EQ(pointer->get_selectionArea().width, 30);
    EXPECT_DOUBLE_EQ(pointer->get_selectionArea().height, 20);
    release(250, 230);
    EXPECT_FALSE(pointer->isSelecting());
    EXPECT_DOUBLE_EQ(pointer->get_selectionArea().width, 0);
}

TEST_F(PointerTool, CtrlTogglesWhatItFindsAndKeepsTheSelectionOnEmptySpace) {
    moveTo(220, 220);
    click(220, 220);
    key(true, SDLK_LCTRL);
    click(600, 400);
    EXPECT_EQ(selection(), (std::vector<ArcObject*>{a.get()}));
    drag(190, 190, 330, 250);
    // Reads the raw slots because `selection()` skips nulls and would hide the gap; code that
    // walks the members has to expect one.
    const auto& slots = *overlay->selectedItems->members;
    ASSERT_EQ(slots.size(), 2u);
    EXPECT_EQ(slots[0], nullptr) << "the deselected one leaves its slot empty";
    EXPECT_EQ(slots[1], b);
    key(false, SDLK_LCTRL);
}

// The tool gets both edges in a single update, so it has to begin and finish the box there.
TEST_F(PointerTool, APressAndReleaseWithinOneFrameStillSelect) {
    moveTo(220, 220);
    button(true, 220, 220);
    button(false, 220, 220);
    frames(1);
    EXPECT_EQ(selection(), (std::vector<ArcObject*>{a.get()}));
}

TEST_F(PointerTool, AReleaseWhosePressWentToADebuggerWindowChangesNothing) {
    moveTo(220, 220);
    click(220, 220);
    overlay->clearSelection();  // as the eraser leaves it
    moveTo(30, 105);
    press(30, 105);  // the Tools window's header
    // Lies over `a`, so a release handled without its press would select something.
    release(220, 220);
    EXPECT_TRUE(selection().empty()) << "the last click's finds are not selected again";
    overlay->selectedItems->add(a);
    key(true, SDLK_LCTRL);
    press(30, 105);
    release(30, 105);
    EXPECT_EQ(selection(), (std::vector<ArcObject*>{a.get()})) << "nor toggled out";
    key(false, SDLK_LCTRL);
}

TEST_F(PointerTool, WhileAnotherToolIsActivePressesDoNothing) {
    chooseTool(3);
    // The same drag selects both sprites when the pointer tool is active.
    drag(190, 190, 330, 250);
    EXPECT_TRUE(selection().empty());
    EXPECT_FALSE(pointer->isSelecting());
}

}  // namespace

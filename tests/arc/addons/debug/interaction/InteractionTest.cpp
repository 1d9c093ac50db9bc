/*
 * Drives the interaction overlay with mouse and key events and checks its layout, tool switching,
 * cursors, input flags, picking and teardown. The fixture puts the overlay in the debugger root
 * and updates it after each game update step, so input flags have a lifetime counted in updates,
 * and some tests hide the debugger to freeze them. Tools are addressed by their index in the
 * overlay's list: 0 Pointer, 1 Mover, 2 Eraser, 3 Transform. Events are given in window pixels,
 * while sprites and picking use world pixels, which are twice as large.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "OverlayScene.h"
#include "arc/addons/debug/Tooltip.h"
#include "arc/addons/debug/TooltipOverlay.h"
#include "arc/addons/debug/interaction/tools/Eraser.h"
#include "arc/addons/debug/interaction/tools/Mover.h"
#include "arc/addons/debug/interaction/tools/Pointer.h"
#include "arc/addons/debug/interaction/tools/Transform.h"
#include "arc/group/ArcTypedSpriteGroup.h"
#include "arc/input/mouse/ArcMouse.h"
#include "arc/math/ArcRect.h"
#include "arc/util/ArcSave.h"
#include "dais/text/TextField.h"

namespace {

using namespace arc;
using debugtest::OverlayScene;

TEST_F(OverlayScene, TheToolsWindowHoldsThreeButtonsInTwoColumns) {
    EXPECT_DOUBLE_EQ(overlay->get_x(), 2);
    EXPECT_DOUBLE_EQ(overlay->get_y(), 100);
    EXPECT_EQ(overlay->get_windowWidth(), 60);
    EXPECT_EQ(overlay->get_windowHeight(), 60);
    const auto& tools = overlay->get_tools();
    ASSERT_EQ(tools.size(), 4u);
    EXPECT_EQ(tools[0]->getName(), "Pointer");
    EXPECT_EQ(tools[1]->getName(), "Mover");
    EXPECT_EQ(tools[2]->getName(), "Eraser");
    EXPECT_EQ(tools[3]->getName(), "Transform");
    EXPECT_EQ(tools[2]->button, nullptr);
    EXPECT_EQ(overlay->countToolsWithUIButton(), 3);
    // Positions are relative to the window. The eraser has no button, so its entry is a filler the
    // loop skips, and Transform takes the third place: first column, second row.
    const std::vector<std::pair<double, double>> places = {{10, 20}, {35, 20}, {0, 0}, {10, 40}};
    for (size_t i : {0u, 1u, 3u}) {
        EXPECT_DOUBLE_EQ(tools[i]->button->get_x(), places[i].first) << i;
        EXPECT_DOUBLE_EQ(tools[i]->button->get_y(), places[i].second) << i;
        EXPECT_EQ(tools[i]->button->get_parent(), overlay.get());
        EXPECT_TRUE(tools[i]->button->get_toggled()) << "an inactive tool's button shows dimmed";
    }
    // The lookup by type has to give the very instance in the list, not an equal one.
    EXPECT_EQ(overlay->getTool<Mover>(), tools[1]);
    EXPECT_EQ(overlay->getTool<Transform>(), tools[3]);
}

TEST_F(OverlayScene, ButtonTooltipsNameTheToolAndItsShortcut) {
    std::vector<std::string> texts;
    // The list holds weak references, so each one is locked before its text is read. The texts
    // follow the tool order with the buttonless eraser left out.
    for (const auto& tooltip : Tooltip::tooltips()) texts.push_back(tooltip.lock()->textField->get_text());
    EXPECT_EQ(texts, (std::vector<std::string>{"Pointer", "Mover (Shift)", "Transform", ""}));
    // Tool 1 and tooltip 1 match only because the eraser comes later in the list; Transform is
    // tool 3 but tooltip 2.
    auto [x, y] = buttonAt(1);
    moveTo(x, y);
    EXPECT_TRUE(Tooltip::tooltips()[1].lock()->get_visible());
    EXPECT_DOUBLE_EQ(Tooltip::tooltips()[1].lock()->get_x(), x + 10);
}

TEST_F(OverlayScene, EachToolIsChosenByItsButtonAndSwitchedOffByItAgain) {
    for (int index : {0, 1, 3}) {
        auto tool = overlay->get_tools()[size_t(index)];
        // No tool is switched off between rounds, so from the second round on the click also has
        // to replace the tool chosen before.
        chooseTool(index);
        EXPECT_EQ(overlay->activeTool, tool);
        EXPECT_FALSE(tool->button->get_toggled());
        EXPECT_TRUE(tool->isActive());
        EXPECT_FALSE(ArcG::mouse->enabled) << "the game's mouse rests while a tool is in use";
        EXPECT_FALSE(ArcG::mouse->get_visible()) << "the tool's cursor takes the game's place";
        EXPECT_TRUE(overlay->get_customCursor()->get_visible());
    }
    // The loop ended with Transform active, so this second click on its button switches it off.
    chooseTool(3);
    EXPECT_EQ(overlay->activeTool, nullptr);
    EXPECT_TRUE(ArcG::mouse->enabled);
    EXPECT_TRUE(ArcG::mouse->get_useSystemCursor());
}

TEST_F(OverlayScene, TheActiveToolsCursorFollowsThePointer) {
    chooseTool(0);
    moveTo(400, 300);
    std::vector<std::string> shown;
    for (const auto& child : overlay->get_customCursor()->children()) {
        if (child->get_visible()) shown.push_back(child->name);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"Pointer"}));
    // The cursor is placed in window pixels, the pointer in world pixels, and both get the same
    // unscaled 5.5: x is 405.5 for the cursor but 400 / 2 + 5.5 = 205.5 for the pointer.
    EXPECT_DOUBLE_EQ(overlay->get_customCursor()->get_x(), 400 + 5.5);
    EXPECT_DOUBLE_EQ(overlay->arcPointer.get_x(), 200 + 5.5) << "world position plus half the cursor";
    EXPECT_DOUBLE_EQ(overlay->arcPointer.get_y(), 150 + 5.5);
}

TEST_F(OverlayScene, OverTheDebuggerTheSystemCursorComesBack) {
    chooseTool(0);
    moveTo(30, 105);  // the Tools window's header
    EXPECT_TRUE(overlay->isOverDebugger());
    EXPECT_TRUE(ArcG::mouse->get_useSystemCursor());
    moveTo(400, 300);
    EXPECT_FALSE(overlay->isOverDebugger());
}

// A release counts even over a debugger window; if it were ignored there, a drag that began in the
// game and ended on a window would leave `pointerPressed` stuck at true. The window spans (2, 100)
// to (62, 160), so (55, 155) lies inside it.
TEST_F(OverlayScene, APressOnADebuggerWindowIsNotThePointersButItsReleaseIs) {
    overlay->pointerJustPressed = overlay->pointerPressed = false;
    ArcG::debugger->set_visible(false);  // no update clears the flags meanwhile
    press(55, 155);                      // the Tools window's body
    EXPECT_FALSE(overlay->pointerJustPressed);
    EXPECT_FALSE(overlay->pointerPressed);
    press(400, 300);
    EXPECT_TRUE(overlay->pointerPressed);
    release(55, 155);
    EXPECT_TRUE(overlay->pointerJustReleased);
    EXPECT_FALSE(overlay->pointerPressed);
}

TEST_F(OverlayScene, APressAndReleaseBetweenTwoUpdatesAreBothSeen) {
    ArcG::debugger->set_visible(false);
    button(true, 400, 300);
    button(false, 400, 300);
    frames(1);
    // Both edges are remembered separately, while `pointerPressed` shows just the latest state.
    // Comparing that state from one frame to the next would miss such a short click altogether.
    EXPECT_TRUE(overlay->pointerJustPressed);
    EXPECT_TRUE(overlay->pointerJustReleased);
    EXPECT_FALSE(overlay->pointerPressed);
}

TEST_F(OverlayScene, AKeyCountsAsJustPressedInTheSecondUpdateAfterItsRelease) {
    EXPECT_FALSE(overlay->keyJustPressed(46)) << "never released";
    key(true, SDLK_DELETE);
    frames(1);
    EXPECT_TRUE(overlay->keyPressed(46));
    // Gets one entry per frame. The key goes up before the first of the four frames, which still
    // reads false; the second reads true, and the third false again, so a tool has exactly one
    // update in which to react.
    std::vector<bool> seen;
    key(false, SDLK_DELETE);
    // Before the overlay's update, as the tools see it.
    ArcSignal0::Listener look(lang::detached([&] { seen.push_back(overlay->keyJustPressed(46)); }));
    ArcG::signals->preUpdate->add(look);
    frames(4);
    // The listener refers to the local `seen`, so it must be gone before the test returns, or a
    // later update would write to a dead vector.
    ArcG::signals->preUpdate->remove(look);
    EXPECT_FALSE(overlay->keyPressed(46));
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false, false}));
}

TEST_F(OverlayScene, HidingTheToolsWindowEndsTheToolAndIsKeptInTheSave) {
    chooseTool(1);
    overlay->toggleVisible();
    EXPECT_EQ(overlay->activeTool, nullptr);
    EXPECT_FALSE(overlay->isActive());
    // The overlay has entry 0 because the fixture resets the window count to zero just before
    // making it.
    EXPECT_FALSE(ArcG::save->data.get("windowSettings").array()[0].asBool());
    EXPECT_FALSE(overlay->get_customCursor()->get_visible());
}

// The area spans 100 to 130 on both axes. Groups are searched for their members and are not
// reported themselves, not even the sprite group. The result is the reverse of the order of
// adding: the sprite group's member, `top`, the plain group's member, `bottom`. `touching` starts
// at x = 130, and a shared edge is no overlap.
TEST_F(OverlayScene, PickingSkipsHiddenDeadAndNonSpriteMembersAndPutsTheTopmostFirst) {
    auto bottom = sprite(100, 100);
    auto top = sprite(110, 110);
    auto hidden = sprite(100, 100);
    hidden->set_visible(false);
    auto dead = sprite(100, 100);
    dead->kill();
    auto plain = lang::make<ArcObject>(100, 100, 20, 20);
    auto group = lang::make<ArcGroup>();
    auto inGroup = sprite(105, 105);
    group->add(inGroup);
    auto spriteGroup = lang::make<ArcSpriteGroup>();
    auto inSpriteGroup = sprite(100, 100);
    spriteGroup->add(inSpriteGroup);
    auto touching = sprite(130, 100);  // its left edge lies on the area's right edge
    for (const auto& member :
         std::vector<std::shared_ptr<ArcBasic>>{bottom, hidden, group, top, dead, plain, spriteGroup, touching}) {
        state().add(member);
    }
    std::vector<std::shared_ptr<ArcBasic>> items;
    ArcRect                                area(ArcRect::InPlace{});
    area.set(100, 100, 30, 30);
    overlay->findItemsWithinState(items, &state(), &area);
    EXPECT_EQ(items, (std::vector<std::shared_ptr<ArcBasic>>{inSpriteGroup, top, inGroup, bottom}));
}

TEST_F(OverlayScene, DestroyingTheOverlayDestroysNoSelectedObjectOfTheGame) {
    addSpritesAAndB();
    // The selection only refers to sprites that belong to the state, so tearing it down must leave
    // them as they are.
    overlay->selectedItems->add(a);
    overlay->selectedItems->add(b);
    overlay->destroy();
    EXPECT_FALSE(a->isDestroyed());
    EXPECT_FALSE(b->isDestroyed());
    EXPECT_TRUE(a->get_exists()) << "nor kills it";
    // `overlay` is still set here, so the fixture goes on to update the destroyed overlay in this
    // frame and destroys it once more in `TearDown`; both calls have to cope with that.
    frames(1);
    EXPECT_EQ(state().members->at(0), a) << "it stays in the game";
}

}  // namespace

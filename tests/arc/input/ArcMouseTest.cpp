/*
 * Sends simulated platform pointer events to the game's mouse and checks what it reports
 * afterwards. Most tests send events with pointer() and then call step(), which advances the mouse
 * and hands back the swipes finished in that step. The order matters: positions, button states and
 * swipes change in the step, while the wheel delta is set by the event itself. Other tests call
 * the mouse directly to cover cursor display, recording and playback, and the listeners it holds
 * on the stage and the game's signals.
 */
#include "arc/input/mouse/ArcMouse.h"

#include "arc/SignalFrontEnd.h"
#include "arc/input/InputFixture.h"
#include "arc/input/InputTestAccess.h"
#include "arc/input/mouse/GraphicCursor.h"
#include "arc/math/ArcPoint.h"
#include "dais/display/Bitmap.h"
#include "dais/events/MouseEvent.h"
#include "dais/ui/Mouse.h"

namespace {

using arc::ArcG;
using arc::ArcMouse;
using arc::ArcMouseButton;
using keel::MouseAction;
using keel::MouseButton;
using lang::make;

using MouseTest = InputFixture;

TEST_F(MouseTest, FollowsThePlatformPointerOncePerStep) {
    doubleTheWindow();
    pointer(MouseAction::Move, 201, 101);
    EXPECT_EQ(mouse->screenX, 0);  // not before the step
    step();
    // The window is twice the size of the game, so 201 / 2 = 100.5 and 101 / 2 = 50.5 are cut to
    // the whole game pixels 100 and 50.
    EXPECT_EQ(mouse->globalScreenX(), 100);
    EXPECT_EQ(mouse->globalScreenY(), 50);
    EXPECT_EQ(mouse->screenX, 100);
    EXPECT_EQ(mouse->y, 50);
    EXPECT_TRUE(mouse->get_justMoved());
    EXPECT_DOUBLE_EQ(container->get_x(), 201);  // the cursor follows in window pixels
    step();
    EXPECT_FALSE(mouse->get_justMoved());
    camera->scroll->set_x(30);  // the world moves under a still pointer
    step();
    // World x is the screen x plus the scroll, 100 + 30 = 130. Movement is judged by the world
    // position, so scrolling alone counts.
    EXPECT_TRUE(mouse->get_justMoved());
    EXPECT_EQ(mouse->x, 130);
}

TEST_F(MouseTest, WheelLastsOneStep) {
    pointer(MouseAction::Wheel, 0, 0, MouseButton::Left, 3);
    pointer(MouseAction::Wheel, 0, 0, MouseButton::Left, -1);
    EXPECT_EQ(mouse->wheel, -1);  // the last event's delta, not a sum
    // The first step after the event keeps the delta so that it can be read during that step; the
    // second one clears it.
    step();
    EXPECT_EQ(mouse->wheel, -1);
    step();
    EXPECT_EQ(mouse->wheel, 0);
    mouse->enabled = false;
    pointer(MouseAction::Wheel, 0, 0, MouseButton::Left, 5);
    // A disabled mouse drops the event altogether: the delta stays 0 and the wheel is not marked
    // as used.
    EXPECT_EQ(mouse->wheel, 0);
    EXPECT_FALSE(arc::ArcMouseTestAccess::wheelUsed(*mouse));
}

TEST_F(MouseTest, ButtonsFollowTheirStageEvents) {
    // Each row ties a button to its own three getters, so a getter that reads another button's
    // state fails here.
    const std::tuple<MouseButton, bool (ArcMouse::*)() const, bool (ArcMouse::*)() const, bool (ArcMouse::*)() const>
        buttons[] = {
            {MouseButton::Left, &ArcMouse::get_justPressed, &ArcMouse::get_pressed, &ArcMouse::get_justReleased},
            {MouseButton::Middle, &ArcMouse::get_justPressedMiddle, &ArcMouse::get_pressedMiddle,
             &ArcMouse::get_justReleasedMiddle},
            {MouseButton::Right, &ArcMouse::get_justPressedRight, &ArcMouse::get_pressedRight,
             &ArcMouse::get_justReleasedRight},
        };
    for (const auto& [button, justPressed, pressed, justReleased] : buttons) {
        pointer(MouseAction::Down, 10, 10, button);
        step();
        EXPECT_TRUE((*mouse.*justPressed)());
        // With no new event, the next step turns "just pressed" into plain "pressed": the first
        // lasts one step, the second until the release.
        step();
        EXPECT_FALSE((*mouse.*justPressed)());
        EXPECT_TRUE((*mouse.*pressed)());
        pointer(MouseAction::Up, 10, 10, button);
        step();
        EXPECT_TRUE((*mouse.*justReleased)());
        EXPECT_FALSE((*mouse.*pressed)());
        step();
        EXPECT_FALSE((*mouse.*justReleased)());
    }
}

TEST_F(MouseTest, PressAndReleaseMakeOneSwipe) {
    game->ticks = 1000;
    pointer(MouseAction::Down, 100, 50);
    EXPECT_TRUE(step().empty());
    // The step that handles the press stores its time and position. The swipe made on release
    // starts from these stored values.
    EXPECT_EQ(mouse->get_justPressedTimeInTicks(), 1000);
    EXPECT_EQ(mouse->leftButton()->justPressedPosition->get_x(), 100);
    game->ticks = 1250;
    pointer(MouseAction::Move, 130, 90);
    step();
    pointer(MouseAction::Up, 130, 90);
    auto swipes = step();
    ASSERT_EQ(swipes.size(), 1u);
    const auto& swipe = *swipes[0];
    EXPECT_EQ(swipe.ID, -1);
    EXPECT_EQ(swipe.startPosition->get_x(), 100);
    EXPECT_EQ(swipe.startPosition->get_y(), 50);
    EXPECT_EQ(swipe.endPosition->get_x(), 130);
    EXPECT_EQ(swipe.endPosition->get_y(), 90);
    // The pointer went 30 right and 40 down, so the distance is sqrt(900 + 1600) = 50. The
    // duration is 1250 - 1000 = 250 ticks, counted as milliseconds.
    EXPECT_DOUBLE_EQ(swipe.get_distance(), 50);
    EXPECT_DOUBLE_EQ(swipe.get_duration(), 0.25);
    // The next step reports no swipe again, so a release yields its swipe once.
    EXPECT_TRUE(step().empty());
}

TEST_F(MouseTest, PressAndReleaseBetweenTwoStepsUseThePreviousPress) {
    pointer(MouseAction::Down, 20, 30, MouseButton::Right);
    pointer(MouseAction::Up, 20, 30, MouseButton::Right);
    game->ticks = 400;
    auto swipes = step();
    ASSERT_EQ(swipes.size(), 1u);
    EXPECT_EQ(swipes[0]->ID, -3);
    EXPECT_EQ(swipes[0]->startPosition->get_x(), 0);
    EXPECT_EQ(swipes[0]->startTimeInTicks(), -1);
    EXPECT_DOUBLE_EQ(swipes[0]->get_duration(), 0.401);
    EXPECT_FALSE(mouse->get_justPressedRight());
}

// The buttons go down and up in other orders than the one expected, so the result shows that the
// list follows a fixed button order and not the order of the events.
TEST_F(MouseTest, SwipesOfOneStepComeLeftMiddleRight) {
    for (MouseButton b : {MouseButton::Right, MouseButton::Left, MouseButton::Middle})
        pointer(MouseAction::Down, 5, 5, b);
    step();
    for (MouseButton b : {MouseButton::Right, MouseButton::Middle, MouseButton::Left})
        pointer(MouseAction::Up, 5, 5, b);
    auto swipes = step();
    ASSERT_EQ(swipes.size(), 3u);
    EXPECT_EQ(swipes[0]->ID, -1);
    EXPECT_EQ(swipes[1]->ID, -2);
    EXPECT_EQ(swipes[2]->ID, -3);
}

TEST_F(MouseTest, SwipesHoldNoPooledPointAndKeepTheirStart) {
    auto& pool = arc::ArcPoint::get_pool();
    pool.preAllocate(8);  // every point taken below comes from the pool
    pointer(MouseAction::Down, 100, 50);
    step();
    pointer(MouseAction::Up, 130, 50);
    // Measured after the press was handled, so the comparison covers the release step alone: a
    // point taken for the end position must be back when the step is over.
    int  before = pool.get_length();
    auto swipes = step();
    ASSERT_EQ(swipes.size(), 1u);
    EXPECT_EQ(pool.get_length(), before) << "the end point the swipe was handed is back";
    // The next press of the same button does not move the start of a swipe still held.
    pointer(MouseAction::Down, 7, 7);
    step();
    EXPECT_EQ(swipes[0]->startPosition->get_x(), 100);
    EXPECT_EQ(swipes[0]->endPosition->get_x(), 130);
    int held = pool.get_length();
    swipes.clear();
    // Destroying the swipes gives nothing back to the pool, so the start and end points they held
    // were not pooled ones.
    EXPECT_EQ(pool.get_length(), held);
}

TEST_F(MouseTest, ReleaseWithoutPressAndDisabledEvents) {
    pointer(MouseAction::Up, 0, 0, MouseButton::Right);
    EXPECT_TRUE(step().empty());
    EXPECT_FALSE(mouse->get_justReleasedRight());
    mouse->enabled = false;
    pointer(MouseAction::Down);
    step();
    EXPECT_FALSE(mouse->get_pressed());
    mouse->enabled = true;
    // The press was dropped while the mouse was disabled, so after enabling it this is again a
    // release without a press: no swipe and no "just released".
    pointer(MouseAction::Up);
    EXPECT_TRUE(step().empty());
    EXPECT_FALSE(mouse->get_justReleased());
}

// Leaving the window counts as a release for the middle and right buttons. The left one keeps its
// state, so a left drag is still held beyond the window's edge.
TEST_F(MouseTest, LeavingTheWindowReleasesRightAndMiddleOnly) {
    for (MouseButton b : {MouseButton::Left, MouseButton::Middle, MouseButton::Right})
        pointer(MouseAction::Down, 5, 5, b);
    step();
    pointer(MouseAction::Leave);
    step();
    EXPECT_TRUE(mouse->get_pressed());
    EXPECT_TRUE(mouse->get_justReleasedMiddle());
    EXPECT_TRUE(mouse->get_justReleasedRight());
}

TEST_F(MouseTest, GetByIdAndReset) {
    EXPECT_EQ(ArcMouseButton::getByID(-1), mouse->leftButton());
    EXPECT_EQ(ArcMouseButton::getByID(-2), mouse->middleButton());
    EXPECT_EQ(ArcMouseButton::getByID(-3), mouse->rightButton());
    // The ids run from -1 to -3; the values just outside that range find no button and give null.
    EXPECT_FALSE(ArcMouseButton::getByID(0));
    EXPECT_FALSE(ArcMouseButton::getByID(-4));
    pointer(MouseAction::Down, 40, 20);
    step();
    mouse->reset();  // a state switch
    // The reset clears the button's state but keeps the position of the last press. At state 0 no
    // release is pending, so the next step makes no swipe.
    EXPECT_EQ(mouse->leftButton()->current, 0);
    EXPECT_EQ(mouse->leftButton()->justPressedPosition->get_x(), 40);
    EXPECT_TRUE(step().empty());
}

// Both setters decide whether the platform cursor and the container are shown, so the later call
// wins. Asking for the system cursor after hiding the mouse shows it; hiding the mouse after
// asking for the system cursor hides both.
TEST_F(MouseTest, CursorFlagsDependOnTheOrderOfAssignment) {
    mouse->set_visible(false);
    mouse->set_useSystemCursor(true);
    EXPECT_TRUE(dais::Mouse::isShown());
    EXPECT_FALSE(container->get_visible());
    mouse->set_useSystemCursor(false);  // with visible false: everything hidden
    EXPECT_FALSE(dais::Mouse::isShown());
    EXPECT_FALSE(container->get_visible());
    mouse->set_useSystemCursor(true);
    mouse->set_visible(false);
    EXPECT_FALSE(dais::Mouse::isShown());
    EXPECT_FALSE(container->get_visible());
}

TEST_F(MouseTest, BuiltInArrowIsMadeOnceAndComesBackOnUnload) {
    EXPECT_FALSE(dais::Mouse::isShown());  // hidden from construction on
    // The game's start showed the built-in arrow in the game's input layer.
    EXPECT_EQ(container->get_numChildren(), 1);
    EXPECT_TRUE(container->get_visible());
    auto arrow = arc::ArcMouseTestAccess::cursor(*mouse);
    ASSERT_TRUE(arrow);
    // Showing a mouse that already has a cursor keeps the same object and adds no second child.
    // Unloading drops the cursor, and a new arrow is made only if the mouse is visible at that
    // moment.
    mouse->set_visible(true);
    EXPECT_EQ(arc::ArcMouseTestAccess::cursor(*mouse), arrow);
    EXPECT_EQ(container->get_numChildren(), 1);
    mouse->unload();  // visible: the arrow comes back
    EXPECT_TRUE(arc::ArcMouseTestAccess::cursor(*mouse));
    EXPECT_NE(arc::ArcMouseTestAccess::cursor(*mouse), arrow);
    EXPECT_EQ(container->get_numChildren(), 1);
    mouse->set_visible(false);
    mouse->unload();
    EXPECT_FALSE(arc::ArcMouseTestAccess::cursor(*mouse));
    EXPECT_EQ(container->get_numChildren(), 0);
}

// Each load replaces the cursor in the container, so the child count stays at 1. A path that leads
// to no image still installs a bitmap, just one without data.
TEST_F(MouseTest, LoadShowsTheGivenImage) {
    mouse->load(std::string("no/such/cursor.png"));
    ASSERT_TRUE(arc::ArcMouseTestAccess::cursor(*mouse));
    EXPECT_FALSE(arc::ArcMouseTestAccess::cursor(*mouse)->get_bitmapData());
    // The numbers after the path are the scale, used for both axes, and the x and y offsets of the
    // bitmap within the container.
    mouse->load(std::string("arc/images/ui/button.png"), 2, 3, -4);
    ASSERT_TRUE(arc::ArcMouseTestAccess::cursor(*mouse)->get_bitmapData());
    EXPECT_GT(arc::ArcMouseTestAccess::cursor(*mouse)->get_bitmapData()->get_width(), 0);
    EXPECT_EQ(arc::ArcMouseTestAccess::cursor(*mouse)->get_x(), 3);
    EXPECT_EQ(arc::ArcMouseTestAccess::cursor(*mouse)->get_y(), -4);
    EXPECT_EQ(arc::ArcMouseTestAccess::cursor(*mouse)->get_scaleX(), 2);
    EXPECT_EQ(arc::ArcMouseTestAccess::cursor(*mouse)->get_scaleY(), 2);
    EXPECT_EQ(container->get_numChildren(), 1);
    auto data = make<dais::BitmapData>(5, 6);
    mouse->load(data);
    // The bitmap data handed in is used itself, not a copy, so the pointers are equal.
    EXPECT_EQ(arc::ArcMouseTestAccess::cursor(*mouse)->get_bitmapData(), data);
    // A factory that returns null falls back to the built-in arrow instead of leaving the mouse
    // without an image.
    mouse->load(ArcMouse::CursorGraphic(std::function<std::shared_ptr<dais::Bitmap>()>([] { return nullptr; })));
    EXPECT_EQ(arc::ArcMouseTestAccess::cursor(*mouse)->get_bitmapData()->get_width(), arc::GraphicCursor::WIDTH);
    EXPECT_EQ(container->get_numChildren(), 1);
}

// Alpha sits in the top byte of a pixel. The container is placed at the pointer's position, so the
// arrow's tip has to be the opaque pixel (0, 0) for the arrow to mark the spot the mouse reports.
// Its neighbour at (1, 0) is already transparent.
TEST(GraphicCursor, ArrowWithTipAtTheCorner) {
    auto arrow = make<arc::GraphicCursor>();
    ASSERT_EQ(arrow->get_width(), 24);
    ASSERT_EQ(arrow->get_height(), 32);
    EXPECT_TRUE(arrow->get_transparent());
    uint32_t tip = arrow->getPixel32(0, 0);
    EXPECT_EQ(tip >> 24, 0xFFu);
    EXPECT_LT(tip & 0xFF, 0x40u);  // dark outline
    EXPECT_EQ(arrow->getPixel32(1, 0) >> 24, 0u);
    EXPECT_EQ(arrow->getPixel32(23, 0) >> 24, 0u);
    EXPECT_GT(arrow->getPixel32(3, 10) & 0xFF, 0xC0u);  // light fill inside
    EXPECT_EQ(arrow->getPixel32(3, 10) >> 24, 0xFFu);
}

TEST_F(MouseTest, FocusHidesTheCursorAndBringsItBack) {
    mouse->onGameStart();
    pointer(MouseAction::Down);
    step();
    // Losing focus swaps the game's cursor for the platform's, and regaining it restores what was
    // shown before.
    mouse->onFocusLost();
    EXPECT_FALSE(container->get_visible());
    EXPECT_TRUE(dais::Mouse::isShown());
    EXPECT_FALSE(mouse->get_visible());
    mouse->onFocus();
    EXPECT_TRUE(container->get_visible());
    EXPECT_FALSE(dais::Mouse::isShown());
    EXPECT_TRUE(mouse->get_visible());
    // The button was down when the focus went. Its release may never reach this window, so a state
    // that was kept could stay pressed for good.
    EXPECT_FALSE(mouse->get_pressed());
}

TEST_F(MouseTest, RecordAndPlayback) {
    auto first = mouse->record();
    EXPECT_FALSE(first);  // nothing differs from the initial values
    mouse->wheel = 2;
    auto wheelOnly = mouse->record();
    ASSERT_TRUE(wheelOnly);
    EXPECT_EQ(wheelOnly->wheel, 2);
    // The previous call made wheel 2 the new reference, so an unchanged mouse yields null instead
    // of a record.
    EXPECT_FALSE(mouse->record());
    pointer(MouseAction::Move, 30, 40);
    pointer(MouseAction::Down, 30, 40);
    step();
    auto pressed = mouse->record();
    ASSERT_TRUE(pressed);
    EXPECT_EQ(pressed->x, 30);
    EXPECT_EQ(pressed->y, 40);
    // State 2 marks the step of the press, 1 a button that is held, and 0 one that is up.
    EXPECT_EQ(pressed->button, 2);

    int ups = 0;
    stage->addEventListener("mouseUp", dais::EventListener(lang::detached([&](dais::Event&) { ++ups; })));
    // The record's arguments are x, y, button state and wheel. Playing state 1 sends no mouseUp;
    // the change from 1 to 0 below does, so stage listeners hear a replayed release.
    mouse->playback(*lang::make<arc::MouseRecord>(50, 60, 1, 0));
    EXPECT_EQ(ups, 0);
    EXPECT_EQ(mouse->leftButton()->current, 1);
    EXPECT_EQ(mouse->screenX, 50);
    mouse->playback(*lang::make<arc::MouseRecord>(55, 65, 0, 4));
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(mouse->leftButton()->current, 0);
    EXPECT_EQ(mouse->wheel, 4);
    EXPECT_EQ(mouse->y, 65);
}

// The mouseUp goes out before the record's position and wheel are written, and a listener may
// destroy the mouse during that call. Playback must then stop: screenX stays 50 from the first
// record, and the wheel stays 0 instead of becoming 4.
TEST_F(MouseTest, APlaybackWhoseReleaseDestroysTheMouseEndsThere) {
    mouse->playback(*lang::make<arc::MouseRecord>(50, 60, 1, 0));
    stage->addEventListener("mouseUp", dais::EventListener(lang::detached([&](dais::Event&) { mouse->destroy(); })));
    mouse->playback(*lang::make<arc::MouseRecord>(55, 65, 0, 4));
    EXPECT_TRUE(mouse->isDestroyed());
    EXPECT_EQ(mouse->wheel, 0) << "nothing of the record reaches a destroyed mouse";
    EXPECT_EQ(mouse->screenX, 50);
}

TEST_F(MouseTest, DestroyStopsListening) {
    const char* types[] = {"mouseDown",      "mouseUp",      "middleMouseDown", "middleMouseUp",
                           "rightMouseDown", "rightMouseUp", "mouseLeave",      "mouseWheel"};
    for (const char* type : types) EXPECT_TRUE(stage->hasEventListener(type)) << type;
    mouse->destroy();
    for (const char* type : types) EXPECT_FALSE(stage->hasEventListener(type)) << type;
    EXPECT_FALSE(mouse->leftButton());
    // Neither late events nor a further step may bring a destroyed mouse back to life, so the
    // wheel delta of 1 must not arrive.
    pointer(MouseAction::Down);
    pointer(MouseAction::Wheel, 0, 0, MouseButton::Left, 1);
    step();
    EXPECT_EQ(mouse->wheel, 0);
}

TEST_F(MouseTest, ANewMouseTakesTheOldOnesPlace) {
    auto& list = ArcG::inputs->list;
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[1], mouse);
    auto next = make<ArcMouse>(container);
    // The replacement takes over index 1, so the order of the inputs stays the same. The call
    // returns the mouse that is in force afterwards.
    EXPECT_EQ(ArcG::set_mouse(next), next);
    EXPECT_EQ(ArcG::mouse, next);
    EXPECT_EQ(list.size(), 3u);
    EXPECT_EQ(list[1], next);
    EXPECT_FALSE(mouse->leftButton()) << "the old mouse is destroyed";
    pointer(MouseAction::Down);
    next->update();
    EXPECT_TRUE(next->get_justPressed());
    // A mouse that is not registered is not replaced.
    list.clear();
    auto other = make<ArcMouse>(container);
    // With the list empty there is no entry to swap, so the call returns the mouse already in
    // force and leaves it alive.
    EXPECT_EQ(ArcG::set_mouse(other), next);
    EXPECT_EQ(ArcG::mouse, next);
    EXPECT_TRUE(next->leftButton());
    other->destroy();
    next->destroy();
}

TEST_F(MouseTest, DroppedMouseLeavesTheStage) {
    // The fixture's own mouse listens for the same events. It has to go first, or the stage would
    // still report listeners after the spare one is gone.
    mouse->destroy();
    ArcMouse* dropped = nullptr;
    {
        auto spare = make<ArcMouse>(container);
        dropped = spare.get();
        EXPECT_TRUE(stage->hasEventListener("mouseDown"));
        EXPECT_TRUE(ArcG::signals->postGameStart->has(dropped, &ArcMouse::onGameStart));
    }
    // The object behind this pointer is gone by now. The pointer serves only as a key for the
    // lookup and must not be dereferenced.
    EXPECT_FALSE(ArcG::signals->postGameStart->has(dropped, &ArcMouse::onGameStart));
    EXPECT_FALSE(stage->hasEventListener("mouseDown"));
    EXPECT_FALSE(stage->hasEventListener("mouseWheel"));
    // A listener left behind would be called on the dead mouse here.
    pointer(MouseAction::Down);
}

}  // namespace

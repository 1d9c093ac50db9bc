/*
 * Pins down how analog inputs turn successive x/y values into movement states, how a trigger and
 * an axis selection match those states, and how an action takes over the values of a matching
 * input. The first tests feed values straight into inputs and need no engine. Those on
 * ActionFixture do, because the mouse inputs read ArcG::mouse and an action evaluates its inputs
 * anew only when the game's tick count has moved on.
 */
#include "arc/input/actions/ArcActionAnalog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "ActionFixture.h"
#include "arc/input/actions/ArcActionInputAnalog.h"
#include "arc/input/actions/ArcActionInputAnalogClickAndDragMouseMotion.h"
#include "arc/input/actions/ArcActionInputAnalogMouseMotion.h"
#include "arc/input/actions/ArcActionInputAnalogMousePosition.h"
#include "arc/input/actions/ArcActionInputAnalogSteam.h"

namespace {

using arc::ArcActionAnalog;
using arc::ArcActionInputAnalog;
using lang::make;

/// An analog input whose values the test sets, in the movement states two updates leave.
std::shared_ptr<ArcActionInputAnalog> moved(int trigger, int axis, double x0, double y0, double x1, double y1) {
    // Two updates are needed because a state depends on the previous one. Per axis, 0 to 1 gives
    // just started (2), 1 to 1 moving (1), 1 to 0 just stopped (-1) and 0 to 0 still (0).
    auto input = make<ArcActionInputAnalog>(arc::ArcInputDevice::OTHER, 0, trigger, axis);
    input->updateValues(x0, y0);
    input->updateValues(x1, y1);
    return input;
}

TEST(ArcActionInputAnalog, EitherAxisMatchesAStartOrStopOfTheWholeMovementOnly) {
    struct Case {
        int         trigger;
        double      x0, y0, x1, y1;
        bool        match;
        const char* what;
    };
    // Each row gives the trigger, the first x/y pair, the second pair and the expected match. With
    // trigger 0 one resting axis is enough: in the row where y just stopped, x still goes from 1
    // to 1 and the input matches all the same.
    const Case cases[] = {
        {2, 0, 0, 1, 0, true, "x starts alone"},
        {2, 0, 0, 1, 1, true, "both start"},
        {2, 0, 1, 1, 1, false, "x starts while y moves"},
        {-1, 1, 0, 0, 0, true, "x stops alone"},
        {-1, 1, 1, 0, 0, true, "both stop"},
        {-1, 1, 1, 0, 1, false, "x stops while y moves"},
        {1, 0, 0, 0, 0.5, true, "y moves"},
        {0, 1, 1, 1, 1, false, "both move"},
        {0, 1, 1, 1, 0, true, "y just stopped counts as not moving"},
        {7, 1, 1, 1, 1, false, "no such trigger"},
    };
    for (const auto& c : cases) {
        // Axis 3 selects "either axis".
        auto input = moved(c.trigger, 3, c.x0, c.y0, c.x1, c.y1);
        auto action = make<ArcActionAnalog>("move");
        EXPECT_EQ(input->check(*action), c.match) << c.what;
    }
}

TEST(ArcActionInputAnalog, BothAxesMustBeInTheTriggerStateTogether) {
    auto action = make<ArcActionAnalog>("move");
    // Axis 2 asks for both axes. A negative value is movement too, so 0 to -1 counts as a start.
    EXPECT_TRUE(moved(2, 2, 0, 0, 1, -1)->check(*action));
    EXPECT_FALSE(moved(2, 2, 0, 1, 1, 1)->check(*action));
    // Axis 1 looks at y alone, which is why the resting x does not matter.
    EXPECT_TRUE(moved(1, 1, 0, 0, 0, NAN)->check(*action)) << "a value that is not a number moves";
    // Axis 5 selects nothing, so even two moving axes do not match.
    EXPECT_FALSE(moved(1, 5, 1, 1, 1, 1)->check(*action));
}

TEST(ArcActionInputAnalog, TheSteamInputNeverMoves) {
    auto input = make<arc::ArcActionInputAnalogSteam>(3, 0);
    auto action = make<ArcActionAnalog>("move");
    input->update();
    EXPECT_TRUE(input->check(*action));
    EXPECT_EQ(action->get_x(), 0);
    // The trigger is read at each check, so changing it on an existing input takes effect at once.
    input->trigger = 1;
    EXPECT_FALSE(input->check(*action));
}

using ArcActionAnalogSteps = ActionFixture;

TEST_F(ArcActionAnalogSteps, TheLastAddedMatchingInputGivesTheValues) {
    auto action = make<ArcActionAnalog>("aim");
    auto first = make<ArcActionInputAnalog>(arc::ArcInputDevice::OTHER, 0, 1, 3);
    auto second = make<ArcActionInputAnalog>(arc::ArcInputDevice::OTHER, 0, 1, 3);
    // Both inputs match trigger 1, and the later one overwrites what the earlier one gave: 0.5
    // replaces -1.
    action->add(first)->add(second);
    first->updateValues(-1, 0);
    second->updateValues(0.5, 0);
    // Moves the tick count on, so the first check evaluates the inputs. The second check falls on
    // the same tick and gets the cached answer.
    step();
    EXPECT_TRUE(action->check());
    EXPECT_EQ(action->get_x(), 0.5);
    EXPECT_EQ(action->toString(), "ArcAction(ANALOG) name:aim x/y:0.5,0");
    EXPECT_TRUE(action->check());
    EXPECT_EQ(action->get_x(), 0) << "a cached answer clears the values";
    EXPECT_EQ(action->toString(), "ArcAction(ANALOG) name:aim x/y:null,null");
}

TEST_F(ArcActionAnalogSteps, MouseMotionIsScaledFilteredAndInverted) {
    auto& mouse = arc::ArcG::mouse;
    auto  motion = make<arc::ArcActionInputAnalogMouseMotion>(1, 3, 0, 0.5, true, false);
    // The third argument asked for 0 pixels per unit; the input raises it to 1.
    EXPECT_EQ(motion->pixelsPerUnit, 1);
    mouse->x = 10;
    mouse->y = 4;
    motion->update();
    EXPECT_EQ(motion->x, 10) << "the first update measures from (0, 0)";
    EXPECT_EQ(motion->y, -4) << "y inverted";
    // With the defaults, 1 pixel becomes 0.1, which is exactly the dead zone, and 0.5 becomes
    // 0.05, which is dropped to 0.
    auto tenth = make<arc::ArcActionInputAnalogMouseMotion>(1);
    tenth->updateXYPosition(1, 0.5);
    EXPECT_DOUBLE_EQ(tenth->x, 0.1) << "equal to the dead zone passes";
    EXPECT_EQ(tenth->y, 0) << "below it does not";
}

TEST_F(ArcActionAnalogSteps, DragMotionCountsOnlyWhileTheButtonIsDown) {
    auto& mouse = arc::ArcG::mouse;
    auto  drag = make<arc::ArcActionInputAnalogClickAndDragMouseMotion>(-1, 1, 3, 1, 0.1);
    // The button is up, so there is no motion, but the position is remembered. After the press,
    // moving to 8 therefore gives 8 - 5 = 3 and not 8.
    drag->updateXYPosition(5, 5);
    EXPECT_EQ(drag->x, 0);
    mouse->leftButton()->press();
    drag->updateXYPosition(8, 5);
    EXPECT_EQ(drag->x, 3) << "only the movement since the previous update";
    // No button has the id -7, so this input stays at rest even though the left button is still
    // held.
    auto none = make<arc::ArcActionInputAnalogClickAndDragMouseMotion>(-7, 1, 3, 1, 0.1);
    none->updateXYPosition(8, 5);
    EXPECT_EQ(none->x, 0);
}

TEST_F(ArcActionAnalogSteps, ThePositionMovesAnAxisWhileItChanges) {
    auto& mouse = arc::ArcG::mouse;
    auto  position = make<arc::ArcActionInputAnalogMousePosition>(1, 0);
    auto  action = make<ArcActionAnalog>("point");
    action->add(position);
    // Frames without the mouse's own update, which would take the position from the platform's pointer.
    mouse->x = 30;
    mouse->y = 20;
    game->ticks += 17;
    EXPECT_TRUE(action->check());
    EXPECT_EQ(action->get_y(), 20);
    // The tick has to move on again, or check would return its cached answer instead of comparing
    // the unchanged position with the last one.
    game->ticks += 17;
    EXPECT_FALSE(action->check()) << "standing still";
}

}  // namespace

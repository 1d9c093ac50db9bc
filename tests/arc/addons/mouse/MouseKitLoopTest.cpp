/*
 * Plays presses, moves and releases into a running game as SDL events and checks what the mouse
 * plugin and its extended sprites make of them. A sprite under the mouse offers itself as a
 * candidate in the step of the press, and the plugin picks one winner in the step after, which is
 * why a full click takes two frames. Later moves drag the winner, and the release stops or throws
 * it. Target, drag flag, sort settings and candidates are static members of ArcMouseControl, so
 * the tests share them and rely on the fixture's teardown to reset them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "MouseKitFixture.h"
#include "arc/addons/mouse/ArcMouseSpring.h"
#include "arc/input/mouse/ArcMouse.h"
#include "arc/math/ArcPoint.h"
#include "arc/math/ArcRect.h"
#include "dais/display/BitmapData.h"

namespace {

using arc::ArcExtendedSprite;
using arc::ArcMouseControl;
using mousekit::MouseKit;
using SpritePtr = std::shared_ptr<ArcExtendedSprite>;

TEST_F(MouseKit, APressGoesToOneCandidateInTheStepAfterIt) {
    auto target = sprite(10, 10);
    target->enableMouseClicks(false);
    int pressedAt = -1, steps = 0;
    // Packs both callback arguments into one number. They are relative to the sprite: a press at
    // (15, 17) on a sprite at (10, 10) gives 5 and 7, hence 507. The initial -1 would show that no
    // call came.
    target->mousePressedCallback = lang::detached([&](ArcExtendedSprite*, int x, int y) { pressedAt = x * 100 + y; });
    press(15, 17);
    frames(1);
    ++steps;
    EXPECT_FALSE(target->isPressed) << "offered in the step of the press";
    ASSERT_EQ(arc::ArcMouseControlTestAccess::candidates().size(), 1u);
    frames(1);
    EXPECT_TRUE(target->isPressed) << "assigned in the next";
    EXPECT_EQ(ArcMouseControl::clickTarget(), target);
    EXPECT_EQ(target->get_clicks(), 1);
    EXPECT_EQ(pressedAt, 5 * 100 + 7);
    EXPECT_TRUE(arc::ArcMouseControlTestAccess::candidates().empty());
    release(15, 17);
    frames(1);
    EXPECT_FALSE(target->isPressed);
    EXPECT_EQ(ArcMouseControl::clickTarget(), nullptr);
}

// Each row overlaps two sprites and names the one that must take the press. Ascending order
// favours the larger key: with y 20 and 30 the second sprite wins. The priority row gives the
// first sprite the larger y, so the second can win there through its priorityID of 5 against 1. In
// the unknown-field row y would also favour the first, but both keys count as 0 and the tie goes
// to the second.
TEST_F(MouseKit, OverlappingCandidatesAreRankedBySortFieldAndOrderWithTheLastOfferedWinningTies) {
    struct Case {
        std::string name, sortIndex;
        int         order;
        double      firstY, secondY;
        int         firstPriority, secondPriority;
        int         winner;  // 0: the sprite added first, 1: the one added second
    };
    const Case cases[] = {
        {"lower wins ascending", "y", ArcMouseControl::ASCENDING, 20, 30, 0, 0, 1},
        {"upper wins descending", "y", ArcMouseControl::DESCENDING, 20, 30, 0, 0, 0},
        {"lower wins added first", "y", ArcMouseControl::ASCENDING, 30, 20, 0, 0, 0},
        {"equal keys: last offered", "y", ArcMouseControl::ASCENDING, 20, 20, 0, 0, 1},
        {"equal keys after truncation", "y", ArcMouseControl::DESCENDING, 20.7, 20.2, 0, 0, 1},
        {"priority", "priorityID", ArcMouseControl::ASCENDING, 30, 20, 1, 5, 1},
        {"unknown field counts 0", "noSuchField", ArcMouseControl::ASCENDING, 30, 20, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ArcMouseControl::sortIndex = c.sortIndex;
        ArcMouseControl::sortOrder = c.order;
        // Both sprites are 40 pixels square, so in each row they share the area from y 30 to 60,
        // and the click at (20, 45) lands on both.
        SpritePtr pair[] = {sprite(10, c.firstY, 40), sprite(10, c.secondY, 40)};
        pair[0]->priorityID = c.firstPriority;
        pair[1]->priorityID = c.secondPriority;
        click(20, 45);
        EXPECT_TRUE(pair[c.winner]->isPressed);
        EXPECT_FALSE(pair[1 - c.winner]->isPressed);
        // The button has to come up and the pair has to go before the next row, or that row's
        // press would meet a held button or sprites left over from this one.
        release(20, 45);
        frames(1);
        for (const auto& s : pair) {
            arc::ArcG::get_state()->remove(s, true);
            s->destroy();
        }
    }
}

// The grab point is taken when the drag starts: the mouse at (20, 18) over a sprite at (10, 10)
// gives the offset (10, 8), and every later position is the mouse less that offset. A mouse at
// (33, 24) therefore puts the sprite at (23, 16). Bounds limit the whole sprite, not its corner.
TEST_F(MouseKit, ADragFollowsTheMouseFromTheGrabPointInsideItsBoundsAndSnaps) {
    auto         target = sprite(10, 10);
    arc::ArcRect bounds;
    bounds.set(0, 0, 60, 60);
    target->enableMouseDrag(false, false, 255, &bounds);
    std::vector<std::string> seen;
    target->mouseStartDragCallback = lang::detached([&](ArcExtendedSprite*, int x, int y) {
        seen.push_back("start " + std::to_string(x) + "," + std::to_string(y));
    });
    target->mouseStopDragCallback = lang::detached([&](ArcExtendedSprite*, int x, int y) {
        seen.push_back("stop " + std::to_string(x) + "," + std::to_string(y));
    });
    click(15, 15);
    EXPECT_FALSE(target->isDragged) << "a press that has not moved does not drag";
    move(20, 18);
    frames(1);
    EXPECT_TRUE(target->isDragged);
    EXPECT_TRUE(ArcMouseControl::isDragging);
    EXPECT_EQ(ArcMouseControl::dragTarget.lock(), target);
    EXPECT_EQ(target->get_x(), 10) << "held by the point under the mouse when the drag started";
    move(33, 24);
    frames(1);
    EXPECT_EQ(target->get_x(), 23);
    EXPECT_EQ(target->get_y(), 16);
    // The mouse alone would put x at 90 - 10 = 80; the right edge of the bounds at 60 less the
    // sprite's width of 16 stops it at 44.
    move(90, 24);
    frames(1);
    EXPECT_EQ(target->get_x(), 44) << "kept inside the bounds";
    target->enableMouseSnap(8, 8, true, true);
    // Snapping rounds down to the grid: 40 - 10 = 30 becomes 24, and 31 - 8 = 23 becomes 16.
    move(40, 31);
    frames(1);
    EXPECT_EQ(target->get_x(), 24) << "30 snapped to the grid of 8";
    EXPECT_EQ(target->get_y(), 16) << "23 snapped";
    // Move and release arrive in the same step. The snapped sprite covers x from 24 up to 40, so
    // the mouse at 41 is just past it and the stop callback gets -1,-1 instead of a local
    // position.
    move(41, 31);
    release(41, 31);
    frames(1);
    EXPECT_FALSE(target->isDragged);
    EXPECT_EQ(target->get_x(), 24);
    EXPECT_EQ(seen, (std::vector<std::string>{"start 10,8", "stop -1,-1"})) << "the release is off the snapped sprite";
}

TEST_F(MouseKit, TheDragWrittenFromOutsideHoldsOffTheNextDragAndIsStoppedByClear) {
    auto target = sprite(10, 10);
    target->enableMouseDrag();
    // The flag is set without a drag target, as outside code might do. The press itself is still
    // taken, but the sprite's own drag must wait.
    ArcMouseControl::isDragging = true;
    click(15, 15);
    move(20, 18);
    frames(1);
    EXPECT_FALSE(target->isDragged) << "no drag starts while one is in progress";
    EXPECT_EQ(ArcMouseControl::dragTarget.lock(), nullptr);
    // The button is still down from the click, so once the flag is cleared the next move is enough
    // to start the drag; no new press is needed.
    ArcMouseControl::isDragging = false;
    move(22, 20);
    frames(1);
    EXPECT_TRUE(target->isDragged);
    EXPECT_EQ(ArcMouseControl::dragTarget.lock(), target);
    release(22, 20);
    frames(1);

    auto other = sprite(60, 60);
    other->enableMouseDrag();
    int stops = 0;
    other->mouseStopDragCallback = lang::detached([&](ArcExtendedSprite*, int, int) { ++stops; });
    // Here the sprite is put into its drag directly and then handed to the plugin through the two
    // public fields. No mouse press is involved, so clear has to find the sprite through
    // dragTarget.
    other->startDrag();
    ArcMouseControl::dragTarget = other;
    ArcMouseControl::isDragging = true;
    ArcMouseControl::clear();
    EXPECT_FALSE(other->isDragged) << "the plugin ends the drag of the target it was given";
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(ArcMouseControl::isDragging);
    EXPECT_EQ(ArcMouseControl::dragTarget.lock(), nullptr);
}

// The velocity is the mouse movement of the release step times the two throw factors: from (15,
// 15) to (21, 13) is 6 and -2, so 6 * 40 = 240 and -2 * 10 = -20.
TEST_F(MouseKit, AThrowTakesTheScreenMovementOfTheLastStep) {
    auto target = sprite(10, 10);
    target->enableMouseThrow(40, 10);
    EXPECT_TRUE(target->clickable) << "neither clicks nor drag were on";
    click(15, 15);
    ASSERT_TRUE(target->isPressed);
    // Both events go in before one frame, so the step that sees the release also sees the
    // movement. With a frame between them, the release step would have no movement to throw with.
    move(21, 13);
    release(21, 13);
    frames(1);
    EXPECT_EQ(target->velocity->get_x(), 240);
    EXPECT_EQ(target->velocity->get_y(), -20);
}

TEST_F(MouseKit, PixelPerfectClicksIgnoreClearPixels) {
    auto target = sprite(10, 10);
    // The left eight columns stay transparent and the right eight are opaque. With the sprite at x
    // 10, the click at 12 falls on column 2 and the one at 20 on column 10.
    auto pixels = lang::make<dais::BitmapData>(16, 16, true, 0);
    pixels->fillRect(dais::Rectangle(8, 0, 8, 16), 0xFFFFFFFF);
    target->set_pixels(pixels);
    target->enableMouseClicks(false, true, 255);
    click(12, 12);
    EXPECT_FALSE(target->isPressed) << "over a clear pixel";
    release(12, 12);
    frames(1);
    click(20, 12);
    EXPECT_TRUE(target->isPressed);
}

// The sprite reaches from 10 to 50 on both axes while the zone ends at 30. The points (40, 40) and
// (35, 20) both lie on the sprite, so it is the zone that refuses the first press and ends the
// later one.
TEST_F(MouseKit, AZoneKeepsPressesInsideIt) {
    auto         target = sprite(10, 10, 40);
    arc::ArcRect zone;
    zone.set(0, 0, 30, 30);
    ArcMouseControl::mouseZone = &zone;
    click(40, 40);
    EXPECT_FALSE(target->isPressed) << "outside the zone no candidate is taken";
    release(40, 40);
    frames(1);
    click(20, 20);
    ASSERT_TRUE(target->isPressed);
    move(35, 20);
    frames(1);
    EXPECT_FALSE(target->isPressed) << "leaving the zone ends the press";
}

// The release comes one step after the press, before the candidate has been weighed, so the offer
// could linger in the static list. The next press at (100, 100) is far from the sprite, which ends
// at 26, and must find no winner.
TEST_F(MouseKit, CandidatesOfAPressThatEndedUnweighedDoNotWinTheNextPress) {
    auto stale = sprite(10, 10);
    press(15, 15);
    frames(1);
    ASSERT_EQ(arc::ArcMouseControlTestAccess::candidates().size(), 1u);
    release(15, 15);
    frames(1);
    move(100, 100);
    press(100, 100);
    frames(2);
    EXPECT_FALSE(stale->isPressed) << "the press was nowhere near it";
    EXPECT_EQ(ArcMouseControl::clickTarget(), nullptr);
}

// The test keeps its own reference to the sprite throughout, so the targets cannot read as null
// merely because a weak pointer expired: destroy itself has to withdraw the sprite from the
// plugin. The release afterwards runs the plugin with the button going up and no target.
TEST_F(MouseKit, ADestroyedSpriteIsNoLongerThePluginsTarget) {
    auto target = sprite(10, 10);
    target->enableMouseDrag();
    target->enableMouseThrow(10, 10);
    click(15, 15);
    move(20, 20);
    frames(1);
    ASSERT_EQ(ArcMouseControl::dragTarget.lock(), target);
    arc::ArcG::get_state()->remove(target, true);
    target->destroy();
    EXPECT_EQ(ArcMouseControl::clickTarget(), nullptr);
    EXPECT_EQ(ArcMouseControl::dragTarget.lock(), nullptr);
    EXPECT_FALSE(ArcMouseControl::isDragging);
    release(20, 20);
    frames(1);

    auto offered = sprite(50, 50);
    press(55, 55);
    frames(1);
    offered->destroy();
    EXPECT_TRUE(arc::ArcMouseControlTestAccess::candidates().empty()) << "a destroyed candidate is withdrawn";
}

// Without a destroy call nothing tells the plugin that the sprite is gone, so it may hold targets
// and candidates by weak reference alone. The inner blocks end the test's own reference, leaving
// the weak pointers to show whether anything else still holds the sprite.
TEST_F(MouseKit, ASpriteItsStateDropsWithoutDestroyIsFreedAndNeverCalled) {
    std::weak_ptr<ArcExtendedSprite> dropped;
    int                              calls = 0;
    {
        auto target = sprite(10, 10);
        target->enableMouseDrag();
        target->mouseReleasedCallback = lang::detached([&](ArcExtendedSprite*, int, int) { ++calls; });
        target->mouseStopDragCallback = lang::detached([&](ArcExtendedSprite*, int, int) { ++calls; });
        click(15, 15);
        move(20, 20);
        frames(1);
        ASSERT_EQ(ArcMouseControl::dragTarget.lock(), target);
        dropped = target;
        arc::ArcG::get_state()->remove(target, true);
    }
    EXPECT_TRUE(dropped.expired()) << "the plugin does not keep its target alive";
    release(20, 20);
    frames(1);
    EXPECT_EQ(calls, 0);

    std::weak_ptr<ArcExtendedSprite> offered;
    {
        auto candidate = sprite(50, 50);
        candidate->mousePressedCallback = lang::detached([&](ArcExtendedSprite*, int, int) { ++calls; });
        move(55, 55);
        press(55, 55);
        frames(1);
        ASSERT_EQ(arc::ArcMouseControlTestAccess::candidates().size(), 1u);
        offered = candidate;
        arc::ArcG::get_state()->remove(candidate, true);
    }
    EXPECT_TRUE(offered.expired()) << "nor its candidates";
    // This is the step that would weigh the candidate; it has to pass over the expired entry and
    // leave the press without a target.
    frames(1);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(ArcMouseControl::clickTarget(), nullptr);
}

TEST_F(MouseKit, ASpriteMayRemoveAndDestroyItselfFromItsOwnCallback) {
    struct Case {
        const char*                      what;
        bool                             drag;
        // A pointer to member lets one loop install the same callback in a different slot of the
        // sprite for each row.
        ArcExtendedSprite::MouseCallback ArcExtendedSprite::*callback;
    };
    const Case cases[] = {
        {"on press", false, &ArcExtendedSprite::mousePressedCallback},
        {"on release", false, &ArcExtendedSprite::mouseReleasedCallback},
        {"at the end of a thrown drag", true, &ArcExtendedSprite::mouseStopDragCallback},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::weak_ptr<ArcExtendedSprite> weak;
        int                              calls = 0;
        {
            auto target = sprite(10, 10);
            target->enableMouseClicks(false);
            if (c.drag) target->enableMouseDrag();
            target->enableMouseThrow(10, 10);
            // Only its group holds it; the callback lets the group drop it and then reads its own captures.
            (*target).*c.callback = lang::detached([&calls](ArcExtendedSprite* self, int, int) {
                // The group wants a shared pointer, which the sprite supplies from the raw one
                // passed in. Removing it drops the last lasting reference, so whoever makes the
                // call must hold the sprite until the callback has returned.
                arc::ArcG::get_state()->remove(self->self<arc::ArcBasic>(), true);
                self->destroy();
                ++calls;
            });
            weak = target;
        }
        click(15, 15);
        if (c.drag) {
            move(25, 25);
            frames(1);
        }
        // In the press row the sprite is already gone by now and the release finds no target. In
        // the release row the mouse at 25 is still over the sprite, which covers 10 up to 26.
        release(25, 25);
        frames(1);
        EXPECT_EQ(calls, 1);
        EXPECT_TRUE(weak.expired()) << "freed once the call returned";
        EXPECT_EQ(ArcMouseControl::clickTarget(), nullptr);
        EXPECT_EQ(ArcMouseControl::dragTarget.lock(), nullptr);
        // The plugin keeps this flag apart from the target pointer. An expired pointer would read
        // as null anyway, so the flag is checked too, to show that the press was really ended.
        EXPECT_FALSE(arc::ArcMouseControlTestAccess::hasClickTarget());
        EXPECT_FALSE(ArcMouseControl::isDragging);
    }
}

// Clear ends both the drag and the press, so each callback runs once even though no release event
// arrives. It also drops the stored click position and the speed left by the last move.
TEST_F(MouseKit, ClearDuringADragStopsItOnce) {
    auto target = sprite(10, 10);
    target->enableMouseDrag();
    target->enableMouseSnap(4, 4, false, true);
    int stops = 0, releases = 0;
    target->mouseStopDragCallback = lang::detached([&](ArcExtendedSprite*, int, int) { ++stops; });
    target->mouseReleasedCallback = lang::detached([&](ArcExtendedSprite*, int, int) { ++releases; });
    click(15, 15);
    move(23, 23);
    frames(1);
    ASSERT_TRUE(target->isDragged);
    ArcMouseControl::clear();
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(releases, 1);
    EXPECT_FALSE(target->isDragged);
    EXPECT_EQ(arc::ArcMouseControlTestAccess::clickCoords(), nullptr);
    EXPECT_EQ(ArcMouseControl::speedX(), 0);
}

// While the button is held, moving the mouse to x 60 pulls the sprite to the right and gives the
// spring a velocity. After the release the next update zeroes velocity and displacement, so a
// later press does not inherit the old motion.
TEST_F(MouseKit, TheSpringActsOnlyWhilePressedAndStartsFromRestAtEachPress) {
    auto target = sprite(10, 10);
    auto spring = target->enableMouseSpring();
    click(15, 15);
    ASSERT_TRUE(target->isPressed);
    move(60, 15);
    frames(1);
    EXPECT_GT(target->get_x(), 10);
    EXPECT_NE(arc::ArcMouseSpringTestAccess::vx(*spring), 0);
    release(60, 15);
    frames(1);
    EXPECT_EQ(arc::ArcMouseSpringTestAccess::vx(*spring), 0) << "reset in every update without the press";
    EXPECT_EQ(arc::ArcMouseSpringTestAccess::dx(*spring), 0);
}

}  // namespace

/*
 * Checks the button's state machine and the label that follows it. The pointer is moved and
 * pressed through the fixture; an update then compares it with the button, sets the status, starts
 * the matching animation and fires over, down or out, while a release arrives straight from the
 * stage between updates. The events recorded by the fixture are compared in order after each
 * stage. Further tests cover which mouse buttons count, how alpha, offset and scroll factor reach
 * the label, and callbacks that destroy their own button.
 */
#include "arc/ui/ArcTypedButton.h"

#include <gtest/gtest.h>

#include "ButtonFixture.h"
#include "arc/animation/ArcAnimation.h"
#include "arc/animation/ArcAnimationController.h"
#include "arc/graphics/atlas/ArcAtlas.h"
#include "arc/input/ArcInput.h"
#include "arc/math/ArcPoint.h"
#include "dais/display/BitmapData.h"

namespace arc::test {
namespace {

using keel::MouseButton;
using ArcTypedButtonTest = ButtonFixture;

constexpr int NORMAL = ArcTypedButtonBase::NORMAL, HIGHLIGHT = ArcTypedButtonBase::HIGHLIGHT,
              PRESSED = ArcTypedButtonBase::PRESSED;

// Gives an empty string both when no animation is current and when the current one has no name.
std::string playing(ArcTypedButtonBase& b) {
    auto current = b.animation->get_curAnim();
    return current ? current->name.value_or("") : "";
}

TEST_F(ArcTypedButtonTest, ANewButtonIsNormalAndItsFirstVisibleUpdateStartsTheNormalAnimation) {
    auto b = watched();
    EXPECT_EQ(b->get_status(), NORMAL);
    EXPECT_EQ(b->frameWidth, 80);
    EXPECT_EQ(b->frameHeight, 20);
    EXPECT_EQ(b->get_numFrames(), 3);
    EXPECT_EQ(b->scrollFactor->get_x(), 0);
    EXPECT_EQ(b->scrollFactor->get_y(), 0);
    // -1 matches no status, so the first update sees a change and starts the normal animation.
    EXPECT_EQ(b->lastStatus, -1);
    EXPECT_EQ(playing(*b), "");
    // Outside the 80 x 20 button, so the update leaves the status alone.
    moveTo(300, 200);
    frame();
    EXPECT_EQ(playing(*b), "normal");
    EXPECT_EQ(b->lastStatus, NORMAL);
    EXPECT_EQ(b->animation->get_frameIndex(), 0);
    EXPECT_EQ(events(), Events{});
}

TEST_F(ArcTypedButtonTest, AFullClickGoesOverDownUpAndOverAgain) {
    // Each check of events() sees only what was fired since the one before, so the order of these
    // checks matters.
    auto b = watched();
    moveTo(20, 15);
    frame();
    EXPECT_EQ(b->get_status(), HIGHLIGHT);
    EXPECT_EQ(playing(*b), "highlight");
    EXPECT_EQ(events(), Events{"over"});

    down();
    frame();
    EXPECT_EQ(b->get_status(), PRESSED);
    EXPECT_EQ(playing(*b), "pressed");
    EXPECT_EQ(b->animation->get_frameIndex(), 2);
    EXPECT_EQ(b->currentInput, mouse->leftButton());
    EXPECT_EQ(events(), Events{"down"});
    // Holding the button down fires nothing more.
    frame();
    EXPECT_EQ(events(), Events{});

    up();  // between updates, from the stage
    // The release sets the status to normal even though the pointer is still over the button; the
    // next update finds it there and fires over a second time.
    EXPECT_EQ(b->get_status(), NORMAL);
    EXPECT_EQ(b->currentInput, nullptr);
    EXPECT_EQ(events(), Events{"up"});
    frame();
    EXPECT_EQ(b->get_status(), HIGHLIGHT);
    EXPECT_EQ(events(), Events{"over"});

    moveTo(200, 200);
    frame();
    EXPECT_EQ(b->get_status(), NORMAL);
    EXPECT_EQ(events(), Events{"out"});
}

TEST_F(ArcTypedButtonTest, ReleasingAfterThePointerLeftEndsThePressWithOutNotUp) {
    auto b = watched();
    moveTo(20, 15);
    down();
    frame();
    EXPECT_EQ(events(), Events{"down"});
    // Leaving ends the press, so the release that follows has nothing to report.
    moveTo(200, 200);
    frame();
    EXPECT_EQ(b->get_status(), NORMAL);
    EXPECT_EQ(events(), Events{"out"});
    up();
    frame();
    EXPECT_EQ(events(), Events{});
}

TEST_F(ArcTypedButtonTest, TheButtonIsAnInputWithItsOwnPressState) {
    auto b = watched();
    moveTo(20, 15);
    down();
    frame();
    // Pressed in the update, then stepped at its end: a press lasts as just pressed for one update.
    EXPECT_TRUE(b->get_pressed());
    EXPECT_FALSE(b->get_justReleased());
    // The handler is called directly, outside an update, so that the just-pressed state can be
    // read before an update steps it on.
    b->input->current = ArcInput::RELEASED;
    b->onDownHandler();
    EXPECT_TRUE(b->get_justPressed());
    up();
    EXPECT_TRUE(b->get_justReleased());
    EXPECT_TRUE(b->get_released());
    // Released between updates: the next update still sees the release, the one after it no longer.
    frame();
    EXPECT_TRUE(b->get_justReleased());
    frame();
    EXPECT_TRUE(b->get_released());
    EXPECT_FALSE(b->get_justReleased());
}

TEST_F(ArcTypedButtonTest, AnInvisibleButtonKeepsItsStatusButStepsItsPressState) {
    auto b = watched();
    moveTo(20, 15);
    down();
    frame();
    ASSERT_EQ(b->get_status(), PRESSED);
    ASSERT_TRUE(b->get_justPressed());
    // Hidden, the button ignores both the pointer's leaving and the release from the stage, so the
    // status stays pressed. Its press state is still stepped from just pressed to pressed.
    b->set_visible(false);
    moveTo(200, 200);
    frame();
    EXPECT_EQ(b->get_status(), PRESSED);
    EXPECT_TRUE(b->get_pressed());
    EXPECT_FALSE(b->get_justPressed());
    up();
    EXPECT_EQ(b->get_status(), PRESSED);
    EXPECT_EQ(events(), Events{"down"});
}

TEST_F(ArcTypedButtonTest, AHeldButtonMovedOntoTheButtonPressesItOnlyWithSwiping) {
    for (bool swiping : {true, false}) {
        // The second round uses a button 100 pixels further right, clear of the first one's
        // 80-pixel width.
        auto b = watched(10 + (swiping ? 0 : 100), 10);
        b->allowSwiping = swiping;
        // The press starts away from the button and is then dragged onto it. With swiping this
        // counts as a press, without it only as over.
        moveTo(300, 200);
        down();
        frame();
        moveTo(b->get_x() + 5, 15);
        frame();
        EXPECT_EQ(b->get_status(), swiping ? PRESSED : HIGHLIGHT) << swiping;
        EXPECT_EQ(events(), swiping ? Events{"down"} : Events{"over"}) << swiping;
        up();
        b->destroy();
        // Throws away what this round fired, so the next one starts with an empty list.
        events();
    }
}

TEST_F(ArcTypedButtonTest, ARightButtonPressEndsThroughOutAfterItsRelease) {
    auto b = watched();
    // The button answers to the right mouse button alone, whose id is -3.
    b->mouseButtons = {-3};
    moveTo(20, 15);
    frame();
    EXPECT_EQ(events(), Events{"over"});
    down(MouseButton::Right);
    frame();
    EXPECT_EQ(b->get_status(), PRESSED);
    EXPECT_EQ(events(), Events{"down"});
    // The release alone fires nothing here, unlike that of the left button; the press is ended by
    // the next update.
    up(MouseButton::Right);
    EXPECT_EQ(events(), Events{});
    frame();
    // Within one update the over test (a normal button: over) runs before the leave rule (out).
    EXPECT_EQ(events(), (Events{"out"}));
    EXPECT_EQ(b->get_status(), NORMAL);
    // The pointer has not moved, so one update later it counts as over again.
    frame();
    EXPECT_EQ(events(), Events{"over"});
}

TEST_F(ArcTypedButtonTest, TheFirstListedMouseButtonAnswersTheOverTest) {
    auto b = watched();
    // -1, the left button, comes first and settles the over test, so the right press changes
    // nothing although -3 is listed too.
    b->mouseButtons = {-1, -3};
    moveTo(20, 15);
    frame();
    events();
    down(MouseButton::Right);
    frame();
    EXPECT_EQ(b->get_status(), HIGHLIGHT);
    EXPECT_EQ(events(), Events{});
}

TEST_F(ArcTypedButtonTest, UnknownMouseButtonIdsAreSkipped) {
    auto b = watched();
    // An id that names no button is passed over, and the search goes on to -1.
    b->mouseButtons = {7, -1};
    moveTo(20, 15);
    frame();
    EXPECT_EQ(b->get_status(), HIGHLIGHT);
}

TEST_F(ArcTypedButtonTest, WithTheMouseDisabledNothingHighlightsOrPresses) {
    auto b = watched();
    mouse->enabled = false;
    moveTo(20, 15);
    frame();
    EXPECT_EQ(b->get_status(), NORMAL);
    // A press is ignored as well, not just the highlight.
    down();
    frame();
    EXPECT_EQ(b->get_status(), NORMAL);
    EXPECT_EQ(events(), Events{});
}

TEST_F(ArcTypedButtonTest, APressedButtonGetsUpFromTheStageWithTheMouseDisabled) {
    auto b = watched();
    moveTo(20, 15);
    down();
    frame();
    ASSERT_EQ(events(), Events{"down"});
    // Disabling the mouse stops the button's updates from reacting, but the release comes from the
    // stage and still ends the press.
    mouse->enabled = false;
    up();
    EXPECT_EQ(b->get_status(), NORMAL);
    EXPECT_EQ(events(), Events{"up"});
}

TEST_F(ArcTypedButtonTest, LabelAlphaIsTheButtonsAlphaTimesTheStatusFactor) {
    auto b = watched();
    auto label = lang::make<ArcSprite>();
    b->set_label(label);
    b->set_alpha(0.5);
    struct Case {
        // The status factors are 0.8, 1 and 0.5, each multiplied by the button's alpha of 0.5.
        int    status;
        double alpha;
    } cases[] = {{NORMAL, 0.4}, {HIGHLIGHT, 0.5}, {PRESSED, 0.25}};
    for (const Case& c : cases) {
        b->set_status(c.status);
        EXPECT_DOUBLE_EQ(label->get_alpha(), c.alpha) << c.status;
    }
    // No table entry for the status: the label's alpha stays.
    b->set_status(7);
    // 0.25 is left over from the pressed status, the last one set in the loop.
    EXPECT_DOUBLE_EQ(label->get_alpha(), 0.25);
}

TEST_F(ArcTypedButtonTest, TheLabelFollowsTheButtonByTheOffsetOfItsStatus) {
    auto b = watched();
    auto label = lang::make<ArcSprite>();
    b->set_label(label);
    // The normal offset is zero, so the label lies exactly on the button.
    EXPECT_EQ(label->get_x(), 10);
    EXPECT_EQ(label->get_y(), 10);
    b->set_status(PRESSED);
    EXPECT_EQ(label->get_y(), 10);  // the offset shows at the next placement
    b->set_y(20);
    // The button's 20 plus the pressed offset of 1.
    EXPECT_EQ(label->get_y(), 21);

    b->set_status(NORMAL);
    b->pixelPerfectPosition = true;
    b->set_x(10.7);
    // With pixelPerfectPosition the fraction is dropped: 10.7 gives 10.
    EXPECT_EQ(label->get_x(), 10);
    b->labelOffsets[NORMAL]->set(3, 0);
    // Changing an offset in place moves nothing by itself; setting x again, even to the same
    // value, places the label.
    b->set_x(10.7);
    EXPECT_EQ(label->get_x(), 13);
}

TEST_F(ArcTypedButtonTest, TheLabelScrollsLikeTheButtonButKeepsItsOwnScrollFactorPoint) {
    auto      b = watched();
    auto      label = lang::make<ArcSprite>();
    ArcPoint* own = label->scrollFactor;
    b->set_label(label);
    // set_label copies the factor's values into the label's own point. If both shared one point,
    // destroying either would give it back while the other still used it.
    EXPECT_EQ(label->scrollFactor, own);
    EXPECT_NE(label->scrollFactor, b->scrollFactor);
    EXPECT_EQ(label->scrollFactor->get_x(), 0);
    b->scrollFactor->set(0.5, 0.25);
    EXPECT_EQ(label->scrollFactor->get_x(), 0.5);
    EXPECT_EQ(label->scrollFactor->get_y(), 0.25);
    // Changing a single coordinate is passed on too, not only a full set.
    b->scrollFactor->set_y(1);
    EXPECT_EQ(label->scrollFactor->get_y(), 1);

    // A label replaced and destroyed gives back its own point only: the button's stays out of the pool.
    b->set_label(lang::make<ArcSprite>());
    label->destroy();
    // Had the button's point gone back to the pool, this call could hand it out and overwrite it
    // with 9, 9.
    ArcPoint* taken = ArcPoint::get(9, 9);
    EXPECT_NE(taken, b->scrollFactor);
    EXPECT_EQ(b->scrollFactor->get_x(), 0.5);
    taken->put();
}

TEST_F(ArcTypedButtonTest, AOneFrameGraphicShowsThatFrameInEveryStatus) {
    auto b = watched();
    b->loadGraphic(lang::make<dais::BitmapData>(16, 16, true, 0xFFFF0000));
    ASSERT_EQ(b->get_numFrames(), 1);
    moveTo(15, 15);
    down();
    frame();
    EXPECT_EQ(b->get_status(), PRESSED);
    // The pressed animation plays, but with a single frame in the graphic it can show only frame
    // 0.
    EXPECT_EQ(b->animation->get_frameIndex(), 0);
    EXPECT_EQ(playing(*b), "pressed");
}

TEST_F(ArcTypedButtonTest, WithTwoCamerasThePointerIsHandledOnce) {
    auto b = watched();
    // Both cameras see the button under the pointer, so handling it once per camera would fire
    // over twice.
    auto second = lang::make<ArcCamera>(0, 0, 416, 240, 1);
    b->set_cameras(std::make_shared<ArcCameraList>(ArcCameraList{camera, second}));
    moveTo(20, 15);
    frame();
    EXPECT_EQ(events(), Events{"over"});
    second->destroy();
}

TEST_F(ArcTypedButtonTest, APressThatMovesTooFarNoLongerCountsAsOver) {
    auto b = watched();
    b->maxInputMovement = 10;
    moveTo(20, 15);
    down();
    frame();
    events();
    // 8 pixels from where the press began, within the limit of 10.
    moveTo(28, 15);
    frame();
    EXPECT_EQ(b->get_status(), PRESSED);
    // 20 pixels away is over the limit, and the press ends with out although x = 40 is still
    // inside the button.
    moveTo(40, 15);
    frame();
    EXPECT_EQ(b->get_status(), NORMAL);
    EXPECT_EQ(events(), Events{"out"});
    up();
    frame();
    // Still too far from where the left button last went down: not over, although inside the button.
    EXPECT_EQ(b->get_status(), NORMAL);
    EXPECT_EQ(events(), Events{});
}

TEST_F(ArcTypedButtonTest, StampOnAtlasFailsWhenTheLabelDoesNotFit) {
    auto b = watched();
    // A 200 x 200 label cannot fit into the 128 x 128 atlas, while the button's own frames can.
    b->set_label(lang::make<ArcSprite>(0, 0, lang::make<dais::BitmapData>(200, 200, true, 0xFF00FF00)));
    auto min = ArcPoint::get(128, 128), max = ArcPoint::get(128, 128);
    auto atlas = lang::make<ArcAtlas>("buttons", false, 1, false, min, max);
    EXPECT_FALSE(b->stampOnAtlas(*atlas));
    // The button has already moved onto the atlas when the label fails, so a false result does not
    // mean that nothing changed.
    EXPECT_EQ(b->get_graphic(), atlas->get_graphic());
    EXPECT_EQ(b->get_numFrames(), 3);
    EXPECT_EQ(b->frameHeight, 20);
    min->put();
    max->put();
    // The button uses the atlas's graphic, so it is destroyed first.
    b->destroy();
    atlas->destroy();
}

/// Each event's callback destroys its button and drops the last reference to it.
TEST_F(ArcTypedButtonTest, ACallbackThatDestroysItsButtonDoesNotCrash) {
    using Setup = std::function<std::shared_ptr<ArcButtonEvent>(ArcTypedButtonBase&)>;
    struct Case {
        const char* event;
        Setup       which;
    } cases[] = {
        {"over", [](ArcTypedButtonBase& b) { return b.onOver; }},
        {"down", [](ArcTypedButtonBase& b) { return b.onDown; }},
        {"up", [](ArcTypedButtonBase& b) { return b.onUp; }},
        {"out", [](ArcTypedButtonBase& b) { return b.onOut; }},
    };
    for (const Case& c : cases) {
        // The only owner of the button: it is made directly, so no list holds another reference.
        auto                     held = lang::make<ArcTypedButton<ArcSprite>>(10, 10);
        std::weak_ptr<ArcSprite> alive = held;
        held->set_label(lang::make<ArcSprite>());
        bool fired = false;
        // The event belongs to the button, so the callback ends up releasing the object that is
        // calling it.
        c.which(*held)->callback = lang::detached([&held, &fired] {
            fired = true;
            held->destroy();
            held = nullptr;
        });
        // Over, down, out (the pointer leaves), down again (swiped back on), then up.
        for (auto [x, pressing] : {std::pair{20, false}, {20, true}, {300, true}, {20, true}}) {
            moveTo(x, 15);
            // Pressed only once; the button then stays down while the pointer leaves and comes
            // back.
            if (pressing && !mouse->get_pressed()) down();
            step();
            // The callback may have cleared held in an earlier pass, and the remaining passes then
            // move the mouse only.
            if (held) held->update(1.0 / 60);
        }
        up();
        EXPECT_TRUE(fired) << c.event;
        EXPECT_TRUE(alive.expired()) << c.event;
        // Steps the input past the release, so the next case starts with the mouse button up.
        step();
    }
}

}  // namespace
}  // namespace arc::test

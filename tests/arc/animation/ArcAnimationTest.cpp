/*
 * Checks how a sprite's animation controller steps, finishes, restarts and reports its frames, and
 * how prerotated animations turn an angle into a frame. Tests add a named list of frame indices,
 * play it, then feed seconds to update, so each expected step can be worked out from the rate. Two
 * numbers are easily confused: get_curFrame is a position in the animation's list, while
 * get_frameIndex is the sheet frame found there. Callbacks attached after play miss the frame that
 * play itself shows.
 */
#include "arc/animation/ArcAnimation.h"

#include "AnimationFixture.h"
#include "arc/animation/ArcPrerotatedAnimation.h"
#include "lang/Error.h"

using namespace arc;

namespace {

/// Records every frame callback and finish report in order.
struct Recorder {
    std::vector<std::string> events;

    // Both callbacks capture this recorder by bare pointer, so it must still be alive whenever the
    // controller reports something.
    void attach(ArcAnimationController& controller) {
        controller.callback = lang::detached([this](const ArcAnimationController::Name&, int, int index) {
            events.push_back("frame " + std::to_string(index));
        });
        controller.finishCallback = lang::detached(
            [this](const ArcAnimationController::Name& name) { events.push_back("finish " + name.value_or("null")); });
    }
};

}  // namespace

using ArcAnimationTiming = AnimationTest;
using ArcAnimationPlaying = AnimationTest;
using ArcPrerotatedAnimationTest = AnimationTest;

TEST_F(ArcAnimationTiming, OnceThroughAtFourFramesPerSecondInEighthSteps) {
    TestSprite sprite;
    giveFrames(sprite, 6);
    sprite.animation->add("once", {3, 4, 5}, 4, false);
    Recorder recorder;
    recorder.attach(*sprite.animation);
    sprite.animation->play("once");
    EXPECT_EQ(recorder.events, std::vector<std::string>{"frame 3"});
    std::vector<int> shown;
    for (int i = 0; i < 8; ++i) {
        // At 4 frames per second the delay is 0.25, so with a strict test the timer first passes
        // it on the third update (0.375), steps, and keeps 0.125. Updates 5 and 7 pass it again.
        // The seventh finds no entry left, which is why frame 5 is reported a second time just
        // before the finish.
        sprite.animation->update(0.125);
        shown.push_back(sprite.animation->get_frameIndex());
    }
    // The second update reaches exactly one delay and does not step (the test is strict).
    EXPECT_EQ(shown, (std::vector<int>{3, 3, 4, 4, 5, 5, 5, 5}));
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"frame 3", "frame 4", "frame 5", "frame 5", "finish once"}));
    EXPECT_TRUE(sprite.animation->get_finished());
    EXPECT_EQ(sprite.shown, sprite.collection->frames[5]);

    recorder.events.clear();
    // The animation has ended, so this unforced play starts over, now from the last entry. Seven
    // updates are just enough to reach the finish.
    sprite.animation->play("once", false, true);
    for (int i = 0; i < 7; ++i) sprite.animation->update(0.125);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"frame 5", "frame 4", "frame 3", "frame 3", "finish once"}));
}

TEST_F(ArcAnimationTiming, LoopingStepsSeveralEntriesInOneUpdate) {
    TestSprite sprite;
    giveFrames(sprite, 3);
    sprite.animation->add("spin", {0, 1, 2}, 4, true);
    sprite.animation->play("spin");
    std::vector<int> steps;
    sprite.animation->callback =
        lang::detached([&](const ArcAnimationController::Name&, int, int index) { steps.push_back(index); });
    // Each step takes 0.25 off the timer: 0.875, 0.625, 0.375, 0.125. That makes three steps, the
    // last wrapping to entry 0, and the 0.125 left over must be kept for the next update.
    sprite.animation->update(0.875);
    EXPECT_EQ(steps, (std::vector<int>{1, 2, 0}));
    EXPECT_DOUBLE_EQ(sprite.animation->get_curAnim()->get_frameTimer(), 0.125);
    EXPECT_FALSE(sprite.animation->get_finished());
}

TEST_F(ArcAnimationTiming, ZeroRateShowsTheStartAndEndsAtOnce) {
    TestSprite sprite;
    giveFrames(sprite, 3);
    sprite.animation->add("still", {2, 1}, 0);
    Recorder recorder;
    recorder.attach(*sprite.animation);
    sprite.animation->play("still");
    // With a rate of 0 there is no delay to wait for: play shows the first entry, frame 2, and
    // ends there. The finish is reported twice, and this list pins that down.
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"frame 2", "finish still", "finish still"}));
    sprite.animation->update(10);
    EXPECT_EQ(sprite.animation->get_frameIndex(), 2);
    EXPECT_TRUE(sprite.animation->get_finished());
}

TEST_F(ArcAnimationPlaying, StartPositionsClampAndCountFromTheEndWhenReversed) {
    TestSprite sprite;
    giveFrames(sprite, 4);
    sprite.animation->add("walk", {0, 1, 2, 3}, 10);
    struct Case {
        bool reversed;
        int  start;
        int  entry;
    };
    // A start beyond the list is clamped to the last entry, then a reversed play counts it back
    // from the end: start 7 becomes 3, and 3 - 3 gives entry 0, while start 1 gives 3 - 1 = 2.
    for (const Case& c : {Case{false, 7, 3}, Case{true, 7, 0}, Case{false, 2, 2}, Case{true, 1, 2}}) {
        sprite.animation->play("walk", true, c.reversed, c.start);
        EXPECT_EQ(sprite.animation->get_curAnim()->get_curFrame(), c.entry) << c.reversed << " " << c.start;
    }
    // A start of -1 may land on any entry, so only the range can be checked; the one-entry list
    // below leaves a single possible result.
    sprite.animation->play("walk", true, false, -1);
    int random = sprite.animation->get_curAnim()->get_curFrame();
    EXPECT_TRUE(random >= 0 && random < 4);
    sprite.animation->add("one", {2}, 10);
    sprite.animation->play("one", true, false, -1);
    EXPECT_EQ(sprite.animation->get_frameIndex(), 2);
}

TEST_F(ArcAnimationPlaying, PlayResumesUnlessForcedReversedOrEnded) {
    TestSprite sprite;
    giveFrames(sprite, 4);
    sprite.animation->add("walk", {0, 1, 2, 3}, 4, false);
    auto walk = sprite.animation->getByName("walk");
    sprite.animation->play("walk");
    sprite.animation->update(0.3);
    EXPECT_EQ(walk->get_curFrame(), 1);
    sprite.animation->pause();
    // Without force, play on a paused animation only lifts the pause. The entry and the 0.05 left
    // from 0.3 - 0.25 survive, whereas the forced play below clears both.
    sprite.animation->play("walk");
    EXPECT_FALSE(walk->paused);
    EXPECT_EQ(walk->get_curFrame(), 1);
    EXPECT_DOUBLE_EQ(walk->get_frameTimer(), 0.05);
    sprite.animation->play("walk", true);
    EXPECT_EQ(walk->get_curFrame(), 0);
    EXPECT_DOUBLE_EQ(walk->get_frameTimer(), 0);

    walk->finish();
    EXPECT_EQ(walk->get_curFrame(), 3);
    sprite.animation->play("walk");
    EXPECT_EQ(walk->get_curFrame(), 0);
    EXPECT_FALSE(walk->finished);

    // A running animation turns round where it is; a finished one plays again from its new start.
    sprite.animation->update(0.3);
    sprite.animation->reverse();
    // The timer still holds 0.05 from before the turn, so 0.25 more passes the delay and steps
    // back from entry 1 to 0.
    sprite.animation->update(0.25);
    EXPECT_EQ(walk->get_curFrame(), 0);
    // Finishing jumps to the last entry in the direction of play, which is entry 0 while reversed.
    walk->finish();
    EXPECT_EQ(walk->get_curFrame(), 0);
    sprite.animation->reverse();
    EXPECT_FALSE(walk->reversed);
    EXPECT_EQ(walk->get_curFrame(), 0);
    EXPECT_FALSE(walk->finished);
    walk->finish();
    walk->reverse();
    EXPECT_EQ(walk->get_curFrame(), 3);
}

TEST_F(ArcAnimationPlaying, ResetStopsOnTheStartAndReportsOnce) {
    TestSprite sprite;
    giveFrames(sprite, 4);
    sprite.animation->add("walk", {0, 1, 2, 3}, 4);
    Recorder recorder;
    sprite.animation->play("walk");
    sprite.animation->update(0.6);
    // Attached only now, so the events hold what reset reports and nothing from play or the
    // earlier steps.
    recorder.attach(*sprite.animation);
    sprite.animation->reset();
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"frame 0", "finish walk"}));
    EXPECT_TRUE(sprite.animation->get_curAnim()->paused);
    sprite.animation->resume();
    // If resume had set it running again, one second would step three entries and show frame 3;
    // staying on 0 shows that reset really ended the animation.
    sprite.animation->update(1);
    EXPECT_EQ(sprite.animation->get_frameIndex(), 0);
}

TEST_F(ArcAnimationPlaying, ClonesShareTheFrameList) {
    TestSprite sprite;
    giveFrames(sprite, 4);
    sprite.animation->add("walk", {0, 1}, 12, false, true);
    auto walk = sprite.animation->getByName("walk");
    auto copy = std::static_pointer_cast<ArcAnimation>(walk->clone(sprite.animation.get()));
    // This compares the pointers, not the contents: both animations hold the same list, so the
    // append through the controller below also reaches the copy.
    EXPECT_EQ(copy->frames, walk->frames);
    EXPECT_EQ(copy->get_frameRate(), 12);
    EXPECT_TRUE(copy->flipX);
    EXPECT_FALSE(copy->looped);
    sprite.animation->append("walk", {3});
    EXPECT_EQ(*copy->frames, (std::vector<int>{0, 1, 3}));
    copy->destroy();
}

TEST_F(ArcPrerotatedAnimationTest, AnglesMapToTheNearestBakedStep) {
    TestSprite sprite;
    giveFrames(sprite, 36);
    sprite.baked = 10;
    sprite.animation->createPrerotated();
    auto prerotated = sprite.animation->get_prerotated();
    EXPECT_EQ(prerotated->rotations, 36);
    EXPECT_EQ(prerotated->name, "prerotated_animation");
    int calls = 0;
    sprite.animation->callback = lang::detached([&](const ArcAnimationController::Name&, int, int) { ++calls; });
    struct Case {
        double angle;
        int    step;
    };
    // The step is the angle divided by 10, rounded, then wrapped into 0 to 35. An exact half goes
    // up (5 gives 1), 359 rounds to 36 and wraps to 0, and both -10 and 710 are the same direction
    // as 350, step 35.
    for (const Case& c : {Case{4.9, 0}, Case{5, 1}, Case{359, 0}, Case{-10, 35}, Case{710, 35}}) {
        sprite.angle = c.angle;
        // No time needs to pass, since the update picks up the sprite's angle even with 0 seconds.
        sprite.animation->update(0);
        EXPECT_EQ(prerotated->get_curIndex(), c.step) << c.angle;
    }
    EXPECT_EQ(calls, 3);  // 4.9 and 710 map to the step already shown
    EXPECT_THROW(prerotated->set_angle(std::nan("")), lang::Error);
    // A refused angle must leave the shown step as it was.
    EXPECT_EQ(prerotated->get_curIndex(), 35);

    // A named animation takes over from the angle.
    sprite.animation->add("idle", {3});
    sprite.animation->play("idle");
    sprite.angle = 90;
    sprite.animation->update(0);
    EXPECT_EQ(sprite.animation->get_frameIndex(), 3);
}

TEST_F(ArcPrerotatedAnimationTest, AStepWithNoWholeTurnIsRefusedAtOnce) {
    // The number of rotations is 360 divided by the step, rounded, and must be at least 1. For 721
    // that is about 0.499, which rounds to 0 and is refused; 720 gives exactly 0.5, which rounds
    // up to a single rotation.
    for (double baked : {0.0, -0.0, 721.0, std::nan("")}) {
        EXPECT_THROW(lang::make<ArcPrerotatedAnimation>(nullptr, baked), lang::Error) << baked;
    }
    EXPECT_EQ(lang::make<ArcPrerotatedAnimation>(nullptr, 720)->rotations, 1);
    auto sixteen = lang::make<ArcPrerotatedAnimation>(nullptr, 22.5);
    // -90 is the same as 270, and 270 / 22.5 = 12. For 355 the quotient is about 15.8, which
    // rounds to 16 and wraps to 0.
    sixteen->set_angle(-90);
    EXPECT_EQ(sixteen->get_curIndex(), 12);
    sixteen->set_angle(355);
    EXPECT_EQ(sixteen->get_curIndex(), 0);
}

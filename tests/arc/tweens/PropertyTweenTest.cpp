/*
 * Checks tweens that change values other than a position on a figure: named properties of an
 * object, a plain number, an angle and a colour. Tweens of named properties look up their targets
 * and start values when their first step after any delay begins, so changes made before that count
 * and mistakes in names surface from the manager's update, not from the call that made the tween.
 * Number, angle and colour tweens are given their start values at creation. Most expected values
 * are the start plus the eased share of the difference, so the step lengths in a test determine
 * its numbers.
 */
#include <gtest/gtest.h>

#include "arc/ArcCamera.h"
#include "arc/math/ArcPoint.h"
#include "arc/tweens/TweenFixture.h"
#include "arc/tweens/misc/AngleTween.h"
#include "arc/tweens/misc/ColorTween.h"
#include "arc/tweens/misc/NumTween.h"
#include "arc/tweens/misc/VarTween.h"
#include "dais/display/Sprite.h"
#include "lang/Error.h"
#include "lang/PropertyTable.h"

namespace arc {
namespace {

class PropertyTweenTest : public test::TweenFixture {
protected:
    // Builds the record of end values. A value may itself be a record, which is how nested targets
    // are made.
    static lang::Dynamic values(std::initializer_list<std::pair<std::string, lang::Dynamic>> fields) {
        return lang::Dynamic::makeRecord(fields);
    }
    /// The text of the error the next manager update throws.
    std::string failure() {
        try {
            // The time passes whether or not an error is thrown, so this counts as an ordinary
            // step for the other tweens in the manager.
            step(0.25);
        } catch (const lang::Error& e) {
            return e.what();
        }
        return "no error";
    }
};

TEST_F(PropertyTweenTest, VarTweenMovesNamedPropertiesFromTheirValuesAtTheFirstStep) {
    auto s = sprite(10, 20);
    ArcTween::tween(s, values({{"x", 110.0}, {"y", 0}}), 1);
    s->set_x(50);  // before the first step: this is the start value
    step(0.25);
    // From 50 to 110 a quarter is 15, which gives 65; starting from the original 10 it would be
    // 35. y goes from 20 to 0 and has lost 5.
    EXPECT_EQ(s->get_x(), 65);
    EXPECT_EQ(s->get_y(), 15);
    step(0.75);
    EXPECT_EQ(s->get_x(), 110);
    EXPECT_EQ(s->get_y(), 0);
}

TEST_F(PropertyTweenTest, VarTweenReadsItsStartValuesWhenTheStartDelayIsOver) {
    auto s = sprite(0, 0);
    ArcTween::tween(s, values({{"x", 100.0}}), 1, {.startDelay = 1});
    // These steps bring the clock exactly to the end of the delay. The delay counts as over only
    // for the step after that, which leaves room to change x here.
    step(0.5, 2);
    EXPECT_EQ(s->get_x(), 0) << "nothing is written before a step begins with the delay over";
    s->set_x(60);
    step(0.5);
    EXPECT_EQ(s->get_x(), 80) << "from 60, the value at the end of the delay";
    s->set_x(0);
    step(0.25);
    // 60 + 40 * 0.75 = 90. The 0 just written is overwritten without influencing the result.
    EXPECT_EQ(s->get_x(), 90) << "the start value is read once";
}

TEST_F(PropertyTweenTest, ALoopingVarTweenKeepsTheStartValuesOfItsFirstRun) {
    auto s = sprite(0, 0);
    ArcTween::tween(s, values({{"x", 10.0}}), 1, {.type = ArcTween::LOOPING});
    step(1);
    s->set_x(500);
    step(0.5);
    // The second run again goes from 0 to 10, so half of it is 5; reading the start value anew
    // would have begun at 500.
    EXPECT_EQ(s->get_x(), 5);
}

// Only the last name of a path is written, on the object the names before it lead to. Scale starts
// at 1, so half of the way to 3 is 2.
TEST_F(PropertyTweenTest, ADottedPathWritesThroughTheObjectItNames) {
    auto s = sprite();
    ArcTween::tween(s, values({{"scale.x", 3.0}, {"velocity.y", -40}}), 1);
    step(0.5);
    EXPECT_EQ(s->scale->get_x(), 2);
    EXPECT_EQ(s->scale->get_y(), 1) << "the other coordinate is untouched";
    EXPECT_EQ(s->velocity->get_y(), -20);
}

TEST_F(PropertyTweenTest, SpriteAlphaIsClampedByItsSetter) {
    auto s = sprite();
    s->set_alpha(0.5);
    ArcTween::tween(s, values({{"alpha", 2.5}}), 1);
    step(0.5);
    // The tween computes 0.5 + 2 * 0.5 = 1.5 and the setter limits it to 1, so writes have to go
    // through the setter and not to the stored field.
    EXPECT_EQ(s->get_alpha(), 1);
    auto fade = sprite();
    ArcTween::tween(fade, values({{"alpha", 0}}), 1, {.ease = ArcEase::backIn});
    step(0.25);
    EXPECT_EQ(fade->get_alpha(), 1) << "backIn dips below 0 first, so alpha would exceed 1";
}

TEST_F(PropertyTweenTest, OvershootingEasesCarryValuesBeyondTheEnd) {
    auto s = sprite(0, 0);
    ArcTween::tween(s, values({{"x", 100.0}}), 1, {.ease = ArcEase::backOut});
    step(0.5);
    EXPECT_NEAR(s->get_x(), 108.76975, 1e-9);
    step(0.5);
    EXPECT_EQ(s->get_x(), 100);
}

// The cases separate a missing property, a missing or unusable object before the dot, a missing
// last name, a value that is not a number and a container that is not a record. The half second of
// delay has to pass without an error, as nothing is looked up until then.
TEST_F(PropertyTweenTest, PropertyErrorsComeAtTheFirstStepAfterTheDelay) {
    struct Case {
        lang::Dynamic properties;
        std::string   message;
    };
    auto s = sprite();
    for (const Case& c : {
             Case{values({{"beta", 1}}), "The object does not have the property \"beta\""},
             Case{values({{"skale.x", 1}}), "The object does not have the property \"skale\" in \"skale.x\""},
             Case{values({{"x.y", 1}}), "The object does not have the property \"x\" in \"x.y\""},
             Case{values({{"scale.z", 1}}), "The object does not have the property \"z\""},
             Case{values({{"flipX", 1}}), "The property \"flipX\" is not numeric."},
             Case{lang::Dynamic(3), "Unsupported properties container - use an object containing key/value pairs."},
         }) {
        ArcTween::tween(s, c.properties, 1, {.startDelay = 0.5});
        step(0.5);
        EXPECT_EQ(failure(), c.message);
        // Removes the failed tween, so that the next case's steps run its own tween alone.
        manager->clear();
    }
}

// NaN has a floating-point type, so a check of the type alone would accept it, and each value
// computed from it would be NaN as well.
TEST_F(PropertyTweenTest, ANaNPropertyIsNotNumeric) {
    auto s = sprite();
    s->health = std::nan("");
    ArcTween::tween(s, values({{"health", 1}}), 1);
    EXPECT_EQ(failure(), "The property \"health\" is not numeric.");
}

// A null end value is taken as 0, so "a" goes from 10 to 0 and is at 5 halfway. The target is a
// record here, and the tween is set up and added to the manager by hand.
TEST_F(PropertyTweenTest, AMissingEndValueCountsAsZeroAndRecordsOfRecordsWork) {
    lang::Dynamic target = values({{"a", 10.0}, {"inner", values({{"b", 4}})}});
    auto          t = lang::make<VarTween>();
    t->tween(target, values({{"a", nullptr}, {"inner.b", 8}}), 1);
    manager->add(t);
    step(0.5);
    EXPECT_EQ(target.get("a"), lang::Dynamic(5.0));
    EXPECT_EQ(target.get("inner").get("b"), lang::Dynamic(6.0));
}

TEST_F(PropertyTweenTest, DisplayObjectsAndCamerasTweenByName) {
    auto shape = lang::make<dais::Sprite>();
    ArcTween::tween(shape, values({{"alpha", 0}, {"rotation", 90}}), 1);
    ArcTween::tween(camera, values({{"scroll.x", 32}, {"zoom", 4}}), 1);
    step(0.5);
    EXPECT_EQ(shape->get_alpha(), 0.5);
    EXPECT_EQ(shape->get_rotation(), 45);
    EXPECT_EQ(camera->scroll->get_x(), 16);
    // Halfway to 4 the zoom is 3, so it starts from 2, not from 1.
    EXPECT_EQ(camera->get_zoom(), 3);
}

// The update handler runs before the values of that step are written, and the tween checks
// afterwards whether it is still to go on. Otherwise x would be 25.
TEST_F(PropertyTweenTest, AVarTweenThatCancelsItselfInOnUpdateWritesNothingMore) {
    auto s = sprite(0, 0);
    ArcTween::tween(s, values({{"x", 100.0}}), 1, {.onUpdate = [](ArcTween* t) { t->cancel(); }});
    step(0.25);
    EXPECT_EQ(s->get_x(), 0);
    EXPECT_TRUE(manager->get_tweens().empty());
}

// t keeps the tween itself alive, so the weak pointer expires only because the removed tween has
// dropped its reference. The fixture's list must be emptied first, as it owns the sprite as well.
TEST_F(PropertyTweenTest, DestroyDropsTheTargets) {
    auto                     s = sprite(0, 0);
    std::weak_ptr<ArcSprite> weak = s;
    auto                     t = ArcTween::tween(s, values({{"x", 100.0}}), 1);
    manager->remove(t);
    sprites.clear();
    s->destroy();
    s = nullptr;
    EXPECT_TRUE(weak.expired()) << "the tween no longer holds the sprite";
}

TEST_F(PropertyTweenTest, APingPongCancelledAfterTwoLegsBouncesOnceAndStops) {
    // The HUD's bump: down 5 pixels and back, the completion handler ending it after the second leg.
    auto s = sprite(0, 100);
    auto t =
        ArcTween::tween(s, values({{"y", 105.0}}), 0.5, {.type = ArcTween::PINGPONG, .onComplete = [](ArcTween* self) {
                                                             // The leg just finished is already counted when the
                                                             // handler runs: it sees 1 at the bottom and 2 back
                                                             // at the top.
                                                             if (self->executions == 2) self->cancel();
                                                         }});
    step(0.25);
    EXPECT_EQ(s->get_y(), 102.5);
    step(0.25);
    EXPECT_EQ(s->get_y(), 105);
    step(0.25);
    EXPECT_EQ(s->get_y(), 102.5);
    step(0.25);
    EXPECT_EQ(s->get_y(), 100);
    EXPECT_TRUE(manager->get_tweens().empty());
    // Another second, enough for two more legs, shows that the cancelled tween is not started
    // again.
    step(0.25, 4);
    EXPECT_EQ(s->get_y(), 100);
    EXPECT_EQ(t->executions, 2);
}

TEST_F(PropertyTweenTest, EachTweenOfAChainStartsFromTheValueItFindsWhenItBegins) {
    // The count-down: rise to the centre, pause, rise out; the first completion moves the text back down.
    auto s = sprite(0, 200);
    auto first = ArcTween::tween(s, values({{"y", 100.0}}), 0.5,
                                 {.onComplete = lang::detached([&](ArcTween*) { s->set_y(300); })});
    auto second = ArcTween::tween(s, values({{"y", 0}}), 0.5);
    // The second tween was created while y was 200, but it takes its start value only when its
    // turn comes, after the half second of pause.
    first->wait(0.5)->then(second);
    step(0.5);
    EXPECT_EQ(s->get_y(), 300);
    step(0.25, 2);
    EXPECT_EQ(s->get_y(), 300) << "the pause";
    step(0.25);
    // Halfway from 300 to 0. Start values read at creation would have given 100.
    EXPECT_EQ(s->get_y(), 150) << "from 300, where the completion put it";
}

TEST_F(PropertyTweenTest, NumTweenFeedsItsFunctionAndHoldsTheStartValueDuringADelay) {
    std::vector<double> seen;
    auto t = ArcTween::num(4, 8, 1, {.startDelay = 0.5}, lang::detached([&](double v) { seen.push_back(v); }));
    step(0.25, 2);
    step(0.5);
    // The function is called during the delay too, with the start value: 4 after each of the two
    // short steps, then 6 halfway to 8.
    EXPECT_EQ(seen, (std::vector<double>{4, 4, 6}));
    auto pause = ArcTween::num(0, 0, 1, {}, lang::detached([&](double v) { seen.push_back(v); }));
    step(0.25);
    // The first tween is still running and calls the same list in this update; the last entry is 0
    // because the tween added later is updated after it.
    EXPECT_EQ(seen.back(), 0);
    EXPECT_EQ(pause->value, 0);
    auto silent = ArcTween::num(0, 10, 1);
    step(0.5);
    EXPECT_EQ(silent->value, 5) << "no function: the value still runs";
    auto overshoot = ArcTween::num(0, 10, 1, {.ease = ArcEase::elasticOut});
    step(0.25);
    EXPECT_NEAR(overshoot->value, 11.25, 1e-9);
}

// The tween keeps the full angle and the sprite receives what is left after whole turns, with the
// sign kept: 365 becomes 5, -400 becomes -40 and -45 stays as it is.
TEST_F(PropertyTweenTest, AngleTweenTurnsTheSpriteByTheRemainderOfItsAngle) {
    struct Case {
        double from, to, progress, spriteAngle, tweenAngle;
    };
    for (const Case& c : {Case{350, 370, 0.25, 355, 355}, Case{350, 370, 0.75, 5, 365}, Case{350, 370, 1, 10, 370},
                          Case{-90, 0, 0.5, -45, -45}, Case{-400, -400, 1, -40, -400}}) {
        auto s = sprite();
        auto t = ArcTween::angle(s, c.from, c.to, 1);
        step(c.progress);
        EXPECT_EQ(s->get_angle(), c.spriteAngle) << c.from << " to " << c.to << " at " << c.progress;
        EXPECT_EQ(t->angle, c.tweenAngle);
        manager->clear();
    }
}

TEST_F(PropertyTweenTest, AngleTweenSetsTheSpriteAtOnceAndWorksWithoutOne) {
    auto s = sprite();
    ArcTween::angle(s, 370, 0, 1);
    // No step has run yet, so the angle tween writes its start angle when it is created, unlike
    // the colour tween below. 370 is reduced to 10.
    EXPECT_EQ(s->get_angle(), 10) << "at tween time";
    auto t = ArcTween::angle(nullptr, 0, 90, 1);
    step(0.5);
    EXPECT_EQ(t->angle, 45);
}

TEST_F(PropertyTweenTest, ColorTweenInterpolatesEveryChannelAndClamps) {
    auto s = sprite();
    // The alpha channel is interpolated like the others, so the halfway colour has 0x7F in all
    // four bytes and the sprite's alpha becomes 127 / 255.
    auto t = ArcTween::color(s, 1, 0x00000000, 0xFFFFFFFF);
    EXPECT_EQ(s->get_color(), 0xFFFFFFu) << "the sprite waits for the first step";
    step(0.5);
    EXPECT_EQ(t->color, 0x7F7F7F7Fu) << "127.5 truncated";
    EXPECT_EQ(s->get_color(), 0x7F7F7F7Fu);
    EXPECT_DOUBLE_EQ(s->get_alpha(), 127 / 255.0);

    auto back = ArcTween::color(nullptr, 1, 0xFFFFFFFF, 0x00000000);
    auto over = ArcTween::color(nullptr, 1, 0xFF000000, 0xFFFF0000, {.ease = ArcEase::backOut});
    step(0.5);
    EXPECT_EQ(back->color, 0x7F7F7F7Fu) << "255 - 127.5 truncated";
    // Red would reach 255 * 1.0876975, about 277. Unless it is limited to 255 before the bytes are
    // packed, the excess would spill into alpha.
    EXPECT_EQ(over->color, 0xFFFF0000u) << "an overshoot is clamped per channel";
}

// Start and end are equal, so the colour stays put and the test isolates the alpha: 0x80 is 128,
// which gives 128 / 255.
TEST_F(PropertyTweenTest, ColorTweenGivesTheSpriteTheAlphaOfItsColour) {
    auto s = sprite();
    ArcTween::color(s, 1, 0x80FF0000, 0x80FF0000);
    step(0.5);
    EXPECT_DOUBLE_EQ(s->get_alpha(), 128 / 255.0);
}

}  // namespace
}  // namespace arc

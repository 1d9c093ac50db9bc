/*
 * Tests the animation controller against a bare test sprite: building animations from indices or
 * frame names, playing and switching them, setting frames directly, and copying to another sprite.
 * Two numbers must be kept apart throughout: the position within an animation's list and the index
 * into the sprite's frames, which that list maps to. Time is fed in by hand, and an update of 0.15
 * s at 10 frames per second moves an animation on by one frame.
 */
#include "arc/animation/ArcAnimationController.h"

#include "AnimationFixture.h"
#include "arc/animation/ArcPrerotatedAnimation.h"

using namespace arc;

using ArcAnimationControllerAdding = AnimationTest;
using ArcAnimationControllerPlaying = AnimationTest;
using ArcAnimationControllerFrames = AnimationTest;

TEST_F(ArcAnimationControllerAdding, IndicesAtOrAboveTheFrameCountAreDroppedFromACopy) {
    TestSprite sprite;
    giveFrames(sprite, 4);
    // With four frames, 5 is out of range and dropped. The caller's list keeps its three entries
    // because the controller filters a copy.
    auto mixed = std::make_shared<std::vector<int>>(std::vector<int>{0, 1, 5});
    sprite.animation->add("mixed", mixed);
    EXPECT_EQ(*sprite.animation->getByName("mixed")->frames, (std::vector<int>{0, 1}));
    EXPECT_EQ(mixed->size(), 3u);

    // Only the upper bound is checked, so -1 stays. With nothing to drop, the animation shares
    // this very vector, and the append below therefore shows up in it.
    auto valid = std::make_shared<std::vector<int>>(std::vector<int>{0, -1});
    sprite.animation->add("valid", valid);
    EXPECT_EQ(sprite.animation->getByName("valid")->frames, valid);
    sprite.animation->append("valid", {2, 9});
    EXPECT_EQ(*valid, (std::vector<int>{0, -1, 2}));

    // No index survives, so no animation is registered, and playing the name leaves nothing
    // current.
    sprite.animation->add("none", {7, 8});
    EXPECT_EQ(sprite.animation->getByName("none"), nullptr);
    sprite.animation->play("none");
    EXPECT_EQ(sprite.animation->get_curAnim(), nullptr);

    // A sprite without a collection has no frames, so neither way of adding registers anything.
    TestSprite bare;
    bare.animation->add("walk", {0});
    EXPECT_EQ(bare.animation->getByName("walk"), nullptr);
    bare.animation->addByPrefix("walk", "w");
    EXPECT_EQ(bare.animation->getByName("walk"), nullptr);
}

TEST_F(ArcAnimationControllerAdding, FramesByNumberedNamesExactNamesAndPrefix) {
    TestSprite sprite;
    giveFrames(sprite, {"fly1.png", "fly03.png", "spin2.png", "spin10.png", "spin1.png", std::nullopt, "run0003.png"});
    // Indices are compared as numbers, so 3 finds "fly03.png" at index 1. The text version below
    // looks for exactly "fly3.png", finds none and keeps only the match for "1".
    sprite.animation->addByIndices("fly", "fly", {3, 1}, ".png");
    EXPECT_EQ(*sprite.animation->getByName("fly")->frames, (std::vector<int>{1, 0}));
    sprite.animation->addByStringIndices("flyText", "fly", {"3", "1"}, ".png");
    EXPECT_EQ(*sprite.animation->getByName("flyText")->frames, (std::vector<int>{0}));
    // Prefix matches are sorted by their number: 1, 2 and 10 sit at indices 4, 2 and 3. Sorting by
    // text would put 10 before 2.
    sprite.animation->addByPrefix("spin", "spin");
    EXPECT_EQ(*sprite.animation->getByName("spin")->frames, (std::vector<int>{4, 2, 3}));
    sprite.animation->addByPrefix("none", "jump");
    EXPECT_EQ(sprite.animation->getByName("none"), nullptr);
    // A name that is not found is skipped, and the others keep the order in which they were given.
    sprite.animation->addByNames("named", {"spin10.png", "missing", "fly1.png"});
    EXPECT_EQ(*sprite.animation->getByName("named")->frames, (std::vector<int>{3, 0}));
    EXPECT_EQ(sprite.animation->findSpriteFrame("run", 3, ".png"), 6);
    EXPECT_EQ(sprite.animation->findSpriteFrame("run", 4, ".png"), -1);

    // Appending keeps what is there, repeats included: fly1 and fly03 add 0 and 1 after {3, 0},
    // then run0003 adds 6.
    sprite.animation->appendByPrefix("named", "fly");
    sprite.animation->appendByIndices("named", "run", {3}, ".png");
    EXPECT_EQ(*sprite.animation->getByName("named")->frames, (std::vector<int>{3, 0, 0, 1, 6}));
}

TEST_F(ArcAnimationControllerAdding, RemovingTheCurrentAnimationClearsIt) {
    TestSprite sprite;
    giveFrames(sprite, 3);
    sprite.animation->add("walk", {0, 1, 2}, 10);
    sprite.animation->play("walk");
    // Held so that the removed animation can still be examined; its cleared frame list shows that
    // removal destroyed it.
    auto walk = sprite.animation->get_curAnim();
    sprite.animation->remove("walk");
    EXPECT_EQ(sprite.animation->get_curAnim(), nullptr);
    EXPECT_EQ(walk->frames, nullptr);
    EXPECT_FALSE(sprite.animation->get_name());
    // With no current animation the controller reads as finished.
    EXPECT_TRUE(sprite.animation->get_finished());
    sprite.animation->update(1);  // nothing left to step
    EXPECT_EQ(sprite.animation->get_frameIndex(), 0);
    // Removing a name that is already gone must do nothing.
    sprite.animation->remove("walk");
}

TEST_F(ArcAnimationControllerPlaying, SwitchingStopsTheOldAnimationAndMarksFlipChanges) {
    TestSprite sprite;
    giveFrames(sprite, 4);
    sprite.animation->add("left", {0, 1}, 10, true, true);
    sprite.animation->add("right", {2, 3}, 10);
    sprite.animation->play("left");
    auto left = sprite.animation->get_curAnim();
    sprite.animation->update(0.15);
    // Cleared so that the mark seen next can only come from the call to play.
    sprite.dirty = false;
    sprite.animation->play("right");
    EXPECT_TRUE(sprite.dirty);
    EXPECT_TRUE(left->finished);
    EXPECT_EQ(left->get_curFrame(), 1);
    EXPECT_EQ(sprite.animation->get_name(), "right");

    sprite.animation->update(0.15);
    // Playing the animation that is already running does not restart it: the position stays at 1.
    sprite.animation->play("right");
    EXPECT_EQ(sprite.animation->get_curAnim()->get_curFrame(), 1);
    sprite.animation->play("unknown");
    EXPECT_EQ(sprite.animation->get_name(), "right");
    // An empty name clears the current animation but leaves the last frame on show, index 3 from
    // position 1 of {2, 3}.
    sprite.animation->play(std::nullopt);
    EXPECT_EQ(sprite.animation->get_curAnim(), nullptr);
    EXPECT_EQ(sprite.animation->get_frameIndex(), 3);
    EXPECT_FALSE(sprite.animation->get_paused());
}

TEST_F(ArcAnimationControllerPlaying, CurAnimIsPlayedBeforeItBecomesCurrent) {
    TestSprite sprite;
    giveFrames(sprite, 4);
    sprite.animation->add("walk", {2, 3}, 10);
    sprite.animation->set_frameIndex(1);
    sprite.animation->set_curAnim(sprite.animation->getByName("walk"));
    // The animation set its first frame before it was current, so that never reached the sprite,
    // which still shows 1. The next update moves to position 1 and so to index 3.
    EXPECT_EQ(sprite.animation->get_frameIndex(), 1);
    sprite.animation->update(0.15);
    EXPECT_EQ(sprite.animation->get_frameIndex(), 3);
    sprite.animation->set_paused(true);
    EXPECT_TRUE(sprite.animation->get_paused());
    sprite.animation->set_finished(true);
    EXPECT_TRUE(sprite.animation->get_finished());
}

TEST_F(ArcAnimationControllerFrames, FrameIndexWrapsAndCallbacksSeeTheAnimationPosition) {
    TestSprite sprite;
    giveFrames(sprite, {"a", "b", "c", "d"});
    std::vector<std::tuple<std::optional<std::string>, int, int>> calls;
    sprite.animation->callback = lang::detached([&](const ArcAnimationController::Name& name, int frame, int index) {
        calls.emplace_back(name, frame, index);
    });
    // The index wraps by remainder: 6 % 4 = 2.
    EXPECT_EQ(sprite.animation->set_frameIndex(6), 2);
    EXPECT_EQ(sprite.shown, sprite.collection->frames[2]);
    // In C++ the remainder of -1 by 4 is -1, so the index stays negative. No frame belongs to it,
    // and the sprite falls back to its first.
    EXPECT_EQ(sprite.animation->set_frameIndex(-1), -1);
    EXPECT_EQ(sprite.shown, sprite.collection->frames[0]);
    sprite.animation->set_frameName("d");
    EXPECT_EQ(sprite.animation->get_frameIndex(), 3);
    EXPECT_EQ(sprite.animation->get_frameName(), "d");
    // An unknown name changes nothing and makes no callback, as the list of calls below shows.
    sprite.animation->set_frameName("zzz");
    EXPECT_EQ(sprite.animation->get_frameIndex(), 3);

    sprite.animation->add("walk", {3, 1}, 10);
    sprite.animation->play("walk");
    sprite.animation->update(0.15);
    using Call = std::tuple<std::optional<std::string>, int, int>;
    // Without an animation the name is empty and the position repeats the index. With "walk"
    // playing they differ: position 0 shows index 3, then position 1 shows index 1.
    EXPECT_EQ(calls,
              (std::vector<Call>{
                  {std::nullopt, 2, 2}, {std::nullopt, -1, -1}, {std::nullopt, 3, 3}, {"walk", 0, 3}, {"walk", 1, 1}}));
    calls.clear();
    sprite.animation->randomFrame();
    EXPECT_EQ(sprite.animation->get_curAnim(), nullptr);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(std::get<0>(calls[0]), std::nullopt);
    // The frame picked is not fixed here; only the agreement of position and index is, since no
    // animation is playing.
    EXPECT_EQ(std::get<1>(calls[0]), std::get<2>(calls[0]));

    TestSprite bare;
    // Without frames there is nothing to wrap by, and the result is -1.
    EXPECT_EQ(bare.animation->set_frameIndex(2), -1);
    EXPECT_EQ(bare.animation->get_frames(), 0);
}

TEST_F(ArcAnimationControllerFrames, CopyPlaysTheSameNameFromItsStartShowingTheSameFrame) {
    TestSprite sprite;
    giveFrames(sprite, 8);
    sprite.animation->add("run", {4, 5, 6}, 10);
    sprite.animation->add("idle", {0}, 10);
    sprite.animation->play("run");
    sprite.animation->update(0.15);
    ASSERT_EQ(sprite.animation->get_frameIndex(), 5);

    TestSprite copy;
    copy.collection = sprite.collection;
    copy.animation->copyFrom(*sprite.animation);
    EXPECT_EQ(copy.animation->get_name(), "run");
    // Both animations point to the same list, so appending to one in place would change the other
    // too.
    EXPECT_EQ(copy.animation->getByName("run")->frames, sprite.animation->getByName("run")->frames);
    EXPECT_EQ(copy.animation->get_frameIndex(), 5);
    // The copy shows index 5 like the source, yet its animation stands at position 0, which maps
    // to index 4.
    EXPECT_EQ(copy.animation->get_curAnim()->get_curFrame(), 0);
    EXPECT_TRUE(copy.animation->getByName("idle"));

    sprite.baked = 45;
    // Steps of 45 degrees make 360 / 45 = 8 rotations, one for each of the eight frames. The
    // prerotated animation takes the place of the named ones.
    sprite.animation->createPrerotated();
    EXPECT_EQ(sprite.animation->getByName("run"), nullptr);
    TestSprite turned;
    turned.collection = sprite.collection;
    turned.baked = 45;
    turned.animation->copyFrom(*sprite.animation);
    ASSERT_TRUE(turned.animation->get_prerotated());
    EXPECT_EQ(turned.animation->get_prerotated()->rotations, 8);
    turned.angle = 90;
    // No time needs to pass, as the angle alone picks the frame: 90 / 45 = 2.
    turned.animation->update(0);
    EXPECT_EQ(turned.animation->get_frameIndex(), 2);
}

/*
 * Checks how a sprite that stands for a group passes its own changes on to the sprites it holds,
 * and what it keeps to itself. A test takes a group from the fixture, adds 10 x 10 sprites,
 * changes the group and reads the members back. Joining rewrites a sprite's position, alpha and
 * scroll factor from the group's, so expected values combine the two. Teardown destroys groups
 * together with their members; a sprite left outside a group has to be listed in loose or
 * destroyed by the test itself.
 */
#include "arc/group/ArcTypedSpriteGroup.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <utility>
#include <vector>

#include "arc/ArcCamera.h"
#include "arc/ArcG.h"
#include "arc/graphics/BitmapFrontEnd.h"
#include "arc/math/ArcPoint.h"
#include "arc/math/ArcRect.h"
#include "arc/util/ArcSort.h"
#include "lang/Error.h"
#include "support/EngineFixture.h"

namespace arc {
namespace {

class ArcSpriteGroupTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ArcG::bitmap = lang::make<BitmapFrontEnd>();
    }
    // Sprites and groups are destroyed while the cache still stands, then the cache is emptied,
    // and the engine goes last. A test may have destroyed its group already, so a group has to
    // accept a second destroy.
    void TearDown() override {
        for (auto& g : groups) g->destroy();
        for (auto& s : loose) s->destroy();
        ArcG::bitmap->reset();
        ArcG::bitmap = nullptr;
        EngineFixture::TearDown();
    }
    // A cap of 0 means no cap. The group is registered at once, so a test that stops halfway still
    // has it destroyed.
    std::shared_ptr<ArcSpriteGroup> group(double x = 0, double y = 0, int maxSize = 0) {
        auto g = lang::make<ArcSpriteGroup>(x, y, maxSize);
        groups.push_back(g);
        return g;
    }
    /// A 10 x 10 sprite; not owned by any group yet.
    std::shared_ptr<ArcSprite> sprite(double x = 0, double y = 0) {
        auto s = lang::make<ArcSprite>(x, y);
        s->makeGraphic(10, 10);
        return s;
    }
    std::shared_ptr<ArcSprite> looseSprite(double x = 0, double y = 0) {
        auto s = sprite(x, y);
        loose.push_back(s);
        return s;
    }

    std::vector<std::shared_ptr<ArcSpriteGroup>> groups;
    std::vector<std::shared_ptr<ArcSprite>>      loose;
};

// Position is added and alpha multiplied in, while the scroll factor is copied: 10 + 100 = 110, 5
// + 50 = 55 and 0.5 * 0.5 = 0.25.
TEST_F(ArcSpriteGroupTest, JoiningSpriteIsPlacedAndFadedByTheGroup) {
    auto g = group(100, 50);
    g->set_alpha(0.5);
    g->scrollFactor->set(0.5, 0.25);
    auto s = sprite(10, 5);
    s->set_alpha(0.5);
    g->add(s);
    EXPECT_DOUBLE_EQ(s->get_x(), 110);
    EXPECT_DOUBLE_EQ(s->get_y(), 55);
    EXPECT_DOUBLE_EQ(s->get_alpha(), 0.25);
    EXPECT_DOUBLE_EQ(s->scrollFactor->get_x(), 0.5);
    EXPECT_DOUBLE_EQ(s->scrollFactor->get_y(), 0.25);

    // Adding it again adjusts it again but keeps one slot.
    g->add(s);
    EXPECT_DOUBLE_EQ(s->get_x(), 210);
    EXPECT_EQ(g->get_length(), 1);

    // Leaving takes the group's position off once, 210 - 100 = 110, so the shift of the second add
    // stays in the sprite.
    EXPECT_EQ(g->remove(s), s);
    EXPECT_DOUBLE_EQ(s->get_x(), 110);
    EXPECT_EQ(s->get_cameras(), ArcCamera::get_defaultCameras());
    loose.push_back(s);

    // A sprite that is no member is moved back all the same.
    auto stranger = looseSprite(10, 5);
    // The null result says that nothing was taken out, yet the position was still subtracted: 10 -
    // 100 = -90.
    EXPECT_EQ(g->remove(stranger), nullptr);
    EXPECT_DOUBLE_EQ(stranger->get_x(), -90);
    EXPECT_EQ(g->add(nullptr), nullptr);
    EXPECT_EQ(g->remove(nullptr), nullptr);
}

// The sprite is handed back whether or not there was room, so the unchanged length is what tells
// the refusal.
TEST_F(ArcSpriteGroupTest, FullGroupStillAdjustsTheRefusedSprite) {
    auto g = group(100, 0, 1);
    g->add(sprite());
    auto extra = looseSprite(0, 0);
    EXPECT_EQ(g->add(extra), extra);
    EXPECT_EQ(g->get_length(), 1);
    EXPECT_DOUBLE_EQ(extra->get_x(), 100);
}

// set_x moves members by the difference from the old value: going from 100 to 110 adds 10, so they
// keep their spacing of 20. A killed member moves too, unlike under setPosition.
TEST_F(ArcSpriteGroupTest, PositionChangesMoveTheMembers) {
    auto g = group(100, 0);
    auto alive = g->add(sprite(0, 0));
    auto dead = g->add(sprite(20, 0));
    dead->kill();
    g->set_x(110);
    EXPECT_DOUBLE_EQ(alive->get_x(), 110);
    EXPECT_DOUBLE_EQ(dead->get_x(), 130);
    g->set_x(110);
    EXPECT_DOUBLE_EQ(alive->get_x(), 110);
    // setPosition moves only the existing members.
    g->setPosition(120, 10);
    EXPECT_DOUBLE_EQ(alive->get_x(), 120);
    EXPECT_DOUBLE_EQ(alive->get_y(), 10);
    EXPECT_DOUBLE_EQ(dead->get_x(), 130);
    EXPECT_DOUBLE_EQ(g->get_x(), 120);

    // reset puts the members on the given point itself, dropping their offsets, and brings the
    // killed one back.
    g->reset(10, 20);
    for (const auto& member : {alive, dead}) {
        EXPECT_DOUBLE_EQ(member->get_x(), 10);
        EXPECT_DOUBLE_EQ(member->get_y(), 20);
        EXPECT_TRUE(member->get_exists());
    }
}

// Without directAlpha a member is scaled by the change of the group's alpha: 0.8 * 0.5 = 0.4, and
// going from 0.5 back to 1 doubles it. With directAlpha it takes the group's value.
TEST_F(ArcSpriteGroupTest, AlphaScalesOrSetsTheMembers) {
    struct Case {
        bool                directAlpha;
        std::vector<double> groupAlphas;  // set in turn, from 1
        std::vector<double> memberStart;
        std::vector<double> memberEnd;
    };
    // No factor lifts a member from 0, so such a member is given a value instead. In the first row
    // the second member goes from 0 to 1. In the third row the group passes through 0, which loses
    // the members' differences, and both come back at 0.6. In the last row 1.5 is clamped to 1,
    // which the group already has.
    for (const Case& c : {Case{false, {0.5}, {0.8, 0}, {0.4, 1}}, Case{false, {0.5, 1}, {0.4, 0.1}, {0.4, 0.1}},
                          Case{false, {0, 0.6}, {0.8, 0.3}, {0.6, 0.6}}, Case{true, {0.5}, {0.8, 0.1}, {0.5, 0.5}},
                          Case{false, {1.5}, {0.8, 0.1}, {0.8, 0.1}}}) {
        auto g = group();
        g->directAlpha = c.directAlpha;
        std::vector<std::shared_ptr<ArcSprite>> members;
        for (double alpha : c.memberStart) {
            auto s = g->add(sprite());
            s->set_alpha(alpha);
            members.push_back(s);
        }
        for (double alpha : c.groupAlphas) g->set_alpha(alpha);
        for (size_t i = 0; i < members.size(); ++i) {
            EXPECT_NEAR(members[i]->get_alpha(), c.memberEnd[i], 1e-12)
                << "direct " << c.directAlpha << " member " << i << " first alpha " << c.groupAlphas[0];
        }
    }
    auto g = group();
    EXPECT_EQ(g->set_alpha(1.5), 1);
    EXPECT_EQ(g->set_alpha(-0.2), 0);
}

TEST_F(ArcSpriteGroupTest, GroupAtAlphaZeroGivesNewMembersAlphaZero) {
    auto g = group();
    g->set_alpha(0);
    auto s = g->add(sprite());
    EXPECT_EQ(s->get_alpha(), 0);
}

// The angle is added, 10 + 90 = 100, while scale and offset are copied. Members turn and grow
// where they are, not around the group.
TEST_F(ArcSpriteGroupTest, ScaleAngleAndPointsAreCopiedOrAdded) {
    auto g = group();
    auto a = g->add(sprite(10, 10));
    auto b = g->add(sprite(40, 10));
    a->set_angle(10);
    g->set_angle(90);
    EXPECT_DOUBLE_EQ(a->get_angle(), 100);
    EXPECT_DOUBLE_EQ(b->get_angle(), 90);
    EXPECT_DOUBLE_EQ(a->get_x(), 10);

    g->scale->set(2, 2);
    for (const auto& s : {a, b}) {
        EXPECT_DOUBLE_EQ(s->scale->get_x(), 2);
        EXPECT_DOUBLE_EQ(s->scale->get_y(), 2);
    }
    EXPECT_DOUBLE_EQ(b->get_x(), 40);
    // Changing the group's point in place is enough to reach the members; no setter of the group
    // is called.
    g->offset->set_x(5);
    EXPECT_DOUBLE_EQ(a->offset->get_x(), 5);
    EXPECT_DOUBLE_EQ(a->offset->get_y(), 0);
}

TEST_F(ArcSpriteGroupTest, VisibilityAndFlagsReachTheMembers) {
    auto g = group();
    auto s = g->add(sprite());
    g->set_visible(false);
    EXPECT_FALSE(s->get_visible());
    g->set_color(0xFF0000);
    EXPECT_EQ(s->get_color(), 0xFF0000u);
    g->set_facing(ArcObject::LEFT);
    EXPECT_EQ(s->get_facing(), ArcObject::LEFT);
    g->set_solid(false);
    EXPECT_EQ(s->get_allowCollisions(), ArcObject::NONE);

    // A group that does not exist keeps most changes to itself; life-cycle flags and cameras still pass.
    g->set_exists(false);
    EXPECT_FALSE(s->get_exists());
    g->set_visible(true);
    g->set_x(50);
    g->set_alpha(0.5);
    EXPECT_FALSE(s->get_visible());
    EXPECT_DOUBLE_EQ(s->get_x(), 0);
    EXPECT_DOUBLE_EQ(s->get_alpha(), 1);
    g->set_alive(false);
    EXPECT_FALSE(s->get_alive());
    auto cameras = std::make_shared<ArcCameraList>(ArcCameraList{camera});
    g->set_cameras(cameras);
    EXPECT_EQ(s->get_cameras(), cameras);
}

TEST_F(ArcSpriteGroupTest, KillAndReviveSetTheMembersFlags) {
    auto g = group();
    auto s = g->add(sprite());
    g->kill();
    EXPECT_FALSE(s->get_alive());
    EXPECT_FALSE(s->get_exists());
    g->revive();
    EXPECT_TRUE(s->get_alive());
    EXPECT_TRUE(s->get_exists());
}

// The rectangle is in the group's coordinates and is shifted into the member's: the sprite sits at
// 20, 30 inside the group, so the origin becomes -20, -30 and the size stays. It is set before the
// join, so add has to pass it on.
TEST_F(ArcSpriteGroupTest, ClipRectIsMadeRelativeToEachMember) {
    auto     g = group(100, 100);
    ArcRect* clip = ArcRect::get(0, 0, 50, 50);
    g->set_clipRect(clip);
    auto s = g->add(sprite(20, 30));
    ASSERT_NE(s->get_clipRect(), nullptr);
    EXPECT_DOUBLE_EQ(s->get_clipRect()->x, -20);
    EXPECT_DOUBLE_EQ(s->get_clipRect()->y, -30);
    EXPECT_DOUBLE_EQ(s->get_clipRect()->width, 50);
    g->set_clipRect(nullptr);
    EXPECT_EQ(s->get_clipRect(), nullptr);
    clip->put();
}

// The width runs from the leftmost to the rightmost edge of the members, a killed one included: a
// starts at 0 and b covers 50 to 70, which gives 70.
TEST_F(ArcSpriteGroupTest, SizeIsTheMembersBounds) {
    auto g = group();
    EXPECT_EQ(g->get_width(), 0);
    auto a = g->add(sprite(0, 0));
    auto b = g->add(sprite(50, 0));
    b->set_width(20);
    a->kill();
    EXPECT_DOUBLE_EQ(g->get_width(), 70);
    g->set_width(5);
    EXPECT_DOUBLE_EQ(g->get_width(), 70);
    g->remove(a);
    loose.push_back(a);
    EXPECT_DOUBLE_EQ(g->get_width(), 20);
    g->remove(b);
    loose.push_back(b);
    // A list of emptied slots is not an empty list: with no member to measure, the width is minus
    // infinity here, while the new group gave 0. Code that uses the width has to expect both.
    EXPECT_EQ(g->get_width(), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(g->countDead(), -1);
}

TEST_F(ArcSpriteGroupTest, QueriesAskTheVisibleExistingMembers) {
    auto g = group();
    auto s = g->add(sprite(0, 0));
    EXPECT_TRUE(g->isOnScreen());
    EXPECT_TRUE(g->overlapsPoint(ArcPoint::weak(5, 5)));
    s->set_visible(false);
    EXPECT_FALSE(g->isOnScreen());
    EXPECT_FALSE(g->overlapsPoint(ArcPoint::weak(5, 5)));
}

TEST_F(ArcSpriteGroupTest, UpdateMovesTheMembersThenTheGroup) {
    auto g = group();
    auto s = g->add(sprite(0, 0));
    s->velocity->set(5, 0);
    g->velocity->set(10, 0);
    g->update(1);
    EXPECT_DOUBLE_EQ(g->get_x(), 10);
    EXPECT_DOUBLE_EQ(s->get_x(), 15);
}

TEST_F(ArcSpriteGroupTest, AGroupHasAnObjectsSetUpAndCanBeSeparated) {
    auto g = group(3, 4);
    ASSERT_NE(g->last, nullptr);
    EXPECT_EQ(g->last->get_x(), 3);
    EXPECT_EQ(g->last->get_y(), 4);
    EXPECT_EQ(g->pixelPerfectPosition, ArcObject::defaultPixelPerfectPosition);
    auto wall = lang::make<ArcObject>(0, 0, 20, 20);
    EXPECT_FALSE(ArcObject::separate(g.get(), wall.get())) << "an empty group has no size to separate";
    wall->destroy();
}

TEST_F(ArcSpriteGroupTest, AnUpdateKeepsLastAndTheTouchingFlagsForSeparation) {
    auto g = group();
    g->add(sprite());
    g->velocity->set(50, 0);
    g->update(1);
    g->velocity->set(0, 0);
    g->update(1);
    EXPECT_EQ(g->last->get_x(), 50) << "where the group was when this update began";
    // A group at rest beside a wall it did not move into is left where it is.
    auto wall = lang::make<ArcObject>(55, 0, 20, 10);
    wall->set_immovable(true);
    // The member spans 50 to 60 and overlaps the wall at 55 by 5, but neither has moved, so
    // nothing is separated.
    EXPECT_FALSE(ArcObject::separate(g.get(), wall.get()));
    EXPECT_DOUBLE_EQ(g->get_x(), 50);
    // Moving 10 into a wall 15 away: pushed back, touching on its right for this step only.
    wall->setPosition(65, 0);
    // Placing the wall would count as motion of its own, so its last position is brought along.
    wall->last->set(65, 0);
    g->velocity->set(10, 0);
    g->update(1);
    EXPECT_TRUE(ArcObject::separate(g.get(), wall.get()));
    // The group reached 60 with its right edge at 70, 5 inside the wall. The wall is immovable, so
    // the group takes the whole correction: 60 - 5 = 55.
    EXPECT_DOUBLE_EQ(g->get_x(), 55);
    EXPECT_TRUE(g->isTouching(ArcObject::RIGHT));
    g->velocity->set(0, 0);
    g->update(1);
    EXPECT_FALSE(g->isTouching(ArcObject::RIGHT));
    EXPECT_EQ(g->wasTouching, ArcObject::RIGHT);
    wall->destroy();
}

TEST_F(ArcSpriteGroupTest, DrawingDrawsOnlyTheMembers) {
    auto g = group();
    g->loadGraphic("arc/images/logo/default.png");
    EXPECT_EQ(g->get_graphic(), nullptr);
    g->draw();
    EXPECT_EQ(camera->headOfDrawStack(), nullptr);
    g->add(sprite(10, 10));
    g->draw();
    EXPECT_NE(camera->headOfDrawStack(), nullptr);
    camera->clearDrawStack();
}

TEST_F(ArcSpriteGroupTest, CloneAddsMemberClonesAtTheNewGroupsPosition) {
    auto g = group(5, 5);
    g->add(sprite(5, 5));
    g->add(sprite(15, 15));
    // The source's members sit at 10 and 20. Their clones start from 0 and are moved by the copy's
    // position as they join, so both end at 5: the arrangement is not copied.
    auto copy = std::static_pointer_cast<ArcSpriteGroup>(g->clone());
    groups.push_back(copy);
    ASSERT_EQ(copy->get_length(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_DOUBLE_EQ(copy->group->at(i)->get_x(), 5);
        EXPECT_DOUBLE_EQ(copy->group->at(i)->get_y(), 5);
    }
}

// The inner group, as a member, hands the move and the alpha on, so the leaf goes from 1 to 11. It
// needs no registration, since destroying outer destroys it.
TEST_F(ArcSpriteGroupTest, NestedGroupsPassChangesOn) {
    auto outer = group();
    auto inner = lang::make<ArcSpriteGroup>(0, 0);
    auto leaf = inner->add(sprite(1, 0));
    outer->add(inner);
    outer->set_x(10);
    EXPECT_DOUBLE_EQ(leaf->get_x(), 11);
    outer->set_alpha(0.5);
    EXPECT_DOUBLE_EQ(leaf->get_alpha(), 0.5);
}

TEST_F(ArcSpriteGroupTest, SortAndIteratorUseTheSharedSlots) {
    auto g = group();
    auto low = g->add(sprite(0, 30));
    auto high = g->add(sprite(0, 10));
    auto it = g->iterator();
    g->add(sprite(0, 20));
    int seen = 0;
    // The iterator's end was fixed while two members were in, so the third is not met.
    while (it.hasNext()) {
        it.next();
        ++seen;
    }
    EXPECT_EQ(seen, 2);
    g->sort([](int order, const std::shared_ptr<ArcSprite>& a, const std::shared_ptr<ArcSprite>& b) {
        return ArcSort::byValues(order, a->get_y(), b->get_y());
    });
    EXPECT_EQ(g->group->at(0), high);
    EXPECT_EQ(g->group->at(2), low);
}

TEST_F(ArcSpriteGroupTest, NullTransformThrowsAtTheFirstMember) {
    auto g = group();
    EXPECT_NO_THROW(g->transformChildren<double>(nullptr, 1));
    g->add(sprite());
    try {
        g->transformChildren<double>(nullptr, 1);
        FAIL() << "no error";
    } catch (const lang::Error& e) {
        EXPECT_STREQ(e.what(), "Null Function Pointer");
    }
    // Two transforms and a single value do not match up, so the member stays at 0 instead of
    // moving by 5.
    g->multiTransformChildren(
        {ArcSpriteGroupBase::Transform<double>::bind<ArcSpriteGroupBase>(g.get(), &ArcSpriteGroupBase::xTransform),
         ArcSpriteGroupBase::Transform<double>::bind<ArcSpriteGroupBase>(g.get(), &ArcSpriteGroupBase::yTransform)},
        {5});
    EXPECT_DOUBLE_EQ(g->group->at(0)->get_x(), 0);
}

/// A sprite whose next move in x runs a hook.
class Shifting : public ArcSprite {
public:
    std::function<void()> onMove;

    double set_x(double value) override {
        double x = ArcSprite::set_x(value);
        // The hook is taken out before it runs. It may remove this sprite from its group, which
        // moves the sprite again and would otherwise run the hook from inside itself.
        if (auto hook = std::exchange(onMove, nullptr)) hook();
        return x;
    }
};

// A member whose move takes it out with a splice moves the next member into its slot: that one moves all the same,
// whether the group moves in x alone or to a position.
TEST_F(ArcSpriteGroupTest, AMoveThatSplicesAMemberOutSkipsNoOther) {
    for (bool toPosition : {false, true}) {
        auto g = group();
        auto first = lang::make<Shifting>();
        g->add(first);
        auto second = g->add(sprite());
        auto third = g->add(sprite());
        // Set after the joins, since add moves the sprite as well. The splice puts second into
        // slot 0 while the group is still busy with that slot, so a plain walk by index would go
        // on with third.
        first->onMove = [&g, &first] { g->remove(first, true); };
        if (toPosition) {
            g->setPosition(5, 7);
        } else {
            g->set_x(5);
        }
        EXPECT_DOUBLE_EQ(second->get_x(), 5) << toPosition;
        EXPECT_DOUBLE_EQ(third->get_x(), 5) << toPosition;
        first->destroy();
    }
}

TEST_F(ArcSpriteGroupTest, DestroyDestroysTheMembers) {
    auto g = group(3, 0);
    auto s = g->add(sprite());
    g->destroy();
    EXPECT_EQ(g->group, nullptr);
    EXPECT_EQ(s->get_frames(), nullptr);
    EXPECT_FALSE(s->get_exists());
    g->set_x(40);
    EXPECT_DOUBLE_EQ(g->get_x(), 40);
}

}  // namespace
}  // namespace arc

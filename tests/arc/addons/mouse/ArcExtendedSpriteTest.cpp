/*
 * Checks the mouse and gravity behaviour of an extended sprite by placing the mouse and calling
 * the update methods by hand, one step at a time. Clicks, drag, throw and spring need the mouse
 * control plugin, while snap and gravity work without it. Gravity is run through a table of
 * contacts, and the spring's first two steps are compared with worked numbers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "MouseKitFixture.h"
#include "arc/addons/mouse/ArcMouseSpring.h"
#include "arc/input/mouse/ArcMouse.h"
#include "arc/math/ArcPoint.h"
#include "arc/math/ArcRect.h"
#include "lang/Class.h"
#include "lang/Error.h"

namespace {

using arc::ArcExtendedSprite;
using arc::ArcMouseControl;
using arc::ArcObject;
using ExtendedSprite = mousekit::MouseKit;

// World and screen position get the same values; a test that needs them to differ must change them
// afterwards.
void putMouse(int x, int y) {
    arc::ArcG::mouse->x = x;
    arc::ArcG::mouse->y = y;
    arc::ArcG::mouse->screenX = x;
    arc::ArcG::mouse->screenY = y;
}

TEST_F(ExtendedSprite, EnablingClicksDragThrowOrSpringNeedsThePlugin) {
    arc::ArcG::plugins->removeType(lang::Class::of<ArcMouseControl>());
    auto s = sprite(0, 0);
    struct Case {
        std::string                             name;
        std::function<void(ArcExtendedSprite&)> enable;
    };
    for (const Case& c : {Case{"enableMouseClicks", [](ArcExtendedSprite& e) { e.enableMouseClicks(true); }},
                          Case{"enableMouseDrag", [](ArcExtendedSprite& e) { e.enableMouseDrag(); }},
                          Case{"enableMouseSpring", [](ArcExtendedSprite& e) { e.enableMouseSpring(); }},
                          Case{"enableMouseThrow", [](ArcExtendedSprite& e) { e.enableMouseThrow(1, 1); }}}) {
        try {
            c.enable(*s);
            ADD_FAILURE() << c.name << " did not throw";
        } catch (const lang::Error& error) {
            EXPECT_EQ(std::string(error.what()),
                      "ArcExtendedSprite." + c.name + " called but ArcMouseControl plugin not activated");
        }
    }
    // The plugin check has to come before any flag is set, or a refused call would leave the
    // sprite half enabled.
    EXPECT_FALSE(s->clickable || s->draggable || s->throwable || s->hasMouseSpring) << "nothing changed";
    s->enableMouseSnap(8, 8);
    s->setGravity(0, 10);
    EXPECT_TRUE(s->hasGravity);
}

TEST_F(ExtendedSprite, TheMouseIsOverTheBoxWithBothFarEdges) {
    auto s = sprite(0, 0);
    // The sprite is 16 wide, so 0 and 16 both count as over, which makes 17 whole positions. Off
    // the sprite get_mouseX gives -1.
    for (auto [x, over] : {std::pair{0, true}, std::pair{16, true}, std::pair{17, false}, std::pair{-1, false}}) {
        putMouse(x, 8);
        EXPECT_EQ(s->get_mouseOver(), over) << x;
        EXPECT_EQ(s->get_mouseX(), over ? x : -1);
    }
    s->scrollFactor->set(0, 0);
    // The world position 100 would miss the sprite, while the screen position 5 is over it, so the
    // result shows which one is used.
    arc::ArcG::mouse->x = 100;
    arc::ArcG::mouse->screenX = 5;
    EXPECT_TRUE(s->get_mouseOver()) << "a sprite fixed on screen sees the screen position";
    s->set_x(3.5);
    auto* rect = s->get_rect();
    EXPECT_EQ(rect->x, 3.5);
    EXPECT_EQ(rect->width, 16);
    EXPECT_EQ(s->get_rect(), rect) << "the object's own work rectangle";
}

TEST_F(ExtendedSprite, DragOffsetsBoundsAndSnapFollowTheirRules) {
    auto s = lang::make<ArcExtendedSprite>(0, 0);
    s->makeGraphic(15, 9);
    s->enableMouseDrag(true);
    s->startDrag();
    EXPECT_EQ(s->isDragged, true);
    putMouse(50, 50);
    s->updateDrag();
    EXPECT_EQ(s->get_x(), 43) << "centre lock on 15 x 9: offsets 7 and 4";
    EXPECT_EQ(s->get_y(), 46);

    auto wide = lang::make<ArcExtendedSprite>(0, 0);
    // At 40 wide the sprite can't fit into bounds of 20, so its starting side decides. At 3 its
    // right edge is 43, past 20, and it moves to 20 - 40 = -20.
    wide->makeGraphic(40, 4);
    arc::ArcRect bounds;
    bounds.set(0, 0, 20, 100);
    wide->boundsRect = &bounds;
    wide->set_x(-5);
    wide->checkBoundsRect();
    EXPECT_EQ(wide->get_x(), 0) << "starting left of the bounds: left edges meet";
    wide->set_x(3);
    wide->checkBoundsRect();
    EXPECT_EQ(wide->get_x(), -20) << "otherwise the right edges meet";
    auto box = lang::make<arc::ArcSprite>(10, 10);
    box->makeGraphic(30, 30);
    // The sprite holds a plain pointer to the local bounds, which is destroyed before wide, so it
    // is cleared once done with.
    wide->boundsRect = nullptr;
    wide->boundsSprite = box;
    wide->set_y(50);
    wide->checkBoundsSprite();
    EXPECT_EQ(wide->get_y(), 36);

    s->enableMouseSnap(0, 0, false, true);
    s->set_x(37);
    s->stopDrag();
    EXPECT_EQ(s->get_x(), 0) << "a grid of 0 snaps to 0";
    s->disableMouseDrag();
    EXPECT_FALSE(s->draggable);
}

TEST_F(ExtendedSprite, GravityCopiesIntoTheAccelerationAndFrictionActsAlongTheSurface) {
    auto s = sprite(0, 0);
    s->setGravity(0, 0);
    EXPECT_FALSE(s->hasGravity);
    EXPECT_EQ(s->frictionX, 500);
    EXPECT_EQ(s->toleranceY, 10);
    s->setGravity(0, 300, 7, 9, 10, 20);
    s->flipGravity();
    EXPECT_EQ(s->gravityY, -300);
    EXPECT_EQ(s->acceleration->get_y(), -300);
    EXPECT_EQ(s->acceleration->get_x(), 0);

    struct Case {
        std::string name;
        int         gravityX, gravityY, touching, wasTouching;
        double      vx, vy;
        double      dragX, dragY, vxAfter, vyAfter;
    };
    // Friction acts along the surface: 7 on x for floor and ceiling, 9 on y for walls. On first
    // contact a speed within the tolerance becomes 0, so with 20 on y, 15 stops and 25 does not. A
    // sprite already resting keeps its 15.
    const Case cases[] = {
        {"floor, first contact, slow: stops", 0, 300, ArcObject::FLOOR, 0, 5, 15, 7, 0, 5, 0},
        {"floor, first contact, fast: keeps", 0, 300, ArcObject::FLOOR, 0, 5, -25, 7, 0, 5, -25},
        {"floor, resting: friction only", 0, 300, ArcObject::FLOOR, ArcObject::FLOOR, 5, 15, 7, 0, 5, 15},
        {"in the air: no friction", 0, 300, 0, 0, 5, 15, 0, 0, 5, 15},
        {"ceiling under upward gravity", 0, -300, ArcObject::CEILING, 0, 5, -15, 7, 0, 5, 0},
        {"wall under leftward gravity", -300, 0, ArcObject::LEFT, 0, -5, 3, 0, 9, 0, 3},
        {"right wall counts as wall too", -300, 0, ArcObject::RIGHT, 0, -5, 3, 0, 9, 0, 3},
        {"no motion: nothing", 0, 300, ArcObject::FLOOR, 0, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s->setGravity(c.gravityX, c.gravityY, 7, 9, 10, 20);
        // The rows share one sprite, so drag is cleared to keep one row's friction out of the
        // next.
        s->drag->set(0, 0);
        s->touching = c.touching;
        s->wasTouching = c.wasTouching;
        s->velocity->set(c.vx, c.vy);
        s->updateGravity();
        EXPECT_EQ(s->drag->get_x(), c.dragX);
        EXPECT_EQ(s->drag->get_y(), c.dragY);
        EXPECT_EQ(s->velocity->get_x(), c.vxAfter);
        EXPECT_EQ(s->velocity->get_y(), c.vyAfter);
    }
}

TEST_F(ExtendedSprite, TheSpringsFirstStepsFollowItsRule) {
    auto s = lang::make<ArcExtendedSprite>(0, 0);
    auto spring = s->enableMouseSpring(false);
    putMouse(100, 50);
    spring->update();
    // The pull is a tenth of the distance, 100 * 0.1 = 10, and is damped before the move: 10 *
    // 0.95 = 9.5.
    EXPECT_DOUBLE_EQ(arc::ArcMouseSpringTestAccess::dx(*spring), 100);
    EXPECT_DOUBLE_EQ(arc::ArcMouseSpringTestAccess::ax(*spring), 10);
    EXPECT_DOUBLE_EQ(arc::ArcMouseSpringTestAccess::vx(*spring), 9.5);
    EXPECT_DOUBLE_EQ(s->get_x(), 9.5);
    EXPECT_DOUBLE_EQ(arc::ArcMouseSpringTestAccess::dy(*spring), 50);
    EXPECT_DOUBLE_EQ(arc::ArcMouseSpringTestAccess::vy(*spring), 4.75);
    EXPECT_DOUBLE_EQ(s->get_y(), 4.75);
    spring->update();
    EXPECT_DOUBLE_EQ(arc::ArcMouseSpringTestAccess::dx(*spring), 91) << "the anchor is floor(9.5)";
    // The new pull 91 * 0.1 = 9.1 joins the old speed 9.5, and 18.6 * 0.95 = 17.67 takes the
    // sprite from 9.5 to 27.17.
    EXPECT_NEAR(arc::ArcMouseSpringTestAccess::vx(*spring), 17.67, 1e-9);
    EXPECT_NEAR(s->get_x(), 27.17, 1e-9);

    // The existing spring takes over the new tension but not retainVelocity, which stays false
    // although true is passed.
    auto again = s->enableMouseSpring(true, true, 0.2, 1, 1);
    EXPECT_EQ(again, spring) << "a second call keeps the spring";
    EXPECT_FALSE(arc::ArcMouseSpringTestAccess::retainVelocity(*spring));
    EXPECT_EQ(spring->tension, 0.2);
    EXPECT_TRUE(s->clickable);

    auto hanging = lang::make<ArcExtendedSprite>(0, 0);
    auto weight = hanging->enableMouseSpring(false, false, 0.1, 0.5, 1);
    putMouse(0, 0);
    // At rest the pull cancels gravity: 0.1 over a distance of 10 gives 1. Friction of 0.5 calms
    // the swing within 200 steps, and the margin of 1 allows for the floored anchor.
    for (int i = 0; i < 200; ++i) weight->update();
    EXPECT_NEAR(hanging->get_y(), 10, 1) << "settles about gravity / tension below the mouse";
}

}  // namespace

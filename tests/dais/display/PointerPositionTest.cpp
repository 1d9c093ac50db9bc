/*
 * Checks that a stage remembers the last pointer position and that display objects convert it into
 * their own coordinates, undoing their offset and scale.
 */
#include <gtest/gtest.h>

#include "dais/display/Sprite.h"
#include "dais/display/Stage.h"
#include "keel/WindowHandler.h"
#include "lang/Object.h"

namespace {

TEST(PointerPosition, DisplayObjectsSeeThePointerInTheirOwnSpace) {
    auto stage = lang::make<dais::Stage>(100, 100);
    auto child = lang::make<dais::Sprite>();
    child->set_x(10);
    child->set_y(20);
    child->set_scaleX(2);
    child->set_scaleY(4);
    stage->get_root()->addChild(child);
    keel::MouseInput move;
    move.x = 30;
    move.y = 60;
    stage->onMouse(move);
    EXPECT_DOUBLE_EQ(stage->get_mouseX(), 30);
    // Offset first, then scale: (30 - 10) / 2 = 10 and (60 - 20) / 4 = 10.
    EXPECT_DOUBLE_EQ(child->get_mouseX(), 10);
    EXPECT_DOUBLE_EQ(child->get_mouseY(), 10);
    keel::MouseInput leave;
    leave.action = keel::MouseAction::Leave;
    stage->onMouse(leave);  // the last position stays
    EXPECT_DOUBLE_EQ(stage->get_root()->get_mouseY(), 60);
}

}  // namespace

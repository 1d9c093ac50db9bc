/*
 * Drives the debugger's tooltips with simulated pointer moves and checks when they show, where
 * they land, how large they get and which container holds them. The tests attach tooltips with
 * Tooltip::add, to a button or to no owner, then move the pointer or call the tooltip directly.
 * The list of tooltips and the container given to Tooltip::init are reached through static calls,
 * so they belong to no single tooltip, and a later init also affects tooltips that already exist.
 */
#include <gtest/gtest.h>

#include <memory>

#include "DebuggerScene.h"
#include "arc/addons/debug/ArcSystemButton.h"
#include "arc/addons/debug/DebuggerGraphics.h"
#include "arc/addons/debug/Tooltip.h"
#include "arc/addons/debug/TooltipOverlay.h"
#include "dais/text/TextField.h"

namespace {

using namespace arc;

/// A button at (300, 300) with a tooltip.
struct Tooltips : debugtest::DebuggerScene {
    std::shared_ptr<ArcSystemButton> button;

    std::shared_ptr<ArcSystemButton> addButton(double x, double y) {
        auto made = lang::make<ArcSystemButton>(lang::make<GraphicInteractive>(0, 0));
        made->set_x(x);
        made->set_y(y);
        root->addChild(made);
        return made;
    }
};

TEST_F(Tooltips, ShownAtThePointerOffsetOnTopAndHiddenOnLeaving) {
    button = addButton(300, 300);
    auto tooltip = Tooltip::add(button, "Pointer");
    // Added after the tooltip so that this button takes the top child index. The index check below
    // then holds only if showing the tooltip raises it.
    auto other = addButton(600, 300);
    EXPECT_FALSE(tooltip->get_visible());
    moveTo(305, 306);
    EXPECT_TRUE(tooltip->get_visible());
    // The tooltip opens 10 pixels right of and below the pointer: 305 + 10 = 315 and 306 + 10 =
    // 316.
    EXPECT_DOUBLE_EQ(tooltip->get_x(), 315);
    EXPECT_DOUBLE_EQ(tooltip->get_y(), 316);
    EXPECT_EQ(root->getChildIndex(tooltip), root->get_numChildren() - 1) << "raised above the later button";
    moveTo(307, 308);
    EXPECT_DOUBLE_EQ(tooltip->get_x(), 315) << "it does not follow the pointer";
    moveTo(500, 100);
    EXPECT_FALSE(tooltip->get_visible());
    EXPECT_EQ(tooltip->textField->get_text(), "Pointer");
    EXPECT_GT(tooltip->textField->get_textWidth(), 10);
    // The text width is cut to a whole number before 8 pixels are added, so a width of 40.7 would
    // give a box of 48.
    EXPECT_EQ(tooltip->get_boxWidth(), int(tooltip->textField->get_textWidth()) + 8);
}

TEST_F(Tooltips, KeptOnTheStage) {
    button = addButton(820, 470);
    auto tooltip = Tooltip::add(button, "A rather long hint");
    // Ten pixels on from this pointer would be (835, 485), past the 832 x 480 stage, so the
    // tooltip is pulled back until its right and lower edges touch the stage's.
    moveTo(825, 475);
    ASSERT_TRUE(tooltip->get_visible());
    EXPECT_DOUBLE_EQ(tooltip->get_x() + tooltip->get_width(), 832);
    EXPECT_DOUBLE_EQ(tooltip->get_y() + tooltip->get_height(), 480);
    tooltip->reposition(-20, -30);
    EXPECT_DOUBLE_EQ(tooltip->get_x(), 0);
    EXPECT_DOUBLE_EQ(tooltip->get_y(), 0);
    const double width = tooltip->get_width();
    tooltip->reposition(832 - width, 10);
    EXPECT_DOUBLE_EQ(tooltip->get_x(), 832 - width) << "a right edge on the stage's edge stays";
    // One pixel further would put the right edge at 833, so x goes back by one.
    tooltip->reposition(832 - width + 1, 10);
    EXPECT_DOUBLE_EQ(tooltip->get_x(), 832 - width);
}

TEST_F(Tooltips, SizeFollowsTheTextOrAFixedContentSize) {
    auto tooltip = Tooltip::add(nullptr, "x");
    // A negative width counts by its size, so the box is 100 + 8 = 108 wide. A 0 leaves that side
    // to follow the text.
    tooltip->resize(-100, 0);
    EXPECT_EQ(tooltip->get_boxWidth(), 108);
    EXPECT_EQ(tooltip->get_boxHeight(), int(tooltip->textField->get_textHeight()) + 8);
    const int oneLine = tooltip->get_boxHeight();
    EXPECT_GT(oneLine, 8);
    tooltip->setText("w: 1\nh: 2");
    EXPECT_GT(tooltip->get_boxHeight(), oneLine + 4) << "two lines";
    EXPECT_EQ(tooltip->get_boxWidth(), 108) << "the fixed content width stays";
}

TEST_F(Tooltips, TwoForOneOwnerBothShowAndRemoveTakesTheFirstOutOfItsContainer) {
    button = addButton(300, 300);
    auto first = Tooltip::add(button, "one");
    auto second = Tooltip::add(button, "two");
    moveTo(305, 305);
    EXPECT_TRUE(first->get_visible());
    EXPECT_TRUE(second->get_visible());
    // One call removes one tooltip, the earliest one added for that owner. Two calls therefore
    // succeed and the third finds nothing.
    EXPECT_TRUE(Tooltip::remove(button));
    EXPECT_EQ(first->get_numChildren(), 0);
    EXPECT_EQ(first->get_parent(), nullptr) << "no emptied overlay is left in the container";
    EXPECT_EQ(second->get_parent(), root.get());
    EXPECT_TRUE(Tooltip::remove(button));
    EXPECT_FALSE(Tooltip::remove(button));
    EXPECT_TRUE(Tooltip::tooltips().empty());
}

TEST_F(Tooltips, WithoutOwnerOnlyShownByHand) {
    button = addButton(300, 300);
    auto tooltip = Tooltip::add(nullptr, "free");
    moveTo(305, 305);
    EXPECT_FALSE(tooltip->get_visible());
    tooltip->toggleVisible();
    EXPECT_TRUE(tooltip->get_visible());
    // Null works as an owner here: it finds the tooltip that was added without one.
    EXPECT_TRUE(Tooltip::remove(nullptr));
}

TEST_F(Tooltips, OneAddedBeforeTheContainerIsSetMovesInWhenItIs) {
    // Clears the container, so the tooltip below is made without a parent.
    Tooltip::init(nullptr);
    button = addButton(300, 300);
    auto tooltip = Tooltip::add(button, "early");
    EXPECT_EQ(tooltip->get_parent(), nullptr);
    moveTo(305, 305);
    EXPECT_TRUE(tooltip->get_visible()) << "shown even outside any container";
    // Leaves the button first, so that the move back after init enters it anew and raises the
    // tooltip.
    moveTo(500, 500);
    Tooltip::init(root);
    EXPECT_EQ(tooltip->get_parent(), root.get());
    moveTo(305, 305);
    EXPECT_EQ(root->getChildIndex(tooltip), root->get_numChildren() - 1);
}

}  // namespace

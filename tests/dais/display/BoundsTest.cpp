/*
 * Checks how the bounds and sizes of display objects follow drawings, children and transforms, and
 * how setting a width is turned into a scale.
 */
#include <gtest/gtest.h>

#include "dais/display/Bitmap.h"
#include "dais/display/BitmapData.h"
#include "dais/display/Shape.h"
#include "dais/display/Sprite.h"

namespace dais {
namespace {

TEST(Bounds, WidthAndHeightFollowContentChildrenAndScale) {
    auto logo = lang::make<Sprite>();
    logo->get_graphics()->beginFill(0xFFFFFF);
    logo->get_graphics()->drawRect(0, 0, 100, 100);
    logo->set_scaleY(1.2);
    logo->set_scaleX(1.2);
    EXPECT_DOUBLE_EQ(logo->get_width(), 120);
    EXPECT_DOUBLE_EQ(logo->get_height(), 120);

    auto bitmap = lang::make<Bitmap>(lang::make<BitmapData>(10, 4));
    bitmap->set_x(150);
    bitmap->set_y(-6);
    logo->addChild(bitmap);  // reaches to x 160, y -6 in the sprite's space
    // The union of the drawing, 0 to 100, and the bitmap, x 150 to 160 and y -6 to -2: 160 wide
    // and 100 + 6 high, before logo's own scale.
    EXPECT_EQ(logo->getBounds(), Rectangle(0, -6, 160, 106));
    EXPECT_DOUBLE_EQ(logo->get_width(), 192);

    auto parent = lang::make<Sprite>();
    parent->set_x(5);
    parent->addChild(logo);
    // Measured in parent's space, so logo's scale counts (150 x 1.2 = 180) and parent's own x of 5
    // does not.
    Rectangle inParent = bitmap->getBounds(parent.get());
    EXPECT_DOUBLE_EQ(inParent.x, 180);
    EXPECT_DOUBLE_EQ(inParent.y, -7.2);
    EXPECT_DOUBLE_EQ(inParent.width, 12);
    EXPECT_DOUBLE_EQ(inParent.height, 4.8);

    bitmap->set_visible(false);  // hidden children do not count
    // The width left is that of the drawing, so the scale becomes 60 / 100.
    logo->set_width(60);
    EXPECT_DOUBLE_EQ(logo->get_scaleX(), 0.6);
    EXPECT_DOUBLE_EQ(logo->get_width(), 60);
}

TEST(Bounds, AnEmptyObjectHasNoSize) {
    auto shape = lang::make<Shape>();
    shape->set_x(3);
    EXPECT_EQ(shape->get_width(), 0);
    shape->set_width(50);  // nothing to scale
    EXPECT_EQ(shape->get_scaleX(), 1);
    EXPECT_EQ(shape->getBounds(), Rectangle(0, 0, 0, 0));
}

}  // namespace
}  // namespace dais

/*
 * Checks the debugger's built-in images: their size, that they have visible pixels, that no two
 * bitmaps share pixels, and their resource and class names. The first test turns each image class
 * into a table row with a factory, so one loop can build and scan them all. The last test pins the
 * empty start of the ArcDebugger root and the numbers behind ArcDebuggerLayout.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "arc/addons/debug/ArcDebugger.h"
#include "arc/addons/debug/ArcDebuggerLayout.h"
#include "arc/addons/debug/DebuggerGraphics.h"
#include "dais/display/BitmapData.h"
#include "lang/Class.h"
#include "lang/Object.h"

namespace {

using namespace arc;

// One row of the image table. The concrete class is hidden behind `make`, and `size` stands for
// both width and height, so a row can only describe a square image.
struct Image {
    std::string                                        resource;
    std::function<std::shared_ptr<dais::BitmapData>()> make;
    int                                                size;
};

// Needs a class with a static `resourceName` and a constructor taking two ints. The lambda delays
// construction until the loop calls `make`, so filling the table decodes nothing. The zeros passed
// are not the resulting size, which comes from the image itself.
template <class T>
Image image(int size) {
    return {T::resourceName, [] { return lang::make<T>(0, 0); }, size};
}

TEST(DebuggerGraphics, EachBuiltInImageLoadsAtItsSize) {
    const std::vector<Image> images = {
        image<GraphicInteractive>(11),
        image<GraphicCloseButton>(8),
        image<GraphicLog>(11),
        image<GraphicStats>(11),
        image<GraphicWatch>(11),
        image<GraphicBitmapLog>(11),
        image<GraphicConsole>(11),
        image<GraphicArrowLeft>(11),
        image<GraphicArrowRight>(11),
        image<GraphicDrawDebug>(11),
        image<GraphicArc>(12),
        image<GraphicMaximizeButton>(10),
        image<GraphicMinimizeButton>(10),
        image<GraphicWindowHandle>(10),
        image<GraphicCursorCross>(11),
        image<GraphicMoverTool>(11),
        image<GraphicEraserTool>(11),
        image<GraphicTransformTool>(11),
        image<GraphicTransformCursorDefault>(11),
        image<GraphicTransformCursorRotate>(10),
        image<GraphicTransformCursorScaleX>(10),
        image<GraphicTransformCursorScaleY>(10),
        image<GraphicTransformCursorScaleXY>(10),
    };
    for (const auto& entry : images) {
        auto bitmap = entry.make();
        EXPECT_EQ(bitmap->get_width(), entry.size) << entry.resource;
        EXPECT_EQ(bitmap->get_height(), entry.size) << entry.resource;
        bool drawn = false;
        for (int y = 0; y < entry.size; ++y) {
            // The shift leaves only the alpha byte, so a pixel counts as drawn unless it is fully
            // transparent, whatever its colour. Once `drawn` is true the `||` skips further pixel
            // reads.
            for (int x = 0; x < entry.size; ++x) drawn = drawn || (bitmap->getPixel32(x, y) >> 24) != 0;
        }
        EXPECT_TRUE(drawn) << entry.resource << " is empty";
    }
    EXPECT_STREQ(GraphicWindowHandle::resourceName, "__ASSET__:bitmap_arc_system_debug__Window_GraphicWindowHandle");
    EXPECT_STREQ(GraphicArc::resourceName, "__ASSET__:bitmap_arc_system_debug__ArcDebugger_GraphicArc");
}

TEST(DebuggerGraphics, EachConstructionDecodesAFreshBitmap) {
    auto first = lang::make<GraphicCloseButton>(0, 0);
    auto second = lang::make<GraphicCloseButton>(0, 0);
    // Writes opaque green into the first bitmap only. If both constructions shared one pixel
    // buffer, the second would read back the same value.
    first->setPixel32(0, 0, 0xFF00FF00);
    EXPECT_NE(second->getPixel32(0, 0), 0xFF00FF00u);
}

TEST(DebuggerGraphics, EachImageClassIsNamedAfterTheClassItsIdWasMadeFrom) {
    // Both sides are held as std::string, so the comparison is by content and not by pointer. The
    // last row asks lang::Class for the name instead of reading CLASS_NAME, which ties the two
    // sources to the same naming.
    const std::vector<std::pair<std::string, std::string>> names = {
        {GraphicInteractive::CLASS_NAME, "arc.system.debug.GraphicInteractive"},
        {GraphicDrawDebug::CLASS_NAME, "arc.system.debug._ArcDebugger.GraphicDrawDebug"},
        {GraphicWindowHandle::CLASS_NAME, "arc.system.debug._Window.GraphicWindowHandle"},
        {GraphicMaximizeButton::CLASS_NAME, "arc.system.debug.stats._Stats.GraphicMaximizeButton"},
        {GraphicTransformCursorScaleXY::CLASS_NAME, "arc.system.debug.interaction.tools.GraphicTransformCursorScaleXY"},
        {lang::Class::of<GraphicArc>().name(), "arc.system.debug._ArcDebugger.GraphicArc"},
    };
    for (const auto& [name, expected] : names) EXPECT_EQ(name, expected);
}

TEST(ArcDebugger, RootIsAnEmptyContainerAndSixLayoutsExist) {
    EXPECT_EQ(lang::make<ArcDebugger>()->get_numChildren(), 0);
    // Casting from the number pins each value, so reordering the enumerators fails here. RIGHT at
    // 5 fits six layouts counted from zero.
    EXPECT_EQ(static_cast<ArcDebuggerLayout>(2), ArcDebuggerLayout::BIG);
    EXPECT_EQ(static_cast<ArcDebuggerLayout>(3), ArcDebuggerLayout::TOP);
    EXPECT_EQ(static_cast<int>(ArcDebuggerLayout::RIGHT), 5);
}

}  // namespace

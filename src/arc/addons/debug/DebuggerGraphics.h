#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "arc/graphics/EmbeddedBitmaps.h"

// The debugger kit's built-in images: one class each, named after it and holding it.

namespace arc {

inline constexpr char RESOURCE_GRAPHIC_INTERACTIVE[] = "__ASSET__:bitmap_arc_system_debug_GraphicInteractive";
inline constexpr char RESOURCE_GRAPHIC_CLOSE_BUTTON[] = "__ASSET__:bitmap_arc_system_debug_GraphicCloseButton";
inline constexpr char RESOURCE_GRAPHIC_LOG[] = "__ASSET__:bitmap_arc_system_debug_GraphicLog";
inline constexpr char RESOURCE_GRAPHIC_STATS[] = "__ASSET__:bitmap_arc_system_debug_GraphicStats";
inline constexpr char RESOURCE_GRAPHIC_WATCH[] = "__ASSET__:bitmap_arc_system_debug_GraphicWatch";
inline constexpr char RESOURCE_GRAPHIC_BITMAP_LOG[] = "__ASSET__:bitmap_arc_system_debug_GraphicBitmapLog";
inline constexpr char RESOURCE_GRAPHIC_CONSOLE[] = "__ASSET__:bitmap_arc_system_debug_GraphicConsole";
inline constexpr char RESOURCE_GRAPHIC_ARROW_LEFT[] = "__ASSET__:bitmap_arc_system_debug_GraphicArrowLeft";
inline constexpr char RESOURCE_GRAPHIC_ARROW_RIGHT[] = "__ASSET__:bitmap_arc_system_debug_GraphicArrowRight";
inline constexpr char RESOURCE_GRAPHIC_DRAW_DEBUG[] = "__ASSET__:bitmap_arc_system_debug__ArcDebugger_GraphicDrawDebug";
inline constexpr char RESOURCE_GRAPHIC_ARC[] = "__ASSET__:bitmap_arc_system_debug__ArcDebugger_GraphicArc";
inline constexpr char RESOURCE_GRAPHIC_MAXIMIZE_BUTTON[] =
    "__ASSET__:bitmap_arc_system_debug_stats__Stats_GraphicMaximizeButton";
inline constexpr char RESOURCE_GRAPHIC_MINIMIZE_BUTTON[] =
    "__ASSET__:bitmap_arc_system_debug_stats__Stats_GraphicMinimizeButton";
inline constexpr char RESOURCE_GRAPHIC_WINDOW_HANDLE[] =
    "__ASSET__:bitmap_arc_system_debug__Window_GraphicWindowHandle";
inline constexpr char RESOURCE_GRAPHIC_CURSOR_CROSS[] =
    "__ASSET__:bitmap_arc_system_debug_interaction_tools_GraphicCursorCross";
inline constexpr char RESOURCE_GRAPHIC_MOVER_TOOL[] =
    "__ASSET__:bitmap_arc_system_debug_interaction_tools_GraphicMoverTool";
inline constexpr char RESOURCE_GRAPHIC_ERASER_TOOL[] =
    "__ASSET__:bitmap_arc_system_debug_interaction_tools_GraphicEraserTool";
inline constexpr char RESOURCE_GRAPHIC_TRANSFORM_TOOL[] =
    "__ASSET__:bitmap_arc_system_debug_interaction_tools_GraphicTransformTool";
inline constexpr char RESOURCE_GRAPHIC_TRANSFORM_CURSOR_DEFAULT[] =
    "__ASSET__:bitmap_arc_system_debug_interaction_tools_GraphicTransformCursorDefault";
inline constexpr char RESOURCE_GRAPHIC_TRANSFORM_CURSOR_ROTATE[] =
    "__ASSET__:bitmap_arc_system_debug_interaction_tools_GraphicTransformCursorRotate";
inline constexpr char RESOURCE_GRAPHIC_TRANSFORM_CURSOR_SCALE_X[] =
    "__ASSET__:bitmap_arc_system_debug_interaction_tools_GraphicTransformCursorScaleX";
inline constexpr char RESOURCE_GRAPHIC_TRANSFORM_CURSOR_SCALE_Y[] =
    "__ASSET__:bitmap_arc_system_debug_interaction_tools_GraphicTransformCursorScaleY";
inline constexpr char RESOURCE_GRAPHIC_TRANSFORM_CURSOR_SCALE_X_Y[] =
    "__ASSET__:bitmap_arc_system_debug_interaction_tools_GraphicTransformCursorScaleXY";

/// The dotted name of the class a built-in image's id was made from, where each dot became an underscore: every
/// underscore but one that follows a dot is a dot again ("debug__Window_GraphicWindowHandle" names
/// "debug._Window.GraphicWindowHandle").
template <const char* Resource>
constexpr auto classNameOfResource() {
    constexpr std::string_view id = std::string_view(Resource).substr(std::string_view("__ASSET__:bitmap_").size());
    std::array<char, id.size() + 1> name{};
    for (size_t i = 0; i < id.size(); ++i) {
        bool dot = id[i] == '_' && (i == 0 || name[i - 1] != '.');
        name[i] = dot ? '.' : id[i];
    }
    return name;
}

/// The bitmap class of one of the images above: made with any size, it holds that image.
template <const char* Resource>
class DebuggerGraphic : public EmbeddedBitmap<Resource> {
    static constexpr auto CLASS_NAME_TEXT = classNameOfResource<Resource>();

public:
    static constexpr const char* CLASS_NAME = CLASS_NAME_TEXT.data();
    static constexpr const char* resourceName = Resource;
};

/// Icon of the interaction ("Tools") window, 11 x 11.
using GraphicInteractive = DebuggerGraphic<RESOURCE_GRAPHIC_INTERACTIVE>;

/// Close button of a closable window, 8 x 8.
using GraphicCloseButton = DebuggerGraphic<RESOURCE_GRAPHIC_CLOSE_BUTTON>;

/// Log icon, 11 x 11.
using GraphicLog = DebuggerGraphic<RESOURCE_GRAPHIC_LOG>;

/// Stats icon, 11 x 11.
using GraphicStats = DebuggerGraphic<RESOURCE_GRAPHIC_STATS>;

/// Watch icon, 11 x 11.
using GraphicWatch = DebuggerGraphic<RESOURCE_GRAPHIC_WATCH>;

/// Bitmap-log icon, 11 x 11.
using GraphicBitmapLog = DebuggerGraphic<RESOURCE_GRAPHIC_BITMAP_LOG>;

/// Console icon, 11 x 11.
using GraphicConsole = DebuggerGraphic<RESOURCE_GRAPHIC_CONSOLE>;

/// Left arrow, 11 x 11.
using GraphicArrowLeft = DebuggerGraphic<RESOURCE_GRAPHIC_ARROW_LEFT>;

/// Right arrow, 11 x 11.
using GraphicArrowRight = DebuggerGraphic<RESOURCE_GRAPHIC_ARROW_RIGHT>;

/// Debug-drawing icon, 11 x 11.
using GraphicDrawDebug = DebuggerGraphic<RESOURCE_GRAPHIC_DRAW_DEBUG>;

/// The engine's logo, 12 x 12.
using GraphicArc = DebuggerGraphic<RESOURCE_GRAPHIC_ARC>;

/// Maximize button of the stats window, 10 x 10.
using GraphicMaximizeButton = DebuggerGraphic<RESOURCE_GRAPHIC_MAXIMIZE_BUTTON>;

/// Minimize button of the stats window, 10 x 10.
using GraphicMinimizeButton = DebuggerGraphic<RESOURCE_GRAPHIC_MINIMIZE_BUTTON>;

/// Resize handle in a window's lower right corner, 10 x 10.
using GraphicWindowHandle = DebuggerGraphic<RESOURCE_GRAPHIC_WINDOW_HANDLE>;

/// The pointer tool's button and cursor, 11 x 11.
using GraphicCursorCross = DebuggerGraphic<RESOURCE_GRAPHIC_CURSOR_CROSS>;

/// The mover's button and cursor, 11 x 11.
using GraphicMoverTool = DebuggerGraphic<RESOURCE_GRAPHIC_MOVER_TOOL>;

/// Eraser icon, 11 x 11 (the eraser shows no button).
using GraphicEraserTool = DebuggerGraphic<RESOURCE_GRAPHIC_ERASER_TOOL>;

/// The transform tool's button, 11 x 11.
using GraphicTransformTool = DebuggerGraphic<RESOURCE_GRAPHIC_TRANSFORM_TOOL>;

/// The transform tool's own cursor, 11 x 11.
using GraphicTransformCursorDefault = DebuggerGraphic<RESOURCE_GRAPHIC_TRANSFORM_CURSOR_DEFAULT>;

/// Cursor over the rotate marker, 10 x 10.
using GraphicTransformCursorRotate = DebuggerGraphic<RESOURCE_GRAPHIC_TRANSFORM_CURSOR_ROTATE>;

/// Cursor over the horizontal scale marker, 10 x 10.
using GraphicTransformCursorScaleX = DebuggerGraphic<RESOURCE_GRAPHIC_TRANSFORM_CURSOR_SCALE_X>;

/// Cursor over the vertical scale marker, 10 x 10.
using GraphicTransformCursorScaleY = DebuggerGraphic<RESOURCE_GRAPHIC_TRANSFORM_CURSOR_SCALE_Y>;

/// Cursor over the two-way scale marker, 10 x 10.
using GraphicTransformCursorScaleXY = DebuggerGraphic<RESOURCE_GRAPHIC_TRANSFORM_CURSOR_SCALE_X_Y>;

}  // namespace arc

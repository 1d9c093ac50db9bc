#pragma once

#include "arc/graphics/EmbeddedBitmaps.h"

// The debugger kit's built-in images; each class names its resource in `resourceName`.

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

/// Icon of the interaction ("Tools") window, 11 x 11.
class GraphicInteractive : public EmbeddedBitmap<RESOURCE_GRAPHIC_INTERACTIVE> {
public:
    static constexpr const char* CLASS_NAME = "arc.system.debug.GraphicInteractive";
    static constexpr const char* resourceName = RESOURCE_GRAPHIC_INTERACTIVE;
};

/// Close button of a closable window, 8 x 8.
class GraphicCloseButton : public EmbeddedBitmap<RESOURCE_GRAPHIC_CLOSE_BUTTON> {
public:
    static constexpr const char* CLASS_NAME = "arc.system.debug.GraphicCloseButton";
    static constexpr const char* resourceName = RESOURCE_GRAPHIC_CLOSE_BUTTON;
};

/// Log icon, 11 x 11.
class GraphicLog : public EmbeddedBitmap<RESOURCE_GRAPHIC_LOG> {
public:
    static constexpr const char* CLASS_NAME = "arc.system.debug.GraphicLog";
    static constexpr const char* resourceName = RESOURCE_GRAPHIC_LOG;
};

/// Stats icon, 11 x 11.
class GraphicStats : public EmbeddedBitmap<RESOURCE_GRAPHIC_STATS> {
public:
    static constexpr const char* CLASS_NAME = "arc.system.debug.GraphicStats";
    static constexpr const char* resourceName = RESOURCE_GRAPHIC_STATS;
};

/// Watch icon, 11 x 11.
class GraphicWatch : public EmbeddedBitmap<RESOURCE_GRAPHIC_WATCH> {
public:
    static constexpr const char* CLASS_NAME = "arc.system.debug.GraphicWatch";
    static constexpr const char* resourceName = RESOURCE_GRAPHIC_WATCH;
};

/// Bitmap-log icon, 11 x 11.
class GraphicBitmapLog : public EmbeddedBitmap<RESOURCE_GRAPHIC_BITMAP_LOG> {
public:
    static constexpr const char* CLASS_NAME = "arc.system.debug.GraphicBitmapLog";
    static constexpr const char* resourceName = RESOURCE_GRAPHIC_BITMAP_LOG;
};

/// Console icon, 11 x 11.
class GraphicConsole : public EmbeddedBitmap<RESOURCE_GRAPHIC_CONSOLE> {
public:
    static constexpr const char* CLASS_NAME = "arc.system.debug.GraphicConsole";
    static constexpr const char* resourceName = RESOURCE_GRAPHIC_CONSOLE;
};

/// Left arrow, 11 x 11.
class GraphicArrowLeft : public EmbeddedBitmap<RESOURCE_GRAPHIC_ARROW_LEFT> {
public:
    static constexpr const char* CLASS_NAME = "arc.system.debug.GraphicArrowLeft";
    static constexpr const char* resourceName = RESOURCE_GRAPHIC_ARROW_LEFT;
};

/// Right arrow, 11 x 11.
class GraphicArrowRight : public EmbeddedBitmap<RESOURCE_GRAPHIC_ARROW_RIGHT> {
public:
    static constexpr const char* CLASS_NAME = "arc.system.debug.GraphicArrowRight";
    static constexpr const char* resourceName = RESOURCE_GRAPHIC_ARROW_RIGHT;
};

/// Debug-drawing icon, 11 x 11.
class GraphicDrawDebug : public EmbeddedBitmap<RESOURCE_GRAPHIC_DRAW_DEBUG> {
public:
    static constexpr const char* CLASS_NAME = "arc.system.debug._ArcDebugger.GraphicDrawDebug";
    static constexpr const char* resourceName = RESOURCE_GRAPHIC_DRAW_DEBUG;
};

/// The engine's logo, 12 x 12.
class GraphicArc : public EmbeddedBitmap<RESOURCE_GRAPHIC_ARC> {
public:
    static constexpr const char* CLASS_NAME = "arc.system.debug._ArcDebugger.GraphicArc";
    static constexpr const char* resourceName = RESOURCE_GRAPHIC_ARC;
};

/// Maximize button of the stats window, 10 x 10.
class GraphicMaximizeButton : public EmbeddedBitmap<RESOURCE_GRAPHIC_MAXIMIZE_BUTTON> {
public:
    static constexpr const char* CLASS_NAME = "arc.system.debug.stats._Stats.GraphicMaximizeButton";
    static constexpr const char* resourceName = RESOURCE_GRAPHIC_MAXIMIZE_BUTTON;
};

/// Minimize button of the stats window, 10 x 10.
class GraphicMinimizeButton : public EmbeddedBitmap<RESOURCE_GRAPHIC_MINIMIZE_BUTTON> {
public:
    static constexpr const char* CLASS_NAME = "arc.system.debug.stats._Stats.GraphicMinimizeButton";
    static constexpr const char* resourceName = RESOURCE_GRAPHIC_MINIMIZE_BUTTON;
};

/// Resize handle in a window's lower right corner, 10 x 10.
class GraphicWindowHandle : public EmbeddedBitmap<RESOURCE_GRAPHIC_WINDOW_HANDLE> {
public:
    static constexpr const char* CLASS_NAME = "arc.system.debug._Window.GraphicWindowHandle";
    static constexpr const char* resourceName = RESOURCE_GRAPHIC_WINDOW_HANDLE;
};

/// The pointer tool's button and cursor, 11 x 11.
class GraphicCursorCross : public EmbeddedBitmap<RESOURCE_GRAPHIC_CURSOR_CROSS> {
public:
    static constexpr const char* CLASS_NAME = "arc.system.debug.interaction.tools.GraphicCursorCross";
    static constexpr const char* resourceName = RESOURCE_GRAPHIC_CURSOR_CROSS;
};

/// The mover's button and cursor, 11 x 11.
class GraphicMoverTool : public EmbeddedBitmap<RESOURCE_GRAPHIC_MOVER_TOOL> {
public:
    static constexpr const char* CLASS_NAME = "arc.system.debug.interaction.tools.GraphicMoverTool";
    static constexpr const char* resourceName = RESOURCE_GRAPHIC_MOVER_TOOL;
};

/// Eraser icon, 11 x 11 (the eraser shows no button).
class GraphicEraserTool : public EmbeddedBitmap<RESOURCE_GRAPHIC_ERASER_TOOL> {
public:
    static constexpr const char* CLASS_NAME = "arc.system.debug.interaction.tools.GraphicEraserTool";
    static constexpr const char* resourceName = RESOURCE_GRAPHIC_ERASER_TOOL;
};

/// The transform tool's button, 11 x 11.
class GraphicTransformTool : public EmbeddedBitmap<RESOURCE_GRAPHIC_TRANSFORM_TOOL> {
public:
    static constexpr const char* CLASS_NAME = "arc.system.debug.interaction.tools.GraphicTransformTool";
    static constexpr const char* resourceName = RESOURCE_GRAPHIC_TRANSFORM_TOOL;
};

/// The transform tool's own cursor, 11 x 11.
class GraphicTransformCursorDefault : public EmbeddedBitmap<RESOURCE_GRAPHIC_TRANSFORM_CURSOR_DEFAULT> {
public:
    static constexpr const char* CLASS_NAME = "arc.system.debug.interaction.tools.GraphicTransformCursorDefault";
    static constexpr const char* resourceName = RESOURCE_GRAPHIC_TRANSFORM_CURSOR_DEFAULT;
};

/// Cursor over the rotate marker, 10 x 10.
class GraphicTransformCursorRotate : public EmbeddedBitmap<RESOURCE_GRAPHIC_TRANSFORM_CURSOR_ROTATE> {
public:
    static constexpr const char* CLASS_NAME = "arc.system.debug.interaction.tools.GraphicTransformCursorRotate";
    static constexpr const char* resourceName = RESOURCE_GRAPHIC_TRANSFORM_CURSOR_ROTATE;
};

/// Cursor over the horizontal scale marker, 10 x 10.
class GraphicTransformCursorScaleX : public EmbeddedBitmap<RESOURCE_GRAPHIC_TRANSFORM_CURSOR_SCALE_X> {
public:
    static constexpr const char* CLASS_NAME = "arc.system.debug.interaction.tools.GraphicTransformCursorScaleX";
    static constexpr const char* resourceName = RESOURCE_GRAPHIC_TRANSFORM_CURSOR_SCALE_X;
};

/// Cursor over the vertical scale marker, 10 x 10.
class GraphicTransformCursorScaleY : public EmbeddedBitmap<RESOURCE_GRAPHIC_TRANSFORM_CURSOR_SCALE_Y> {
public:
    static constexpr const char* CLASS_NAME = "arc.system.debug.interaction.tools.GraphicTransformCursorScaleY";
    static constexpr const char* resourceName = RESOURCE_GRAPHIC_TRANSFORM_CURSOR_SCALE_Y;
};

/// Cursor over the two-way scale marker, 10 x 10.
class GraphicTransformCursorScaleXY : public EmbeddedBitmap<RESOURCE_GRAPHIC_TRANSFORM_CURSOR_SCALE_X_Y> {
public:
    static constexpr const char* CLASS_NAME = "arc.system.debug.interaction.tools.GraphicTransformCursorScaleXY";
    static constexpr const char* resourceName = RESOURCE_GRAPHIC_TRANSFORM_CURSOR_SCALE_X_Y;
};

}  // namespace arc

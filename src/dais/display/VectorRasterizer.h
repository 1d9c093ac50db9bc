#pragma once

#include <optional>
#include <variant>
#include <vector>

#include "dais/display/DrawSettings.h"
#include "dais/display/PixelSpan.h"
#include "dais/display/VectorStyles.h"
#include "dais/geom/Point.h"
#include "dais/geom/Rectangle.h"

namespace dais {

/// Records vector drawing commands (line styles, solid and gradient fills, paths and shapes) and replays them
/// into a pixel buffer. Fills use the even-odd rule and close their sub-paths; outlines are drawn over the fill
/// they belong to when that fill ends, with the line style that was current when each segment was added.
class VectorRasterizer {
public:
    // recording
    /// Drops every command; the pen returns to (0, 0).
    void clear();
    /// An outline for the segments that follow; no value (or NaN) means no outline.
    void lineStyle(std::optional<double> thickness, uint32_t color = 0, double alpha = 1, bool pixelHinting = false,
                   LineScaleMode scaleMode = LineScaleMode::NORMAL, CapsStyle caps = CapsStyle::ROUND,
                   JointStyle joints = JointStyle::ROUND, double miterLimit = 3);
    void lineStyle(const LineStyle& style);
    /// Ends the current fill and starts a solid one (colour 0xRRGGBB, alpha 0..1).
    void beginFill(uint32_t color, double alpha = 1);
    void beginGradientFill(const GradientFill& gradient);
    void endFill();
    void moveTo(double x, double y);
    void lineTo(double x, double y);
    /// A quadratic curve from the pen to (anchorX, anchorY) bending toward the control point.
    void curveTo(double controlX, double controlY, double anchorX, double anchorY);
    void cubicCurveTo(double control1X, double control1Y, double control2X, double control2Y, double anchorX,
                      double anchorY);
    void drawRect(double x, double y, double width, double height);
    /// Corners are quarters of an ellipse ellipseWidth x ellipseHeight (height defaults to the width).
    void drawRoundRect(double x, double y, double width, double height, double ellipseWidth,
                       std::optional<double> ellipseHeight = std::nullopt);
    void drawCircle(double x, double y, double radius);
    /// The ellipse inside the box (x, y, width, height).
    void drawEllipse(double x, double y, double width, double height);
    /// A path through the points; `closed` adds the segment back to the first point.
    void drawPolygon(const std::vector<Point>& points, bool closed = true);

    // queries
    bool isEmpty() const { return commands_.empty(); }
    /// The area the drawing covers in its own coordinates, outlines included; empty when nothing is drawn.
    Rectangle bounds() const;

    // output
    /// Replays the commands into the target through the settings. Throws lang::Error when the target has no pixels.
    void render(const PixelSpan& target, const DrawSettings& settings = {}) const;

    // recorded form
    struct SolidFill {
        uint32_t color;
        double   alpha;
    };
    struct EndFill {};
    struct NoLine {};
    struct MoveTo {
        Point to;
    };
    struct LineTo {
        Point to;
    };
    struct CubicTo {
        Point control1, control2, to;
    };
    struct ClosePath {};
    using Command =
        std::variant<LineStyle, NoLine, SolidFill, GradientFill, EndFill, MoveTo, LineTo, CubicTo, ClosePath>;

private:
    void addShapeStart(double x, double y);
    void addEllipseArcs(double cx, double cy, double rx, double ry);

    std::vector<Command> commands_;
    Point                pen_;
};

}  // namespace dais

/*
 * Records drawing calls as a command list and, on render, replays that list through cairo into a
 * temporary layer, which is then composited onto the target. The recorder keeps its own pen so
 * that a quadratic curve can be turned into a cubic as it is recorded; Replay tracks a second pen
 * while it walks the list. Replay collects segments into separate fill and outline paths, because
 * a fill has to be painted before the outlines that lie over it. Finished outlines wait in batches
 * until the fill changes, ends or the list runs out.
 */
#include "dais/display/VectorRasterizer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "dais/display/Cairo.h"
#include "dais/display/PixelCompositor.h"

namespace dais {

namespace {

using SurfacePtr = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using ContextPtr = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;
using PatternPtr = std::unique_ptr<cairo_pattern_t, decltype(&cairo_pattern_destroy)>;

/// Control-point distance of a cubic quarter circle of radius 1.
constexpr double KAPPA = 0.5522847498307936;
/// Half the side of the gradient square in gradient space.
constexpr double GRADIENT_HALF = 819.2;
/// Stops added between two given stops to follow a LINEAR_RGB gradient in light intensity.
constexpr int LINEAR_RGB_STEPS = 8;

using Fill = std::variant<VectorRasterizer::SolidFill, GradientFill>;
using PathOp = std::variant<VectorRasterizer::MoveTo, VectorRasterizer::LineTo, VectorRasterizer::CubicTo,
                            VectorRasterizer::ClosePath>;

// A finished piece of outline with its own copy of the style it was drawn under, so a later style
// change cannot affect it while it waits for the fill.
struct StrokeBatch {
    LineStyle           style;
    std::vector<PathOp> path;
};

// Takes one byte of a packed colour as 0..1: 0x3366CC with shift 8 gives 0x66, which is 102 / 255
// = 0.4. Bits above the chosen byte are masked off.
double channelOf(uint32_t rgb, int shift) {
    return ((rgb >> shift) & 0xFF) / 255.0;
}

// The sRGB transfer curve, from stored value to light intensity; fromLinear is its inverse. The
// straight piece near zero is part of the curve.
double toLinear(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double fromLinear(double c) {
    return c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
}

void addStop(cairo_pattern_t* pattern, double offset, double r, double g, double b, double a) {
    cairo().pattern_add_color_stop_rgba(pattern, std::clamp(offset, 0.0, 1.0), r, g, b, std::clamp(a, 0.0, 1.0));
}

// Uses only as many stops as the shortest of the three lists has, so lists of unequal length are
// not read past their end.
void addStops(cairo_pattern_t* pattern, const GradientFill& gradient) {
    size_t count = std::min({gradient.colors.size(), gradient.alphas.size(), gradient.ratios.size()});
    double previous = 0;
    for (size_t i = 0; i < count; ++i) {
        // Offsets never run backwards: a ratio below its predecessor is raised to it. Ratios 128
        // then 64 both land at 128 / 255, which makes a hard colour edge there.
        double   offset = std::max(previous, std::clamp(gradient.ratios[i], 0.0, 255.0) / 255.0);
        uint32_t rgb = gradient.colors[i];
        if (i > 0 && gradient.interpolation == InterpolationMethod::LINEAR_RGB) {
            uint32_t from = gradient.colors[i - 1];
            // Cairo blends stored values linearly, so seven extra stops approximate the curve
            // between two given ones. From black to white over the whole range, step 4 sits at
            // offset 0.5 with intensity 0.5, stored as about 0.735 rather than 0.5. Alpha is mixed
            // directly, without the curve.
            for (int step = 1; step < LINEAR_RGB_STEPS; ++step) {
                double t = static_cast<double>(step) / LINEAR_RGB_STEPS;
                auto   mix = [&](int shift) {
                    return fromLinear(toLinear(channelOf(from, shift)) * (1 - t) + toLinear(channelOf(rgb, shift)) * t);
                };
                addStop(pattern, previous + (offset - previous) * t, mix(16), mix(8), mix(0),
                        gradient.alphas[i - 1] * (1 - t) + gradient.alphas[i] * t);
            }
        }
        addStop(pattern, offset, channelOf(rgb, 16), channelOf(rgb, 8), channelOf(rgb, 0), gradient.alphas[i]);
        previous = offset;
    }
}

PatternPtr gradientPattern(const GradientFill& gradient) {
    // The ratio is clamped so that the focus stays within the outer circle; 0.5 puts it at x =
    // 409.6.
    double     focus = std::clamp(gradient.focalPointRatio, -1.0, 1.0) * GRADIENT_HALF;
    PatternPtr pattern(gradient.type == GradientType::RADIAL
                           ? cairo().pattern_create_radial(focus, 0, 0, 0, 0, GRADIENT_HALF)
                           : cairo().pattern_create_linear(-GRADIENT_HALF, 0, GRADIENT_HALF, 0),
                       cairo().pattern_destroy);
    addStops(pattern.get(), gradient);
    // Indexed by the value of SpreadMethod, so the order here must match that enum.
    static constexpr cairo_extend_t EXTENDS[] = {CAIRO_EXTEND_PAD, CAIRO_EXTEND_REFLECT, CAIRO_EXTEND_REPEAT};
    cairo().pattern_set_extend(pattern.get(), EXTENDS[static_cast<int>(gradient.spread)]);
    const Matrix&  m = gradient.matrix;
    // The gradient's matrix leads from gradient space to the drawing, while cairo wants the way
    // from the drawing to the pattern, hence the inversion.
    cairo_matrix_t toPattern;
    cairo().matrix_init(&toPattern, m.a, m.b, m.c, m.d, m.tx, m.ty);
    // A collapsed gradient box has no inside: it shows its last colour everywhere, as a padded gradient would.
    if (cairo().matrix_invert(&toPattern) != CAIRO_STATUS_SUCCESS) cairo().matrix_init_scale(&toPattern, 0, 0);
    cairo().pattern_set_matrix(pattern.get(), &toPattern);
    return pattern;
}

/// Replays commands onto a cairo context whose matrix maps drawing coordinates to layer pixels.
class Replay {
public:
    // The matrix is read once, here, so it must be set on the context before a Replay is built.
    // Painting later switches the context's matrix and returns to this copy.
    explicit Replay(cairo_t* cr) : cr_(cr) { cairo().get_matrix(cr, &drawing_); }

    void run(const std::vector<VectorRasterizer::Command>& commands) {
        for (const auto& command : commands) std::visit([this](const auto& c) { apply(c); }, command);
        // Paints what is still pending when the list ends without an endFill, including outlines
        // drawn with no fill at all.
        flushFill();
    }

private:
    void apply(const LineStyle& style) {
        // The batch must be closed before line_ changes, since it copies the style held there.
        endStrokeBatch();
        line_ = style;
    }
    void apply(const VectorRasterizer::NoLine&) {
        endStrokeBatch();
        line_.reset();
    }
    void apply(const VectorRasterizer::SolidFill& fill) {
        // The old fill is painted while fill_ still holds it; only then may the new one take its
        // place. The line style carries on across fills.
        flushFill();
        fill_ = fill;
    }
    void apply(const GradientFill& fill) {
        flushFill();
        fill_ = fill;
    }
    void apply(const VectorRasterizer::EndFill&) {
        flushFill();
        fill_.reset();
    }
    void apply(const VectorRasterizer::MoveTo& op) {
        if (fill_) fillPath_.push_back(op);
        if (line_) stroke_.push_back(op);
        // Tracked even when neither fill nor outline is active, so that one started later picks up
        // from the right place.
        pen_ = start_ = op.to;
    }
    void apply(const VectorRasterizer::LineTo& op) { addSegment(op, op.to); }
    void apply(const VectorRasterizer::CubicTo& op) { addSegment(op, op.to); }
    void apply(const VectorRasterizer::ClosePath& op) {
        // A close on an empty path is dropped: kept, it would make the path look started, and
        // addSegment would not put in the move that the next segment needs.
        if (fill_ && !fillPath_.empty()) fillPath_.push_back(op);
        if (line_ && !stroke_.empty()) stroke_.push_back(op);
        pen_ = start_;
    }

    void addSegment(const PathOp& op, const Point& to) {
        // A segment that does not follow a move starts at the pen.
        if (fill_) {
            // Each path is checked by itself because they empty at different times: a new line
            // style clears only the outline. Without this move cairo would have no current point
            // and would lose the stretch from the pen to the first segment's end.
            if (fillPath_.empty()) fillPath_.push_back(VectorRasterizer::MoveTo{pen_});
            fillPath_.push_back(op);
        }
        if (line_) {
            if (stroke_.empty()) stroke_.push_back(VectorRasterizer::MoveTo{pen_});
            stroke_.push_back(op);
        }
        pen_ = to;
    }

    void endStrokeBatch() {
        // A path of one operation is a lone move with nothing to stroke. The clear that follows
        // also gives the moved-from vector a definite empty state.
        if (line_ && stroke_.size() > 1) batches_.push_back({*line_, std::move(stroke_)});
        stroke_.clear();
    }

    void flushFill() {
        // Closing the current outline first places it in this round, above the fill it was drawn
        // with.
        endStrokeBatch();
        if (fill_ && !fillPath_.empty()) paintFill();
        fillPath_.clear();
        // Batches are painted in the order they were recorded, so later outlines cover earlier
        // ones.
        for (const auto& batch : batches_) paintStroke(batch);
        batches_.clear();
        // An outline still being drawn continues after the fill from where the pen is.
    }

    // Builds the context's current path under the matrix in force. With hinting only end points
    // are moved; the control points of curves stay as given.
    void tracePath(const std::vector<PathOp>& path, bool hint, double lineWidth) {
        cairo().new_path(cr_);
        for (const auto& op : path) {
            if (auto* move = std::get_if<VectorRasterizer::MoveTo>(&op)) {
                Point p = hint ? hinted(move->to, lineWidth) : move->to;
                cairo().move_to(cr_, p.x, p.y);
            } else if (auto* line = std::get_if<VectorRasterizer::LineTo>(&op)) {
                Point p = hint ? hinted(line->to, lineWidth) : line->to;
                cairo().line_to(cr_, p.x, p.y);
            } else if (auto* cubic = std::get_if<VectorRasterizer::CubicTo>(&op)) {
                Point p = hint ? hinted(cubic->to, lineWidth) : cubic->to;
                cairo().curve_to(cr_, cubic->control1.x, cubic->control1.y, cubic->control2.x, cubic->control2.y, p.x,
                                 p.y);
            } else {
                cairo().close_path(cr_);
            }
        }
    }

    /// The point moved to the nearest pixel centre (odd widths) or pixel corner (even widths) of the target.
    Point hinted(const Point& p, double deviceWidth) const {
        double x = p.x, y = p.y;
        cairo().matrix_transform_point(&drawing_, &x, &y);
        // The width is rounded and taken as at least 1: widths 0.3, 1 and 3 are odd and use offset
        // 0.5, width 2 uses 0. With width 1, a point at pixel position 10.3 goes to 10.5.
        double offset = static_cast<long>(std::max(1.0, std::round(deviceWidth))) % 2 == 1 ? 0.5 : 0;
        x = std::floor(x) + offset;
        y = std::floor(y) + offset;
        // The snapped point returns to drawing coordinates because the path calls apply the matrix
        // again. If the matrix cannot be inverted, the point is left unhinted.
        cairo_matrix_t back = drawing_;
        if (cairo().matrix_invert(&back) != CAIRO_STATUS_SUCCESS) return p;
        cairo().matrix_transform_point(&back, &x, &y);
        return {x, y};
    }

    void paintFill() {
        // The drawing matrix has to be in force both for the path and for set_source, since cairo
        // ties a pattern to the user space of that moment.
        cairo().set_matrix(cr_, &drawing_);
        tracePath(fillPath_, false, 0);
        cairo().set_fill_rule(cr_, CAIRO_FILL_RULE_EVEN_ODD);
        if (auto* solid = std::get_if<VectorRasterizer::SolidFill>(&*fill_)) {
            cairo().set_source_rgba(cr_, channelOf(solid->color, 16), channelOf(solid->color, 8),
                                    channelOf(solid->color, 0), std::clamp(solid->alpha, 0.0, 1.0));
            cairo().fill(cr_);
        } else {
            PatternPtr pattern = gradientPattern(std::get<GradientFill>(*fill_));
            // The context takes its own reference to the pattern, so the local owner may let go at
            // the end of the block.
            cairo().set_source(cr_, pattern.get());
            cairo().fill(cr_);
        }
    }

    /// The stroke width in layer pixels, or 0 when the width scales with the drawing matrix.
    double deviceWidth(const LineStyle& style) const {
        const cairo_matrix_t& m = drawing_;
        // A negative thickness counts as 0 and so also draws a hairline.
        double                t = std::max(0.0, style.thickness);
        if (t == 0) return 1;  // a hairline
        switch (style.scaleMode) {
            case LineScaleMode::NONE:
                return t;
            case LineScaleMode::HORIZONTAL:
                // The length of the transformed x unit vector is the scale along that axis, also
                // under rotation: thickness 2 with a horizontal scale of 3 gives 6. VERTICAL does
                // the same with the y vector.
                return t * std::hypot(m.xx, m.yx);
            case LineScaleMode::VERTICAL:
                return t * std::hypot(m.xy, m.yy);
            default:
                return 0;
        }
    }

    void paintStroke(const StrokeBatch& batch) {
        const LineStyle& style = batch.style;
        double           fixedWidth = deviceWidth(style);
        // Needed only to choose between pixel centres and corners. For a scaling width the square
        // root of the determinant serves as the mean scale: thickness 1 under scales 2 and 8 gives
        // 4, an even width.
        double           hintWidth =
            fixedWidth > 0
                          ? fixedWidth
                          : style.thickness * std::sqrt(std::abs(drawing_.xx * drawing_.yy - drawing_.xy * drawing_.yx));
        cairo().set_matrix(cr_, &drawing_);
        tracePath(batch.path, style.pixelHinting, hintWidth);
        // The path is kept in layer pixels, so a fixed width is set with the identity matrix.
        if (fixedWidth > 0) cairo().identity_matrix(cr_);
        // A scaling width is set under the drawing matrix, so an uneven scale also makes the line
        // thicker in one direction than in the other.
        cairo().set_line_width(cr_, fixedWidth > 0 ? fixedWidth : style.thickness);
        // Both tables are indexed by enum value and must keep the order of CapsStyle and
        // JointStyle.
        static constexpr cairo_line_cap_t  CAPS[] = {CAIRO_LINE_CAP_BUTT, CAIRO_LINE_CAP_ROUND, CAIRO_LINE_CAP_SQUARE};
        static constexpr cairo_line_join_t JOINS[] = {CAIRO_LINE_JOIN_MITER, CAIRO_LINE_JOIN_ROUND,
                                                      CAIRO_LINE_JOIN_BEVEL};
        cairo().set_line_cap(cr_, CAPS[static_cast<int>(style.caps)]);
        cairo().set_line_join(cr_, JOINS[static_cast<int>(style.joints)]);
        cairo().set_miter_limit(cr_, std::max(1.0, style.miterLimit));
        cairo().set_source_rgba(cr_, channelOf(style.color, 16), channelOf(style.color, 8), channelOf(style.color, 0),
                                std::clamp(style.alpha, 0.0, 1.0));
        cairo().stroke(cr_);
        cairo().set_matrix(cr_, &drawing_);
    }

    // Borrowed from the caller, which must keep it alive while the replay runs.
    cairo_t*                 cr_;
    cairo_matrix_t           drawing_;
    // Empty while no fill is active; segments are then left out of fillPath_.
    std::optional<Fill>      fill_;
    std::optional<LineStyle> line_;
    std::vector<PathOp>      fillPath_;
    std::vector<PathOp>      stroke_;
    // Finished outlines held back until the fill beneath them has been painted.
    std::vector<StrokeBatch> batches_;
    // pen_ is where the next segment starts; start_ is the last move's target, to which a close
    // returns the pen.
    Point                    pen_, start_;
};

/// Grows a box by points, with an allowance for the outline around them.
struct BoundsBuilder {
    // Starts inside out, so the first point sets all four sides; if none is added, minX stays
    // above maxX and the result is an empty rectangle.
    double minX = std::numeric_limits<double>::infinity(), minY = minX;
    double maxX = -minX, maxY = -minX;

    void add(const Point& p, double margin) {
        minX = std::min(minX, p.x - margin);
        minY = std::min(minY, p.y - margin);
        maxX = std::max(maxX, p.x + margin);
        maxY = std::max(maxY, p.y + margin);
    }
    Rectangle rectangle() const { return minX > maxX ? Rectangle() : Rectangle(minX, minY, maxX - minX, maxY - minY); }
};

}  // namespace

void VectorRasterizer::clear() {
    commands_.clear();
    pen_ = {};
}

void VectorRasterizer::lineStyle(std::optional<double> thickness, uint32_t color, double alpha, bool pixelHinting,
                                 LineScaleMode scaleMode, CapsStyle caps, JointStyle joints, double miterLimit) {
    // No outline is recorded as a command of its own because a thickness of 0 already means a
    // hairline.
    if (!thickness || std::isnan(*thickness)) {
        commands_.emplace_back(std::in_place_type<NoLine>);
        return;
    }
    lineStyle(LineStyle{*thickness, color & 0xFFFFFF, alpha, pixelHinting, scaleMode, caps, joints, miterLimit});
}

void VectorRasterizer::lineStyle(const LineStyle& style) {
    commands_.push_back(style);
}

void VectorRasterizer::beginFill(uint32_t color, double alpha) {
    commands_.push_back(SolidFill{color & 0xFFFFFF, alpha});
}

void VectorRasterizer::beginGradientFill(const GradientFill& gradient) {
    commands_.push_back(gradient);
}

void VectorRasterizer::endFill() {
    commands_.emplace_back(std::in_place_type<EndFill>);
}

void VectorRasterizer::moveTo(double x, double y) {
    pen_ = {x, y};
    commands_.push_back(MoveTo{pen_});
}

void VectorRasterizer::lineTo(double x, double y) {
    pen_ = {x, y};
    commands_.push_back(LineTo{pen_});
}

void VectorRasterizer::curveTo(double controlX, double controlY, double anchorX, double anchorY) {
    // The same curve as a cubic: each control point two thirds of the way toward the quadratic one.
    Point from = pen_;
    // From pen (0, 0) with control (30, 30) and anchor (60, 0), the cubic control points become
    // (20, 20) and (40, 20).
    cubicCurveTo(from.x + 2.0 / 3 * (controlX - from.x), from.y + 2.0 / 3 * (controlY - from.y),
                 anchorX + 2.0 / 3 * (controlX - anchorX), anchorY + 2.0 / 3 * (controlY - anchorY), anchorX, anchorY);
}

void VectorRasterizer::cubicCurveTo(double control1X, double control1Y, double control2X, double control2Y,
                                    double anchorX, double anchorY) {
    pen_ = {anchorX, anchorY};
    commands_.push_back(CubicTo{{control1X, control1Y}, {control2X, control2Y}, pen_});
}

void VectorRasterizer::drawRect(double x, double y, double width, double height) {
    addShapeStart(x, y);
    // The corners go straight into the list instead of through lineTo, so pen_ stays at the
    // shape's start, where the replay's pen also ends after the close.
    commands_.push_back(LineTo{{x + width, y}});
    commands_.push_back(LineTo{{x + width, y + height}});
    commands_.push_back(LineTo{{x, y + height}});
    commands_.emplace_back(std::in_place_type<ClosePath>);
}

void VectorRasterizer::drawRoundRect(double x, double y, double width, double height, double ellipseWidth,
                                     std::optional<double> ellipseHeight) {
    // Radii are limited to half the side, so opposite corners meet at most in the middle: a 100 x
    // 40 box with a 60 wide ellipse gets rx = 30 and ry = 20.
    double rx = std::min(std::abs(ellipseWidth) / 2, std::abs(width) / 2);
    double ry = std::min(std::abs(ellipseHeight.value_or(ellipseWidth)) / 2, std::abs(height) / 2);
    if (rx <= 0 || ry <= 0) {
        drawRect(x, y, width, height);
        return;
    }
    double right = x + width, bottom = y + height, kx = rx * KAPPA, ky = ry * KAPPA;
    // Starts on the top edge just after the left corner, then alternates an edge and a corner
    // until it is back at the same point.
    addShapeStart(x + rx, y);
    commands_.push_back(LineTo{{right - rx, y}});
    commands_.push_back(CubicTo{{right - rx + kx, y}, {right, y + ry - ky}, {right, y + ry}});
    commands_.push_back(LineTo{{right, bottom - ry}});
    commands_.push_back(CubicTo{{right, bottom - ry + ky}, {right - rx + kx, bottom}, {right - rx, bottom}});
    commands_.push_back(LineTo{{x + rx, bottom}});
    commands_.push_back(CubicTo{{x + rx - kx, bottom}, {x, bottom - ry + ky}, {x, bottom - ry}});
    commands_.push_back(LineTo{{x, y + ry}});
    commands_.push_back(CubicTo{{x, y + ry - ky}, {x + rx - kx, y}, {x + rx, y}});
    commands_.emplace_back(std::in_place_type<ClosePath>);
}

void VectorRasterizer::drawCircle(double x, double y, double radius) {
    addEllipseArcs(x, y, radius, radius);
}

void VectorRasterizer::drawEllipse(double x, double y, double width, double height) {
    addEllipseArcs(x + width / 2, y + height / 2, width / 2, height / 2);
}

void VectorRasterizer::drawPolygon(const std::vector<Point>& points, bool closed) {
    if (points.empty()) return;
    moveTo(points.front().x, points.front().y);
    for (size_t i = 1; i < points.size(); ++i) lineTo(points[i].x, points[i].y);
    if (closed) {
        commands_.emplace_back(std::in_place_type<ClosePath>);
        // The close command does not touch the recorder's pen, so it is moved here to match the
        // replay. An open polygon leaves the pen at its last point.
        pen_ = points.front();
    }
}

Rectangle VectorRasterizer::bounds() const {
    BoundsBuilder box;
    double        margin = 0;
    for (const auto& command : commands_) {
        // Half the thickness lies on each side of the path, and at least 0.5 is allowed for thin
        // lines. With thickness 4, a point at x = 10 covers 8 to 12. The margin applies to the
        // points that follow, until the next style.
        if (auto* style = std::get_if<LineStyle>(&command)) margin = std::max(0.5, style->thickness / 2);
        if (std::holds_alternative<NoLine>(command)) margin = 0;
        if (auto* move = std::get_if<MoveTo>(&command)) box.add(move->to, margin);
        if (auto* line = std::get_if<LineTo>(&command)) box.add(line->to, margin);
        if (auto* cubic = std::get_if<CubicTo>(&command)) {
            // The control points bound the curve.
            for (const Point& p : {cubic->control1, cubic->control2, cubic->to}) box.add(p, margin);
        }
    }
    return box.rectangle();
}

void VectorRasterizer::render(const PixelSpan& target, const DrawSettings& settings) const {
    PixelCompositor::requireTarget(target);
    // The layer covers only this region, which keeps the temporary surface no larger than the area
    // to be drawn.
    PixelCompositor::Region region = PixelCompositor::drawRegion(target, settings);
    if (region.isEmpty() || commands_.empty()) return;
    SurfacePtr     layer(cairo().image_surface_create(CAIRO_FORMAT_ARGB32, region.width, region.height),
                         cairo().surface_destroy);
    ContextPtr     cr(cairo().create(layer.get()), cairo().destroy);
    const Matrix&  m = settings.matrix;
    cairo_matrix_t drawing;
    // Shifts the drawing so that the region's corner becomes layer pixel (0, 0): with tx 120 and
    // region.x 100 the layer uses 20.
    cairo().matrix_init(&drawing, m.a, m.b, m.c, m.d, m.tx - region.x, m.ty - region.y);
    cairo().set_matrix(cr.get(), &drawing);
    Replay(cr.get()).run(commands_);
    // Cairo requires a flush before the pixels are read directly, so that pending drawing reaches
    // them.
    cairo().surface_flush(layer.get());
    // The stride comes in bytes and is divided by 4 to count 32-bit pixels; cairo may pad rows, so
    // the region's width cannot stand in for it. The pixel data belongs to the layer, which must
    // outlive this call.
    PixelCompositor::compositeLayer(target,
                                    reinterpret_cast<const uint32_t*>(cairo().image_surface_get_data(layer.get())),
                                    cairo().image_surface_get_stride(layer.get()) / 4, region, settings);
}

// Sets the pen as well, so a segment recorded after the finished shape continues from the shape's
// starting point.
void VectorRasterizer::addShapeStart(double x, double y) {
    pen_ = {x, y};
    commands_.push_back(MoveTo{pen_});
}

// Draws four cubic quarters from the rightmost point, first toward larger y, and closes there.
// With both radii 10 the control points lie about 5.52 from the axis points.
void VectorRasterizer::addEllipseArcs(double cx, double cy, double rx, double ry) {
    double kx = rx * KAPPA, ky = ry * KAPPA;
    addShapeStart(cx + rx, cy);
    commands_.push_back(CubicTo{{cx + rx, cy + ky}, {cx + kx, cy + ry}, {cx, cy + ry}});
    commands_.push_back(CubicTo{{cx - kx, cy + ry}, {cx - rx, cy + ky}, {cx - rx, cy}});
    commands_.push_back(CubicTo{{cx - rx, cy - ky}, {cx - kx, cy - ry}, {cx, cy - ry}});
    commands_.push_back(CubicTo{{cx + kx, cy - ry}, {cx + rx, cy - ky}, {cx + rx, cy}});
    commands_.emplace_back(std::in_place_type<ClosePath>);
}

}  // namespace dais

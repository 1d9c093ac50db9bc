#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "arc/effects/ArcFlicker.h"
#include "arc/graphics/ArcGraphicSource.h"
#include "arc/tweens/TweenOptions.h"
#include "dais/display/BlendMode.h"
#include "dais/display/VectorStyles.h"
#include "dais/geom/ColorTransform.h"
#include "dais/geom/Matrix.h"
#include "dais/geom/Rectangle.h"

namespace dais {
class BitmapData;
class Graphics;
class Sprite;
}  // namespace dais

namespace arc {

class ArcObject;
class ArcPoint;
class ArcSprite;

/// The outline of a shape drawn by `ArcSpriteUtil`. Every field may be left out; applying the style writes the
/// defaults of `thickness` (1), `pixelHinting` (false) and `miterLimit` (3) into the caller's record.
struct LineStyle {
    std::optional<double> thickness = std::nullopt;
    /// 0xAARRGGBB; left out: opaque black when applied (`getDefaultLineStyle` writes opaque white).
    std::optional<uint32_t>            color = std::nullopt;
    std::optional<bool>                pixelHinting = std::nullopt;
    std::optional<dais::LineScaleMode> scaleMode = std::nullopt;
    std::optional<dais::CapsStyle>     capsStyle = std::nullopt;
    std::optional<dais::JointStyle>    jointStyle = std::nullopt;
    std::optional<double>              miterLimit = std::nullopt;
};

/// How a drawn shape is rasterised into the sprite's bitmap; every field may be left out (`smoothing` is written
/// as false when it is).
struct DrawOptions {
    std::optional<dais::Matrix>         matrix = std::nullopt;
    std::optional<dais::ColorTransform> colorTransform = std::nullopt;
    std::optional<dais::BlendMode>      blendMode = std::nullopt;
    std::optional<dais::Rectangle>      clipRect = std::nullopt;
    std::optional<bool>                 smoothing = std::nullopt;
};

/// Static operations on sprites: vector shapes drawn into a sprite's bitmap (shape coordinates are pixels of the
/// whole bitmap of the sprite's graphic, so every sprite sharing that graphic shows the drawing), one-colour fills,
/// alpha masks, wrapping and bounding in the game area, row and column layout, fades and flicker.
///
/// Every shape goes through one shared off-screen vector drawing (`flashGfx`): a shape must not be drawn while a
/// caller's own `beginDraw` ... `endDraw` is open. Colours are 0xAARRGGBB; a fill colour of 0 means no fill.
///
/// The shared drawing belongs to the graphic cache, so without it (before the engine starts, after its teardown)
/// every operation that draws or styles a shape throws NO_DRAWING_SPRITE; `fill` needs none. An operation that
/// reaches a sprite without a graphic (no bitmap) throws NO_GRAPHIC.
class ArcSpriteUtil {
public:
    ArcSpriteUtil() = delete;

    static constexpr const char* NO_DRAWING_SPRITE =
        "ArcSpriteUtil draws only while the engine runs: there is no graphic cache to hold its drawing sprite";
    static constexpr const char* NO_GRAPHIC = "ArcSpriteUtil cannot draw into a sprite without a graphic";

    /// The off-screen container of the shape being drawn; never on the display list. The graphic cache's drawing
    /// sprite: the same for the engine's whole run, null before its start and after its teardown.
    static const std::shared_ptr<dais::Sprite>& get_flashGfxSprite();
    /// Its vector drawing; callers may add commands between `beginDraw` and `endDraw`. Null without the sprite.
    static const std::shared_ptr<dais::Graphics>& get_flashGfx();

    // vector drawing; each returns the sprite
    /// A line in the style (white, 1 pixel wide without one).
    static ArcSprite* drawLine(ArcSprite* sprite, double startX, double startY, double endX, double endY,
                               LineStyle* lineStyle = nullptr, DrawOptions* drawOptions = nullptr);
    /// A quadratic curve bending toward the control point; outlined like `drawLine`.
    static ArcSprite* drawCurve(ArcSprite* sprite, double startX, double startY, double controlX, double controlY,
                                double endX, double endY, uint32_t fillColor = 0, LineStyle* lineStyle = nullptr,
                                DrawOptions* drawOptions = nullptr);
    static ArcSprite* drawRect(ArcSprite* sprite, double x, double y, double width, double height,
                               uint32_t fillColor = 0xFFFFFFFF, LineStyle* lineStyle = nullptr,
                               DrawOptions* drawOptions = nullptr);
    static ArcSprite* drawRoundRect(ArcSprite* sprite, double x, double y, double width, double height,
                                    double ellipseWidth, double ellipseHeight, uint32_t fillColor = 0xFFFFFFFF,
                                    LineStyle* lineStyle = nullptr, DrawOptions* drawOptions = nullptr);
    /// A centre of -1 on an axis takes the middle of the frame on that axis; a radius below 1 becomes half the
    /// frame's smaller side.
    static ArcSprite* drawCircle(ArcSprite* sprite, double x = -1, double y = -1, double radius = -1,
                                 uint32_t fillColor = 0xFFFFFFFF, LineStyle* lineStyle = nullptr,
                                 DrawOptions* drawOptions = nullptr);
    /// The ellipse inside the box.
    static ArcSprite* drawEllipse(ArcSprite* sprite, double x, double y, double width, double height,
                                  uint32_t fillColor = 0xFFFFFFFF, LineStyle* lineStyle = nullptr,
                                  DrawOptions* drawOptions = nullptr);
    /// An upright isosceles triangle whose base and height are both `height`, with (x, y) its box's corner.
    static ArcSprite* drawTriangle(ArcSprite* sprite, double x, double y, double height,
                                   uint32_t fillColor = 0xFFFFFFFF, LineStyle* lineStyle = nullptr,
                                   DrawOptions* drawOptions = nullptr);
    /// A path through the vertices in order; the outline is not closed back to the first vertex (the fill is).
    /// The list is left as it was given; an empty list draws nothing.
    static ArcSprite* drawPolygon(ArcSprite* sprite, const std::vector<ArcPoint*>& vertices,
                                  uint32_t fillColor = 0xFFFFFFFF, LineStyle* lineStyle = nullptr,
                                  DrawOptions* drawOptions = nullptr);

    // drawing of one's own
    /// Clears the shared drawing and begins a fill (unless the colour is 0) in the line style.
    static void beginDraw(uint32_t fillColor, LineStyle* lineStyle = nullptr);
    /// Ends the fill and draws the shared drawing into the sprite's bitmap.
    static ArcSprite* endDraw(ArcSprite* sprite, DrawOptions* drawOptions = nullptr);
    /// Draws the shared drawing into the sprite's bitmap and marks the sprite dirty.
    static ArcSprite* updateSpriteGraphic(ArcSprite* sprite, DrawOptions* drawOptions = nullptr);
    /// Applies the style to the shared drawing; null: nothing.
    static void setLineStyle(LineStyle* lineStyle);
    /// Completes the style given in place (a left-out thickness becomes 1, a left-out colour opaque white) and
    /// returns a copy of it; without one, a new style of thickness 1 in opaque white.
    static LineStyle getDefaultLineStyle(LineStyle* lineStyle = nullptr);
    /// Paints the whole bitmap in the colour, alpha included (no blending).
    static ArcSprite* fill(ArcSprite* sprite, uint32_t fillColor);

    // masks
    /// The output sprite's pixels become a copy of the source with the mask's alpha; null (output unchanged) when
    /// the source or the mask is not a bitmap.
    static ArcSprite* alphaMask(ArcSprite* output, const ArcGraphicSource& source, const ArcGraphicSource& mask);
    /// The same from the sprite's bitmap and the mask sprite's bitmap, over the sprite's box.
    static ArcSprite* alphaMaskArcSprite(ArcSprite* sprite, ArcSprite* mask, ArcSprite* output);

    // placement; positions in world pixels, the camera's scroll plays no part
    /// A sprite whose centre crossed the left (top) edge goes to the right (bottom) edge; one whose left (top)
    /// edge reached the right (bottom) edge goes to 0.
    static ArcSprite* screenWrap(ArcSprite* sprite, bool left = true, bool right = true, bool top = true,
                                 bool bottom = true);
    /// Keeps the frame inside the limits; a maximum of 0 or less is the game's width or height.
    static ArcSprite* bound(ArcSprite* sprite, double minX = 0, double maxX = 0, double minY = 0, double maxY = 0);
    /// Lays the objects out from (startX, startY) with the spacings (edge to edge with `spaceFromBounds`, else
    /// left edge to left edge); an axis without spacing keeps the objects' own values. With `position` the
    /// objects are not moved but handed to it with their places.
    using PositionFunction = std::function<void(ArcObject*, double, double)>;
    static void space(const std::vector<ArcObject*>& objects, double startX, double startY,
                      std::optional<double> horizontalSpacing = std::nullopt,
                      std::optional<double> verticalSpacing = std::nullopt, bool spaceFromBounds = false,
                      const PositionFunction& position = nullptr);

    // fades; the tween holds the sprite until it ends
    /// Tweens alpha from the current value (0 with `resetAlpha`) to 1.
    static ArcSprite* fadeIn(const std::shared_ptr<ArcSprite>& sprite, double duration = 1, bool resetAlpha = false,
                             const TweenCallback& onComplete = nullptr);
    /// Tweens alpha to 0; the sprite stays alive and visible.
    static ArcSprite* fadeOut(const std::shared_ptr<ArcSprite>& sprite, double duration = 1,
                              const TweenCallback& onComplete = nullptr);
    static void       alphaTween(ArcSprite* sprite, double value);

    // flicker (see ArcFlicker)
    static std::shared_ptr<ArcFlicker> flicker(const std::shared_ptr<ArcObject>& object, double duration = 1,
                                               double interval = 0.04, bool endVisibility = true,
                                               bool                        forceRestart = true,
                                               const ArcFlicker::Callback& completionCallback = nullptr,
                                               const ArcFlicker::Callback& progressCallback = nullptr);
    static bool                        isFlickering(const ArcObject* object);
    static void                        stopFlickering(const ArcObject* object);

private:
    /// The drawing sprite and its vector drawing; throw NO_DRAWING_SPRITE without them.
    static dais::Sprite&   drawingSprite();
    static dais::Graphics& drawing();
    /// The bitmap of the sprite's graphic; throws NO_GRAPHIC for a sprite without one (or no sprite).
    static std::shared_ptr<dais::BitmapData> pixelsOf(ArcSprite* sprite);
    static void                              completeDefaultLineStyle(LineStyle& lineStyle);
    /// `beginDraw` with the style completed by default (so lines and curves always have an outline).
    static void beginOutlined(uint32_t fillColor, LineStyle* lineStyle);
    static void copyAlpha(ArcSprite* output, const dais::BitmapData& source, const dais::BitmapData& mask,
                          const dais::Rectangle& area);
};

}  // namespace arc

/*
 * Draws shapes into a sprite's pixels, and masks, places, fades and flickers sprites. The shape
 * methods share one drawing surface owned by the graphic cache: `beginDraw` clears it and sets
 * line and fill, the method adds its path, and `endDraw` closes the fill and stamps the surface
 * onto the sprite's pixels. These steps must run in that order and without another shape in
 * between, as the surface holds one shape at a time. Missing style and option records are replaced
 * by local defaults, while records passed in may have their unset fields filled.
 */
#include "arc/effects/ArcSpriteUtil.h"

#include <algorithm>

#include "arc/ArcG.h"
#include "arc/ArcSprite.h"
#include "arc/graphics/ArcAssets.h"
#include "arc/graphics/BitmapFrontEnd.h"
#include "arc/math/ArcPoint.h"
#include "arc/tweens/ArcTween.h"
#include "dais/display/BitmapData.h"
#include "dais/display/Graphics.h"
#include "dais/display/Sprite.h"
#include "lang/Error.h"
#include "lang/Object.h"

namespace arc {

namespace {

constexpr uint32_t ALPHA_CHANNEL = 8;

// Drops the alpha byte, which the graphics calls take as a separate argument: 0x80FF0000 gives
// 0xFF0000 here and 128 / 255, about 0.5, from `alphaOf`.
uint32_t rgbOf(uint32_t color) {
    return color & 0xFFFFFF;
}

double alphaOf(uint32_t color) {
    return ((color >> 24) & 0xFF) / 255.0;
}

}  // namespace

// Returns a reference, so the null result has to be a static: a temporary would be gone before the
// caller could test it.
const std::shared_ptr<dais::Sprite>& ArcSpriteUtil::get_flashGfxSprite() {
    // The graphic cache owns the sprite, so it lives as long as the engine and goes at its teardown.
    static const std::shared_ptr<dais::Sprite> none;
    return ArcG::bitmap ? ArcG::bitmap->get_drawingSprite() : none;
}

const std::shared_ptr<dais::Graphics>& ArcSpriteUtil::get_flashGfx() {
    static const std::shared_ptr<dais::Graphics> none;
    const auto&                                  sprite = get_flashGfxSprite();
    return sprite ? sprite->get_graphics() : none;
}

// vector drawing

ArcSprite* ArcSpriteUtil::drawLine(ArcSprite* sprite, double startX, double startY, double endX, double endY,
                                   LineStyle* lineStyle, DrawOptions* drawOptions) {
    // Fill 0 begins no fill, and `beginOutlined` supplies a line style when none is given, as a
    // line without one would leave nothing to see.
    beginOutlined(0, lineStyle);
    drawing().moveTo(startX, startY);
    drawing().lineTo(endX, endY);
    return endDraw(sprite, drawOptions);
}

ArcSprite* ArcSpriteUtil::drawCurve(ArcSprite* sprite, double startX, double startY, double controlX, double controlY,
                                    double endX, double endY, uint32_t fillColor, LineStyle* lineStyle,
                                    DrawOptions* drawOptions) {
    beginOutlined(fillColor, lineStyle);
    drawing().moveTo(startX, startY);
    drawing().curveTo(controlX, controlY, endX, endY);
    return endDraw(sprite, drawOptions);
}

ArcSprite* ArcSpriteUtil::drawRect(ArcSprite* sprite, double x, double y, double width, double height,
                                   uint32_t fillColor, LineStyle* lineStyle, DrawOptions* drawOptions) {
    // Goes through `beginDraw` directly, so without a line style the shape gets no outline, unlike
    // `drawLine` and `drawCurve`, which fall back to a default one.
    beginDraw(fillColor, lineStyle);
    drawing().drawRect(x, y, width, height);
    return endDraw(sprite, drawOptions);
}

ArcSprite* ArcSpriteUtil::drawRoundRect(ArcSprite* sprite, double x, double y, double width, double height,
                                        double ellipseWidth, double ellipseHeight, uint32_t fillColor,
                                        LineStyle* lineStyle, DrawOptions* drawOptions) {
    beginDraw(fillColor, lineStyle);
    drawing().drawRoundRect(x, y, width, height, ellipseWidth, ellipseHeight);
    return endDraw(sprite, drawOptions);
}

ArcSprite* ArcSpriteUtil::drawCircle(ArcSprite* sprite, double x, double y, double radius, uint32_t fillColor,
                                     LineStyle* lineStyle, DrawOptions* drawOptions) {
    // A coordinate of exactly -1 asks for the sprite's middle, each axis on its own. The midpoint
    // is in the same space as the sprite's position, so that position is subtracted to get a place
    // within the graphic: a sprite at x 100 with its midpoint at 116 gives 16.
    if (x == -1 || y == -1) {
        ArcPoint* midpoint = sprite->getGraphicMidpoint();
        if (x == -1) x = midpoint->get_x() - sprite->get_x();
        if (y == -1) y = midpoint->get_y() - sprite->get_y();
        // The point is given back only after both axes have read it.
        midpoint->put();
    }
    // A radius below 1, fractions included, becomes half the shorter frame side: a 32 by 20 frame
    // gives 10.
    if (radius < 1) radius = std::min(sprite->frameWidth, sprite->frameHeight) / 2.0;
    beginDraw(fillColor, lineStyle);
    drawing().drawCircle(x, y, radius);
    return endDraw(sprite, drawOptions);
}

ArcSprite* ArcSpriteUtil::drawEllipse(ArcSprite* sprite, double x, double y, double width, double height,
                                      uint32_t fillColor, LineStyle* lineStyle, DrawOptions* drawOptions) {
    beginDraw(fillColor, lineStyle);
    drawing().drawEllipse(x, y, width, height);
    return endDraw(sprite, drawOptions);
}

ArcSprite* ArcSpriteUtil::drawTriangle(ArcSprite* sprite, double x, double y, double height, uint32_t fillColor,
                                       LineStyle* lineStyle, DrawOptions* drawOptions) {
    beginDraw(fillColor, lineStyle);
    dais::Graphics& gfx = drawing();
    // The height serves as the base width too. With x 0, y 0 and height 10 the path runs (5, 0),
    // (10, 10), (0, 10) and back to (5, 0); the last line closes the outline.
    gfx.moveTo(x + height / 2, y);
    gfx.lineTo(x + height, y + height);
    gfx.lineTo(x, y + height);
    gfx.lineTo(x + height / 2, y);
    return endDraw(sprite, drawOptions);
}

ArcSprite* ArcSpriteUtil::drawPolygon(ArcSprite* sprite, const std::vector<ArcPoint*>& vertices, uint32_t fillColor,
                                      LineStyle* lineStyle, DrawOptions* drawOptions) {
    // Leaves before the surface is cleared or the sprite touched, and keeps the access to the
    // first vertex in range.
    if (vertices.empty()) return sprite;
    beginDraw(fillColor, lineStyle);
    dais::Graphics& gfx = drawing();
    gfx.moveTo(vertices[0]->get_x(), vertices[0]->get_y());
    for (size_t i = 1; i < vertices.size(); ++i) gfx.lineTo(vertices[i]->get_x(), vertices[i]->get_y());
    return endDraw(sprite, drawOptions);
}

// drawing of one's own

void ArcSpriteUtil::beginDraw(uint32_t fillColor, LineStyle* lineStyle) {
    // The surface still holds the last shape drawn by any caller; without the clear it would be
    // stamped again along with the new one.
    drawing().clear();
    setLineStyle(lineStyle);
    // Only 0 means no fill: a colour of zero alpha still begins one.
    if (fillColor != 0) drawing().beginFill(rgbOf(fillColor), alphaOf(fillColor));
}

ArcSprite* ArcSpriteUtil::endDraw(ArcSprite* sprite, DrawOptions* drawOptions) {
    drawing().endFill();
    return updateSpriteGraphic(sprite, drawOptions);
}

// Draws the surface over what the sprite's pixels already hold, so successive shapes add up.
// Throws when there is no drawing surface, or no sprite with pixels to draw on.
ArcSprite* ArcSpriteUtil::updateSpriteGraphic(ArcSprite* sprite, DrawOptions* drawOptions) {
    dais::Sprite&                     source = drawingSprite();
    std::shared_ptr<dais::BitmapData> pixels = pixelsOf(sprite);
    // Declared at function level because `drawOptions` may point to it until the draw call is
    // done.
    DrawOptions                       own;
    if (!drawOptions) drawOptions = &own;
    // Written into the caller's record when one was passed, so an unset smoothing reads as false
    // there afterwards.
    if (!drawOptions->smoothing) drawOptions->smoothing = false;
    // Unset options go on as null; the others point into the record, which outlives the call.
    const dais::Matrix*         matrix = drawOptions->matrix ? &*drawOptions->matrix : nullptr;
    const dais::ColorTransform* transform = drawOptions->colorTransform ? &*drawOptions->colorTransform : nullptr;
    const dais::Rectangle*      clip = drawOptions->clipRect ? &*drawOptions->clipRect : nullptr;
    pixels->draw(source, matrix, transform, drawOptions->blendMode, clip, *drawOptions->smoothing);
    // The pixels changed behind the sprite's back; the flag tells it that its frame has to be made
    // anew.
    sprite->dirty = true;
    return sprite;
}

void ArcSpriteUtil::setLineStyle(LineStyle* lineStyle) {
    // No style means no outline, as `beginDraw` has just cleared the surface.
    if (!lineStyle) return;
    dais::Graphics& gfx = drawing();  // before the record changes, so a refused call leaves it alone
    // The colour falls back to opaque black for this call only, while thickness, pixel hinting and
    // miter limit are written back into the record. A style that came through
    // `completeDefaultLineStyle` already has a colour, so it never gets this black.
    uint32_t        color = lineStyle->color.value_or(0xFF000000);
    if (!lineStyle->thickness) lineStyle->thickness = 1;
    if (!lineStyle->pixelHinting) lineStyle->pixelHinting = false;
    if (!lineStyle->miterLimit) lineStyle->miterLimit = 3;
    gfx.lineStyle(*lineStyle->thickness, rgbOf(color), alphaOf(color), *lineStyle->pixelHinting,
                  lineStyle->scaleMode.value_or(dais::LineScaleMode::NORMAL),
                  lineStyle->capsStyle.value_or(dais::CapsStyle::ROUND),
                  lineStyle->jointStyle.value_or(dais::JointStyle::ROUND), *lineStyle->miterLimit);
}

// Returns a copy, but a record passed in is completed in place as well.
LineStyle ArcSpriteUtil::getDefaultLineStyle(LineStyle* lineStyle) {
    LineStyle own;
    if (!lineStyle) lineStyle = &own;
    completeDefaultLineStyle(*lineStyle);
    return *lineStyle;
}

void ArcSpriteUtil::beginOutlined(uint32_t fillColor, LineStyle* lineStyle) {
    // Lives until `beginDraw` returns, which is as long as the style is read.
    LineStyle own;
    if (!lineStyle) lineStyle = &own;
    completeDefaultLineStyle(*lineStyle);
    beginDraw(fillColor, lineStyle);
}

// Fills only thickness and colour, and only where unset, so a caller's own values stay; the
// remaining fields get their defaults in `setLineStyle`. The colour here is opaque white, not that
// method's black.
void ArcSpriteUtil::completeDefaultLineStyle(LineStyle& lineStyle) {
    if (!lineStyle.thickness) lineStyle.thickness = 1;
    if (!lineStyle.color) lineStyle.color = 0xFFFFFFFF;
}

ArcSprite* ArcSpriteUtil::fill(ArcSprite* sprite, uint32_t fillColor) {
    std::shared_ptr<dais::BitmapData> pixels = pixelsOf(sprite);
    // The colour is passed whole, alpha included, and 0 is an ordinary value here, not the "no
    // fill" it means to `beginDraw`.
    pixels->fillRect(pixels->get_rect(), fillColor);
    // When the filled bitmap is itself the frame's pixels the change is already in the frame, so
    // no refresh is asked for.
    if (pixels != sprite->get_framePixels()) sprite->dirty = true;
    return sprite;
}

// Turns a missing surface into an error, so the drawing code can work with references and needs no
// null checks of its own.
dais::Sprite& ArcSpriteUtil::drawingSprite() {
    const auto& sprite = get_flashGfxSprite();
    if (!sprite) throw lang::Error(NO_DRAWING_SPRITE);
    return *sprite;
}

dais::Graphics& ArcSpriteUtil::drawing() {
    return *drawingSprite().get_graphics();
}

// A null sprite and a sprite without pixels end in the same error; callers may use the result
// unchecked.
std::shared_ptr<dais::BitmapData> ArcSpriteUtil::pixelsOf(ArcSprite* sprite) {
    std::shared_ptr<dais::BitmapData> pixels = sprite ? sprite->get_pixels() : nullptr;
    if (!pixels) throw lang::Error(NO_GRAPHIC);
    return pixels;
}

// masks

ArcSprite* ArcSpriteUtil::alphaMask(ArcSprite* output, const ArcGraphicSource& source, const ArcGraphicSource& mask) {
    std::shared_ptr<dais::BitmapData> sourceBitmap = ArcAssets::resolveBitmapData(source);
    std::shared_ptr<dais::BitmapData> maskBitmap = ArcAssets::resolveBitmapData(mask);
    // Both bitmaps have to resolve; otherwise the output keeps its pixels and the caller gets
    // null.
    if (!sourceBitmap || !maskBitmap) return nullptr;
    copyAlpha(output, *sourceBitmap, *maskBitmap, sourceBitmap->get_rect());
    return output;
}

ArcSprite* ArcSpriteUtil::alphaMaskArcSprite(ArcSprite* sprite, ArcSprite* mask, ArcSprite* output) {
    sprite->drawFrame(true);
    // The masked area is measured by the source sprite, not by the mask.
    copyAlpha(output, *sprite->get_pixels(), *mask->get_pixels(),
              dais::Rectangle(0, 0, sprite->get_width(), sprite->get_height()));
    return output;
}

void ArcSpriteUtil::copyAlpha(ArcSprite* output, const dais::BitmapData& source, const dais::BitmapData& mask,
                              const dais::Rectangle& area) {
    // Works on a clone, so the source bitmap keeps its alpha and the output may be the source
    // sprite itself.
    std::shared_ptr<dais::BitmapData> masked = source.clone();
    // The mask's alpha replaces the source's rather than multiplying it: a source pixel of alpha 0
    // under a mask alpha of 255 ends at 255. Colours are left as they were, and so is the alpha
    // outside the area.
    masked->copyChannel(mask, area, dais::Point(0, 0), ALPHA_CHANNEL, ALPHA_CHANNEL);
    output->set_pixels(masked);
}

// placement

ArcSprite* ArcSpriteUtil::screenWrap(ArcSprite* sprite, bool left, bool right, bool top, bool bottom) {
    // Leaving on the left counts once half the frame is past the edge: a frame 20 wide wraps at x
    // -10 or less. On the right the position alone decides, at the full screen width. The two
    // tests exclude each other, so one call moves the sprite at most once per axis.
    if (left && sprite->get_x() + sprite->frameWidth * 0.5 <= 0) {
        sprite->set_x(ArcG::width);
    } else if (right && sprite->get_x() >= ArcG::width) {
        sprite->set_x(0);
    }
    if (top && sprite->get_y() + sprite->frameHeight * 0.5 <= 0) {
        sprite->set_y(ArcG::height);
    } else if (bottom && sprite->get_y() >= ArcG::height) {
        sprite->set_y(0);
    }
    return sprite;
}

ArcSprite* ArcSpriteUtil::bound(ArcSprite* sprite, double minX, double maxX, double minY, double maxY) {
    // A maximum of 0 or less stands for the screen size, so a bound at or left of 0 cannot be
    // asked for. The frame size is taken off the maximum below: 640 with a frame 32 wide keeps x
    // at 608 or less.
    if (maxX <= 0) maxX = ArcG::width;
    if (maxY <= 0) maxY = ArcG::height;
    // When the minimum is above the maximum less the frame, the maximum wins.
    sprite->set_x(std::min(std::max(sprite->get_x(), minX), maxX - sprite->frameWidth));
    sprite->set_y(std::min(std::max(sprite->get_y(), minY), maxY - sprite->frameHeight));
    return sprite;
}

// Lays the objects out in list order, each axis on its own. An axis without spacing is left alone:
// its start value is ignored and the objects keep their coordinates. With start 10, spacing 5 and
// widths 20 and 30, three objects go to x 10, 35 and 70 when spacing from bounds, else to 10, 15
// and 20.
void ArcSpriteUtil::space(const std::vector<ArcObject*>& objects, double startX, double startY,
                          std::optional<double> horizontalSpacing, std::optional<double> verticalSpacing,
                          bool spaceFromBounds, const PositionFunction& position) {
    if (objects.empty()) return;
    // A given function takes over the placing entirely. Later places are worked out from the
    // running start values, not read back from the objects, so the function may move an object
    // later or elsewhere without shifting the rest.
    auto place = [&position](ArcObject* object, double x, double y) {
        if (position) {
            position(object, x, y);
        } else {
            object->set_x(x);
            object->set_y(y);
        }
    };
    double     previousWidth = 0, previousHeight = 0;
    ArcObject* first = objects[0];
    if (horizontalSpacing) {
        if (spaceFromBounds) previousWidth = first->get_width();
    } else {
        // The first object's own coordinate becomes the start, so placing it does not move it on
        // this axis.
        startX = first->get_x();
    }
    if (verticalSpacing) {
        if (spaceFromBounds) previousHeight = first->get_height();
    } else {
        startY = first->get_y();
    }
    place(first, startX, startY);
    for (size_t i = 1; i < objects.size(); ++i) {
        ArcObject* object = objects[i];
        double     x = object->get_x(), y = object->get_y();
        // The running start advances by the previous object's width, which stays 0 when not
        // spacing from bounds, plus the gap.
        if (horizontalSpacing) x = startX = startX + previousWidth + *horizontalSpacing;
        if (verticalSpacing) y = startY = startY + previousHeight + *verticalSpacing;
        place(object, x, y);
        if (spaceFromBounds) {
            previousWidth = object->get_width();
            previousHeight = object->get_height();
        }
    }
}

// fades

ArcSprite* ArcSpriteUtil::fadeIn(const std::shared_ptr<ArcSprite>& sprite, double duration, bool resetAlpha,
                                 const TweenCallback& onComplete) {
    // Has to come before the tween reads its starting alpha. Without the reset the fade begins at
    // the current alpha and still takes the full duration.
    if (resetAlpha) sprite->set_alpha(0);
    ArcSprite* faded = sprite.get();
    ArcTween::num(sprite->get_alpha(), 1, duration, TweenOptions{.onComplete = onComplete},
                  TweenFunction::of(faded, [faded](double value) { alphaTween(faded, value); }));
    return sprite.get();
}

ArcSprite* ArcSpriteUtil::fadeOut(const std::shared_ptr<ArcSprite>& sprite, double duration,
                                  const TweenCallback& onComplete) {
    ArcSprite* faded = sprite.get();
    // Starts at the current alpha, so a half transparent sprite fades from there without a jump.
    ArcTween::num(sprite->get_alpha(), 0, duration, TweenOptions{.onComplete = onComplete},
                  TweenFunction::of(faded, [faded](double value) { alphaTween(faded, value); }));
    return sprite.get();
}

// The single step both fades run for each new tween value.
void ArcSpriteUtil::alphaTween(ArcSprite* sprite, double value) {
    sprite->set_alpha(value);
}

// flicker

std::shared_ptr<ArcFlicker> ArcSpriteUtil::flicker(const std::shared_ptr<ArcObject>& object, double duration,
                                                   double interval, bool endVisibility, bool forceRestart,
                                                   const ArcFlicker::Callback& completionCallback,
                                                   const ArcFlicker::Callback& progressCallback) {
    // Only passes on; the rule of one flicker per object and the pooling are kept by `ArcFlicker`,
    // so flickers started either way are the same and can be stopped from both.
    return ArcFlicker::flicker(object, duration, interval, endVisibility, forceRestart, completionCallback,
                               progressCallback);
}

bool ArcSpriteUtil::isFlickering(const ArcObject* object) {
    return ArcFlicker::isFlickering(object);
}

void ArcSpriteUtil::stopFlickering(const ArcObject* object) {
    ArcFlicker::stopFlickering(object);
}

}  // namespace arc

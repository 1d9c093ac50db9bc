/*
 * Turns a number into a partly filled bar. setRange, set_percent and the polling of the parent in
 * update all go through set_value, which clamps, runs the callbacks and then has updateBar lay out
 * the bar again. The filled length is quantised in updateFilledBar and positioned by
 * placeFilledPart; the blit path then copies pixels into the sprite, while the tile path keeps a
 * clipped frame that draw puts over the sprite. The create methods supply the two images through
 * setEmptyImage and setFilledImage or straight from a graphic, and depend on barWidth and
 * barHeight being set.
 */
#include "arc/ui/ArcBar.h"

#include <cmath>

#include "arc/ArcCamera.h"
#include "arc/ArcG.h"
#include "arc/graphics/ArcGradient.h"
#include "arc/graphics/ArcGraphic.h"
#include "arc/graphics/BitmapFrontEnd.h"
#include "arc/graphics/frames/ArcFrame.h"
#include "arc/graphics/frames/ArcImageFrame.h"
#include "arc/math/ArcColor.h"
#include "arc/math/ArcPoint.h"
#include "arc/math/ArcRect.h"
#include "arc/util/ArcStringUtil.h"
#include "arc/util/LabelValuePair.h"
#include "dais/display/BitmapData.h"
#include "lang/CallOut.h"
#include "lang/Error.h"
#include "lang/Num.h"
#include "lang/PropertyTable.h"

namespace arc {

namespace {

using lang::num::toInt;

// The colours construct starts with; a later call to one of the create methods replaces the image
// made from them.
constexpr uint32_t DEFAULT_EMPTY = 0xFF005100, DEFAULT_FILL = 0xFF00F400;

std::string colorText(uint32_t color) {
    return ArcColor::toHexString(ArcColor(color));
}

// Without a border its colour is left out of the key, so bars that differ only in an unused border
// colour still share one image.
std::string borderKey(bool showBorder, uint32_t border) {
    return showBorder ? ",border: " + colorText(border) : "";
}

// Also used for the parent's position: a parent without a numeric "x" or "y" counts as being at 0,
// which leaves the bar at the bare offset.
double numberOf(const lang::Dynamic& member) {
    return member.isNumber() ? member.asFloat() : 0;
}

// Halves go up, for negative numbers too: 2.5 gives 3 and -2.5 gives -2.
int nearest(double value) {
    return lang::num::floorInt(value + 0.5);
}

}  // namespace

void ArcBar::construct(double x, double y, std::optional<ArcBarFillDirection> direction, int width, int height,
                       const std::shared_ptr<lang::Object>& parentRef, const std::string& variable, double min,
                       double max, bool showBorder) {
    // The bar's images are made at its size; a size below 1 has no pixels to show a value in.
    if (width < 1 || height < 1) throw lang::Error("ArcBar: width and height must be at least 1");
    ArcSprite::construct(x, y);
    barWidth = width;
    barHeight = height;
    // The blit path needs a transparent canvas to compose the two images in. The tile path only
    // needs a rectangle, which updateFilledBar refills for each clip.
    if (ArcG::renderBlit) {
        makeGraphic(width, height, 0x00000000, true);
    } else {
        _filledArcRect = ArcRect::get(0, 0, 0, 0);
    }
    _frontPoint = ArcPoint::get();
    if (parentRef) {
        parent = parentRef;
        parentVariable = variable;
    }
    // Has to precede the images and the range, because updateFilledBar and updatePxPerPercent read
    // the axis chosen here.
    set_fillDirection(direction.value_or(ArcBarFillDirection::LEFT_TO_RIGHT));
    createFilledBar(DEFAULT_EMPTY, DEFAULT_FILL, showBorder);
    // Comes last because it redraws through set_value, which needs the images. No callback is set
    // yet and killOnEmpty is still false, so starting at min neither calls anything nor kills the
    // bar.
    setRange(min, max);
}

void ArcBar::onDestroy() {
    // Pooled objects are set to null once given back, so a second destroy does not return them
    // twice.
    if (positionOffset) positionOffset->put();
    positionOffset = nullptr;
    _frontFrame = nullptr;
    _frontFrames = nullptr;
    if (_filledArcRect) _filledArcRect->put();
    _filledArcRect = nullptr;
    if (_frontPoint) _frontPoint->put();
    _frontPoint = nullptr;
    // Both bitmaps belong to this bar alone, freshly made or cloned, so disposing of them leaves
    // cached graphics intact.
    if (_emptyBar) _emptyBar->dispose();
    if (_filledBar) _filledBar->dispose();
    _emptyBar = _filledBar = nullptr;
    parent = nullptr;
    emptyCallback = nullptr;
    filledCallback = nullptr;
    ArcSprite::onDestroy();
}

void ArcBar::update(double elapsed) {
    // Following the parent's value calls the callbacks, which may destroy the bar or make its owner drop it.
    lang::CallOut guard(*this);
    if (parent) {
        lang::Dynamic current = lang::PropertyTable::read(parent.get(), parentVariable);
        // An unchanged member is skipped, so a parent resting at min does not set off the empty
        // callback on every update. A member that is not a number has nothing to compare and goes
        // through each time.
        if (!current.isNumber() || current.asFloat() != value) updateValueFromParent();
        // onDestroy has cleared parent by then, and the position code below reads from it.
        if (guard.destroyed()) return;
        if (!fixedPosition) {
            double offsetX = positionOffset ? positionOffset->get_x() : 0;
            double offsetY = positionOffset ? positionOffset->get_y() : 0;
            set_x(numberOf(lang::PropertyTable::read(parent.get(), "x")) + offsetX);
            set_y(numberOf(lang::PropertyTable::read(parent.get(), "y")) + offsetY);
        }
    }
    ArcSprite::update(elapsed);
}

void ArcBar::draw() {
    ArcSprite::draw();
    // On the blit path the fill is already part of the sprite's own pixels. The percentage is
    // floored, so on a range of 0 to 100 a value of 0.9 counts as 0 and draws no fill.
    if (ArcG::renderBlit || get_alpha() == 0 || get_percent() <= 0) return;
    if (!_frontFrame || _frontFrame->type == ArcFrame::EMPTY) return;
    for (const auto& camera : drawCameras()) {
        if (!camera || !camera->get_visible() || !camera->get_exists()) continue;
        if (!isOnScreen(camera.get())) continue;
        drawFilledPart(camera.get());
    }
}

// Builds the matrix in a fixed order: origin to zero, scale, rotate, then move to the screen.
// Scaling and turning thus happen around the origin. With origin x 50 and scale 2, the left edge
// goes from 0 to -50, then -100, and ends 50 pixels left of the unscaled position.
void ArcBar::drawFilledPart(ArcCamera* camera) {
    getScreenPosition(_frontPoint, camera)->subtractPoint(offset);
    _frontFrame->prepareMatrix(_frontMatrix, 0, get_flipX(), get_flipY());
    _frontMatrix.translate(-origin->get_x(), -origin->get_y());
    _frontMatrix.scale(scale->get_x(), scale->get_y());
    if (get_angle() != 0) {
        double radians = get_angle() * M_PI / 180;
        _frontMatrix.rotateWithTrig(std::cos(radians), std::sin(radians));
    }
    double pointX = _frontPoint->get_x() + origin->get_x(), pointY = _frontPoint->get_y() + origin->get_y();
    // Floored after the origin is added, so that the sum lands on a whole pixel: 10.2 + 2.5 gives
    // 12, where flooring the position alone would give 12.5.
    if (isPixelPerfectRender(camera)) {
        pointX = lang::num::floorInt(pointX);
        pointY = lang::num::floorInt(pointY);
    }
    _frontMatrix.translate(pointX, pointY);
    camera->drawPixels(_frontFrame, get_framePixels(), _frontMatrix, &get_colorTransform(), get_blend(),
                       get_antialiasing(), get_shader());
}

std::shared_ptr<dais::BitmapData> ArcBar::set_pixels(const std::shared_ptr<dais::BitmapData>& bitmap) {
    if (ArcG::renderTile) return bitmap;
    return ArcSprite::set_pixels(bitmap);
}

std::string ArcBar::toString() const {
    return ArcStringUtil::getDebugString({
        LabelValuePair::weak("min", min),
        LabelValuePair::weak("max", max),
        LabelValuePair::weak("range", range),
        LabelValuePair::weak("%", pct),
        LabelValuePair::weak("px/%", pxPerPercent),
        LabelValuePair::weak("value", value),
    });
}

// value

void ArcBar::setRange(double newMin, double newMax) {
    if (newMax <= newMin) throw lang::Error("ArcBar: max cannot be less than or equal to min");
    min = newMin;
    max = newMax;
    range = max - min;
    // For a range from 50 to 250 one percent is worth 2, so set_percent(25) sets 50 + 25 * 2 =
    // 100.
    pct = range / _maxPercent;
    updatePxPerPercent();
    // std::clamp hands NaN back unchanged, since every comparison with it is false, so such a
    // value restarts at min instead.
    if (std::isnan(value)) {
        set_value(min);
    } else {
        set_value(std::clamp(value, min, max));
    }
}

double ArcBar::set_value(double newValue) {
    // NaN fails both comparisons and is stored as it is, until setRange replaces it.
    value = newValue > max ? max : newValue < min ? min : newValue;
    // A callback may destroy the bar or make its owner drop it; each test reads the value afresh, as a callback may
    // change it.
    lang::CallOut guard(*this);
    // Comparing doubles for equality works here because the clamp stores min or max itself, not a
    // computed neighbour.
    if (value == min && emptyCallback) emptyCallback();
    if (guard.destroyed()) return newValue;
    if (value == max && filledCallback) filledCallback();
    if (guard.destroyed()) return newValue;
    // Decided after the callbacks, so an empty callback that refills the bar saves it from being
    // killed. The redraw that follows likewise shows the value the callbacks left behind.
    if (value == min && killOnEmpty) kill();
    updateBar();
    return newValue;
}

double ArcBar::get_percent() const {
    // set_value keeps the value within range, but the field is public and can be written directly.
    // Below that, flooring means 99.9 of 100 reads as 99, and 100 is reached only at max.
    if (value > max) return _maxPercent;
    return lang::num::floorInt((value - min) / range * _maxPercent);
}

double ArcBar::set_percent(double percent) {
    if (percent >= 0 && percent <= _maxPercent) set_value(min + percent * pct);
    return percent;
}

int ArcBar::set_numDivisions(int count) {
    // The count must stay above 0, because updateFilledBar divides the axis by it. The return
    // value is the count as passed, not the one stored.
    numDivisions = count > 0 ? count : 100;
    updateFilledBar();
    return count;
}

ArcBarFillDirection ArcBar::set_fillDirection(ArcBarFillDirection direction) {
    fillDirection = direction;
    // Picks the axis that the fill is measured on: barWidth for these directions, barHeight for
    // the others.
    _fillHorizontal = direction == ArcBarFillDirection::LEFT_TO_RIGHT ||
                      direction == ArcBarFillDirection::RIGHT_TO_LEFT ||
                      direction == ArcBarFillDirection::HORIZONTAL_INSIDE_OUT ||
                      direction == ArcBarFillDirection::HORIZONTAL_OUTSIDE_IN;
    return fillDirection;
}

void ArcBar::setCallbacks(const Callback& onEmpty, const Callback& onFilled, bool kill) {
    if (onEmpty) emptyCallback = onEmpty;
    if (onFilled) filledCallback = onFilled;
    killOnEmpty = kill;
}

void ArcBar::updatePxPerPercent() {
    // The cast keeps the fraction: a 150 pixel axis gives 1.5, not 1. The fill itself is worked
    // out from the value's fraction in updateFilledBar, not from this number.
    pxPerPercent = double(_fillHorizontal ? barWidth : barHeight) / _maxPercent;
}

// parent

void ArcBar::setParent(const std::shared_ptr<lang::Object>& parentRef, const std::string& variable, bool track,
                       int offsetX, int offsetY) {
    parent = parentRef;
    parentVariable = variable;
    if (track) trackParent(offsetX, offsetY);
    // Stays last: it can run callbacks, and these may destroy the bar.
    updateValueFromParent();
}

void ArcBar::trackParent(int offsetX, int offsetY) {
    fixedPosition = false;
    // The previous offset goes back to the pool before it is replaced, so repeated calls do not
    // lose points.
    if (positionOffset) positionOffset->put();
    positionOffset = ArcPoint::get(offsetX, offsetY);
    lang::Dynamic scrollX = lang::PropertyTable::read(parent.get(), "scrollFactor.x");
    lang::Dynamic scrollY = lang::PropertyTable::read(parent.get(), "scrollFactor.y");
    // Copied once, and only when both parts are numbers. update follows the parent's position but
    // does not read its scroll factor again.
    if (scrollX.isNumber() && scrollY.isNumber()) scrollFactor->set(scrollX.asFloat(), scrollY.asFloat());
}

void ArcBar::stopTrackingParent(int posX, int posY) {
    // Only the position is released. The parent stays set, so update goes on reading the value
    // from it.
    fixedPosition = true;
    set_x(posX);
    set_y(posY);
}

void ArcBar::updateValueFromParent() {
    set_value(numberOf(lang::PropertyTable::read(parent.get(), parentVariable)));
}

// drawing the parts

void ArcBar::updateBar() {
    // The empty image goes first, because on the blit path it covers the whole bar and would hide
    // a fill drawn before it.
    updateEmptyBar();
    updateFilledBar();
}

void ArcBar::updateEmptyBar() {
    if (!ArcG::renderBlit || !_emptyBar) return;
    // Laying down the whole empty image again also removes the fill of the previous value, which
    // matters when the bar gets shorter.
    get_pixels()->copyPixels(*_emptyBar, _emptyBarRect, _zeroOffset);
    dirty = true;
}

void ArcBar::updateFilledBar() {
    // The last call shortened one of these sides, so both start again at full size before the fill
    // axis is cut.
    _filledBarRect.width = barWidth;
    _filledBarRect.height = barHeight;
    double fraction = (value - min) / range;
    double percent = fraction * _maxPercent;
    double axis = _fillHorizontal ? barWidth : barHeight;
    double step = axis / numDivisions;
    // Whole steps are counted first and only then turned into pixels. On a 30 pixel axis with 4
    // divisions a step is 7.5; a value of 30 in 0 to 100 covers 9 pixels, or 1.2 steps, which is
    // cut to 1 step and rounded to 8 pixels.
    double filled = nearest(toInt(axis * fraction / step) * step);
    if (_fillHorizontal) {
        _filledBarRect.width = toInt(filled);
    } else {
        _filledBarRect.height = toInt(filled);
    }
    // At 0 percent nothing is placed or clipped. The tile path keeps its previous front frame
    // then, and the percentage test in draw is what hides it.
    if (percent > 0) {
        placeFilledPart(filled, axis);
        if (ArcG::renderBlit && _filledBar) {
            get_pixels()->copyPixels(*_filledBar, _filledBarRect, _filledBarPoint, nullptr, nullptr, true);
        } else if (!ArcG::renderBlit && _frontFrames && _frontFrames->get_frame()) {
            _filledArcRect->set(nearest(_filledBarRect.x), nearest(_filledBarRect.y), nearest(_filledBarRect.width),
                                nearest(_filledBarRect.height));
            // Below one whole percent draw shows no fill, so there is no need for a new clip.
            if (toInt(percent) >= 1) _frontFrame = _frontFrames->get_frame()->clipTo(_filledArcRect, _frontFrame);
        }
    }
    if (ArcG::renderBlit) dirty = true;
}

// Expects updateFilledBar to have set the rectangle's size. Here r is the piece taken from the
// filled image and p the place it goes to in the bar.
void ArcBar::placeFilledPart(double filled, double axis) {
    dais::Rectangle& r = _filledBarRect;
    dais::Point&     p = _filledBarPoint;
    double           w = barWidth, h = barHeight;
    // Every direction places the part afresh, so a change of direction never keeps the last one's offsets.
    r.x = r.y = p.x = p.y = 0;
    switch (fillDirection) {
        case ArcBarFillDirection::LEFT_TO_RIGHT:
        case ArcBarFillDirection::TOP_TO_BOTTOM:
            break;
        case ArcBarFillDirection::BOTTOM_TO_TOP:
            // Using one offset for source and target uncovers the image in place instead of
            // sliding it along. From right to left, 30 filled pixels of 100 give r.x = p.x = 70.
            r.y = p.y = h - r.height;
            break;
        case ArcBarFillDirection::RIGHT_TO_LEFT:
            r.x = p.x = w - r.width;
            break;
        case ArcBarFillDirection::HORIZONTAL_INSIDE_OUT:
            // Centres the part and cuts off half pixels: 30 of 100 starts at 35, and 25 of 100
            // starts at 37 instead of 37.5.
            r.x = p.x = toInt(0.5 * w - 0.5 * r.width);
            break;
        case ArcBarFillDirection::HORIZONTAL_OUTSIDE_IN:
            r.width = toInt(axis - filled);
            p.x = toInt(0.5 * (w - r.width));
            break;
        case ArcBarFillDirection::VERTICAL_INSIDE_OUT:
            r.y = p.y = toInt(0.5 * h - 0.5 * r.height);
            break;
        case ArcBarFillDirection::VERTICAL_OUTSIDE_IN:
            r.height = toInt(axis - filled);
            p.y = toInt(0.5 * (h - r.height));
            break;
    }
}

// images

ArcBar* ArcBar::createFilledBar(uint32_t empty, uint32_t fill, bool showBorder, uint32_t border) {
    createColoredEmptyBar(empty, showBorder, border);
    return createColoredFilledBar(fill, showBorder, border);
}

ArcBar* ArcBar::createColoredEmptyBar(uint32_t empty, bool showBorder, uint32_t border) {
    // The prefix keeps empty and filled images of one colour apart in the cache. The lambda may
    // capture by reference because setEmptyImage calls it, if at all, before returning; it must
    // not be stored for later.
    setEmptyImage("empty: " + sizeKey() + ":" + colorText(empty) + borderKey(showBorder, border),
                  [&] { return coloredImage(empty, showBorder, border); });
    return this;
}

ArcBar* ArcBar::createColoredFilledBar(uint32_t fill, bool showBorder, uint32_t border) {
    setFilledImage("filled: " + sizeKey() + ":" + colorText(fill) + borderKey(showBorder, border),
                   [&] { return coloredImage(fill, showBorder, border); });
    return this;
}

ArcBar* ArcBar::createGradientBar(const std::vector<uint32_t>& empty, const std::vector<uint32_t>& fill, int chunkSize,
                                  int rotation, bool showBorder, uint32_t border) {
    createGradientEmptyBar(empty, chunkSize, rotation, showBorder, border);
    return createGradientFilledBar(fill, chunkSize, rotation, showBorder, border);
}

namespace {

// Lists each input that shapes the gradient image. There is no prefix for empty or filled, so a
// gradient used for both parts with equal settings is cached once.
std::string gradientKey(const std::string& size, const std::vector<uint32_t>& colors, int chunkSize, int rotation,
                        bool showBorder, uint32_t border) {
    std::string key = "Gradient:" + size + ",colors:[";
    for (uint32_t color : colors) key += colorText(color) + ",";
    return key + "],chunkSize: " + lang::num::formatInt(chunkSize) + ",rotation: " + lang::num::formatInt(rotation) +
           borderKey(showBorder, border);
}

}  // namespace

ArcBar* ArcBar::createGradientEmptyBar(const std::vector<uint32_t>& empty, int chunkSize, int rotation, bool showBorder,
                                       uint32_t border) {
    setEmptyImage(gradientKey(sizeKey(), empty, chunkSize, rotation, showBorder, border),
                  [&] { return gradientImage(empty, chunkSize, rotation, showBorder, border); });
    return this;
}

ArcBar* ArcBar::createGradientFilledBar(const std::vector<uint32_t>& fill, int chunkSize, int rotation, bool showBorder,
                                        uint32_t border) {
    setFilledImage(gradientKey(sizeKey(), fill, chunkSize, rotation, showBorder, border),
                   [&] { return gradientImage(fill, chunkSize, rotation, showBorder, border); });
    return this;
}

ArcBar* ArcBar::createImageBar(const ArcGraphicSource& empty, const ArcGraphicSource& fill, uint32_t emptyBackground,
                               uint32_t fillBackground) {
    // The empty image has to come first: on the blit path it sets the bar's size, which
    // createImageFilledBar then uses.
    createImageEmptyBar(empty, emptyBackground);
    return createImageFilledBar(fill, fillBackground);
}

ArcBar* ArcBar::createImageEmptyBar(const ArcGraphicSource& empty, uint32_t emptyBackground) {
    if (empty.isNull()) return createColoredEmptyBar(emptyBackground);
    std::shared_ptr<ArcGraphic> graphic = ArcG::bitmap->add(empty);
    // A source that yields no graphic leaves the bar as it was.
    if (!graphic) return this;
    if (ArcG::renderTile) {
        set_frames(graphic->get_imageFrame());
        return this;
    }
    // A copy, because this bar disposes of its bitmap in onDestroy while the graphic came from
    // ArcG::bitmap.
    _emptyBar = graphic->get_bitmap()->clone();
    // The bar takes on the size of the image, so the canvas is matched to it below before
    // updateEmptyBar copies into it.
    barWidth = _emptyBar->get_width();
    barHeight = _emptyBar->get_height();
    _emptyBarRect.setTo(0, 0, barWidth, barHeight);
    ensureOwnGraphic();
    updateEmptyBar();
    return this;
}

ArcBar* ArcBar::createImageFilledBar(const ArcGraphicSource& fill, uint32_t fillBackground) {
    if (fill.isNull()) return createColoredFilledBar(fillBackground);
    std::shared_ptr<ArcGraphic> graphic = ArcG::bitmap->add(fill);
    if (!graphic) return this;
    if (ArcG::renderTile) {
        set_frontFrames(graphic->get_imageFrame());
        return this;
    }
    _filledBar = graphic->get_bitmap()->clone();
    // Uses the bar's size and not the image's: a filled image, unlike an empty one, does not
    // resize the bar.
    _filledBarRect.setTo(0, 0, barWidth, barHeight);
    ensureOwnGraphic();
    // The size may have changed with the empty image since this was last computed.
    updatePxPerPercent();
    updateFilledBar();
    return this;
}

void ArcBar::setEmptyImage(const std::string& key, const ImageMaker& make) {
    // The key plays no part on this path: each bar makes its own bitmap and can dispose of it
    // later.
    if (ArcG::renderBlit) {
        _emptyBar = make();
        _emptyBarRect.setTo(0, 0, barWidth, barHeight);
        updateEmptyBar();
        return;
    }
    set_frames(cachedImage(key, make));
}

void ArcBar::setFilledImage(const std::string& key, const ImageMaker& make) {
    if (ArcG::renderBlit) {
        _filledBar = make();
        _filledBarRect.setTo(0, 0, barWidth, barHeight);
        updateFilledBar();
        return;
    }
    set_frontFrames(cachedImage(key, make));
}

std::shared_ptr<ArcImageFrame> ArcBar::cachedImage(const std::string& key, const ImageMaker& make) {
    std::shared_ptr<ArcGraphic> graphic = ArcG::bitmap->get(key);
    // The maker runs only when the key is not found, so anything that changes the pixels has to be
    // in the key. Otherwise two different bars would be given the same image.
    if (!graphic) graphic = ArcG::bitmap->add(make(), false, key);
    return graphic->get_imageFrame();
}

std::shared_ptr<dais::BitmapData> ArcBar::coloredImage(uint32_t color, bool showBorder, uint32_t border) const {
    // The border is what remains of a full fill once the inside is painted over it: a 100x10 bar
    // gets a 98x8 inside, starting at 1, 1.
    auto image = lang::make<dais::BitmapData>(barWidth, barHeight, true, showBorder ? border : color);
    if (showBorder) image->fillRect(dais::Rectangle(1, 1, barWidth - 2, barHeight - 2), color);
    return image;
}

std::shared_ptr<dais::BitmapData> ArcBar::gradientImage(const std::vector<uint32_t>& colors, int chunkSize,
                                                        int rotation, bool showBorder, uint32_t border) const {
    if (!showBorder) return ArcGradient::createGradientBitmapData(barWidth, barHeight, colors, chunkSize, rotation);
    auto image = lang::make<dais::BitmapData>(barWidth, barHeight, true, border);
    // A bar of 2 pixels or less across is all border: there is no inside to lay a gradient on.
    if (barWidth > 2 && barHeight > 2) {
        // The gradient is sized to the inside and shifted by one pixel, so its colours run their
        // full course between the borders instead of being covered by them.
        ArcGradient::overlayGradientOnBitmapData(*image, barWidth - 2, barHeight - 2, colors, 1, 1, chunkSize,
                                                 rotation);
    }
    return image;
}

std::string ArcBar::sizeKey() const {
    return lang::num::formatInt(barWidth) + "x" + lang::num::formatInt(barHeight);
}

void ArcBar::ensureOwnGraphic() {
    const std::shared_ptr<ArcFrame>& frame = get_frame();
    // Only the size is compared, so a new image of the same size keeps the canvas already in use.
    if (!get_graphic() || !frame || frame->sourceSize->get_x() != barWidth || frame->sourceSize->get_y() != barHeight) {
        makeGraphic(barWidth, barHeight, 0x00000000, true);
    }
}

// frames

std::shared_ptr<ArcImageFrame> ArcBar::get_backFrames() const {
    if (ArcG::renderBlit) return nullptr;
    // Gives null when the sprite's frames are of another kind than a single image frame.
    return std::dynamic_pointer_cast<ArcImageFrame>(get_frames());
}

std::shared_ptr<ArcImageFrame> ArcBar::set_backFrames(const std::shared_ptr<ArcImageFrame>& frames) {
    // The tile path hands null on to set_frames, while the blit path ignores null and otherwise
    // paints the frame into a bitmap to use as the empty image.
    if (ArcG::renderTile) {
        set_frames(frames);
    } else if (frames) {
        createImageEmptyBar(frames->get_frame()->paint());
    }
    return frames;
}

std::shared_ptr<ArcImageFrame> ArcBar::get_frontFrames() const {
    return ArcG::renderBlit ? nullptr : _frontFrames;
}

std::shared_ptr<ArcImageFrame> ArcBar::set_frontFrames(const std::shared_ptr<ArcImageFrame>& frames) {
    if (ArcG::renderTile) {
        _frontFrames = frames;
        // Starts as a copy of the whole filled image, which updateFilledBar replaces with a
        // clipped one at the next value change. Null frames clear it, and draw then stops after
        // the empty image.
        _frontFrame = frames ? frames->get_frame()->copyTo(_frontFrame) : nullptr;
    } else if (frames) {
        createImageFilledBar(frames->get_frame()->paint());
    }
    return frames;
}

}  // namespace arc

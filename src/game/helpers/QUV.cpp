/*
 * Stateless helpers for rounding, random picks, hitbox tests, separation and bitmap building. The
 * tiled bitmap functions follow one path: they load the source image, make an opaque white target
 * of the final size, and copy whole tiles into it; without a source they return the plain white
 * target. isAbove, isOn and isOver each combine their own vertical test with isWithinX. The
 * separation helpers change one box's immovable flag only for the length of the call.
 */
#include "game/helpers/QUV.h"

#include <algorithm>
#include <cmath>

#include "arc/ArcCamera.h"
#include "arc/ArcG.h"
#include "arc/ArcObject.h"
#include "arc/ArcSprite.h"
#include "arc/math/ArcPoint.h"
#include "arc/math/ArcRandom.h"
#include "dais/Lib.h"
#include "dais/display/BitmapData.h"
#include "dais/net/URLRequest.h"
#include "dais/utils/Assets.h"
#include "game/entities/virtual/QuvSprite.h"
#include "game/helpers/Fragment.h"
#include "lang/Class.h"
#include "lang/Enum.h"
#include "lang/Error.h"
#include "lang/Num.h"
#include "lang/Strings.h"

namespace game::helpers {

namespace {

// 2.5 gives 3 and -2.5 gives -2, since floor(-2.5 + 0.5) is -2.
int nearest(double value) {
    return lang::num::floorInt(value + 0.5);
}

/// The integer a part starts with; 0 when it starts with none.
int leadingInt(const std::string& part) {
    return lang::num::parseInt(part).value_or(0);
}

double bottom(arc::ArcObject& box) {
    return box.get_y() + box.get_height();
}

/// Runs the separation with b's immovable flag set as given, then restores the flag.
template <class F>
bool withImmovable(arc::ArcObject& b, bool immovable, F separate) {
    // Read before the change, so b ends with its own flag whichever value was forced for the
    // separation.
    bool remembered = b.get_immovable();
    b.set_immovable(immovable);
    bool moved = separate();
    b.set_immovable(remembered);
    return moved;
}

/// A new bitmap of the size, opaque white where no tile will cover it.
std::shared_ptr<dais::BitmapData> whiteBitmap(int width, int height) {
    return lang::make<dais::BitmapData>(width, height, true, 0xFFFFFFFF);
}

/// Replaces the target pixels (alpha included) with the source region.
void copyRegion(dais::BitmapData& target, const dais::BitmapData& source, double x, double y, double width,
                double height, double destX, double destY) {
    target.copyPixels(source, dais::Rectangle(x, y, width, height), dais::Point(destX, destY));
}

/// The ends and middles of one strip frame: tiles of the source from `sourceX`, to the target from `destX`.
void endpointStrip(dais::BitmapData& target, const dais::BitmapData& source, int sourceX, int destX, int tiles,
                   int tileWidth, int height) {
    // With 16-pixel tiles and tiles = 4, source x 0 goes to offset 0, source x 16 to offsets 16
    // and 32, and source x 32 to offset 48. With two tiles the loop does not run, and the ends
    // stand side by side.
    copyRegion(target, source, sourceX, 0, tileWidth, height, destX, 0);
    for (int k = 1; k <= tiles - 2; ++k)
        copyRegion(target, source, sourceX + tileWidth, 0, tileWidth, height, destX + k * tileWidth, 0);
    copyRegion(target, source, sourceX + 2 * tileWidth, 0, tileWidth, height, destX + (tiles - 1) * tileWidth, 0);
}

}  // namespace

double QUV::approach(double start, double target, double step) {
    // From 10 toward 12 by 5, min(15, 12) stops at 12; from 10 toward 3 by 4, max(6, 3) gives 6.
    // step is expected to be positive, as the direction comes from the comparison.
    return start < target ? std::min(start + step, target) : std::max(start - step, target);
}

double QUV::clamp(double value, double min, double max) {
    // The lower bound is applied last, which is why min wins when the bounds cross: clamp(5, 8, 3)
    // first gives 3, then 8.
    return std::max(min, std::min(value, max));
}

arc::ArcPoint* QUV::normalize(arc::ArcPoint* point) {
    double x = point->get_x();
    double y = point->get_y();
    // A zero length would make the divisions below yield NaN.
    if (x == 0 && y == 0) return point;
    double length = std::sqrt(x * x + y * y);
    point->set_x(x / length);
    point->set_y(y / length);
    return point;
}

int QUV::roundTo(int value, int step) {
    // The cast keeps the fraction that integer division would lose: for step 16, 37 / 16 is 2.31
    // and gives 32, while 40 / 16 is 2.5 and gives 48.
    return lang::num::mulWrap(step, nearest(double(value) / step));
}

double QUV::roundFloatTo(double value, double step) {
    return step * nearest(value / step);
}

int QUV::getRandomRoundedTo(int min, int max, int step) {
    // Rounding comes after the draw, so the result can leave the range: with 1 to 10 and step 4, a
    // draw of 10 gives 12 and a draw of 1 gives 0.
    return roundTo(arc::ArcG::random->int_(min, max), step);
}

int QUV::sign(double value) {
    if (value < 0) return -1;
    return value == 0 ? 0 : 1;
}

double QUV::timestringToFloat(const std::string& text) {
    std::vector<std::string> parts = lang::strings::split(text, ':');
    // A missing part counts as 0, so "45" is read as 45 minutes and gives 2700.
    auto                     part = [&parts](size_t i) { return i < parts.size() ? leadingInt(parts[i]) : 0; };
    // "1:02:03:00" gives 3600 + 120 + 3 = 3723, the fourth part being ignored; "2:30" goes to the
    // line below and gives 150.
    if (parts.size() >= 4) return part(0) * 3600.0 + part(1) * 60.0 + part(2);
    return part(0) * 60.0 + part(1);
}

lang::Dynamic QUV::getRandomFromArray(const lang::DynamicArray& array) {
    if (array.empty()) return nullptr;
    // Both ends of the draw can come up, hence size - 1; the empty array has to be turned away
    // first.
    return array[static_cast<size_t>(arc::ArcG::random->int_(0, static_cast<int>(array.size()) - 1))];
}

lang::Dynamic QUV::getRandomEnum(const lang::Enum* type) {
    // An enum without constructors has nothing to draw from and gives null, like a null type.
    if (!type || type->constructors().empty()) return nullptr;
    int index = arc::ArcG::random->int_(0, static_cast<int>(type->constructors().size()) - 1);
    return lang::Dynamic::makeEnumValue(*type, index);
}

bool QUV::isWithinX(arc::ArcObject& a, arc::ArcObject& b) {
    double left = b.get_x();
    double right = b.get_x() + b.get_width();
    double aLeft = a.get_x();
    double aRight = a.get_x() + a.get_width();
    // For b from 0 to 32, a box from 24 to 40 passes by its left edge. A box from 0 to 32 does
    // not, as both its edges lie on b's borders, nor does a wider one that reaches past both
    // sides.
    return (left < aLeft && aLeft < right) || (left < aRight && aRight < right);
}

bool QUV::isAbove(arc::ArcObject& a, arc::ArcObject& b, double tolerance) {
    // y grows downward, so the difference is the gap between a's bottom and b's top. With b's top
    // at 100 and tolerance 5, a bottom of 98 passes and 90 does not; the gap has no lower limit,
    // so 130 passes too.
    return b.get_y() - bottom(a) < tolerance && isWithinX(a, b);
}

bool QUV::isOn(arc::ArcObject& a, arc::ArcObject& b, double tolerance) {
    // With b's top at 100 and tolerance 2, bottoms from 98 to 102 pass.
    return b.get_y() - tolerance <= bottom(a) && bottom(a) <= b.get_y() + tolerance && isWithinX(a, b);
}

bool QUV::isOver(arc::ArcObject& a, arc::ArcObject& b, double) {
    return bottom(a) < b.get_y() - 1 && isWithinX(a, b);
}

bool QUV::isCenterWithinSprite(arc::ArcSprite& sprite, arc::ArcObject& b, double toleranceX, double toleranceY) {
    // The center is the sprite's position plus its origin, made an integer before the comparison.
    int cx = lang::num::toInt(sprite.get_x() + sprite.origin->get_x());
    int cy = lang::num::toInt(sprite.get_y() + sprite.origin->get_y());
    // The horizontal limits are strict and the vertical ones inclusive: with no tolerance, a
    // center exactly on b's right edge fails, while one exactly on its bottom edge passes.
    return b.get_x() - toleranceX < cx && cx < b.get_x() + b.get_width() + toleranceX && b.get_y() - toleranceY <= cy &&
           cy <= bottom(b) + toleranceY;
}

bool QUV::tryCol(entities::virtual_::QuvSprite& a, entities::virtual_::QuvSprite& b) {
    return a.get_canCollide() && b.get_canCollide();
}

bool QUV::separateFirst(arc::ArcObject& a, arc::ArcObject& b) {
    return withImmovable(b, true, [&] { return arc::ArcObject::separate(&a, &b); });
}

bool QUV::separateFirstY(arc::ArcObject& a, arc::ArcObject& b) {
    return withImmovable(b, true, [&] { return arc::ArcObject::separateY(&a, &b); });
}

bool QUV::forceSeparateSecond(arc::ArcObject& a, arc::ArcObject& b) {
    // b goes in as the first object here, the reverse of separateFirst. a's own immovable flag is
    // left alone, so it still decides whether a can move as well.
    return withImmovable(b, false, [&] { return arc::ArcObject::separate(&b, &a); });
}

std::shared_ptr<dais::BitmapData> QUV::createAnimatedTiledGraphicWithEndpoints(const std::string& path, int width,
                                                                               int height, int tileWidth, int frames) {
    auto source = dais::Assets::getBitmapData(path);
    auto result = whiteBitmap(width * frames, height);
    if (!source) return result;
    // Only whole tiles are laid: a width of 40 with 16-pixel tiles gives 2, and the last 8 columns
    // of each frame stay white.
    int tiles = lang::num::floorInt(double(width) / tileWidth);
    // The game's strips always have two frames, whatever `frames` says.
    for (int frame = 0; frame < 2; ++frame) {
        // Each source frame is three tiles wide, so with 16-pixel tiles frame 1 reads from x 48
        // and is written from x = width.
        endpointStrip(*result, *source, 3 * tileWidth * frame, frame * width, tiles, tileWidth, height);
    }
    return result;
}

std::shared_ptr<dais::BitmapData> QUV::createTiledGraphicWithEndpoints(const std::string& path, int width, int height,
                                                                       int tileWidth) {
    auto source = dais::Assets::getBitmapData(path);
    auto result = whiteBitmap(width, height);
    if (!source) return result;
    int tiles = lang::num::floorInt(double(width) / tileWidth);
    // The copied height is the image's, not the `height` argument; when the image is shorter, the
    // rows below it stay white.
    endpointStrip(*result, *source, 0, 0, tiles, tileWidth, source->get_height());
    return result;
}

std::shared_ptr<dais::BitmapData> QUV::loadTiledGraphic(int width, int height, const std::string& path) {
    auto source = dais::Assets::getBitmapData(path);
    auto result = whiteBitmap(width, height);
    if (!source) return result;
    int w = source->get_width();
    // Integer division drops a partial copy: a width of 100 and an image of 32 give three copies
    // and leave 4 white columns.
    for (int i = 0; i < width / w; ++i) copyRegion(*result, *source, 0, 0, w, source->get_height(), w * i, 0);
    return result;
}

std::shared_ptr<dais::BitmapData> QUV::loadTiledGraphicOld(int width, int height, const std::string& path) {
    return loadTiledGraphic(width, height, path);
}

std::shared_ptr<dais::BitmapData> QUV::loadTiledGraphicVertical(int width, int height, const std::string& path) {
    auto source = dais::Assets::getBitmapData(path);
    auto result = whiteBitmap(width, height);
    if (!source) return result;
    int h = source->get_height();
    // The same counting downward: a height of 100 and an image 32 high give three copies, with 4
    // white rows at the bottom.
    for (int i = 0; i < height / h; ++i) copyRegion(*result, *source, 0, 0, source->get_width(), h, 0, h * i);
    return result;
}

std::shared_ptr<dais::BitmapData> QUV::loadTiledAnimatedGraphicHorizontal(int width, int height,
                                                                          const std::string& path, int frames,
                                                                          int tileWidth, int tileHeight) {
    int  tiles = width / tileWidth;
    auto source = dais::Assets::getBitmapData(path);
    // The size comes from whole tiles, not from `width`: 40 wide with 16-pixel tiles and 3 frames
    // makes 2 * 16 * 3 = 96, and frame 1 starts at x 32 with no gap between strips.
    auto result = whiteBitmap(tileWidth * tiles * frames, height);
    if (!source) return result;
    for (int frame = 0; frame < frames; ++frame) {
        for (int i = 0; i < tiles; ++i) {
            copyRegion(*result, *source, tileWidth * frame, 0, tileWidth, tileHeight,
                       tileWidth * tiles * frame + tileWidth * i, 0);
        }
    }
    return result;
}

std::shared_ptr<dais::BitmapData> QUV::loadTiledAnimatedGraphicVertical(int, int height, const std::string& path,
                                                                        int frames, int tileWidth, int tileHeight) {
    int  tiles = height / tileHeight;
    auto source = dais::Assets::getBitmapData(path);
    // Here the full height is kept, so with 16-pixel tiles a height of 40 holds two and leaves 8
    // white rows under each column.
    auto result = whiteBitmap(tileWidth * frames, height);
    if (!source) return result;
    for (int frame = 0; frame < frames; ++frame) {
        for (int i = 0; i < tiles; ++i) {
            copyRegion(*result, *source, tileWidth * frame, 0, tileWidth, tileHeight, tileWidth * frame,
                       tileHeight * i);
        }
    }
    return result;
}

std::shared_ptr<dais::BitmapData> QUV::loadWaterFlowGraphicV(int width, int height, const std::string& path,
                                                             int frames) {
    return loadTiledAnimatedGraphicVertical(width, height, path, frames, 16, 16);
}

void QUV::shakeCamera(int level) {
    double intensity = 0.01;
    double duration = 0.1;
    if (level == 2) intensity = 0.03;
    if (level == 3) {
        intensity = 0.06;
        duration = 0.2;
    }
    arc::ArcG::camera->shake(intensity, duration);
}

void QUV::openLink(const std::string& url, const std::string& target) {
    dais::Lib::getURL(dais::URLRequest(url), target);
}

std::string QUV::getClassName(const lang::Object* value) {
    if (!value) return "null";
    const lang::Class* type = lang::Class::ofInstance(*value);
    // An object whose class is not found also gives "null", so the result alone does not prove a
    // null pointer.
    return type ? type->name() : "null";
}

std::vector<std::shared_ptr<Fragment>> QUV::createFragments(arc::ArcSprite& sprite, const std::string& path,
                                                            int count) {
    // Checked before the image is loaded, so an odd count throws even when there is no image.
    if (count % 2 != 0) throw lang::Error("Uneven number of fragments!");
    std::vector<std::shared_ptr<Fragment>> result;
    auto                                   source = dais::Assets::getBitmapData(path);
    if (!source) return result;
    int frames = sprite.animation ? sprite.get_numFrames() : 1;
    int half = count / 2;
    // A 64 x 32 image with 2 frames and count 4 gives half = 2 and pieces of 64 / 2 / 2 = 16 by 32
    // / 2 = 16. The number of pieces is half squared: 4 for a count of 4, but 9 for 6.
    int width = lang::num::floorInt(double(source->get_width()) / frames / half);
    int height = lang::num::floorInt(double(source->get_height()) / half);
    // An image too small for the split yields no fragments rather than empty bitmaps.
    if (width < 1 || height < 1) return result;
    for (int column = 0; column < half; ++column) {
        for (int row = 0; row < half; ++row) {
            auto piece = lang::make<dais::BitmapData>(width, height, true, 0);
            piece->copyPixels(
                *source, dais::Rectangle{double(column * width), double(row * height), double(width), double(height)},
                dais::Point{0, 0});
            // Each piece is offset by its place in the frame, so together they start out where the
            // picture stood: with 16-pixel pieces, column 1 begins 16 to the right of the sprite's
            // x.
            result.push_back(
                lang::make<Fragment>(sprite.get_x() + column * width, sprite.get_y() + row * height, piece));
        }
    }
    return result;
}

}  // namespace game::helpers

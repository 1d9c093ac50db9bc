/*
 * Describes one region of a graphic, works out the matrices that place it upright in its untrimmed
 * source box, and copies its pixels into bitmaps. The region is kept as packed, possibly turned by
 * 90 degrees, while offset and sourceSize refer to the upright picture. When region, angle or
 * offset change, cacheFrameMatrix has to run again, because turned painting and tile drawing use
 * the cached values. Derived frames pass through prepareTarget, an intersection and placeRegion,
 * which ends with that caching. The members matrix, rect, point1 and point2 are scratch space that
 * the methods overwrite.
 */
#include "arc/graphics/frames/ArcFrame.h"

#include <algorithm>

#include "arc/ArcG.h"
#include "arc/graphics/ArcGraphic.h"
#include "arc/math/ArcDebugText.h"
#include "arc/math/ArcNewLife.h"
#include "arc/math/ArcPoint.h"
#include "arc/math/ArcRect.h"
#include "arc/util/ArcDestroyUtil.h"
#include "dais/display/BitmapData.h"
#include "lang/Num.h"

namespace arc {

using lang::num::toInt;

// The region is still to come: set_frame and then cacheFrameMatrix must follow before drawing, as
// the zero matrices made here would collapse the picture into one point.
void ArcFrame::construct(std::shared_ptr<ArcGraphic> parent, int angle, bool flipX, bool flipY) {
    this->parent = std::move(parent);
    this->angle = angle;
    this->flipX = flipX;
    this->flipY = flipY;
    type = REGULAR;
    sourceSize = ArcPoint::get(0, 0);
    offset = ArcPoint::get(0, 0);
    blitMatrix.assign(6, 0.0);
    // Kept on both render methods: a frame made before the render method is chosen (by start-up, or with no game
    // at all) must still place its pixels correctly once tiles are drawn.
    tileMatrix.assign(6, 0.0);
}

// Keeps the pointer itself and does not release the former rectangle, so callers put that back
// first. uv receives edges, not a size: region (32, 0, 16, 16) in a 64 x 64 graphic gives (0.5, 0,
// 0.75, 0.25). Null leaves uv as it was.
ArcRect* ArcFrame::set_frame(ArcRect* value) {
    if (value != nullptr) {
        if (uv == nullptr) uv = ArcRect::get(0, 0, 0, 0);
        double w = parent ? parent->width : 0, h = parent ? parent->height : 0;
        uv->set(value->x / w, value->y / h, (value->x + value->width) / w, (value->y + value->height) / h);
    }
    _frame = value;
    return value;
}

// matrices

void ArcFrame::cacheFrameMatrix() {
    auto store = [](const ArcMatrix& m, std::vector<double>& into) { into = {m.a, m.b, m.c, m.d, m.tx, m.ty}; };
    store(prepareBlitMatrix(matrix, true), blitMatrix);
    store(prepareBlitMatrix(matrix, false), tileMatrix);
}

// With blit, coordinates are those of the whole graphic, so the region's corner is first moved to
// the origin; without it they are taken to start there already.
ArcMatrix& ArcFrame::prepareBlitMatrix(ArcMatrix& mat, bool blit) {
    mat.identity();
    if (blit) mat.translate(-_frame->x, -_frame->y);
    if (angle == 90) {
        mat.rotateByPositive90();
        // The turn sends (x, y) to (-y, x), so a region 10 wide and 20 high covers x from -20 to
        // 0; adding the height brings that to 0 to 20.
        mat.translate(_frame->height, 0);
    } else if (angle == -90) {
        mat.rotateByNegative90();
        mat.translate(0, _frame->width);
    }
    mat.translate(offset->get_x(), offset->get_y());
    return mat;
}

void ArcFrame::fillBlitMatrix(dais::Matrix& mat) const {
    mat.setTo(blitMatrix[0], blitMatrix[1], blitMatrix[2], blitMatrix[3], blitMatrix[4], blitMatrix[5]);
}

ArcMatrix& ArcFrame::prepareMatrix(ArcMatrix& mat, int rotation, bool flipX, bool flipY) const {
    // The size test covers a destroyed frame, whose tileMatrix is empty and must not be indexed.
    if (ArcG::renderBlit || tileMatrix.size() < 6) {
        mat.identity();
        return mat;
    }
    mat.setTo(tileMatrix[0], tileMatrix[1], tileMatrix[2], tileMatrix[3], tileMatrix[4], tileMatrix[5]);
    // A requested flip and one the frame already carries cancel out: true against true leaves
    // doFlipX false.
    bool doFlipX = flipX != this->flipX;
    bool doFlipY = flipY != this->flipY;
    if (rotation == 0 && !doFlipX && !doFlipY) return mat;
    return rotateAndFlip(mat, rotation, doFlipX, doFlipY);
}

// Turns and mirrors the whole source box, not just the trimmed region, shifting it back to (0, 0)
// after each step. For a 30 x 20 source turned by 90, w is 20 and h is 30; a horizontal flip then
// sends x from 0..20 to -20..0 and adds 20. Flips are applied as given, so callers compare them
// with the frame's own beforehand.
ArcMatrix& ArcFrame::rotateAndFlip(ArcMatrix& mat, int rotation, bool flipX, bool flipY) const {
    int w = toInt(sourceSize->get_x());
    int h = toInt(sourceSize->get_y());
    if (rotation != 0) {
        std::swap(w, h);
        if (rotation == 90) {
            mat.rotateByPositive90();
            mat.translate(sourceSize->get_y(), 0);
        } else if (rotation == -90) {
            mat.rotateByNegative90();
            mat.translate(0, sourceSize->get_x());
        }
    }
    if (flipX) {
        mat.scale(-1, 1);
        mat.translate(w, 0);
    }
    if (flipY) {
        mat.scale(1, -1);
        mat.translate(0, h);
    }
    return mat;
}

ArcMatrix& ArcFrame::prepareTransformedBlitMatrix(ArcMatrix& mat, int rotation, bool flipX, bool flipY) const {
    fillBlitMatrix(mat);
    return rotateAndFlip(mat, rotation, flipX, flipY);
}

// Two opposite corners are enough because the frame matrices turn only by quarters; a turn or flip
// can exchange them, so the box is rebuilt from both points. The result lives in the member rect,
// which is why the painters copy it.
dais::Rectangle& ArcFrame::getDrawFrameRect(const dais::Matrix& mat) {
    ArcPoint* p1 = ArcPoint::weak(_frame->x, _frame->y);
    ArcPoint* p2 = ArcPoint::weak(_frame->get_right(), _frame->get_bottom());
    p1->transform(mat);
    p2->transform(mat);
    ArcRect* box = ArcRect::get()->fromTwoPoints(p1, p2);
    box->copyToFlash(rect);
    box->put();
    return rect;
}

// pixel copies

std::shared_ptr<dais::BitmapData> ArcFrame::checkInputBitmap(std::shared_ptr<dais::BitmapData> bmd,
                                                             const dais::Point& point, int rotation, bool mergeAlpha,
                                                             bool disposeIfNotEqual) {
    int w = toInt(sourceSize->get_x());
    int h = toInt(sourceSize->get_y());
    if (rotation != 0) std::swap(w, h);
    if (bmd && disposeIfNotEqual) bmd = ArcDestroyUtil::disposeIfNotEqual(bmd, w, h);
    // Without mergeAlpha the whole source box is cleared, trimmed margins included; with it the
    // old pixels stay underneath. A missing bitmap is replaced by a transparent one, so callers
    // must go on with the returned pointer.
    if (bmd && !mergeAlpha) {
        rect = dais::Rectangle(point.x, point.y, w, h);
        bmd->fillRect(rect, 0);
    } else if (!bmd) {
        bmd = lang::make<dais::BitmapData>(w, h, true, 0u);
    }
    return bmd;
}

std::shared_ptr<dais::BitmapData> ArcFrame::paint(std::shared_ptr<dais::BitmapData> bmd, const dais::Point* point,
                                                  bool mergeAlpha, bool disposeIfNotEqual) {
    if (point == nullptr) {
        point1 = dais::Point(0, 0);
        point = &point1;
    }
    bmd = checkInputBitmap(std::move(bmd), *point, 0, mergeAlpha, disposeIfNotEqual);
    // A frame of a destroyed graphic has no pixels to give.
    if (type == EMPTY || !parent || !parent->get_bitmap()) return bmd;
    if (angle == 0) {
        point2 = dais::Point(offset->get_x() + point->x, offset->get_y() + point->y);
        rect = dais::Rectangle(_frame->x, _frame->y, _frame->width, _frame->height);
        bmd->copyPixels(*parent->get_bitmap(), rect, point2, nullptr, nullptr, mergeAlpha);
    } else {
        fillBlitMatrix(matrix);
        matrix.translate(point->x, point->y);
        // draw is given the whole graphic, so the clip keeps neighbouring frames out of the
        // target.
        dais::Rectangle clip = getDrawFrameRect(matrix);
        bmd->draw(*parent->get_bitmap(), &matrix, nullptr, &clip, false);
    }
    return bmd;
}

std::shared_ptr<dais::BitmapData> ArcFrame::paintRotatedAndFlipped(std::shared_ptr<dais::BitmapData> bmd,
                                                                   const dais::Point* point, int rotation, bool flipX,
                                                                   bool flipY, bool mergeAlpha,
                                                                   bool disposeIfNotEqual) {
    // Without rotation an empty frame needs only the blank target that paint prepares; with
    // rotation the target's sides must be swapped, which happens below.
    if (type == EMPTY && rotation == 0) return paint(std::move(bmd), point, mergeAlpha, disposeIfNotEqual);
    if (point == nullptr) {
        point2 = dais::Point(0, 0);
        point = &point2;
    }
    // Copied by value because point may refer to the scratch member point2.
    dais::Point at = *point;
    bmd = checkInputBitmap(std::move(bmd), at, rotation, mergeAlpha, disposeIfNotEqual);
    if (type == EMPTY || !parent || !parent->get_bitmap()) return bmd;
    prepareTransformedBlitMatrix(matrix, rotation, flipX != this->flipX, flipY != this->flipY);
    matrix.translate(at.x, at.y);
    dais::Rectangle clip = getDrawFrameRect(matrix);
    bmd->draw(*parent->get_bitmap(), &matrix, nullptr, &clip, false);
    return bmd;
}

// derived frames

std::shared_ptr<ArcFrame> ArcFrame::prepareTarget(std::shared_ptr<ArcFrame> target) {
    // A new frame gets only parent and angle; the caller fills in the rest. A reused target must
    // not be this frame itself, since its region is released below before the callers read theirs.
    if (!target) return lang::make<ArcFrame>(parent, angle);
    // A destroyed frame given for reuse lives again, and its next destroy gives back what it takes here.
    ArcNewLife::begin(*target);
    target->parent = parent;
    target->angle = angle;
    ArcDestroyUtil::put(target->_frame);
    target->set_frame(nullptr);
    if (target->sourceSize == nullptr) target->sourceSize = ArcPoint::get(0, 0);
    if (target->offset == nullptr) target->offset = ArcPoint::get(0, 0);
    if (target->blitMatrix.empty()) target->blitMatrix.assign(6, 0.0);
    return target;
}

std::shared_ptr<ArcFrame> ArcFrame::copyTo(std::shared_ptr<ArcFrame> clone) {
    clone = prepareTarget(std::move(clone));
    clone->offset->copyFrom(offset);
    clone->flipX = flipX;
    clone->flipY = flipY;
    clone->sourceSize->copyFrom(sourceSize);
    // Needs a rectangle of its own, because each frame puts its region back when destroyed.
    clone->set_frame(ArcRect::get(_frame->x, _frame->y, _frame->width, _frame->height));
    clone->type = type;
    clone->name = name;
    clone->cacheFrameMatrix();
    return clone;
}

// Gives the region's upright size at the origin: one stored as 10 x 20 and turned yields 20 x 10.
// The caller puts the box back.
ArcRect* ArcFrame::regionBox() const {
    if (angle != 0) return ArcRect::get(0, 0, _frame->height, _frame->width);
    return ArcRect::get(0, 0, _frame->width, _frame->height);
}

// Takes frameRect in upright coordinates relative to the region and hands it over to the target,
// whose offset must already be set for the caching. With angle 90 and stored region (100, 50, 10,
// 20), the upright part (0, 0, 5, 10) gets corners (0, 20) and (10, 15), so it becomes (0, 15, 10,
// 5) and finally (100, 65, 10, 5).
void ArcFrame::placeRegion(ArcFrame& target, ArcRect* frameRect) {
    ArcPoint* p1 = ArcPoint::weak(frameRect->x, frameRect->y);
    ArcPoint* p2 = ArcPoint::weak(frameRect->get_right(), frameRect->get_bottom());
    // The inverse of the caching turn: from upright source orientation back to the region as stored.
    matrix.identity();
    if (angle == -90) {
        matrix.rotateByPositive90();
        matrix.translate(_frame->width, 0);
    } else if (angle == 90) {
        matrix.rotateByNegative90();
        matrix.translate(0, _frame->height);
    }
    if (angle != 0) {
        p1->transform(matrix);
        p2->transform(matrix);
    }
    frameRect->fromTwoPoints(p1, p2);
    frameRect->offset(_frame->x, _frame->y);
    target.set_frame(frameRect);
    target.cacheFrameMatrix();
}

// The source size is kept, so the picture stays in place and only loses what lies outside rect.
// With offset (4, 6) and an upright 20 x 20 region, rect (0, 0, 16, 16) shifts to (-4, -6, 16,
// 16); the overlap is (0, 0, 12, 10) and the new offset is (4, 6).
std::shared_ptr<ArcFrame> ArcFrame::clipTo(ArcRect* rect, std::shared_ptr<ArcFrame> clippedFrame) {
    auto target = prepareTarget(std::move(clippedFrame));
    target->sourceSize->copyFrom(sourceSize);
    target->name = name;
    if (type == EMPTY) {
        target->type = EMPTY;
        target->offset->set(0, 0);
        return target;
    }
    ArcRect* box = regionBox();
    rect->offset(-offset->get_x(), -offset->get_y());
    ArcRect* frameRect = box->intersection(rect);
    box->put();
    if (frameRect->width == 0 || frameRect->height == 0) {
        target->type = EMPTY;
        frameRect->set(0, 0, 0, 0);
        target->set_frame(frameRect);
        target->offset->set(0, 0);
    } else {
        target->type = REGULAR;
        target->offset->set(frameRect->x + offset->get_x(), frameRect->y + offset->get_y());
        placeRegion(*target, frameRect);
    }
    // Undoes the shift made before the intersection, so the caller's rectangle comes back as it
    // was.
    rect->offset(offset->get_x(), offset->get_y());
    return target;
}

// Unlike clipTo, makes rect a picture of its own, with offsets counted from its corner. For a
// region 20 wide at offset 4, a rect at x 8 overlaps from 4 on, so the new offset is 4 - 8 + 4 =
// 0. The name is left to the caller.
std::shared_ptr<ArcFrame> ArcFrame::subFrameTo(ArcRect* rect, std::shared_ptr<ArcFrame> subFrame) {
    auto target = prepareTarget(std::move(subFrame));
    target->sourceSize->set(rect->width, rect->height);
    if (type == EMPTY) {
        target->type = EMPTY;
        target->offset->set(0, 0);
        return target;
    }
    ArcRect* box = regionBox();
    double   offX = offset->get_x() > 0 ? offset->get_x() : 0;
    double   offY = offset->get_y() > 0 ? offset->get_y() : 0;
    rect->offset(-offX, -offY);
    ArcRect* frameRect = box->intersection(rect);
    box->put();
    // Has to precede the offset calculation below, which reads rect in source coordinates again.
    rect->offset(offX, offY);
    if (frameRect->width == 0 || frameRect->height == 0) {
        target->type = EMPTY;
        frameRect->set(0, 0, 0, 0);
        target->set_frame(frameRect);
        target->offset->set(0, 0);
    } else {
        target->type = REGULAR;
        target->offset->set(frameRect->x - rect->x + offset->get_x(), frameRect->y - rect->y + offset->get_y());
        placeRegion(*target, frameRect);
    }
    return target;
}

// A 16 x 16 source with border (2, 2) leaves the inner rectangle (2, 2, 12, 12). The border is not
// released here, so one point can serve a whole collection.
std::shared_ptr<ArcFrame> ArcFrame::setBorderTo(ArcPoint* border, std::shared_ptr<ArcFrame> frame) {
    ArcRect* inner = ArcRect::get(border->get_x(), border->get_y(), sourceSize->get_x() - 2 * border->get_x(),
                                  sourceSize->get_y() - 2 * border->get_y());
    auto     result = subFrameTo(inner, std::move(frame));
    result->name = name;
    inner->put();
    return result;
}

// teardown and text

void ArcFrame::onDestroy() {
    name.reset();
    parent = nullptr;
    sourceSize = ArcDestroyUtil::put(sourceSize);
    offset = ArcDestroyUtil::put(offset);
    ArcDestroyUtil::put(_frame);
    // Clears the pointer after the put, as set_frame releases nothing itself.
    set_frame(nullptr);
    uv = ArcDestroyUtil::put(uv);
    blitMatrix.clear();
    tileMatrix.clear();
}

std::string ArcFrame::toString() const {
    return ArcDebugText::of({{"name", name ? *name : "null"}});
}

// sorting

namespace {

// For "walk12.png" with prefix 4 and postfix 4 the range is 4 to 6, which gives 12. A missing name
// or text without a number counts as 0.
int numberInName(const ArcFrame& frame, int prefixLength, int postfixLength) {
    std::string name = frame.name.value_or("null");
    int         length = static_cast<int>(name.size());
    int         start = std::clamp(prefixLength, 0, length);
    int         end = std::clamp(length - postfixLength, 0, length);
    // In a name shorter than both lengths together the ends cross; swapping them keeps the
    // substring length from going negative.
    if (end < start) std::swap(start, end);
    return lang::num::parseInt(std::string_view(name).substr(start, end - start)).value_or(0);
}

}  // namespace

int ArcFrame::sortByName(const ArcFrame& frame1, const ArcFrame& frame2, int prefixLength, int postfixLength) {
    return lang::num::subWrap(numberInName(frame1, prefixLength, postfixLength),
                              numberInName(frame2, prefixLength, postfixLength));
}

// The sort is stable, so frames with equal numbers, such as those without any, keep their order.
void ArcFrame::sort(std::vector<std::shared_ptr<ArcFrame>>& frames, int prefixLength, int postfixLength) {
    std::stable_sort(frames.begin(), frames.end(), [&](const auto& first, const auto& second) {
        return sortByName(*first, *second, prefixLength, postfixLength) < 0;
    });
}

}  // namespace arc

/*
 * Builds and draws a repeated image in one of two ways, chosen by ArcG's render flags. Loading
 * stores the frame, then its step sizes, then calls regenGraphic, which fills _tileInfo with copy
 * offsets for tile rendering or paints the copies into the sprite's bitmap for blitting. On a
 * repeating axis the area built is one step larger than the game, so draw merely shifts the
 * finished pattern for a camera and needs no rebuild when it scrolls. Scale changes and game
 * resizes rebuild through callbacks once a frame is set.
 */
#include "arc/addons/display/ArcBackdrop.h"

#include <cmath>

#include "arc/ArcCamera.h"
#include "arc/ArcG.h"
#include "arc/SignalFrontEnd.h"
#include "arc/graphics/ArcGraphic.h"
#include "arc/graphics/BitmapFrontEnd.h"
#include "arc/graphics/frames/ArcFrame.h"
#include "arc/graphics/frames/ArcImageFrame.h"
#include "arc/graphics/tile/ArcDrawQuadsItem.h"
#include "arc/math/ArcCallbackPoint.h"
#include "arc/math/ArcMatrix.h"
#include "arc/math/ArcPoint.h"
#include "arc/util/ArcColorTransformUtil.h"
#include "arc/util/ArcDestroyUtil.h"
#include "dais/display/BitmapData.h"
#include "dais/geom/Rectangle.h"
#include "lang/Num.h"

namespace arc {
namespace {

// Start of the repeated pattern on one axis: in (-step, 0] when repeating.
double patternStart(double position, double step, bool repeat) {
    // The negated test also turns away a NaN step; a step of 0 would make fmod return NaN.
    if (!repeat || !(step > 0)) return position;
    // fmod keeps the sign of position, so a positive remainder is moved back one step: with step
    // 32, position 70 gives 6 and then -26, while -70 gives -6 at once.
    double start = std::fmod(position, step);
    return start > 0 ? start - step : start;
}

}  // namespace

void ArcBackdrop::construct(const ArcGraphicSource& graphic, double scrollX, double scrollY, bool repeatX, bool repeatY,
                            int spaceX, int spaceY) {
    ArcSprite::construct(0, 0);
    scale = ArcDestroyUtil::put(scale);
    auto callback = ArcCallbackPoint::Callback::bind(this, &ArcBackdrop::scaleCallback);
    _scalePoint = lang::make<ArcCallbackPoint>(callback);
    scale = _scalePoint.get();
    scale->set(1, 1);
    // Repeat flags and spacing must be set before loadGraphic, since setSteps and regenGraphic
    // read them.
    _repeatX = repeatX;
    _repeatY = repeatY;
    _spaceX = spaceX;
    _spaceY = spaceY;
    _ppoint = dais::Point();
    scrollFactor->set_x(scrollX);
    scrollFactor->set_y(scrollY);
    if (!graphic.isNull()) loadGraphic(graphic);
    if (ArcG::signals) _gameResized = ArcG::signals->gameResized->connect(this, &ArcBackdrop::onGameResize);
}

ArcBackdrop::~ArcBackdrop() = default;

ArcSprite* ArcBackdrop::loadGraphic(const ArcGraphicSource& graphic, bool, int, int, bool, const Key&) {
    if (!ArcG::bitmap) return this;
    std::shared_ptr<ArcGraphic> graph = ArcG::bitmap->add(graphic);
    if (!graph) return this;
    std::shared_ptr<ArcFrame> frame = graph->get_imageFrame()->get_frame();
    setTileFrame(frame);
    setSteps(frame);
    regenGraphic();
    return this;
}

ArcBackdrop* ArcBackdrop::loadFrame(const std::shared_ptr<ArcFrame>& frame) {
    setTileFrame(frame);
    if (frame) setSteps(frame);
    regenGraphic();
    return this;
}

void ArcBackdrop::setSteps(const std::shared_ptr<ArcFrame>& frame) {
    // Spacing is added before scaling, so it grows with the image: 30 pixels plus 2 make a step of
    // 32, or 64 at scale 2.
    _scrollW = lang::num::toInt(frame->sourceSize->get_x() + _spaceX);
    _scrollH = lang::num::toInt(frame->sourceSize->get_y() + _spaceY);
}

std::shared_ptr<ArcFrame> ArcBackdrop::setTileFrame(const std::shared_ptr<ArcFrame>& frame) {
    if (frame != _tileFrame) {
        // Held here: the old graphic may be destroyed by its last use going, taking its frames along.
        std::shared_ptr<ArcGraphic> oldGraphic = _tileFrame ? _tileFrame->parent : nullptr;
        std::shared_ptr<ArcGraphic> newGraphic = frame ? frame->parent : nullptr;
        // Counting the new graphic up first keeps the count above zero when both frames share one
        // parent: it goes 1, 2, 1 rather than 1, 0, 1.
        if (newGraphic) newGraphic->set_useCount(newGraphic->get_useCount() + 1);
        if (oldGraphic) oldGraphic->set_useCount(oldGraphic->get_useCount() - 1);
    }
    _tileFrame = frame;
    return frame;
}

void ArcBackdrop::regenGraphic() {
    if (!_tileFrame) return;
    double sx = std::abs(scale->get_x());
    double sy = std::abs(scale->get_y());
    int    stepX = lang::num::toInt(_scrollW * sx);
    int    stepY = lang::num::toInt(_scrollH * sy);
    // With a step of 64 and a game 640 wide, w is 704 and columns start at 0, 64 and so on to 640:
    // eleven copies, enough even when the pattern starts almost a step to the left. Without
    // repeat, w is one step and gives a single column.
    int    w = stepX + (_repeatX ? ArcG::width : 0);
    int    h = stepY + (_repeatY ? ArcG::height : 0);
    _tileInfo.clear();
    _numTiles = 0;
    if (ArcG::renderTile) {
        frameWidth = w;
        set_width(w);
        frameHeight = h;
        set_height(h);
    }
    // A step of 0 or less (scale 0, an empty image) would never end the rows; such a backdrop has no copies.
    if (stepX <= 0 || stepY <= 0) return;
    std::shared_ptr<dais::BitmapData> tile;
    std::shared_ptr<dais::BitmapData> target;
    ArcMatrix                         matrix;
    if (ArcG::renderBlit) {
        if (!get_graphic() || get_graphic()->width != w || get_graphic()->height != h) makeGraphic(w, h, 0, true);
        target = get_pixels();
        if (!target) return;
        target->lock();
        // A bitmap of unchanged size is reused, so the previous copies must be wiped first.
        target->fillRect(dais::Rectangle(0, 0, w, h), 0);
        // The scale is painted into the bitmap here, which is why the blit branch of draw copies
        // it unscaled.
        matrix.scale(sx, sy);
        tile = _tileFrame->paint();
    }
    for (double y = 0; y < h; y += stepY) {
        for (double x = 0; x < w; x += stepX) {
            if (ArcG::renderTile) {
                _tileInfo.push_back(x);
                _tileInfo.push_back(y);
                ++_numTiles;
            } else if (tile) {
                matrix.tx = x;
                matrix.ty = y;
                target->draw(*tile, &matrix);
            }
        }
    }
    if (ArcG::renderBlit) {
        if (tile) tile->dispose();
        target->unlock();
        dirty = true;
        calcFrame();
    }
}

void ArcBackdrop::draw() {
    bool                                  colored = get_alpha() != 1 || get_color() != 0xFFFFFF;
    bool                                  hasOffsets = ArcColorTransformUtil::hasRGBAOffsets(get_colorTransform());
    const std::shared_ptr<ArcCameraList>& cameras = get_cameras();
    if (!cameras) return;
    for (const auto& camera : *cameras) {
        if (!camera || !camera->get_visible() || !camera->get_exists()) continue;
        double stepX = _scrollW * std::abs(scale->get_x());
        double stepY = _scrollH * std::abs(scale->get_y());
        // The start differs per camera: at x 0 with no offset, scroll factor 0.5, camera scroll
        // 100 and step 32, the position is -50 and the start -18.
        _ppoint.x =
            patternStart(get_x() - offset->get_x() - scrollFactor->get_x() * camera->scroll->get_x(), stepX, _repeatX);
        _ppoint.y =
            patternStart(get_y() - offset->get_y() - scrollFactor->get_y() * camera->scroll->get_y(), stepY, _repeatY);
        if (ArcG::renderTile) {
            if (!_tileFrame) return;
            auto      batch = camera->startQuadBatch(_tileFrame->parent, colored, hasOffsets);
            ArcMatrix matrix;
            _tileFrame->prepareMatrix(matrix);
            double sx = scale->get_x();
            double sy = scale->get_y();
            if (useScaleHack) {
                // For a source 32 wide and a camera scale of 2 this adds 1/64, which widens the
                // copy by 0.5 units, or one pixel on screen.
                sx += 1 / (_tileFrame->sourceSize->get_x() * camera->totalScaleX);
                sy += 1 / (_tileFrame->sourceSize->get_y() * camera->totalScaleY);
            }
            matrix.scale(sx, sy);
            double tx = matrix.tx;
            double ty = matrix.ty;
            for (int k = 0; k < _numTiles; ++k) {
                matrix.tx = tx + _ppoint.x + _tileInfo[2 * static_cast<size_t>(k)];
                matrix.ty = ty + _ppoint.y + _tileInfo[2 * static_cast<size_t>(k) + 1];
                batch->addQuad(_tileFrame, matrix, &get_colorTransform());
            }
        } else {
            if (!get_graphic()) return;
            if (dirty) calcFrame(get_useFramePixels());
            dais::Rectangle whole(0, 0, get_graphic()->width, get_graphic()->height);
            camera->copyPixels(get_frame(), get_framePixels(), &whole, _ppoint);
        }
    }
}

void ArcBackdrop::onGameResize(int, int) {
    if (_tileFrame) regenGraphic();
}

void ArcBackdrop::scaleCallback(ArcPoint*) {
    // During construct no frame is set yet, so giving the scale its first value rebuilds nothing.
    if (_tileFrame) regenGraphic();
}

void ArcBackdrop::onDestroy() {
    _tileInfo.clear();
    if (_scalePoint) _scalePoint->destroy();
    // scale points into _scalePoint, so it is cleared before that owner lets go and before the
    // base teardown runs.
    scale = nullptr;
    _scalePoint = nullptr;
    // Passing null gives back the use counted on the frame's graphic.
    setTileFrame(nullptr);
    _gameResized.disconnect();
    ArcSprite::onDestroy();
}

}  // namespace arc

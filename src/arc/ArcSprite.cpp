/*
 * Shows one frame out of a frames collection at the place of a game object, tinted, flipped,
 * scaled, turned or clipped, on the cameras that can see it. Loading methods end in set_frames,
 * which sets the graphic, the current frame, the sizes and the origin; draw then takes the frame
 * on show to each camera. Setters mostly just mark the sprite dirty, and updateFramePixels
 * repaints later if pixels are needed. Seldom used state sits in a cold block made on demand, so
 * readers check that it exists and fall back to defaults. Screen positions pass between the
 * drawing methods through one shared scratch point, which the next camera overwrites.
 */
#include "arc/ArcSprite.h"

#include <cmath>

#include "arc/ArcCamera.h"
#include "arc/ArcG.h"
#include "arc/animation/ArcAnimation.h"
#include "arc/animation/ArcAnimationController.h"
#include "arc/graphics/ArcGraphic.h"
#include "arc/graphics/BitmapFrontEnd.h"
#include "arc/graphics/frames/ArcFrame.h"
#include "arc/graphics/frames/ArcFramesCollection.h"
#include "arc/graphics/frames/ArcImageFrame.h"
#include "arc/graphics/frames/ArcTileFrames.h"
#include "arc/math/ArcMath.h"
#include "arc/math/ArcMatrix.h"
#include "arc/math/ArcPoint.h"
#include "arc/math/ArcRect.h"
#include "arc/util/ArcBitmapDataUtil.h"
#include "arc/util/ArcColorTransformUtil.h"
#include "arc/util/ArcDestroyUtil.h"
#include "arc/util/ArcStringUtil.h"
#include "arc/util/LabelValuePair.h"
#include "dais/display/BitmapData.h"
#include "dais/geom/Point.h"
#include "lang/Error.h"
#include "lang/Num.h"
#include "lang/PropertyTable.h"

namespace arc {

// The choice of pixels or tiles is made before the graphic loads, so that the first frame is
// already set up for the render method in use.
void ArcSprite::construct(double x, double y, const ArcGraphicSource& graphic) {
    ArcObject::construct(x, y);
    set_useFramePixels(ArcG::renderBlit);
    if (!graphic.isNull()) loadGraphic(graphic);
}

void ArcSprite::initVars() {
    ArcObject::initVars();
    // offset, origin and scale point at members of the sprite itself, so a plain sprite needs no
    // points from elsewhere. The sizes stay zero until a frame is set.
    animation = ArcLazyAnimationController(this);
    offset = _ownOffset.set(0, 0);
    origin = _ownOrigin.set(0, 0);
    scale = _ownScale.set(1, 1);
    _halfWidth = _halfHeight = 0;
    if (coldIfMade()) spriteCold().colorTransform = nullptr;
}

void ArcSprite::onDestroy() {
    ArcObject::onDestroy();
    // The controller goes before the frames do, so the set_frames call below finds no animations
    // left to destroy.
    animation.destroyController();
    offset = ArcDestroyUtil::put(offset);
    origin = ArcDestroyUtil::put(origin);
    scale = ArcDestroyUtil::put(scale);
    set_blend(std::nullopt);
    // Only a copy made by this sprite is destroyed here; a frame shared with the collection is
    // just let go. Clearing both fields first means set_frames(nullptr) finds nothing on show and
    // also drops the frame held apart.
    ArcDestroyUtil::destroy(ownFrame());
    _frame = nullptr;
    _ownsFrame = false;
    // Also lowers the use count of the graphic, through set_graphic(nullptr).
    set_frames(nullptr);
    if (coldIfMade()) {
        SpriteCold& rare = spriteCold();
        rare.framePixels = ArcDestroyUtil::dispose(rare.framePixels);
        rare.frameGraphic = ArcDestroyUtil::destroy(rare.frameGraphic);
        rare.shader = nullptr;
    }
}

std::unique_ptr<ArcObject::Cold> ArcSprite::makeCold() const {
    return std::make_unique<SpriteCold>();
}

void ArcSprite::update(double elapsed) {
    ArcObject::update(elapsed);
    updateAnimation(elapsed);
}

void ArcSprite::updateAnimation(double elapsed) {
    // ifMade is used so that updating a sprite that was never animated does not create a
    // controller.
    if (ArcAnimationController* made = animation.ifMade()) made->update(elapsed);
}

// Fetches the graphic through the bitmap front end and cuts it into tiles if animated, or else
// shows it whole, in which case the frame sizes play no part. Without a front end or a graphic the
// sprite keeps what it had.
ArcSprite* ArcSprite::loadGraphic(const ArcGraphicSource& graphic, bool animated, int frameWidth_, int frameHeight_,
                                  bool unique, const Key& key) {
    if (!ArcG::bitmap) return this;
    std::shared_ptr<ArcGraphic> graph = ArcG::bitmap->add(graphic, unique, key);
    if (!graph) return this;
    // A zero size is worked out from the image. An animated 128x32 strip gives 32x32 tiles; a
    // 20x32 one gives a width of 32, cut to 20, and then a height of 20.
    if (frameWidth_ == 0) {
        frameWidth_ = animated ? graph->height : graph->width;
        if (frameWidth_ > graph->width) frameWidth_ = graph->width;
    }
    if (frameHeight_ == 0) {
        frameHeight_ = animated ? frameWidth_ : graph->height;
        if (frameHeight_ > graph->height) frameHeight_ = graph->height;
    }
    if (animated) {
        set_frames(ArcTileFrames::fromGraphic(graph, ArcPoint::get(frameWidth_, frameHeight_)));
    } else {
        set_frames(graph->get_imageFrame());
    }
    return this;
}

ArcSprite* ArcSprite::makeGraphic(int width, int height, uint32_t color, bool unique, const Key& key) {
    if (!ArcG::bitmap) return this;
    std::shared_ptr<ArcGraphic> graph = ArcG::bitmap->create(width, height, ArcColor(color), unique, key);
    if (graph) set_frames(graph->get_imageFrame());
    return this;
}

// Takes over the look of another sprite. The baked angle must follow set_frames, which resets it
// to 0.
ArcSprite* ArcSprite::loadGraphicFromSprite(ArcSprite* sprite) {
    set_frames(sprite->_frames);
    set_bakedRotationAngle(sprite->get_bakedRotationAngle());
    // A baked sheet can have tiles larger than the picture in them, so the hitbox is copied from
    // the source instead of staying at the tile size.
    if (get_bakedRotationAngle() > 0) {
        set_width(sprite->get_width());
        set_height(sprite->get_height());
        centerOffsets(false);
    }
    set_antialiasing(sprite->_antialiasing);
    if (animation && sprite->animation) animation->copyFrom(*sprite->animation);
    graphicLoaded();
    // Comes last because it selects the current frame again and cuts it. Both sprites then point
    // at the same rectangle object.
    set_clipRect(sprite->get_clipRect());
    return this;
}

// Carries over only what loadGraphicFromSprite copies; position, scale, tint and blend stay at the
// new sprite's own values.
std::shared_ptr<ArcSprite> ArcSprite::clone() {
    auto copy = lang::make<ArcSprite>();
    copy->loadGraphicFromSprite(this);
    return copy;
}

// Replaces the whole collection. Existing animations are destroyed first, since they were set up
// for the old frames, and the hitbox, origin and baked angle are reset, so callers that want other
// values set them afterwards.
std::shared_ptr<ArcFramesCollection> ArcSprite::set_frames(const std::shared_ptr<ArcFramesCollection>& frames) {
    if (ArcAnimationController* made = animation.ifMade()) made->destroyAnimations();
    if (frames) {
        set_graphic(frames->parent);
        _frames = frames;
        set_frame(frames->getByIndex(0));
        numFrames = frames->get_numFrames();
        resetHelpers();
        set_bakedRotationAngle(0);
        // A made controller moves to frame 0 itself. Otherwise the index is only noted, so that it
        // can be read later without making a controller.
        if (ArcAnimationController* made = animation.ifMade()) {
            made->set_frameIndex(0);
        } else {
            set_frame(frames->getByIndex(0));
            if (numFrames > 0) animation.noteFrameIndex(0);
        }
        graphicLoaded();
    } else {
        _frames = nullptr;
        set_frame(nullptr);
        set_graphic(nullptr);
    }
    return frames;
}

// Swaps the collection while keeping the animations, which plain set_frames would destroy. It
// lifts them out, changes the frames, puts them back and resumes the one that was current.
ArcSprite* ArcSprite::setFrames(const std::shared_ptr<ArcFramesCollection>& frames, bool keepAnimations) {
    if (!keepAnimations || !animation) {
        set_frames(frames);
        return this;
    }
    // With no controller made there are no animations to save, only the frame index.
    if (!animation.ifMade()) {
        int frameIndex = animation.get_frameIndex();
        set_frames(frames);
        set_frame(frames ? frames->getByIndex(frameIndex) : nullptr);
        return this;
    }
    // All of this is read before set_frames, which sends the controller back to frame 0.
    int                                  frameIndex = animation->get_frameIndex();
    std::shared_ptr<ArcAnimation>        current = animation->get_curAnim();
    std::optional<std::string>           name = current ? current->name : std::nullopt;
    bool                                 reversed = current && current->reversed;
    int                                  curFrame = current ? current->get_curFrame() : 0;
    // Taking the animations out leaves set_frames nothing to destroy.
    ArcAnimationController::AnimationMap kept = animation->takeAnimations();
    set_frames(frames);
    set_frame(frames ? frames->getByIndex(frameIndex) : nullptr);
    animation->restoreAnimations(std::move(kept));
    if (current) animation->play(name, false, reversed, curFrame);
    return this;
}

// Makes a frame current and decides what is on show. A null frame falls back to the first of the
// collection; with no collection or an empty one the current frame becomes null, while _frame is
// left as it was.
std::shared_ptr<ArcFrame> ArcSprite::set_frame(const std::shared_ptr<ArcFrame>& frame) {
    // Copied: `frame` may be the current frame itself, which the steps below move.
    std::shared_ptr<ArcFrame> current = frame;
    if (frame) {
        resetFrameSizeFrom(frame.get());
        dirty = true;
    } else if (_frames && _frames->get_numFrames() > 0) {
        current = _frames->getByIndex(0);
        dirty = true;
    } else {
        keepCurrentFrame(nullptr);
        return nullptr;
    }
    // The frame graphic was painted from the earlier frame. If it stayed, updateFramePixels would
    // take it as up to date and skip painting the new one.
    if (ArcG::renderTile && coldIfMade()) {
        spriteCold().frameGraphic = ArcDestroyUtil::destroy(spriteCold().frameGraphic);
    }
    showFrame(current);
    return current;
}

// Puts either the frame itself or a clipped copy on show. With a clip, the whole frame is held
// apart, so that a later change of the clip can start from it; an earlier copy is handed to clipTo
// as the target.
void ArcSprite::showFrame(const std::shared_ptr<ArcFrame>& current) {
    if (ArcRect* clip = get_clipRect()) {
        holdCurrentFrame(current);
        _frame = current->clipTo(clip, ownFrame());
        _ownsFrame = true;
    } else {
        // The old copy has to be destroyed while _ownsFrame still marks it, since ownFrame()
        // answers null afterwards.
        ArcDestroyUtil::destroy(ownFrame());
        _frame = current;
        _ownsFrame = false;
        dropHeldFrame();
    }
}

// The current frame needs a place of its own only when it differs from the one on show. While
// _currentFrameApart is false, _frame is the current frame.
void ArcSprite::keepCurrentFrame(const std::shared_ptr<ArcFrame>& current) {
    if (current == _frame && !_ownsFrame) {
        dropHeldFrame();
    } else {
        holdCurrentFrame(current);
    }
}

void ArcSprite::holdCurrentFrame(const std::shared_ptr<ArcFrame>& current) {
    spriteCold().currentFrame = current;
    _currentFrameApart = true;
}

void ArcSprite::dropHeldFrame() {
    // The flag is tested first so that a sprite with nothing held does not create a cold block
    // just to clear it.
    if (!_currentFrameApart) return;
    spriteCold().currentFrame = nullptr;
    _currentFrameApart = false;
}

// Null means the frame on show is shared with its collection and must be neither destroyed nor
// overwritten.
std::shared_ptr<ArcFrame> ArcSprite::ownFrame() const {
    return _ownsFrame ? _frame : nullptr;
}

std::shared_ptr<ArcGraphic> ArcSprite::set_graphic(const std::shared_ptr<ArcGraphic>& graphic) {
    std::shared_ptr<ArcGraphic> old = _graphic;
    // The new graphic is counted before the old one is released, and `old` keeps that one alive
    // through the call. Setting the same graphic again changes no count, which lets set_pixels and
    // set_frames both call this.
    if (graphic != _graphic && graphic) graphic->set_useCount(graphic->get_useCount() + 1);
    if (old && old != graphic) old->set_useCount(old->get_useCount() - 1);
    _graphic = graphic;
    return graphic;
}

void ArcSprite::resetFrame() {
    // Selecting the same frame again rebuilds the clipped copy, drops the frame graphic and marks
    // the sprite dirty.
    set_frame(get_frame());
}

void ArcSprite::resetSize() {
    _sizedWidth = frameWidth;
    _sizedHeight = frameHeight;
}

dais::Rectangle ArcSprite::sizedRect() const {
    return dais::Rectangle(0, 0, _sizedWidth, _sizedHeight);
}

void ArcSprite::resetFrameSize() {
    resetFrameSizeFrom(get_frame().get());
}

// Takes the size from the frame's sourceSize as whole numbers. A null frame keeps the former size,
// but the halves and the sized rectangle are still brought in line with it.
void ArcSprite::resetFrameSizeFrom(const ArcFrame* current) {
    if (current) {
        frameWidth = lang::num::toInt(current->sourceSize->get_x());
        frameHeight = lang::num::toInt(current->sourceSize->get_y());
    }
    _halfWidth = 0.5 * frameWidth;
    _halfHeight = 0.5 * frameHeight;
    resetSize();
}

void ArcSprite::resetSizeFromFrame() {
    set_width(frameWidth);
    set_height(frameHeight);
}

void ArcSprite::resetHelpers() {
    // The frame size comes first, because both the hitbox and the origin are worked out from it.
    resetFrameSize();
    resetSizeFromFrame();
    centerOrigin();
    if (ArcG::renderBlit) {
        dirty = true;
        updateFramePixels();
    }
}

// Fits the hitbox to the scaled picture. A 32 pixel wide frame at scale 2 gives width 64 and
// offset -16: the picture is placed at x + 16 and grows 16 to each side around its centre, so it
// covers x to x + 64. Mirroring by a negative scale still gives a positive size.
void ArcSprite::updateHitbox() {
    set_width(std::abs(scale->get_x()) * frameWidth);
    set_height(std::abs(scale->get_y()) * frameHeight);
    offset->set(-0.5 * (get_width() - frameWidth), -0.5 * (get_height() - frameHeight));
    centerOrigin();
}

// Centres the hitbox within the unscaled frame. A 32 wide frame with a 20 wide hitbox gets offset
// 6.
void ArcSprite::centerOffsets(bool adjustPosition) {
    offset->set_x((frameWidth - get_width()) * 0.5);
    offset->set_y((frameHeight - get_height()) * 0.5);
    // The picture is drawn at position minus offset, so moving the object by the new offset puts
    // the picture's corner where the object stood.
    if (adjustPosition) {
        set_x(get_x() + offset->get_x());
        set_y(get_y() + offset->get_y());
    }
}

void ArcSprite::centerOrigin() {
    origin->set(frameWidth * 0.5, frameHeight * 0.5);
}

// Scales the picture to a size in pixels; a side of zero or less follows the other one in
// proportion. A 100x50 frame with width 200 and height 0 gets scale 2 on both axes and shows as
// 200x100. The hitbox is unchanged until updateHitbox is called.
void ArcSprite::setGraphicSize(int width, int height) {
    if (width <= 0 && height <= 0) return;
    double sx = static_cast<double>(width) / frameWidth;
    double sy = static_cast<double>(height) / frameHeight;
    scale->set(sx, sy);
    if (width <= 0) {
        scale->set_x(sy);
    } else if (height <= 0) {
        scale->set_y(sx);
    }
}

// Measures from the object's position with the unscaled frame size; neither offset nor scale is
// counted.
ArcPoint* ArcSprite::getGraphicMidpoint(ArcPoint* point) const {
    if (!point) point = ArcPoint::get();
    return point->set(get_x() + frameWidth * 0.5, get_y() + frameHeight * 0.5);
}

void ArcSprite::setFacingFlip(int direction, bool flipX, bool flipY) {
    spriteCold().facingFlip[direction] = FacingFlip{flipX, flipY};
}

int ArcSprite::set_facing(int direction) {
    // A direction without a registered flip leaves both flips as they are.
    if (const SpriteCold* rare = spriteColdIfMade()) {
        auto found = rare->facingFlip.find(direction);
        if (found != rare->facingFlip.end()) {
            set_flipX(found->second.x);
            set_flipY(found->second.y);
        }
    }
    return _facing = direction;
}

bool ArcSprite::set_flipX(bool value) {
    // Or-ing keeps a repaint that is already pending, even if the value does not change.
    dirty = dirty || _flipX != value;
    return _flipX = value;
}

bool ArcSprite::set_flipY(bool value) {
    dirty = dirty || _flipY != value;
    return _flipY = value;
}

// Combines the flips of the sprite, the frame and the current animation, where each one set
// reverses the result: two cancel out, and three mirror the picture again.
bool ArcSprite::checkFlipX() const {
    if (!_frame) return false;
    bool                flip = _flipX != _frame->flipX;
    const ArcAnimation* current = currentAnimation();
    return current ? flip != current->flipX : flip;
}

// The pointer is borrowed from the controller, and asking does not create one.
const ArcAnimation* ArcSprite::currentAnimation() const {
    const ArcAnimationController* made = animation.ifMade();
    return made ? made->get_curAnim().get() : nullptr;
}

bool ArcSprite::checkFlipY() const {
    if (!_frame) return false;
    bool                flip = _flipY != _frame->flipY;
    const ArcAnimation* current = currentAnimation();
    return current ? flip != current->flipY : flip;
}

double ArcSprite::set_angle(double value) {
    // Written as a negated equality, so a NaN angle counts as changed.
    bool   changed = !(get_angle() == value);
    double result = ArcObject::set_angle(value);
    if (changed) {
        _angleChanged = true;
        // Runs the controller at once with no time passing, so that it can answer the new angle
        // before the next update.
        if (ArcAnimationController* made = animation.ifMade()) made->update(0);
    }
    return result;
}

// Works out the sine and cosine on demand, so several angle changes before a draw cost one
// calculation.
void ArcSprite::updateTrig() {
    if (!_angleChanged) return;
    double radians = get_angle() * M_PI / 180;
    // An unturned sprite draws without the sine and cosine, so they need no cold block.
    if (radians != 0 || coldIfMade()) {
        SpriteCold& rare = spriteCold();
        rare.sinAngle = std::sin(radians);
        rare.cosAngle = std::cos(radians);
    }
    _angleChanged = false;
}

bool ArcSprite::set_antialiasing(bool value) {
    return _antialiasing = value;
}

double ArcSprite::set_alpha(double value) {
    if (value == _alpha) return value;
    // The value is held within 0 to 1, so setting 1.5 stores and returns 1.
    _alpha = ArcMath::bound(value, 0.0, 1.0);
    updateColorTransform();
    return _alpha;
}

uint32_t ArcSprite::set_color(uint32_t value) {
    if (value == _color) return _color;
    _color = value;
    updateColorTransform();
    return _color;
}

// Rebuilds the multipliers from tint and alpha. Colour 0xFF8000 at alpha 0.5 gives red 1, green
// 128/255 (about 0.502), blue 0 and alpha 0.5. The comparison with white takes in all 32 bits, so
// the colour is expected without anything above the low 24.
void ArcSprite::updateColorTransform() {
    useColorTransform = _alpha != 1 || _color != 0xFFFFFF;
    if (useColorTransform) {
        ArcColorTransformUtil::setMultipliers(editColorTransform(), ((_color >> 16) & 0xFF) / 255.0,
                                              ((_color >> 8) & 0xFF) / 255.0, (_color & 0xFF) / 255.0, _alpha);
    } else if (colorTransformIfMade()) {
        ArcColorTransformUtil::setMultipliers(editColorTransform(), 1, 1, 1, 1);
    }
    dirty = true;
}

const dais::ColorTransform& ArcSprite::get_colorTransform() const {
    // One constant shared by every sprite without a transform of its own; changes go through
    // editColorTransform, which makes one.
    static const dais::ColorTransform identity;
    const dais::ColorTransform*       made = colorTransformIfMade();
    return made ? *made : identity;
}

dais::ColorTransform& ArcSprite::editColorTransform() {
    std::unique_ptr<dais::ColorTransform>& transform = spriteCold().colorTransform;
    if (!transform) transform = std::make_unique<dais::ColorTransform>();
    return *transform;
}

const dais::ColorTransform* ArcSprite::colorTransformIfMade() const {
    const SpriteCold* rare = spriteColdIfMade();
    return rare ? rare->colorTransform.get() : nullptr;
}

void ArcSprite::setColorTransform(double redMultiplier, double greenMultiplier, double blueMultiplier,
                                  double alphaMultiplier, int redOffset, int greenOffset, int blueOffset,
                                  int alphaOffset) {
    // Rounds a multiplier to a colour byte: 0.5 gives 128, and anything above 1 is held at 255.
    auto channel = [](double multiplier) {
        return static_cast<uint32_t>(std::clamp(lang::num::floorInt(multiplier * 255 + 0.5), 0, 255));
    };
    // These setters write rounded and limited multipliers into the transform, so the exact ones
    // must be written after them. A multiplier of 2 thus survives in the transform while the
    // colour reads 255, until a later change of colour or alpha overwrites it.
    set_color(channel(redMultiplier) << 16 | channel(greenMultiplier) << 8 | channel(blueMultiplier));
    set_alpha(alphaMultiplier);
    dais::ColorTransform& transform = editColorTransform();
    ArcColorTransformUtil::setMultipliers(transform, redMultiplier, greenMultiplier, blueMultiplier, alphaMultiplier);
    ArcColorTransformUtil::setOffsets(transform, redOffset, greenOffset, blueOffset, alphaOffset);
    // Offsets alone also count, as they change the picture even at white and full alpha.
    useColorTransform = _alpha != 1 || _color != 0xFFFFFF || ArcColorTransformUtil::hasRGBOffsets(transform);
    dirty = true;
}

std::optional<dais::BlendMode> ArcSprite::set_blend(std::optional<dais::BlendMode> value) {
    return _blend = value;
}

// Draws on each visible, existing camera that the sprite's bounds touch. The frame is made ready
// once, before the loop; the position is worked out again for each camera.
void ArcSprite::draw() {
    checkEmptyFrame();
    // A sprite whose frame could not be made (no built-in image either) is skipped, not drawn from nothing.
    if (!_frame) return;
    if (_alpha == 0 || _frame->type == ArcFrame::EMPTY) return;
    if (dirty) calcFrame(_useFramePixels);
    for (const auto& camera : drawCameras()) {
        if (!camera || !camera->get_visible() || !camera->get_exists()) continue;
        if (!isOnScreen(camera.get())) continue;
        // isOnScreen has just used this same point for its own result, so the position must be
        // computed after it. drawSimple and drawComplex read it from there.
        ArcPoint* scratch = scratchPoint();
        ArcPoint* position = getScreenPosition(scratch, camera.get());
        if (position == scratch) {
            setScratchPoint(position->get_x() - offset->get_x(), position->get_y() - offset->get_y());
            // The own offset is never weak; asking it would cost a virtual call per sprite and camera.
            if (offset != &_ownOffset) offset->putWeak();
        } else {
            position->subtractPoint(offset);
        }
        if (isSimpleRender(camera.get())) {
            drawSimple(camera.get());
        } else {
            drawComplex(camera.get());
        }
    }
}

// Tests a box around the picture against the camera, or against the default camera if none is
// given. The box is exact for an upright, unscaled sprite and generous otherwise.
bool ArcSprite::isOnScreen(ArcCamera* camera) {
    if (!camera) camera = ArcG::camera.get();
    if (!camera) return false;
    double minX = get_x() - offset->get_x() - scrollFactor->get_x() * camera->scroll->get_x();
    double minY = get_y() - offset->get_y() - scrollFactor->get_y() * camera->scroll->get_y();
    double width = frameWidth, height = frameHeight;
    if (!((get_angle() == 0 || get_bakedRotationAngle() > 0) && scale->get_x() == 1 && scale->get_y() == 1)) {
        // The reach on each axis is the distance from the origin to the farther edge; a centred
        // origin makes that half the size.
        double radiusX = _halfWidth;
        if (origin->get_x() != radiusX)
            radiusX = std::max(std::abs(frameWidth - origin->get_x()), std::abs(origin->get_x()));
        double radiusY = _halfHeight;
        if (origin->get_y() != radiusY) {
            radiusY = std::max(std::abs(frameHeight - origin->get_y()), std::abs(origin->get_y()));
        }
        // A corner of a square lies the square root of two times farther out than its sides, so
        // this radius covers any angle. A centred 32x32 frame at scale 2 reaches 32 * 1.414, about
        // 45.3, and is tested as a box about 90.5 wide around the origin.
        double radius =
            std::max(radiusX * std::abs(scale->get_x()), radiusY * std::abs(scale->get_y())) * 1.41421356237;
        minX += origin->get_x() - radius;
        minY += origin->get_y() - radius;
        width = height = 2 * radius;
    }
    setScratchPoint(minX, minY);
    return camera->containsBox(minX, minY, width, height);
}

// The tile method sends everything through drawComplex; only blitting can take the direct copy.
bool ArcSprite::isSimpleRender(ArcCamera* camera) const {
    return ArcG::renderTile ? false : isSimpleRenderBlit(camera);
}

bool ArcSprite::isSimpleRenderBlit(ArcCamera* camera) const {
    // A direct copy can neither turn, scale nor blend. A baked angle is fine, because the turned
    // picture is already in the frame.
    bool result = (get_angle() == 0 || get_bakedRotationAngle() > 0) && scale->get_x() == 1 && scale->get_y() == 1 &&
                  !_blend.has_value();
    if (!result) return false;
    // Without a camera only the sprite's own setting decides, and unset counts as no.
    return camera ? isPixelPerfectRender(camera) : get_pixelPerfectRender().value_or(false);
}

void ArcSprite::drawComplex(ArcCamera* camera) {
    ArcMatrix matrix;
    _frame->prepareMatrix(matrix, 0, checkFlipX(), checkFlipY());
    // Moves the origin to (0, 0), so that scaling and turning happen around it. It is added back
    // together with the screen position.
    matrix.translate(-origin->get_x(), -origin->get_y());
    // The common sprite on the tile method (unscaled, unrotated, untinted, its frame at most mirrored) has its
    // vertices written straight away, with the same arithmetic as the general path below.
    const dais::ColorTransform* transform = colorTransformIfMade();
    // Alpha alone does not rule out the short path, because drawPlainQuad takes it as a separate
    // argument. Tints and offsets do.
    bool                        plain = !ArcG::renderBlit && scale->get_x() == 1 && scale->get_y() == 1 &&
                 (get_bakedRotationAngle() > 0 || get_angle() == 0) && matrix.b == 0 && matrix.c == 0 &&
                 std::abs(matrix.a) == 1 && std::abs(matrix.d) == 1 &&
                 (!transform || (!ArcColorTransformUtil::hasRGBMultipliers(*transform) &&
                                 !ArcColorTransformUtil::hasRGBAOffsets(*transform)));
    if (plain) {
        const ArcPoint* screen = scratchPoint();
        double          tx = matrix.tx + (screen->get_x() + origin->get_x());
        double          ty = matrix.ty + (screen->get_y() + origin->get_y());
        if (isPixelPerfectRender(camera)) {
            tx = lang::num::floorInt(tx);
            ty = lang::num::floorInt(ty);
        }
        double alpha = transform ? transform->alphaMultiplier : 1;
        camera->drawPlainQuad(_frame, matrix.a, matrix.d, tx, ty, alpha, _blend, _antialiasing, get_shader());
        return;
    }
    drawTransformed(camera, matrix);
}

// Applies scale, then rotation, then the move to the screen; another order would turn or stretch
// the position as well.
void ArcSprite::drawTransformed(ArcCamera* camera, ArcMatrix& matrix) {
    matrix.scale(scale->get_x(), scale->get_y());
    // Baked sheets hold the angle in their frames, so turning here would apply it twice.
    if (get_bakedRotationAngle() <= 0) {
        updateTrig();
        const SpriteCold* rare = spriteColdIfMade();
        if (get_angle() != 0) matrix.rotateWithTrig(rare ? rare->cosAngle : 1, rare ? rare->sinAngle : 0);
    }
    // This adds the origin to the scratch point in place. It may run only once per position, and
    // draw sets the point afresh for each camera.
    ArcPoint* screen = scratchPoint();
    screen->set_x(screen->get_x() + origin->get_x());
    screen->set_y(screen->get_y() + origin->get_y());
    matrix.translate(screen->get_x(), screen->get_y());
    if (isPixelPerfectRender(camera)) {
        // Rounds down also below zero, so -0.5 becomes -1 and movement across the edge keeps even
        // steps.
        matrix.tx = lang::num::floorInt(matrix.tx);
        matrix.ty = lang::num::floorInt(matrix.ty);
    }
    camera->drawPixels(_frame, get_framePixels(), matrix, &get_colorTransform(), _blend, _antialiasing, get_shader());
}

void ArcSprite::drawSimple(ArcCamera* camera) {
    ArcPoint* screen = scratchPoint();
    if (isPixelPerfectRender(camera))
        screen->set(lang::num::floorInt(screen->get_x()), lang::num::floorInt(screen->get_y()));
    dais::Rectangle sized = sizedRect();
    camera->copyPixels(_frame, get_framePixels(), &sized, dais::Point(screen->get_x(), screen->get_y()),
                       &get_colorTransform(), _blend, _antialiasing);
}

void ArcSprite::checkEmptyFrame() {
    // Loading can fail too, for instance without a bitmap front end, so callers test _frame again.
    if (!_frame) loadGraphic(DEFAULT_GRAPHIC);
}

// Prepares the pixels outside of draw. Blitting paints only if forced or dirty; the tile method
// always asks for them, whatever `force` says, and passes true to get past the early return in
// calcFrame.
void ArcSprite::drawFrame(bool force) {
    if (ArcG::renderBlit) {
        if (force || dirty) {
            dirty = true;
            calcFrame();
        }
    } else {
        dirty = true;
        calcFrame(true);
    }
}

void ArcSprite::calcFrame(bool onTile) {
    checkEmptyFrame();
    // Tiles are drawn from the graphic without painted pixels, so painting is skipped here and
    // dirty stays set.
    if (ArcG::renderTile && !onTile) return;
    updateFramePixels();
}

// Paints the frame, with flips and tint, into a bitmap of the sprite's own and clears dirty. A
// clean sprite gets its existing pixels back, so whoever changes the look must set dirty first.
std::shared_ptr<dais::BitmapData> ArcSprite::updateFramePixels() {
    if (!_frame || !dirty) return get_framePixels();
    // A frame graphic still here belongs to the current frame, because set_frame drops it on each
    // change.
    if (const SpriteCold* rare = spriteColdIfMade(); ArcG::renderTile && rare && rare->frameGraphic) {
        dirty = false;
        return get_framePixels();
    }
    dais::Point                       corner;
    std::shared_ptr<dais::BitmapData> pixels;
    // Plain paint copies the frame as it lies, so mirrored frames and those of another type take
    // the slower way.
    if (checkFlipX() || checkFlipY() || _frame->type != ArcFrame::REGULAR) {
        pixels = _frame->paintRotatedAndFlipped(get_framePixels(), &corner, 0, checkFlipX(), checkFlipY(), false, true);
    } else {
        pixels = _frame->paint(get_framePixels(), &corner, false, true);
    }
    // A failed paint clears old pixels but creates no cold block merely to store a null.
    if (pixels || spriteColdIfMade()) spriteCold().framePixels = pixels;
    if (useColorTransform && pixels) pixels->colorTransform(sizedRect(), get_colorTransform());
    // Tiles can show painted pixels only through a graphic, so the bitmap is wrapped in one and
    // its frame goes on show.
    if (ArcG::renderTile && _useFramePixels && pixels) {
        SpriteCold& rare = spriteCold();
        rare.frameGraphic = ArcDestroyUtil::destroy(rare.frameGraphic);
        rare.frameGraphic = ArcGraphic::fromBitmapData(pixels, false, std::nullopt, false);
        // Must happen before _frame is replaced, or the real current frame would be lost.
        if (!_currentFrameApart) holdCurrentFrame(_frame);
        _frame = rare.frameGraphic->get_imageFrame()->get_frame()->copyTo(ownFrame());
        _ownsFrame = true;
    }
    dirty = false;
    return pixels;
}

const std::shared_ptr<dais::BitmapData>& ArcSprite::get_framePixels() const {
    static const std::shared_ptr<dais::BitmapData> none;
    const SpriteCold*                              rare = spriteColdIfMade();
    return rare ? rare->framePixels : none;
}

const std::shared_ptr<ArcGraphicsShader>& ArcSprite::get_shader() const {
    // Callers get a reference, so a lasting null stands in when there is no cold block.
    static const std::shared_ptr<ArcGraphicsShader> none;
    const SpriteCold*                               rare = spriteColdIfMade();
    return rare ? rare->shader : none;
}

std::shared_ptr<ArcGraphicsShader> ArcSprite::set_shader(const std::shared_ptr<ArcGraphicsShader>& value) {
    if (value || coldIfMade()) spriteCold().shader = value;
    return value;
}

// Blitting works from painted pixels in any case, so there the value is ignored and true is
// stored.
bool ArcSprite::set_useFramePixels(bool value) {
    if (!ArcG::renderTile) return _useFramePixels = true;
    if (value != _useFramePixels) {
        _useFramePixels = value;
        // Selecting the frame again puts the real one back on show in place of a painted copy, and
        // drops the frame graphic.
        set_frame(get_frame());
        if (value) updateFramePixels();
    }
    return value;
}

std::shared_ptr<dais::BitmapData> ArcSprite::get_pixels() const {
    return _graphic ? _graphic->get_bitmap() : nullptr;
}

// Reuses the graphic already cached for this bitmap, if there is one, instead of adding it a
// second time under a new key.
std::shared_ptr<dais::BitmapData> ArcSprite::set_pixels(const std::shared_ptr<dais::BitmapData>& bitmap) {
    if (!ArcG::bitmap || !bitmap) return bitmap;
    std::shared_ptr<ArcGraphic> graph;
    if (auto key = ArcG::bitmap->findKeyForBitmap(bitmap)) graph = ArcG::bitmap->get(*key);
    if (!graph) graph = ArcG::bitmap->add(bitmap, false, ArcG::bitmap->getUniqueKey());
    set_graphic(graph);
    if (graph) set_frames(graph->get_imageFrame());
    return bitmap;
}

double ArcSprite::get_bakedRotationAngle() const {
    const SpriteCold* rare = spriteColdIfMade();
    return rare ? rare->bakedRotationAngle : 0;
}

void ArcSprite::set_bakedRotationAngle(double value) {
    // Zero needs no block, as the getter answers 0 without one.
    if (value != 0 || coldIfMade()) spriteCold().bakedRotationAngle = value;
}

ArcRect* ArcSprite::get_clipRect() const {
    const SpriteCold* rare = spriteColdIfMade();
    return rare ? rare->clipRect : nullptr;
}

// Rounds the caller's rectangle in place and keeps the pointer, not a copy, so the rectangle must
// outlive its use here. Later edits to it show only once the frame is set again.
ArcRect* ArcSprite::set_clipRect(ArcRect* rect) {
    if (rect) rect->round();
    if (rect || coldIfMade()) spriteCold().clipRect = rect;
    if (_frames) {
        // The frame is fetched from the collection by index, so clipping starts from the whole
        // frame and not from an already clipped one.
        int index = animation ? animation.get_frameIndex() : _frames->getFrameIndex(get_frame());
        set_frame(_frames->getByIndex(index));
    }
    return rect;
}

// Paints the brush's current frame into this sprite's graphic at x, y within the current frame.
// The bitmap belongs to the graphic, so other sprites sharing it change too.
void ArcSprite::stamp(ArcSprite* brush, int x, int y) {
    brush->drawFrame();
    if (!_graphic || !brush->_graphic) throw lang::Error("Cannot stamp to or from a ArcSprite with no graphics.");
    brush->updateFramePixels();
    std::shared_ptr<dais::BitmapData> source = brush->get_framePixels();
    std::shared_ptr<dais::BitmapData> target = _graphic->get_bitmap();
    const std::shared_ptr<ArcFrame>&  current = get_frame();
    if (!source || !target || !current) return;
    // The region places the frame in its sheet: with a region at x = 64, a stamp at x = 5 lands at
    // 69.
    ArcRect* region = current->get_frame();
    if (isSimpleRenderBlit()) {
        target->copyPixels(*source, source->get_rect(), dais::Point(x + region->x, y + region->y), nullptr, nullptr,
                           true);
    } else {
        ArcMatrix matrix;
        matrix.translate(-brush->origin->get_x(), -brush->origin->get_y());
        matrix.scale(brush->scale->get_x(), brush->scale->get_y());
        if (brush->get_angle() != 0) matrix.rotate(brush->get_angle() * M_PI / 180);
        matrix.translate(x + region->x + brush->origin->get_x(), y + region->y + brush->origin->get_y());
        target->draw(*source, &matrix, nullptr, nullptr, brush->_antialiasing);
    }
    // The sprite's own painted pixels still show the graphic before the stamp, so they are painted
    // anew.
    if (ArcG::renderBlit) {
        dirty = true;
        calcFrame();
    }
}

// Brings a world point into the frame's own pixels and compares the alpha there with the mask.
// Scale and angle are not counted. The point is given back with putWeak on each path, so it must
// not be read after that.
bool ArcSprite::pixelsOverlapPoint(ArcPoint* point, int mask, ArcCamera* camera) {
    if (!camera) camera = ArcG::camera.get();
    if (!camera || !_frame) {
        point->putWeak();
        return false;
    }
    ArcPoint* screen = scratchPoint();
    getScreenPosition(screen, camera)->subtractPoint(offset);
    double px = point->get_x() - camera->scroll->get_x() - screen->get_x();
    double py = point->get_y() - camera->scroll->get_y() - screen->get_y();
    point->putWeak();
    if (px < 0 || px > frameWidth || py < 0 || py > frameHeight) return false;
    // Forces a repaint, because on the tile method the pixels may be absent or older than the
    // frame.
    dirty = true;
    std::shared_ptr<dais::BitmapData> pixels = updateFramePixels();
    if (!pixels) return false;
    // The right and bottom edges count as inside: a pixel one past the frame reads as transparent.
    uint32_t pixel = pixels->getPixel32(lang::num::toInt(px), lang::num::toInt(py));
    // The pixel's alpha is weighed by the sprite's: 200 at alpha 0.5 counts as 100 and misses a
    // mask of 128.
    return ((pixel >> 24) & 0xFF) * _alpha >= mask;
}

// Changes the shared bitmap of the graphic itself. An empty result can mean no bitmap or simply
// that positions were not asked for.
std::optional<std::vector<ArcPoint*>> ArcSprite::replaceColor(uint32_t color, uint32_t newColor, bool fetch) {
    std::shared_ptr<dais::BitmapData> bitmap = get_pixels();
    if (!bitmap) return std::nullopt;
    auto positions = ArcBitmapDataUtil::replaceColor(*bitmap, color, newColor, fetch);
    // The util answers with a list whenever a pixel changed, fetched or not: the frame is repainted for either, or a
    // blitted sprite would keep showing the old colour.
    if (positions) dirty = true;
    if (!fetch) return std::nullopt;
    return positions;
}

// Builds, or finds in the cache, a sheet of the picture at evenly spaced angles and shows it as
// tiles, so that turning becomes a choice of frame.
ArcSprite* ArcSprite::loadRotatedGraphic(const ArcGraphicSource& graphic, int rotations, int frame, bool antialiasing,
                                         bool autoBuffer, const Key& key) {
    if (!ArcG::bitmap) return this;
    std::shared_ptr<ArcGraphic> brushGraphic = ArcG::bitmap->add(graphic, false, key);
    if (!brushGraphic || !brushGraphic->get_bitmap()) return this;
    std::shared_ptr<dais::BitmapData> brush = brushGraphic->get_bitmap();
    std::string                       cacheKey = brushGraphic->key.value_or("");
    if (frame >= 0) {
        // Cells are squares as high as the image. A 128x32 strip has 4 of them, and frame 5 wraps
        // round to 1.
        int side = brush->get_height();
        int cells = side > 0 ? brush->get_width() / side : 0;
        if (frame >= cells) frame = lang::num::mod(frame, cells);
        cacheKey.append(":").append(std::to_string(frame));
        auto cell = lang::make<dais::BitmapData>(side, side, true, 0u);
        cell->copyPixels(*brush, dais::Rectangle(side * frame, 0, side, side), dais::Point());
        brush = cell;
    }
    // The key joins source, cell, count and buffering, as in "ship:1:16:true", so different sheets
    // made from one image stay apart.
    cacheKey.append(":").append(std::to_string(rotations)).append(autoBuffer ? ":true" : ":false");
    std::shared_ptr<ArcGraphic> sheet = ArcG::bitmap->get(cacheKey);
    if (!sheet) {
        sheet = ArcGraphic::fromBitmapData(
            ArcBitmapDataUtil::generateRotations(brush, rotations, antialiasing, autoBuffer), false, cacheKey);
    }
    if (!sheet) return this;
    int side = std::max(brush->get_width(), brush->get_height());
    // Leaves room for turned corners: a 32 pixel square needs about 45.3 across its diagonal and
    // gets 48.
    if (autoBuffer) side = lang::num::toInt(side * 1.5);
    set_frames(ArcTileFrames::fromGraphic(sheet, ArcPoint::get(side, side)));
    // set_frames made the hitbox as large as the padded tile; this brings it back to the picture
    // itself.
    if (autoBuffer) {
        set_width(brush->get_width());
        set_height(brush->get_height());
        centerOffsets();
    }
    // Has to follow set_frames, which clears it. With 16 rotations each step is 22.5 degrees, so
    // `rotations` must be above zero.
    set_bakedRotationAngle(360.0 / rotations);
    if (animation) animation->createPrerotated();
    return this;
}

// Paints one frame into a graphic of its own and rotates that. The key is the parent's key plus
// the frame's name, or its region if it has none, so a second call finds the same graphic.
ArcSprite* ArcSprite::loadRotatedFrame(const std::shared_ptr<ArcFrame>& frame, int rotations, bool antialiasing,
                                       bool autoBuffer) {
    if (!frame || !ArcG::bitmap) return this;
    std::string key = frame->parent && frame->parent->key ? *frame->parent->key : "";
    if (frame->name) {
        key += ":" + *frame->name;
    } else {
        ArcRect* region = frame->get_frame();
        key.append(":").append(ArcStringUtil::getDebugString(
            {LabelValuePair::weak("x", region->x), LabelValuePair::weak("y", region->y),
             LabelValuePair::weak("w", region->width), LabelValuePair::weak("h", region->height)}));
    }
    std::shared_ptr<ArcGraphic> source = ArcG::bitmap->get(key);
    if (!source) source = ArcGraphic::fromBitmapData(frame->paint(), false, key);
    // The painted graphic holds just this frame, so -1 turns off the choice of a cell.
    return loadRotatedGraphic(source, rotations, -1, antialiasing, autoBuffer);
}

double ArcSprite::originPointX() const {
    return get_x() + origin->get_x();
}

double ArcSprite::originPointY() const {
    return get_y() + origin->get_y();
}

// Built once, on the first call, on top of the parent's table. Entries with setters go through
// them, so a write by name still limits alpha and marks the sprite dirty; scale, offset and origin
// are plain fields.
const lang::PropertyTable& ArcSprite::properties() {
    static const lang::PropertyTable table =
        lang::PropertyTable(&ArcObject::properties())
            .property<ArcSprite>("alpha", &ArcSprite::get_alpha, &ArcSprite::set_alpha)
            .property<ArcSprite>("color", &ArcSprite::get_color, &ArcSprite::set_color)
            .property<ArcSprite>("facing", &ArcSprite::get_facing, &ArcSprite::set_facing)
            .property<ArcSprite>("flipX", &ArcSprite::get_flipX, &ArcSprite::set_flipX)
            .property<ArcSprite>("flipY", &ArcSprite::get_flipY, &ArcSprite::set_flipY)
            .field<ArcSprite>("scale", &ArcSprite::scale)
            .field<ArcSprite>("offset", &ArcSprite::offset)
            .field<ArcSprite>("origin", &ArcSprite::origin);
    return table;
}

}  // namespace arc

#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "arc/ArcObject.h"
#include "arc/animation/ArcLazyAnimationController.h"
#include "arc/animation/IArcAnimatedSprite.h"
#include "arc/graphics/ArcGraphicSource.h"
#include "arc/math/IArcSteerable.h"
#include "dais/display/BlendMode.h"
#include "dais/geom/ColorTransform.h"
#include "dais/geom/Rectangle.h"

namespace dais {
class BitmapData;
}

namespace arc {

class ArcAnimation;
class ArcFrame;
class ArcFramesCollection;
class ArcGraphic;
class ArcGraphicsShader;
class ArcMatrix;

/// An object that shows one frame of a cached graphic, placed by origin, offset and scale, turned by `angle`,
/// mirrored by facing and flips, faded by `alpha` and tinted by `color`. On the tile method each visible sprite
/// becomes one quad in a batch of every camera that sees it.
class ArcSprite : public ArcObject, public IArcSteerable, public IArcAnimatedSprite {
public:
    static constexpr const char* CLASS_NAME = "arc.ArcSprite";
    /// The engine's built-in image, shown by a sprite that never received a graphic.
    static constexpr const char* DEFAULT_GRAPHIC = "arc/images/logo/default.png";
    using Key = std::optional<std::string>;

    ArcSprite() = default;

protected:
    friend struct lang::MakeAccess;
    friend struct ArcSpriteTestAccess;
    /// A sprite at (x, y); a source is loaded with `loadGraphic`'s defaults.
    void construct(double x = 0, double y = 0, const ArcGraphicSource& graphic = nullptr);

public:
    void initVars() override;
    /// Releases the animations, the points, the private frame and frame bitmap, and this sprite's use of its
    /// graphic.
    void onDestroy() override;
    /// Motion, then the animation.
    void update(double elapsed) override;
    void updateAnimation(double elapsed);
    /// Draws into each visible, existing camera of the sprite that can see it.
    void draw() override;

    // loading; each returns this sprite
    /// Square frames of the graphic's height when animated (frame sizes 0), else one frame of the whole image. A
    /// source that yields no graphic leaves the sprite unchanged.
    virtual ArcSprite* loadGraphic(const ArcGraphicSource& graphic, bool animated = false, int frameWidth = 0,
                                   int frameHeight = 0, bool unique = false, const Key& key = std::nullopt);
    virtual ArcSprite* makeGraphic(int width, int height, uint32_t color = 0xFFFFFFFF, bool unique = false,
                                   const Key& key = std::nullopt);
    /// Shares the other sprite's frames and graphic and copies its animations; `sprite` must not be null.
    virtual ArcSprite*                 loadGraphicFromSprite(ArcSprite* sprite);
    virtual std::shared_ptr<ArcSprite> clone();
    /// Hook run after a frame collection was installed.
    virtual void graphicLoaded() {}

    // frames
    const std::shared_ptr<ArcFramesCollection>& get_frames() const override { return _frames; }
    /// Destroys the animations and shows frame 0 of the new collection.
    virtual std::shared_ptr<ArcFramesCollection> set_frames(const std::shared_ptr<ArcFramesCollection>& frames);
    /// With `keepAnimations` the animations survive the swap and the current one plays on from its position.
    ArcSprite* setFrames(const std::shared_ptr<ArcFramesCollection>& frames, bool keepAnimations = true);
    const std::shared_ptr<ArcFrame>& get_frame() const override {
        return _currentFrameApart ? spriteColdIfMade()->currentFrame : _frame;
    }
    /// Null with frames falls back to the first frame; returns the frame now current.
    std::shared_ptr<ArcFrame>          set_frame(const std::shared_ptr<ArcFrame>& frame) override;
    const std::shared_ptr<ArcGraphic>& get_graphic() const { return _graphic; }
    /// Moves this sprite's one use from the old graphic to the new one.
    virtual std::shared_ptr<ArcGraphic> set_graphic(const std::shared_ptr<ArcGraphic>& graphic);
    int                                 get_numFrames() const override { return numFrames; }
    void                                set_dirty(bool value) override { dirty = value; }
    /// Degrees between the turned copies of a pre-rotated graphic; 0 for any other.
    double       get_bakedRotationAngle() const override;
    void         resetFrame();
    void         resetSize();
    void         resetFrameSize();
    void         resetSizeFromFrame();
    virtual void resetHelpers();

    // box, origin and offset
    /// Box = |scale| x frame size, centred on the frame; origin at the frame's centre.
    virtual void updateHitbox();
    void         centerOffsets(bool adjustPosition = false);
    void         centerOrigin();
    /// A side of 0 or less follows the other side's factor; the box is not changed.
    void      setGraphicSize(int width = 0, int height = 0);
    ArcPoint* getGraphicMidpoint(ArcPoint* point = nullptr) const;

    // facing and flips
    void         setFacingFlip(int direction, bool flipX, bool flipY);
    int          get_facing() const { return _facing; }
    virtual int  set_facing(int direction);
    bool         get_flipX() const { return _flipX; }
    virtual bool set_flipX(bool value);
    bool         get_flipY() const { return _flipY; }
    virtual bool set_flipY(bool value);
    /// The sprite's flip against the frame's own and the current animation's.
    bool checkFlipX() const;
    bool checkFlipY() const;

    // angle and smoothing
    double get_angle() const final { return ArcObject::get_angle(); }
    /// A change lets a pre-rotated animation pick the frame for the new angle.
    double set_angle(double value) override;
    void   updateTrig();
    bool   get_antialiasing() const { return _antialiasing; }
    bool   set_antialiasing(bool value);

    // colour
    double get_alpha() const { return _alpha; }
    /// Clamped to 0..1.
    virtual double set_alpha(double value);
    /// 0xRRGGBB tint; 0xFFFFFF is none.
    uint32_t         get_color() const { return _color; }
    virtual uint32_t set_color(uint32_t value);
    virtual void     updateColorTransform();
    /// The transform drawn with; the identity until a tint, an alpha or `setColorTransform` changes it.
    const dais::ColorTransform& get_colorTransform() const;
    /// The transform for writing, made on first use.
    dais::ColorTransform& editColorTransform();
    /// The transform when made, else null; makes nothing.
    const dais::ColorTransform* colorTransformIfMade() const;
    void setColorTransform(double redMultiplier = 1, double greenMultiplier = 1, double blueMultiplier = 1,
                           double alphaMultiplier = 1, int redOffset = 0, int greenOffset = 0, int blueOffset = 0,
                           int alphaOffset = 0);
    std::optional<dais::BlendMode>         get_blend() const { return _blend; }
    virtual std::optional<dais::BlendMode> set_blend(std::optional<dais::BlendMode> value);

    // drawing
    bool isOnScreen(ArcCamera* camera = nullptr) override;
    bool isSimpleRender(ArcCamera* camera = nullptr) const;
    bool isSimpleRenderBlit(ArcCamera* camera = nullptr) const;
    void drawComplex(ArcCamera* camera);
    void drawSimple(ArcCamera* camera);
    /// Loads the built-in image when the sprite has no frame.
    void         checkEmptyFrame();
    virtual void drawFrame(bool force = false);
    virtual void calcFrame(bool onTile = false);
    /// Repaints the frame bitmap when stale; returns it.
    std::shared_ptr<dais::BitmapData> updateFramePixels();
    /// The frame painted into a bitmap of its own (blitting, pixel tests); null until painted.
    const std::shared_ptr<dais::BitmapData>& get_framePixels() const;
    /// The shader to draw with; null: the graphic's.
    const std::shared_ptr<ArcGraphicsShader>& get_shader() const;
    std::shared_ptr<ArcGraphicsShader>        set_shader(const std::shared_ptr<ArcGraphicsShader>& value);
    bool                                      get_useFramePixels() const { return _useFramePixels; }
    bool                                      set_useFramePixels(bool value);
    virtual std::shared_ptr<dais::BitmapData> get_pixels() const;
    virtual std::shared_ptr<dais::BitmapData> set_pixels(const std::shared_ptr<dais::BitmapData>& bitmap);
    ArcRect*                                  get_clipRect() const;
    /// Rounds the rectangle in place and keeps it (not a copy); null clears the clip.
    virtual ArcRect* set_clipRect(ArcRect* rect);

    // pixels
    /// Draws the brush's current frame into this sprite's graphic; throws when either has no graphic.
    virtual void stamp(ArcSprite* brush, int x = 0, int y = 0);
    /// Whether the frame pixel under the world point has alpha x `alpha` of at least `mask`; a weak point is put
    /// back. False for a sprite without a frame.
    virtual bool pixelsOverlapPoint(ArcPoint* point, int mask = 0xFF, ArcCamera* camera = nullptr);
    /// Replaces every pixel exactly equal to `color` in the shared bitmap; with `fetch` the changed positions
    /// (pooled points the caller puts back).
    virtual std::optional<std::vector<ArcPoint*>> replaceColor(uint32_t color, uint32_t newColor, bool fetch = false);

    // pre-rotated graphics; each returns this sprite
    /// Frames become a cached sheet of `rotations` turned copies of the source (of one square cell of a
    /// horizontal strip when `frame` >= 0), shown by angle. A source that yields no graphic leaves the sprite
    /// unchanged; a cell index on a strip narrower than it is high throws "Mod by 0 Error.".
    virtual ArcSprite* loadRotatedGraphic(const ArcGraphicSource& graphic, int rotations = 16, int frame = -1,
                                          bool antialiasing = false, bool autoBuffer = false,
                                          const Key& key = std::nullopt);
    /// The same for one frame of another graphic, cached under the frame's graphic key and name (or region).
    ArcSprite* loadRotatedFrame(const std::shared_ptr<ArcFrame>& frame, int rotations = 16, bool antialiasing = false,
                                bool autoBuffer = false);

    // IArcSteerable
    double    originPointX() const override;
    double    originPointY() const override;
    int       steerFacing() const override { return _facing; }
    ArcPoint* steerVelocity() override { return velocity; }
    ArcPoint* steerAcceleration() override { return acceleration; }
    ArcPoint* steerMaxVelocity() override { return maxVelocity; }

    // by-name access
    /// alpha (clamped by its setter), color, facing, flipX, flipY; scale, offset and origin as objects
    /// ("scale.x"); then the object's. Writes run the setters.
    static const lang::PropertyTable& properties();
    const lang::PropertyTable*        propertyTable() const override { return &properties(); }

    // The fields follow in the order a frame reads them, not by access: what update and the draw of a plain sprite
    // touch fills the first lines after the object's own, so a crowded scene loads few lines per sprite.

    /// Plays the frame sequences; made on first use after `initVars`, owned by this sprite, null after `destroy`.
    ArcLazyAnimationController animation;

private:
    /// The frame drawn: the current frame itself, shared with every sprite that shows it, or a private copy
    /// (`_ownsFrame`) once this sprite clips or repaints it.
    std::shared_ptr<ArcFrame>      _frame;
    double                         _alpha = 1;
    std::optional<dais::BlendMode> _blend;
    uint32_t                       _color = 0xFFFFFF;
    int                            _facing = RIGHT;
    bool                           _ownsFrame = false;
    bool                           _flipX = false;
    bool                           _flipY = false;
    bool                           _antialiasing = false;
    bool                           _useFramePixels = true;

public:
    bool dirty = true;
    bool useColorTransform = false;

private:
    bool _angleChanged = true;

public:
    // frame state
    int frameWidth = 0;
    int frameHeight = 0;

    // placement; pooled points owned by the sprite
    /// Pivot of rotation and scaling, in pixels from the frame's top-left corner.
    ArcPoint* origin = nullptr;
    /// The frame's top-left corner is drawn at (x, y) minus this.
    ArcPoint* offset = nullptr;
    ArcPoint* scale = nullptr;

private:
    // The placement points the pointers above start on, held in place (see ArcObject).
    ArcPoint _ownOrigin{ArcPoint::InPlace{}, 0, 0};
    ArcPoint _ownOffset{ArcPoint::InPlace{}, 0, 0};
    ArcPoint _ownScale{ArcPoint::InPlace{}, 1, 1};

public:
    int numFrames = 0;

private:
    /// The current frame is held in the cold block, not in `_frame`: `_frame` is a private copy, or was left
    /// showing when the current frame was cleared.
    bool _currentFrameApart = false;

protected:
    // A sprite group stores its own values through these, without the sprite's side effects (it passes them on
    // to its members instead).
    double                         storeAlpha(double value) { return _alpha = value; }
    std::optional<dais::BlendMode> storeBlend(std::optional<dais::BlendMode> value) { return _blend = value; }
    uint32_t                       storeColor(uint32_t value) { return _color = value; }
    int                            storeFacing(int direction) { return _facing = direction; }
    bool                           storeFlipX(bool value) { return _flipX = value; }
    bool                           storeFlipY(bool value) { return _flipY = value; }

    struct FacingFlip {
        bool x = false, y = false;
    };
    /// The sprite's rarely used state: most sprites are never tinted, faded, clipped, repainted or given a shader
    /// or a facing map.
    struct SpriteCold : Cold {
        /// Made by the first tint, fade or explicit transform.
        std::unique_ptr<dais::ColorTransform> colorTransform;
        std::map<int, FacingFlip>             facingFlip;
        std::shared_ptr<ArcGraphicsShader>    shader;
        std::shared_ptr<dais::BitmapData>     framePixels;
        /// The graphic made of `framePixels` that a repainted sprite draws on the tile method.
        std::shared_ptr<ArcGraphic> frameGraphic;
        ArcRect*                    clipRect = nullptr;
        double                      bakedRotationAngle = 0;
        /// The sine and cosine of the angle as of the latest `updateTrig` of a turned sprite.
        double sinAngle = 0;
        double cosAngle = 1;
        /// The current frame while `_frame` is not it (`_currentFrameApart`).
        std::shared_ptr<ArcFrame> currentFrame;
    };
    std::unique_ptr<Cold> makeCold() const override;
    SpriteCold&           spriteCold() { return static_cast<SpriteCold&>(cold()); }
    const SpriteCold*     spriteColdIfMade() const { return static_cast<const SpriteCold*>(coldIfMade()); }

private:
    std::shared_ptr<ArcFramesCollection> _frames;
    std::shared_ptr<ArcGraphic>          _graphic;

    // Half the frame size and the painted rectangle's size, as of the latest `resetFrameSize`.
    double _halfWidth = 0;
    double _halfHeight = 0;
    int    _sizedWidth = 0;
    int    _sizedHeight = 0;

    void set_bakedRotationAngle(double value);
    /// The current animation of a made controller; null otherwise.
    const ArcAnimation* currentAnimation() const;
    /// Points `_frame` at the current frame, or clips a private copy of it when a clip rectangle is set.
    void showFrame(const std::shared_ptr<ArcFrame>& current);
    /// Makes `current` the current frame, `_frame` staying as it is: held in the cold block while they differ.
    void keepCurrentFrame(const std::shared_ptr<ArcFrame>& current);
    void holdCurrentFrame(const std::shared_ptr<ArcFrame>& current);
    /// `_frame` is the current frame again.
    void dropHeldFrame();
    void resetFrameSizeFrom(const ArcFrame* current);
    /// The private copy in `_frame`; null while `_frame` is the shared current frame.
    std::shared_ptr<ArcFrame> ownFrame() const;
    /// The frame's painted rectangle, from its top-left corner.
    dais::Rectangle sizedRect() const;
    /// The rest of `drawComplex` for a sprite that is not drawn as a plain quad, from the frame's matrix moved by
    /// the origin; kept apart so the plain quad's path stays short.
    [[gnu::noinline]] void drawTransformed(ArcCamera* camera, ArcMatrix& matrix);
};

}  // namespace arc

#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "arc/ArcBasic.h"
#include "arc/ArcCameraFollowStyle.h"
#include "arc/math/ArcMatrix.h"
#include "arc/util/ArcAxes.h"
#include "dais/display/BlendMode.h"
#include "dais/geom/ColorTransform.h"
#include "dais/geom/Point.h"
#include "dais/geom/Rectangle.h"
#include "lang/Callback.h"
#include "lang/Shared.h"

namespace dais {
class Bitmap;
class BitmapData;
class BitmapFilter;
class DisplayObject;
class Graphics;
class Sprite;
}  // namespace dais

namespace arc {

namespace test {
struct ArcCameraAccess;
}  // namespace test

class ArcDrawBaseItem;
class ArcDrawQuadsItem;
class ArcDrawTrianglesItem;
class ArcFrame;
class ArcGraphic;
class ArcGraphicsShader;
class ArcObject;
class ArcPoint;
class ArcRect;
class ArcSprite;

/// A view onto the world: a rectangle on the screen, a scroll position, a zoom, optional scroll limits and a
/// target it follows; it flashes, fades and shakes, and collects what is drawn into it as batches of quads that it
/// renders once a frame. Camera space: world position minus `scroll` times the object's scroll factor; the visible
/// part of it runs from (`viewOffsetX`, `viewOffsetY`) to (`viewOffsetWidth`, `viewOffsetHeight`).
class ArcCamera : public ArcBasic {
public:
    static constexpr const char* CLASS_NAME = "arc.ArcCamera";
    using Callback = lang::Callback<void()>;
    using FilterList = std::vector<std::shared_ptr<dais::BitmapFilter>>;

    // The engine's camera defaults, set by its start and read by every new camera.
    // NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
    /// Zoom of cameras made with zoom 0; start-up sets it to the game's zoom.
    static inline double defaultZoom = 1;
    // NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

    /// The cameras of every object without its own list: the list last given to `set_defaultCameras` while its
    /// owner (the camera front end) holds it, else one shared empty list. Never null.
    static std::shared_ptr<ArcCameraList> get_defaultCameras();
    /// Refers to `list` without holding it, so the list goes with its owner; null refers to none.
    static void set_defaultCameras(const std::shared_ptr<ArcCameraList>& list);
    /// The list `get_defaultCameras` returns, without taking a hold on it: for reading it within one draw, during
    /// which no list goes. Costs a load and a branch where the hold would cost two atomic operations.
    static const ArcCameraList& defaultCameraList() {
        return _defaultCameras.expired() ? noCameraList() : *_defaultCameraList;
    }

    ArcCamera() = default;

protected:
    friend struct lang::MakeAccess;
    /// A width or height of 0 or less takes the game's; zoom 0 takes `defaultZoom`.
    void construct(int x = 0, int y = 0, int width = 0, int height = 0, double zoom = 0);

public:
    /// Releases the display objects and pooled members; returns the draw batches to the free lists.
    void onDestroy() override;
    /// Follow, scroll limits, flash, fade, filters, placing and shake, in that order.
    void update(double elapsed) override;

    // place, size and zoom
    double get_x() const { return _x; }
    double set_x(double value);
    double get_y() const { return _y; }
    double set_y(double value);
    void   setPosition(double x = 0, double y = 0);
    int    get_width() const { return _width; }
    /// Ignored (nothing dispatched) for 0, a negative value or the current width; returns the value passed.
    int    set_width(int value);
    int    get_height() const { return _height; }
    int    set_height(int value);
    void   setSize(int width, int height);
    double get_zoom() const { return _zoom; }
    /// 0 means `defaultZoom`; returns the stored zoom.
    double set_zoom(double zoom);
    void   setScale(double x, double y);
    /// Lays the camera out again after the window changed.
    void onResize();

    // follow
    /// Starts following with a new dead zone made for the style and the view and target sizes.
    void   follow(const std::shared_ptr<ArcObject>& target, ArcCameraFollowStyle style = ArcCameraFollowStyle::LOCKON,
                  std::optional<double> lerp = std::nullopt);
    double get_followLerp() const { return _followLerp; }
    /// Clamped to 0 .. 60 / `ArcG::updateFramerate`.
    double set_followLerp(double value);
    void   updateFollow();
    void   snapToTarget();
    /// Centres the view on the point; a weak point is put back.
    void focusOn(ArcPoint* point);

    // scroll limits (world pixels; null: no limit)
    void setScrollBounds(std::optional<double> minX, std::optional<double> maxX, std::optional<double> minY,
                         std::optional<double> maxY);
    void setScrollBoundsRect(double x = 0, double y = 0, double width = 0, double height = 0, bool updateWorld = false);
    void updateScroll();

    // look of the whole picture
    double   get_alpha() const { return _alpha; }
    double   set_alpha(double value);
    double   get_angle() const { return _angle; }
    double   set_angle(double value);
    uint32_t get_color() const { return _color; }
    uint32_t set_color(uint32_t value);
    bool     get_antialiasing() const { return _antialiasing; }
    bool     set_antialiasing(bool value);
    bool     set_visible(bool value) override;
    /// Takes effect at the next update.
    void setFilters(const FilterList& filters);
    /// Copies limits, target and dead zone.
    ArcCamera* copyFrom(ArcCamera* camera);

    // effects
    /// A colour that fades away over the duration; ignored while one shows unless forced.
    void flash(uint32_t color = 0xFFFFFFFF, double duration = 1, Callback onComplete = nullptr, bool force = false);
    /// A colour that covers the view (fade-out) or uncovers it (fade-in); ignored while one runs unless forced.
    void fade(uint32_t color = 0xFF000000, double duration = 1, bool fadeIn = false, Callback onComplete = nullptr,
              bool force = false);
    /// Random offsets of up to intensity x size on the axes for the duration (0 or less: no shake).
    void shake(double intensity = 0.05, double duration = 0.5, Callback onComplete = nullptr, bool force = true,
               ArcAxes axes = ArcAxes::XY);
    /// Ends flash and shake, clears the fade colour; no callback runs.
    void stopFX();
    void updateFlash(double elapsed);
    void updateFade(double elapsed);
    void completeFade();
    void updateShake(double elapsed);

    // layout and view geometry
    void calcOffsetX();
    void calcOffsetY();
    void updateFlashOffset();
    void updateFlashSpritePosition();
    void updateScrollRect();
    void updateInternalSpritePositions();
    /// Whether a box at the camera-space point touches the visible part (strict); the point is not released.
    bool containsPoint(ArcPoint* point, double width = 0, double height = 0) const;
    /// The same test for the box at (x, y).
    bool containsBox(double x, double y, double width, double height) const {
        return x + width > viewOffsetX && x < viewOffsetWidth && y + height > viewOffsetY && y < viewOffsetHeight;
    }
    ArcPoint* transformPoint(ArcPoint* point) const;
    ArcPoint* transformVector(ArcPoint* vector) const;
    ArcRect*  transformRect(ArcRect* rect) const;
    /// Places a display object like the camera's canvas.
    dais::DisplayObject& transformObject(dais::DisplayObject& object) const;

    // drawing (tile method: batches; blit method: into `buffer`)
    void drawPixels(const std::shared_ptr<ArcFrame>& frame, const std::shared_ptr<dais::BitmapData>& pixels,
                    const dais::Matrix& matrix, const dais::ColorTransform* transform = nullptr,
                    std::optional<dais::BlendMode> blend = std::nullopt, bool smoothing = false,
                    const std::shared_ptr<ArcGraphicsShader>& shader = nullptr);
    void copyPixels(const std::shared_ptr<ArcFrame>& frame, const std::shared_ptr<dais::BitmapData>& pixels,
                    const dais::Rectangle* sourceRect, const dais::Point& destPoint,
                    const dais::ColorTransform*    transform = nullptr,
                    std::optional<dais::BlendMode> blend = std::nullopt, bool smoothing = false,
                    const std::shared_ptr<ArcGraphicsShader>& shader = nullptr);
    void drawTriangles(const std::shared_ptr<ArcGraphic>& graphic, const std::vector<double>& vertices,
                       const std::vector<int>& indices, const std::vector<double>& uvtData,
                       const std::vector<int>* colors = nullptr, ArcPoint* position = nullptr,
                       std::optional<dais::BlendMode> blend = std::nullopt, bool repeat = false,
                       bool smoothing = false);
    /// The common sprite on the tile method: `frame` mirrored by a and d (1 or -1) at (tx, ty) with only an alpha,
    /// in the batch `drawPixels` would give it.
    void drawPlainQuad(const std::shared_ptr<ArcFrame>& frame, double a, double d, double tx, double ty, double alpha,
                       std::optional<dais::BlendMode> blend, bool smoothing,
                       const std::shared_ptr<ArcGraphicsShader>& shader);
    /// The current quad batch when texture, colour flags, blend, smoothing and shader match; else a new one. It
    /// belongs to the camera until `clearDrawStack`.
    ArcDrawQuadsItem*                     startQuadBatch(const std::shared_ptr<ArcGraphic>& graphic, bool colored,
                                                         bool hasColorOffsets = false, std::optional<dais::BlendMode> blend = std::nullopt,
                                                         bool                                      smoothing = false,
                                                         const std::shared_ptr<ArcGraphicsShader>& shader = nullptr);
    std::shared_ptr<ArcDrawTrianglesItem> startTrianglesBatch(const std::shared_ptr<ArcGraphic>& graphic,
                                                              bool smoothing = false, bool colored = false,
                                                              std::optional<dais::BlendMode> blend = std::nullopt);
    std::shared_ptr<ArcDrawTrianglesItem> getNewDrawTrianglesItem(const std::shared_ptr<ArcGraphic>& graphic,
                                                                  bool smoothing = false, bool colored = false,
                                                                  std::optional<dais::BlendMode> blend = std::nullopt);
    /// Renders the batches in creation order into `canvas`.
    void render();
    /// Returns this frame's batches to the shared free lists.
    void clearDrawStack();
    /// `color` 0xRRGGBB on the tile method (alpha from fxAlpha); the visible area plus one pixel on each side.
    void fill(uint32_t color, bool blendAlpha = true, double fxAlpha = 1.0, dais::Graphics* graphics = nullptr);
    /// Paints the flash, then the fade, over everything.
    void drawFX();
    void checkResize();
    void updateBlitMatrix();

    // scroll and follow state
    /// World position of the view's top-left corner.
    ArcPoint*                           scroll = nullptr;
    lang::Shared<ArcObject>             target;
    std::optional<ArcCameraFollowStyle> style;
    ArcPoint*                           targetOffset = nullptr;
    /// How far the view runs ahead of a moving sprite target, per axis.
    ArcPoint* followLead = nullptr;
    /// Camera space; null centres on the target.
    ArcRect*              deadzone = nullptr;
    std::optional<double> minScrollX, maxScrollX, minScrollY, maxScrollY;

    // zoom state (written only by the camera)
    double scaleX = 0, scaleY = 0, totalScaleX = 0, totalScaleY = 0;
    /// The zoom the camera was made with.
    double initialZoom = 1;
    double viewOffsetX = 0, viewOffsetY = 0, viewOffsetWidth = 0, viewOffsetHeight = 0;
    double viewWidth = 0, viewHeight = 0;

    // look
    uint32_t bgColor = 0xFF000000;
    bool     useBgAlphaBlending = false;
    bool     pixelPerfectRender = false;
    bool     filtersEnabled = true;

    // display objects
    std::shared_ptr<dais::Sprite> flashSprite;
    /// Tile method: receives the batches.
    std::shared_ptr<dais::Sprite>     canvas;
    std::shared_ptr<dais::BitmapData> buffer;
    std::shared_ptr<ArcSprite>        screen;

    /// This frame's draw stack and its first quad batch, for looking at what a frame queued.
    const std::shared_ptr<ArcDrawBaseItem>&  headOfDrawStack() const { return _headOfDrawStack; }
    const std::shared_ptr<ArcDrawQuadsItem>& headTiles() const { return _headTiles; }

    // by-name access
    /// x, y, width, height, zoom, alpha, angle, color, followLerp; scroll, targetOffset and followLead as
    /// objects ("scroll.x"). Writes run the setters.
    static const lang::PropertyTable& properties();
    const lang::PropertyTable*        propertyTable() const override { return &properties(); }

private:
    /// A new quad batch, made the current one (see `startQuadBatch`).
    ArcDrawQuadsItem* newQuadBatch(const std::shared_ptr<ArcGraphic>& graphic, bool colored, bool hasColorOffsets,
                                   std::optional<dais::BlendMode> blend, bool smoothing,
                                   const std::shared_ptr<ArcGraphicsShader>& shader);
    // draw stack of this frame
    std::shared_ptr<ArcDrawBaseItem>      _currentDrawItem;
    std::shared_ptr<ArcDrawBaseItem>      _headOfDrawStack;
    std::shared_ptr<ArcDrawQuadsItem>     _headTiles;
    std::shared_ptr<ArcDrawTrianglesItem> _headTriangles;
    // The camera front end owns the default list; this only finds it.
    // NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
    static inline std::weak_ptr<ArcCameraList> _defaultCameras;
    /// The list `_defaultCameras` refers to; read only while that has not expired.
    static inline ArcCameraList* _defaultCameraList = nullptr;
    // NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)
    static const ArcCameraList& noCameraList();
    // A free list shared by every user for the whole run, so spent objects are reused.
    // NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
    /// Free lists of spent batches, shared by all cameras.
    static inline std::shared_ptr<ArcDrawQuadsItem>     _storageTilesHead;
    static inline std::shared_ptr<ArcDrawTrianglesItem> _storageTrianglesHead;
    // NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

    static double scaleModeX();
    static double scaleModeY();
    void          dispatchResized();
    void          makeDeadzone(ArcCameraFollowStyle style);
    /// Appends a new batch to this frame's draw stack.
    void link(const std::shared_ptr<ArcDrawBaseItem>& item);
    void drawTrianglesBlit(const std::shared_ptr<ArcGraphic>& graphic, const std::vector<double>& vertices,
                           const std::vector<int>& indices, const std::vector<double>& uvtData, ArcPoint* position,
                           bool repeat, bool smoothing);
    /// The picture's display object: `_flashBitmap` on the blit method, `canvas` on the tile method.
    dais::DisplayObject* picture() const;

    double   _x = 0;
    double   _y = 0;
    int      _width = 0;
    int      _height = 0;
    double   _zoom = 1;
    double   _followLerp = 1;
    double   _alpha = 1;
    double   _angle = 0;
    uint32_t _color = 0xFFFFFFFF;
    bool     _antialiasing = false;

    // effect state
    uint32_t _fxFlashColor = 0;
    double   _fxFlashDuration = 0;
    Callback _fxFlashComplete;
    double   _fxFlashAlpha = 0;
    uint32_t _fxFadeColor = 0;
    double   _fxFadeDuration = 0;
    bool     _fxFadeIn = false;
    Callback _fxFadeComplete;
    bool     _fxFadeCompleted = true;
    double   _fxFadeAlpha = 0;
    double   _fxShakeIntensity = 0;
    double   _fxShakeDuration = 0;
    Callback _fxShakeComplete;
    ArcAxes  _fxShakeAxes = ArcAxes::XY;

    // scratch and blit state
    ArcPoint*                         _flashOffset = nullptr;
    ArcPoint*                         _scrollTarget = nullptr;
    ArcPoint*                         _lastTargetPosition = nullptr;
    ArcPoint*                         _point = nullptr;
    ArcRect*                          _bounds = nullptr;
    std::shared_ptr<dais::Sprite>     _scrollRect;
    std::shared_ptr<dais::Bitmap>     _flashBitmap;
    std::shared_ptr<dais::BitmapData> _fill;
    std::optional<dais::Rectangle>    _flashRect;
    std::optional<dais::Point>        _flashPoint;
    std::optional<ArcMatrix>          _blitMatrix;
    bool                              _useBlitMatrix = false;
    std::optional<ArcMatrix>          _helperMatrix;
    std::optional<dais::Point>        _helperPoint;
    std::optional<FilterList>         _filters;
    /// The off-screen sprite through which the blit method paints triangles; made on the first such draw.
    std::shared_ptr<dais::Sprite> _trianglesSprite;

    friend struct test::ArcCameraAccess;
};

}  // namespace arc

#pragma once

#include <memory>

#include "arc/ArcSprite.h"
#include "lang/Callback.h"
#include "lang/Shared.h"

namespace arc {

class ArcMouseSpring;
class ArcRect;

/// A sprite the mouse can click, drag (locked to an axis, kept inside a rectangle or a sprite's box, snapped to a
/// grid), throw and pull on a spring, with a gravity of its own and friction against walls, floor and ceiling.
/// It offers itself at a press to the `ArcMouseControl` plugin, which must be in `ArcG.plugins` to enable clicks,
/// drag, throw or spring, and which gives the press to one candidate.
class ArcExtendedSprite : public ArcSprite {
public:
    static constexpr const char* CLASS_NAME = "arc.addons.display.ArcExtendedSprite";
    /// The sprite and the mouse position on it (`mouseX`, `mouseY`: -1 each when the mouse is off the sprite).
    using MouseCallback = lang::Callback<void(ArcExtendedSprite*, int, int)>;

protected:
    friend struct lang::MakeAccess;
    void construct(double x = 0, double y = 0, const ArcGraphicSource& graphic = nullptr);

public:
    // capabilities; the enabling ones throw without the plugin and then change nothing
    void enableMouseClicks(bool onRelease, bool pixelPerfect = false, int alphaThreshold = 255);
    void disableMouseClicks();
    void enableMouseDrag(bool lockCenter = false, bool pixelPerfect = false, int alphaThreshold = 255,
                         ArcRect* boundsRect = nullptr, const std::shared_ptr<ArcSprite>& boundsSprite = nullptr);
    /// Ends a drag in progress without `stopDrag`: no snap on release, no stop callback; the press stays.
    void disableMouseDrag();
    void enableMouseThrow(int factorX, int factorY);
    void disableMouseThrow();
    /// A grid of 0 is taken as given: the snapped coordinate becomes 0.
    void enableMouseSnap(int snapX, int snapY, bool onDrag = true, bool onRelease = false);
    void disableMouseSnap();
    /// A second call keeps the spring and its retain-velocity flag and replaces tension, friction and gravity.
    std::shared_ptr<ArcMouseSpring> enableMouseSpring(bool onPressed = true, bool retainVelocity = false,
                                                      double tension = 0.1, double friction = 0.95, double gravity = 0);
    void                            disableMouseSpring();
    void                            setDragLock(bool allowHorizontal = true, bool allowVertical = true);
    /// Gravities of 0 and 0 leave `hasGravity` false; the acceleration takes the gravities in every case.
    void setGravity(int gravityX, int gravityY, double frictionX = 500, double frictionY = 500, double toleranceX = 10,
                    double toleranceY = 10);
    void flipGravity();

    // driven by the plugin
    void startDrag();
    void stopDrag();
    /// Offers the sprite as a candidate when the mouse has just been pressed over it (over an opaque enough pixel
    /// when a pixel test is on).
    void checkForClick();
    void checkBoundsRect();
    void checkBoundsSprite();
    void mousePressedHandler();
    void mouseReleasedHandler();
    void updateDrag();
    void updateGravity();

    /// Drag, click offer, gravity, spring, then the sprite's own step.
    void update(double elapsed) override;
    /// Also lets go of the plugin's press and drag and of the candidates it was offered, so no later release
    /// reaches a destroyed sprite, and drops the callbacks, bounds, spring and throw. Safe from its own callbacks.
    void onDestroy() override;

    // properties
    int get_clicks() const { return _clickCounter; }
    int set_clicks(int value) { return _clickCounter = value; }
    /// The mouse over the box, both far edges included.
    bool      get_mouseOver() const;
    int       get_mouseX() const;
    int       get_mouseY() const;
    int       get_springX() const;
    int       get_springY() const;
    ArcPoint* get_point() const { return scratchPoint(); }
    ArcPoint* set_point(ArcPoint* point) { return replaceScratchPoint(point); }
    /// The work rectangle set to the box.
    ArcRect* get_rect();

    static const lang::PropertyTable& properties();
    const lang::PropertyTable*        propertyTable() const override { return &properties(); }

    int                          priorityID = 0;
    bool                         isPressed = false;
    bool                         clickable = false;
    bool                         throwable = false;
    ArcRect*                     boundsRect = nullptr;
    std::shared_ptr<ArcSprite>   boundsSprite;
    bool                         hasGravity = false;
    int                          gravityX = 0;
    int                          gravityY = 0;
    double                       frictionX = 0;
    double                       frictionY = 0;
    double                       toleranceX = 0;
    double                       toleranceY = 0;
    bool                         isDragged = false;
    bool                         draggable = false;
    bool                         springOnPressed = true;
    int                          springOffsetX = 0;
    int                          springOffsetY = 0;
    MouseCallback                mousePressedCallback;
    MouseCallback                mouseReleasedCallback;
    lang::Shared<ArcMouseSpring> mouseSpring;
    MouseCallback                mouseStartDragCallback;
    MouseCallback                mouseStopDragCallback;
    bool                         hasMouseSpring = false;

private:
    bool _snapOnDrag = false;
    bool _snapOnRelease = false;
    int  _snapX = 0;
    int  _snapY = 0;
    bool _clickOnRelease = false;
    bool _clickPixelPerfect = false;
    int  _clickPixelPerfectAlpha = 0;
    int  _clickCounter = 0;
    int  _throwXFactor = 0;
    int  _throwYFactor = 0;
    bool _dragPixelPerfect = false;
    int  _dragPixelPerfectAlpha = 0;
    int  _dragOffsetX = 0;
    int  _dragOffsetY = 0;
    bool _dragFromPoint = false;
    bool _allowHorizontalDrag = true;
    bool _allowVerticalDrag = true;

    /// The mouse between its screen and world position by the scroll factor, before flooring.
    double mouseAlongX() const;
    double mouseAlongY() const;
    void   snap();
    /// A box that does not fit keeps its left (top) edge on the bounds' when it starts beyond it, else its right
    /// (bottom) edge.
    void clampInto(double left, double top, double width, double height);
    void call(const MouseCallback& callback);
    /// Throws the enable operation's message when the plugin is not in the plugin list.
    static void requirePlugin(const char* operation);
};

}  // namespace arc

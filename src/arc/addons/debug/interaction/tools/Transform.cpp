/*
 * Lets the user rotate or scale one sprite by dragging markers around it. Activation picks the
 * target from the selection, and each update then places the outline and markers, tests the
 * pointer against them and carries on a running action. An action stores the sprite's angle and
 * scale at the press and computes new values from those, so nothing accumulates from update to
 * update. Markers and pointer are kept relative to the camera, while the sprite is in the world,
 * so the scroll is subtracted or added wherever the two meet. A state switch drops the target,
 * which leaves update and draw with nothing to do.
 */
#include "arc/addons/debug/interaction/tools/Transform.h"

#include <cmath>

#include "arc/ArcCamera.h"
#include "arc/ArcG.h"
#include "arc/ArcSprite.h"
#include "arc/SignalFrontEnd.h"
#include "arc/addons/debug/DebuggerGraphics.h"
#include "arc/addons/debug/Tooltip.h"
#include "arc/addons/debug/TooltipOverlay.h"
#include "arc/addons/debug/interaction/Interaction.h"
#include "arc/effects/ArcSpriteUtil.h"
#include "arc/math/ArcAngle.h"
#include "arc/math/ArcMath.h"
#include "arc/system/frontEnds/DebuggerFrontEnd.h"
#include "dais/display/BitmapData.h"
#include "dais/display/Graphics.h"
#include "dais/text/TextField.h"
#include "lang/Num.h"

namespace arc {
namespace {

constexpr double   PI = 3.141592653589793;
constexpr uint32_t MAGENTA = 0xFF00FF;

const ArcPoint& scroll() {
    return *ArcG::camera->scroll;
}

}  // namespace

Tool* Transform::init(Interaction* brain) {
    Tool::init(brain);
    setName("Transform");
    setButton<GraphicTransformTool>();
    setCursor(lang::make<GraphicTransformCursorDefault>(0, 0));
    brain->registerCustomCursor(CURSOR_ROTATE, lang::make<GraphicTransformCursorRotate>(0, 0));
    brain->registerCustomCursor(CURSOR_SCALE_X, lang::make<GraphicTransformCursorScaleX>(0, 0));
    brain->registerCustomCursor(CURSOR_SCALE_Y, lang::make<GraphicTransformCursorScaleY>(0, 0));
    brain->registerCustomCursor(CURSOR_SCALE_XY, lang::make<GraphicTransformCursorScaleXY>(0, 0));
    // Made once and reused by every action, which only shows, moves and refills it.
    _tooltip = Tooltip::add(nullptr, "");
    _tooltip->textField->set_wordWrap(false);
    // Brings the tool to its idle state, which also hides the tooltip just made.
    stopAction();
    if (ArcG::signals) {
        _stateSwitch =
            ArcG::signals->preStateSwitch->connect(ArcSignal0::Listener::bind(this, &Transform::onStateSwitch));
    }
    return this;
}

void Transform::onDestroy() {
    _stateSwitch.disconnect();
    if (auto overlay = brain()) {
        for (const char* name : {CURSOR_ROTATE, CURSOR_SCALE_X, CURSOR_SCALE_Y, CURSOR_SCALE_XY})
            overlay->unregisterCustomCursor(name);
    }
    if (_tooltip) {
        _tooltip->destroy();
        if (auto* parent = _tooltip->get_parent()) parent->removeChild(_tooltip);
        _tooltip = nullptr;
    }
    _target = nullptr;
    Tool::onDestroy();
}

void Transform::activate() {
    // Forgets the target of the last activation first, so an empty selection leaves the tool
    // without one.
    _target = nullptr;
    const auto overlay = brain();
    auto&      selection = *overlay->selectedItems;
    if (selection.length == 0) return;
    for (auto it = selection.iterator(); it.hasNext();) {
        auto member = it.next();
        // Skips members that are null, have no scroll factor or are off screen. The first one that
        // passes ends the search even when it is not a sprite, and the target is then null.
        if (!member || !member->scrollFactor || !member->isOnScreen(ArcG::camera.get())) continue;
        _target = std::dynamic_pointer_cast<ArcSprite>(member);
        break;
    }
    // The tool draws its own outline, so the overlay's drawing of the selection is off until the
    // tool is deactivated. An empty selection returns before this point.
    overlay->shouldDrawItemsSelection = false;
}

void Transform::deactivate() {
    brain()->shouldDrawItemsSelection = true;
}

void Transform::update() {
    if (!isActive() || !_target) return;
    const auto overlay = brain();
    _mouseCursor.set_x(overlay->arcPointer.get_x() - scroll().get_x());
    _mouseCursor.set_y(overlay->arcPointer.get_y() - scroll().get_y());
    // The order matters: the markers are placed from the area, and the pointer is tested against
    // the markers. Otherwise the test would use the places of the previous update.
    updateTargetArea();
    updateMarkersPosition();
    handleInteractionsWithMarkersUI();
    // An action started by the call above is already carried out in this same update.
    if (_actionHappening) {
        updateAction();
        if (overlay->pointerJustReleased) stopAction();
    }
}

void Transform::updateTargetArea() {
    if (!_target) {
        _targetArea.set(0, 0, 0, 0);
        return;
    }
    _targetArea.set(_target->get_x() - scroll().get_x(), _target->get_y() - scroll().get_y(), _target->get_width(),
                    _target->get_height());
}

void Transform::updateMarkersPosition() {
    // The outline stands off the sprite by the padding on each side. A 40 by 20 sprite at (100,
    // 50) on screen gives a w of 50 and an h of 30, with corners (95, 45), (145, 45), (145, 75)
    // and (95, 75). The index of a corner is also the number of its marker.
    const double left = _targetArea.x - OUTLINE_PADDING, top = _targetArea.y - OUTLINE_PADDING;
    const double w = _targetArea.width + OUTLINE_PADDING * 2, h = _targetArea.height + OUTLINE_PADDING * 2;
    _markers[0].set(left, top);
    _markers[1].set(left + w, top);
    _markers[2].set(left + w, top + h);
    _markers[3].set(left, top + h);
    if (!(_target->get_angle() == 0)) updateMarkersRotation(w, h);
}

void Transform::updateMarkersRotation(double width, double height) {
    const double radians = PI / 180 * _target->get_angle();
    // The centre is worked out before the loop, because the loop moves marker 0, from which it is
    // derived.
    const double cx = _markers[0].get_x() + width * 0.5, cy = _markers[0].get_y() + height * 0.5;
    const double c = ArcMath::fastCos(radians), s = ArcMath::fastSin(radians);
    for (auto& marker : _markers) {
        // Turns each corner's offset from the centre, clockwise on screen since y grows downwards.
        // With the centre at (120, 60) and 90 degrees, the corner (95, 45) has the offset (-25,
        // -15), which becomes about (15, -25), so it lands near (135, 35).
        const double dx = marker.get_x() - cx, dy = marker.get_y() - cy;
        marker.set(cx + dx * c - dy * s, cy + dy * c + dx * s);
    }
}

void Transform::handleInteractionsWithMarkersUI() {
    // During an action the pointer may leave the marker, so the cursor chosen at the press is kept
    // and no other marker can take over.
    if (_actionHappening) return;
    std::string name;
    for (int i = 0; i < 4; ++i) {
        // A distance of exactly the limit still counts as a hit.
        if (_mouseCursor.distanceTo(&_markers[size_t(i)]) > MARKER_INTERACTION_DISTANCE) continue;
        name = getCursorNameByMarker(i);
        if (brain()->pointerJustPressed) {
            startAction(i);
            break;
        }
    }
    if (!name.empty()) {
        setCursorInUse(name);
    } else {
        // No marker is in reach, so the cursor of a marker just left must not stay.
        useDefaultCursor();
    }
}

std::string Transform::getCursorNameByMarker(int marker) const {
    switch (marker) {
        case MARKER_ROTATE:
            return CURSOR_ROTATE;
        case MARKER_SCALE_X:
            return CURSOR_SCALE_X;
        case MARKER_SCALE_XY:
            return CURSOR_SCALE_XY;
        case MARKER_SCALE_Y:
            return CURSOR_SCALE_Y;
        default:
            return "";
    }
}

void Transform::startAction(int marker) {
    if (_actionHappening) return;
    _actionHappening = true;
    _actionMarker = marker;
    const auto overlay = brain();
    _actionStartPoint.set(overlay->arcPointer.get_x() - scroll().get_x(),
                          overlay->arcPointer.get_y() - scroll().get_y());
    // The marker is camera-relative and the sprite is in the world: compare them in the world.
    _actionTargetStartAngle = ArcAngle::angleBetweenPoint(
        *_target, ArcPoint::weak(_markers[0].get_x() + scroll().get_x(), _markers[0].get_y() + scroll().get_y()), true);
    // Kept beside the start angle above: one is where the sprite was turned, the other the
    // direction from the sprite to the rotate marker.
    _actionTargetStartRotation = _target->get_angle();
    _actionTargetStartScale.set(_target->scale->get_x(), _target->scale->get_y());
}

void Transform::stopAction() {
    _actionHappening = false;
    // No marker has this number, and updateAction does nothing while it is set.
    _actionMarker = -1;
    if (_tooltip) _tooltip->setVisible(false);
}

void Transform::updateAction() {
    if (!_actionHappening || _actionMarker < 0) return;
    if (_actionMarker == MARKER_ROTATE) {
        updateRotateAction();
    } else {
        updateScaleAction();
    }
}

void Transform::updateRotateAction() {
    const auto   overlay = brain();
    // Measured in the world, like the start angle, so the two can be subtracted. With a sprite at
    // 30 degrees, a start angle of -135 and a pointer now at -125, the new angle is 30 - 125 + 135
    // = 40.
    const double pointer = ArcAngle::angleBetweenPoint(
        *_target, ArcPoint::weak(overlay->arcPointer.get_x(), overlay->arcPointer.get_y()), true);
    // The drag turns the sprite from the angle it had, rather than snapping it back to the marker's direction.
    _target->set_angle(_actionTargetStartRotation + pointer - _actionTargetStartAngle);
    // Read back from the sprite, so the tooltip shows the angle it really has.
    const double angle = _target->get_angle();
    showTooltip("deg: " + formatFloat(angle) + "\nrad: " + formatFloat(PI / 180 * angle));
}

void Transform::updateScaleActionDirection() {
    // No movement counts as positive, which is harmless because the distance it multiplies is then
    // 0.
    _actionScaleDirection.set_x(_mouseCursor.get_x() - _actionStartPoint.get_x() >= 0 ? 1 : -1);
    _actionScaleDirection.set_y(_mouseCursor.get_y() - _actionStartPoint.get_y() >= 0 ? 1 : -1);
}

void Transform::updateScaleAction() {
    updateScaleActionDirection();
    // Each RESIZE_STEP of 10 pixels changes the scale by 1, whatever the size of the sprite. From
    // a start scale of 1, dragging 25 to the right gives 1 + 2.5 = 3.5, and dragging 5 to the left
    // gives 1 - 0.5 = 0.5.
    const double dX =
        std::fabs(_mouseCursor.get_x() - _actionStartPoint.get_x()) * _actionScaleDirection.get_x() / RESIZE_STEP;
    const double dY =
        std::fabs(_mouseCursor.get_y() - _actionStartPoint.get_y()) * _actionScaleDirection.get_y() / RESIZE_STEP;
    // The corner marker passes both tests and so scales both axes, each by its own part of the
    // movement.
    if (_actionMarker == MARKER_SCALE_X || _actionMarker == MARKER_SCALE_XY) {
        _target->scale->set_x(_actionTargetStartScale.get_x() + dX);
    }
    if (_actionMarker == MARKER_SCALE_XY || _actionMarker == MARKER_SCALE_Y) {
        _target->scale->set_y(_actionTargetStartScale.get_y() + dY);
    }
    // Called after the scale is set, so that the size shown below belongs to the new scale.
    _target->updateHitbox();
    // Puts the origin at the middle of the frame: a frame of 32 by 16 gives (16, 8).
    _target->origin->set(_target->frameWidth * 0.5, _target->frameHeight * 0.5);
    showTooltip("w: " + formatFloat(_target->get_width()) + "\nh: " + formatFloat(_target->get_height()));
}

std::string Transform::formatFloat(double value) const {
    // Without a debugger there is no precision setting to read, so three decimals are used.
    const int precision = ArcG::debugger ? ArcG::debugger->get_precision() : 3;
    return lang::num::formatFloat(ArcMath::roundDecimal(value, precision));
}

void Transform::showTooltip(const std::string& text) {
    // A destroyed tool has no tooltip left to show.
    if (!_tooltip) return;
    if (!_tooltip->get_visible()) _tooltip->setVisible(true);
    // Set on every call, so the tooltip stays with the sprite when the sprite or the camera moves.
    _tooltip->set_x(_target->get_x() - scroll().get_x());
    _tooltip->set_y(_target->get_y() - scroll().get_y());
    _tooltip->setText(text);
}

void Transform::draw() {
    dais::Graphics* g = brain()->getDebugGraphics();
    if (!g || !_target || !isActive()) return;
    drawTargetAreaOutline(*g);
    drawMarkers(*g);
    // With blit rendering the picture comes from the camera's buffer, so the shared graphics
    // sprite is drawn into it.
    if (ArcG::renderBlit) ArcG::camera->buffer->draw(*ArcSpriteUtil::get_flashGfxSprite(), nullptr);
}

void Transform::drawTargetAreaOutline(dais::Graphics& g) {
    g.lineStyle(0.9, MAGENTA, 1.0);
    g.moveTo(_markers[0].get_x(), _markers[0].get_y());
    for (const auto& marker : _markers) g.lineTo(marker.get_x(), marker.get_y());
    // Closes the outline, since the loop ends at the bottom-left marker.
    g.lineTo(_markers[0].get_x(), _markers[0].get_y());
}

void Transform::drawMarkers(dais::Graphics& g) {
    g.lineStyle(0.9, MAGENTA, 1.0);
    g.beginFill(MAGENTA, 1.0);
    // The rotate marker is a circle, which tells it apart from the square scale markers.
    g.drawCircle(_markers[0].get_x(), _markers[0].get_y(), 2.7);
    for (size_t i = 1; i < _markers.size(); ++i) {
        // Half the size is taken off to centre the square: a marker at 100 covers 98.5 to 101.5.
        g.drawRect(_markers[i].get_x() - MARKER_SIZE / 2, _markers[i].get_y() - MARKER_SIZE / 2, MARKER_SIZE,
                   MARKER_SIZE);
    }
    g.endFill();
}

}  // namespace arc

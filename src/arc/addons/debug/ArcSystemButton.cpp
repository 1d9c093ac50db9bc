/*
 * Turns raw pointer events on the button into clicks: a press is remembered, and the release that
 * follows flips the toggle state and then runs the handler. Hovering only shifts the alpha.
 */
#include "arc/addons/debug/ArcSystemButton.h"

#include "arc/addons/debug/DebuggerUtil.h"
#include "dais/display/Bitmap.h"
#include "dais/display/BitmapData.h"
#include "dais/events/Event.h"
#include "lang/CallOut.h"
#include "lang/Object.h"

namespace arc {

void ArcSystemButton::construct(const std::shared_ptr<dais::BitmapData>& icon, const Handler& handler, bool toggle) {
    if (icon) changeIcon(icon);
    upHandler = handler;
    toggleMode = toggle;
    _listening += connect("mouseUp", dais::listener(this, &ArcSystemButton::onMouseUp));
    _listening += connect("mouseDown", dais::listener(this, &ArcSystemButton::onMouseDown));
    _listening += connect("mouseOut", dais::listener(this, &ArcSystemButton::onMouseOut));
    _listening += connect("mouseOver", dais::listener(this, &ArcSystemButton::onMouseOver));
}

bool ArcSystemButton::set_toggled(bool value) {
    if (toggleMode) set_alpha(value ? 0.3 : 1.0);
    return toggled_ = value;
}

void ArcSystemButton::changeIcon(const std::shared_ptr<dais::BitmapData>& icon) {
    if (_icon) removeChild(_icon);
    DebuggerUtil::fixSize(icon);
    _icon = lang::make<dais::Bitmap>(icon);
    addChild(_icon);
}

void ArcSystemButton::onDestroy() {
    _listening.disconnectAll();
    _icon = nullptr;
    upHandler = {};
}

void ArcSystemButton::onMouseDown(dais::Event&) {
    _mouseDown = true;
}

void ArcSystemButton::onMouseUp(dais::Event&) {
    if (!enabled || !_mouseDown) return;
    // The flip comes before the handler runs, so a handler that reads the toggle state sees the
    // new value.
    set_toggled(!toggled_);
    _mouseDown = false;
    // The handler may destroy this very button, as one that closes the owning window does, so the
    // guard covers the call.
    lang::CallOut guard(*this);
    upHandler.callIfSet();
}

void ArcSystemButton::onMouseOver(dais::Event&) {
    // The step is relative, so a button resting at alpha 0.8 dims to 0.6 and gets its own 0.8 back
    // from onMouseOut.
    if (enabled) set_alpha(get_alpha() - 0.2);
}

void ArcSystemButton::onMouseOut(dais::Event&) {
    if (enabled) set_alpha(get_alpha() + 0.2);
}

}  // namespace arc

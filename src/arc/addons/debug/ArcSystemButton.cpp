#include "arc/addons/debug/ArcSystemButton.h"

#include "arc/addons/debug/DebuggerUtil.h"
#include "dais/display/Bitmap.h"
#include "dais/display/BitmapData.h"
#include "dais/events/Event.h"
#include "lang/Object.h"

namespace arc {

void ArcSystemButton::construct(const std::shared_ptr<dais::BitmapData>& icon, const Handler& handler, bool toggle) {
    if (icon) changeIcon(icon);
    // The handler's object (a window closing itself, a tool) is held for each click and skipped once it is gone.
    upHandler = handler.holdingObject();
    toggleMode = toggle;
    listen(true);
}

void ArcSystemButton::listen(bool add) {
    const struct {
        const char* type;
        void (ArcSystemButton::*method)(dais::Event&);
    } handlers[] = {{"mouseUp", &ArcSystemButton::onMouseUp},
                    {"mouseDown", &ArcSystemButton::onMouseDown},
                    {"mouseOut", &ArcSystemButton::onMouseOut},
                    {"mouseOver", &ArcSystemButton::onMouseOver}};
    for (const auto& h : handlers) {
        if (add) {
            addEventListener(h.type, dais::listener(this, h.method));
        } else {
            removeEventListener(h.type, dais::listener(this, h.method));
        }
    }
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
    listen(false);
    _icon = nullptr;
    upHandler = {};
}

void ArcSystemButton::onMouseDown(dais::Event&) {
    _mouseDown = true;
}

void ArcSystemButton::onMouseUp(dais::Event&) {
    if (!enabled || !_mouseDown) return;
    set_toggled(!toggled_);
    _mouseDown = false;
    if (upHandler) upHandler();
}

void ArcSystemButton::onMouseOver(dais::Event&) {
    if (enabled) set_alpha(get_alpha() - 0.2);
}

void ArcSystemButton::onMouseOut(dais::Event&) {
    if (enabled) set_alpha(get_alpha() + 0.2);
}

}  // namespace arc

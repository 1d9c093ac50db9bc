/*
 * Keeps a group of `HUDItem`s and moves the ones not always on screen between their shown and
 * hidden places. `showHUD` slides them in and, with `autoHide`, starts a one-shot timer whose
 * `hideCB` calls `hideHUD` to slide them out again. `updateHUDItem` finds items by name and passes
 * them the new value to display.
 */
#include "game/helpers/HUD.h"

#include "arc/ArcState.h"
#include "arc/math/ArcPoint.h"
#include "arc/tweens/ArcEase.h"
#include "arc/tweens/ArcTimer.h"
#include "arc/tweens/ArcTween.h"
#include "arc/tweens/misc/VarTween.h"
#include "lang/Dynamic.h"
#include "lang/OwnerLink.h"

namespace game::helpers {

void HUD::construct(arc::ArcState* owner, bool initNow) {
    ArcTypedGroup<HUDItem>::construct(0);
    // Must be set before an item is added: `HUDItem::construct` locks it to put the item's flasher
    // into the state.
    state = lang::ownerLink(owner, "A HUD's state");
    _hideTimer = lang::make<arc::ArcTimer>();
    if (initNow) init();
}

void HUD::onDestroy() {
    if (_hideTimer) _hideTimer->destroy();
    _hideTimer = nullptr;
    state.reset();
    ArcTypedGroup<HUDItem>::onDestroy();
}

void HUD::init(bool autoHideValue) {
    // A second call changes nothing, not even `autoHide`. When `construct` calls this the group is
    // still empty, so items added later start at their shown place.
    if (_initialized) return;
    autoHide = autoHideValue;
    forEach([](const std::shared_ptr<HUDItem>& item) { item->scrollFactor->set(0, 0); });
    hideHUD(false);
    _initialized = true;
}

void HUD::addHUDItem(const std::string& name, double x, double y, const std::string& label, int value,
                     bool alwaysOnScreen, int paddingNum, const std::string& paddingChar) {
    add(lang::make<HUDItem>(this, name, x, y, label, value, alwaysOnScreen, paddingNum, paddingChar));
}

void HUD::updateHUDItem(const std::string& name, int value) {
    forEach(lang::detached([&name, value](const std::shared_ptr<HUDItem>& item) {
        if (item->name == name) item->setValue(value, true);
    }));
}

void HUD::showHUD() {
    forEach(Function::of(this, [this](const std::shared_ptr<HUDItem>& item) {
        if (!item->alwaysOnScreen) slide(*item, item->positionInHUD->get_y());
    }));
    if (autoHide) _hideTimer->start(SHOW_DURATION, arc::ArcTimer::Callback::bind(this, &HUD::hideCB), 1);
}

void HUD::hideHUD(bool animate) {
    forEach(Function::of(this, [this, animate](const std::shared_ptr<HUDItem>& item) {
        if (item->alwaysOnScreen) return;
        if (animate) {
            slide(*item, item->positionWhenHidden->get_y());
        } else {
            item->set_x(item->positionWhenHidden->get_x());
            item->set_y(item->positionWhenHidden->get_y());
        }
    }));
}

void HUD::hideCB(arc::ArcTimer*) {
    hideHUD(true);
}

// Only y is tweened, since an item's shown and hidden places share the same x.
void HUD::slide(HUDItem& item, double y) {
    arc::ArcTween::tween(item.self<HUDItem>(), lang::Dynamic::makeRecord({{"y", y}}), 0.6,
                         {.ease = arc::ArcEase::cubeInOut});
}

}  // namespace game::helpers

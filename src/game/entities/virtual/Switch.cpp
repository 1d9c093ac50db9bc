/*
 * Keeps an on/off state and announces each flip; switchables are connected in both directions, but
 * their answers change nothing here.
 */
#include "game/entities/virtual/Switch.h"

#include "game/entities/virtual/Switchable.h"

namespace game::entities::virtual_ {

void Switch::construct(double x, double y, const std::string& switchID) {
    QuvSprite::construct(x, y);
    _switchID = switchID;
    sigFlicked = lang::make<SwitchSignal>();
    makeGraphic(8, 16);
    set_immovable(true);
}

void Switch::onDestroy() {
    // Cut first, so that no switchable calls into a switch being torn down.
    _listening.disconnectAll();
    if (sigFlicked) sigFlicked->removeAll();
    QuvSprite::onDestroy();
}

void Switch::assignSwitchable(Switchable& switchable) {
    _listening += switchable.sigChanged->connect(this, &Switch::handleSwitchableChange);
}

void Switch::flipSwitch() {
    flipped = !flipped;
    // The flag has already changed, so listeners read the new state.
    sigFlicked->dispatch(self<Switch>());
}

void Switch::handleSwitchableChange(std::shared_ptr<Switch> changed) {
    (void)changed;
}

}  // namespace game::entities::virtual_

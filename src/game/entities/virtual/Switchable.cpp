/*
 * Relays the flips of its switches through its own signal and shares ownership of them until it is
 * destroyed.
 */
#include "game/entities/virtual/Switchable.h"

namespace game::entities::virtual_ {

void Switchable::construct(double x, double y, const std::string& switchID) {
    QuvSprite::construct(x, y);
    _switchID = switchID;
    sigChanged = lang::make<Switch::SwitchSignal>();
}

void Switchable::onDestroy() {
    _listening.disconnectAll();
    if (sigChanged) sigChanged->removeAll();
    _switches.clear();
    QuvSprite::onDestroy();
}

void Switchable::assignSwitch(const std::shared_ptr<Switch>& target) {
    _listening += target->sigFlicked->connect(this, &Switchable::handleFlick);
    target->assignSwitchable(*this);
    setColorOffset(target->get__colorOffset());
    _switches.push_back(target);
}

void Switchable::handleFlick(std::shared_ptr<Switch> flicked) {
    // The flicked switch hears this as well; its handler does nothing, so the flip does not go
    // round in a loop.
    sigChanged->dispatch(flicked);
}

}  // namespace game::entities::virtual_

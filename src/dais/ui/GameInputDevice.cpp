/*
 * Wraps one platform device and keeps one control object per platform control, so that place i in
 * the list reads platform control i.
 */
#include "dais/ui/GameInputDevice.h"

#include "dais/ui/GameInputControl.h"
#include "keel/input/GameInputDevice.h"

namespace dais {

void GameInputDevice::construct(std::shared_ptr<keel::GameInputDevice> device) {
    device_ = std::move(device);
    makeControls();
}

void GameInputDevice::makeControls() {
    // Made once per layout, so reading the controls every frame allocates nothing.
    controls_.clear();
    for (int i = 0; i < device_->numControls(); ++i) controls_.push_back(lang::make<GameInputControl>(this, i));
}

bool GameInputDevice::setControlOrder(std::vector<keel::StandardControl> order) {
    if (!device_->setControlOrder(std::move(order))) return false;
    // The platform's order has to change first, because each new control takes its range and id
    // from it; control objects handed out earlier are no longer in the list.
    makeControls();
    return true;
}

const std::optional<std::string>& GameInputDevice::get_name() const {
    return device_->name();
}

const std::string& GameInputDevice::get_id() const {
    return device_->guid();
}

std::shared_ptr<GameInputControl> GameInputDevice::getControlAt(int index) const {
    if (index < 0 || index >= get_numControls()) return nullptr;
    return controls_[static_cast<size_t>(index)];
}

}  // namespace dais

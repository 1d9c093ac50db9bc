#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/entities/virtual/Switch.h"
#include "lang/Connection.h"

namespace game::entities::virtual_ {

/// A sprite wired to any number of switches; it passes each flip on through `sigChanged`. No graphic of its own.
class Switchable : public QuvSprite {
public:
    static constexpr const char* CLASS_NAME = "entities.virtual.Switchable";

    Switchable() = default;
    void onDestroy() override;

    /// Wires the switch both ways and lists it (again, when it was wired before).
    void assignSwitch(const std::shared_ptr<Switch>& target);
    /// Listener of a switch's `sigFlicked`: tells `sigChanged` with that switch.
    void handleFlick(std::shared_ptr<Switch> flicked);
    /// No effect.
    void setColorOffset(int offset) { (void)offset; }

    std::shared_ptr<Switch::SwitchSignal> sigChanged;

protected:
    friend struct lang::MakeAccess;
    void construct(double x = 0, double y = 0, const std::string& switchID = "");

private:
    std::string                          _switchID;
    std::vector<std::shared_ptr<Switch>> _switches;
    int                                  _colorOffset = 0;
    /// The listeners on the switches' flicks, cut by `destroy` or when the switchable goes.
    lang::Connections _listening;

    friend struct SwitchableTestAccess;
};

}  // namespace game::entities::virtual_

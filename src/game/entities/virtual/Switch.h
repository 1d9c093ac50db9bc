#pragma once

#include <memory>
#include <string>

#include "arc/util/ArcSignal.h"
#include "game/entities/virtual/QuvSprite.h"
#include "lang/Connection.h"

namespace game::entities::virtual_ {

class Switchable;

/// A switch with an on/off state that announces every flip through `sigFlicked`; an 8 x 16 white bar.
class Switch : public QuvSprite {
public:
    static constexpr const char* CLASS_NAME = "entities.virtual.Switch";
    using SwitchSignal = arc::ArcSignal1<std::shared_ptr<Switch>>;

    Switch() = default;
    void onDestroy() override;

    /// Listens to the switchable's changes.
    void assignSwitchable(Switchable& switchable);
    /// Toggles `flipped`, then tells `sigFlicked`.
    void flipSwitch();
    /// Listener of a switchable's `sigChanged`; the switches are not kept in step, so it does nothing.
    void handleSwitchableChange(std::shared_ptr<Switch> changed);
    /// No effect.
    void updateColor() {}

    bool                          flipped = false;
    std::shared_ptr<SwitchSignal> sigFlicked;
    int                           switchNum = 0;

    const std::string& get__switchID() const { return _switchID; }
    int                get__colorOffset() const { return _colorOffset; }

protected:
    friend struct lang::MakeAccess;
    void construct(double x = 0, double y = 0, const std::string& switchID = "");

private:
    std::string _switchID;
    int         _colorOffset = 0;
    /// The listeners on the switchables' changes, cut by `destroy` or when the switch goes.
    lang::Connections _listening;
};

}  // namespace game::entities::virtual_

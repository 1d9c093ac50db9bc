#pragma once

#include "game/entities/virtual/Gun.h"

namespace game::entities {

/// A gun that charges while its trigger is held and fires on release, from 1.0 for a tap to 1.7 after a second.
class ChargeGun : public virtual_::Gun {
public:
    static constexpr const char* CLASS_NAME = "entities.ChargeGun";

    /// Follows the owner; while the trigger is pulled, charges toward the maximum at one unit per second and
    /// starts the charging sound once per pull.
    void update(double elapsed) override;
    void pullTrigger() override;
    void holdTrigger() override {}
    /// Stops the charging sound and fires at 1 + 0.7 x charge, pulled before or not; the charge is cleared.
    void releaseTrigger() override;
    void cancelCharge() { charge = 0; }
    void cancelTrigger() { _triggerPulled = false; }
    bool get_isCharging() const { return charge > 0.1; }
    bool get__triggerPulled() const { return _triggerPulled; }

    /// Seconds of holding since the pull.
    double charge = 0;

protected:
    friend struct lang::MakeAccess;
    /// A clip of 3.
    void construct(virtual_::QuvSprite* owner, int offsetX = 0, int offsetY = 0);

private:
    double _maxCharge = 1.0;
    bool   _triggerPulled = false;
    /// The charging sound is still due for this pull.
    bool _startedCharging = false;
};

}  // namespace game::entities

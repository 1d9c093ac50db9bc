/*
 * Turns the time between pullTrigger and releaseTrigger into the strength of one shot: the pull
 * raises two flags, update builds the charge, and the release spends and clears it.
 */
#include "game/entities/ChargeGun.h"

#include <algorithm>

#include "game/Reg.h"
#include "game/helpers/SoundBank.h"
#include "lang/CallOut.h"

namespace game::entities {

namespace {
constexpr double CHARGE_SOUND_AFTER = 0.15;
constexpr double RELEASE_FACTOR = 0.7;
}  // namespace

void ChargeGun::construct(virtual_::QuvSprite* gunOwner, int offsetX, int offsetY) {
    Gun::construct(gunOwner, 3, offsetX, offsetY);
}

void ChargeGun::update(double elapsed) {
    Gun::update(elapsed);
    if (!_triggerPulled) return;
    // Tested before this frame's step is added, so a tap shorter than 0.15 seconds makes no sound.
    if (_startedCharging && charge > CHARGE_SOUND_AFTER) {
        Reg::soundBank->playSound("charge");
        _startedCharging = false;
    }
    // Stops exactly at the maximum from either side: 0.95 plus a 0.1-second frame gives 1.0, not
    // 1.05.
    charge = charge < _maxCharge ? std::min(charge + elapsed, _maxCharge) : std::max(charge - elapsed, _maxCharge);
}

void ChargeGun::pullTrigger() {
    _triggerPulled = true;
    _startedCharging = true;
}

void ChargeGun::releaseTrigger() {
    Reg::soundBank->stopSound("charge");
    // The shot's listeners may destroy this gun or make its owner drop it.
    lang::CallOut guard(*this);
    fire(charge * RELEASE_FACTOR + 1);
    if (guard.destroyed()) return;
    _triggerPulled = false;
    charge = 0;
}

}  // namespace game::entities

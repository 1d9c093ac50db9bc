/*
 * Carries out the shared part of a pull: `affect` sets the flag, tells the listeners and plays the
 * sound, and leaves motion to the subclasses.
 */
#include "game/entities/virtual/Magnetic.h"

#include "arc/math/ArcPoint.h"
#include "game/Reg.h"
#include "game/helpers/SoundBank.h"

namespace game::entities::virtual_ {

void Magnetic::construct(double x, double y) {
    QuvSprite::construct(x, y);
    sigAttracted = lang::make<MagneticSignal>();
    sigStopped = lang::make<MagneticSignal>();
}

void Magnetic::onDestroy() {
    if (sigAttracted) sigAttracted->removeAll();
    if (sigStopped) sigStopped->removeAll();
    QuvSprite::onDestroy();
}

void Magnetic::affect(double speed) {
    (void)speed;
    // Set before the dispatch, so the listeners already find the object marked.
    affected = true;
    sigAttracted->dispatch(self<Magnetic>());
    if (Reg::soundBank) Reg::soundBank->playSound("pull");
}

bool Magnetic::get_isMoving() const {
    return velocity->get_x() != 0;
}

}  // namespace game::entities::virtual_

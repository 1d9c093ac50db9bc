/*
 * Lends out dead clouds from a small fixed group. A spawn brings a cloud back to life, and the
 * cloud becomes available again by killing itself when its animation ends.
 */
#include "game/helpers/effects/DustBox.h"

#include "game/entities/virtual/QuvSprite.h"
#include "game/helpers/effects/Dustcloud.h"

namespace game::helpers::effects {

void DustBox::construct(bool fill) {
    _sprites = lang::make<arc::ArcTypedGroup<Dustcloud>>(NUM);
    // Without the fill the group stays empty, and spawn requests do nothing until populate is
    // called.
    if (fill) populate();
}

void DustBox::populate() {
    for (int i = 0; i < NUM; ++i) _sprites->add(lang::make<Dustcloud>());
}

void DustBox::spawnJumpCloud(const std::shared_ptr<game::entities::virtual_::QuvSprite>& source) {
    spawnJumpCloudAtPosition(source->get_x() + source->fixCenterH, source->get_y() + source->fixHeight);
}

void DustBox::spawnJumpCloudAtPosition(double x, double y) {
    // Kind 0 is the jump cloud, which has no direction.
    if (auto cloud = _sprites->getFirstDead()) cloud->spawn(x, y, 0);
}

void DustBox::spawnTurnCloud(const std::shared_ptr<game::entities::virtual_::QuvSprite>& source) {
    if (auto cloud = _sprites->getFirstDead()) {
        cloud->spawn(source->get_x() + source->fixCenterH, source->get_y() + source->fixHeight,
                     source->get__dir() >= 0 ? RIGHT : LEFT);
    }
}

}  // namespace game::helpers::effects

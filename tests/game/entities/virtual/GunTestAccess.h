#pragma once

#include "game/entities/virtual/Gun.h"

namespace game::entities::virtual_ {

/// The gun's last bullet, for the tests that follow it.
struct GunTestAccess {
    static const std::shared_ptr<Bullet>& currentBullet(const Gun& gun) { return gun._currentBullet; }
};

}  // namespace game::entities::virtual_

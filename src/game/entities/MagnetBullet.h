#pragma once

#include "game/entities/virtual/Bullet.h"

namespace game::entities {

/// The magnet gun's bullet: it carries the pull speed that a hit gives its target.
class MagnetBullet : public virtual_::Bullet {
public:
    static constexpr const char* CLASS_NAME = "entities.MagnetBullet";
    static constexpr const char* IMAGE = "assets/images/magnetbullet.png";

    void setCharge(double value) { charge = value; }

    /// Pull speed in pixels per second: the gun's bullet strength times the shot's charge.
    double charge = 0;

protected:
    friend struct lang::MakeAccess;
    /// Always at (0, 0), whatever x and y say: every shot places its bullet anew.
    void construct(double x = 0, double y = 0, virtual_::Gun* gun = nullptr);
};

}  // namespace game::entities

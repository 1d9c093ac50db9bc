#pragma once

#include "game/entities/virtual/QuvSprite.h"

namespace game::helpers {

/// One rectangular piece of a sprite's picture: hidden and inactive until released, then it drops or scatters
/// and destroys itself one second later.
class Fragment : public game::entities::virtual_::QuvSprite {
public:
    static constexpr const char* CLASS_NAME = "helpers.Fragment";
    /// Seconds a released fragment lives.
    double LIFETIME = 1.0;

    /// Falls under its own random gravity of 100 to 600.
    void drop();
    /// Flies sideways at its own random speed of -60 to 60 while it falls.
    void scatter();
    void update(double elapsed) override;

    int    get__velX() const { return _velX; }
    double get__timer() const { return _timer; }

protected:
    friend struct lang::MakeAccess;
    void construct(double x = 0, double y = 0, const arc::ArcGraphicSource& graphic = nullptr);

private:
    int    _velX = 0;
    double _timer = 1.0;
};

}  // namespace game::helpers

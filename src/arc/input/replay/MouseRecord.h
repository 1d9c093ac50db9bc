#pragma once

#include "lang/Object.h"

namespace arc {

/// The mouse in one recorded frame: global screen position, left-button press state (-1 just released,
/// 0 released, 1 pressed, 2 just pressed) and wheel.
class MouseRecord : public lang::Object {
public:
    static constexpr const char* CLASS_NAME = "arc.system.replay.MouseRecord";

protected:
    friend struct lang::MakeAccess;
    void construct(int x = 0, int y = 0, int button = 0, int wheel = 0) {
        this->x = x;
        this->y = y;
        this->button = button;
        this->wheel = wheel;
    }

public:
    int x = 0;
    int y = 0;
    int button = 0;
    int wheel = 0;
};

}  // namespace arc

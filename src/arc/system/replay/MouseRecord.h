#pragma once

namespace arc {

/// The mouse in one recorded step: global position in game pixels, the left button's press state and the wheel.
class MouseRecord {
public:
    static constexpr const char* CLASS_NAME = "arc.system.replay.MouseRecord";

    MouseRecord(int x = 0, int y = 0, int button = 0, int wheel = 0) : x(x), y(y), button(button), wheel(wheel) {}

    int x;
    int y;
    int button;
    int wheel;
};

}  // namespace arc

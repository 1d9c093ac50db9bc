#pragma once

#include "arc/addons/debug/watch/Watch.h"

namespace arc {

/// A watch window for one tracked object; it has no content of its own, and is made with the window's arguments.
class Tracker : public Watch {
public:
    static constexpr const char* CLASS_NAME = "arc.system.debug.watch.Tracker";
};

}  // namespace arc

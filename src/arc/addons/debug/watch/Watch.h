#pragma once

#include "arc/addons/debug/Window.h"

namespace arc {

/// A debugger window for watched values; it has no content of its own, and is made with the window's arguments
/// (an omitted one keeps the window's default).
class Watch : public Window {
public:
    static constexpr const char* CLASS_NAME = "arc.system.debug.watch.Watch";
};

}  // namespace arc

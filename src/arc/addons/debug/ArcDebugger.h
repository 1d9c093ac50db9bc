#pragma once

#include "dais/display/Sprite.h"

namespace arc {

/// The debugger's root: an empty display container under which a program that wants the debugger puts its windows.
/// The debugger's own code takes every object below one of these for part of the debugger.
class ArcDebugger : public dais::Sprite {
public:
    static constexpr const char* CLASS_NAME = "arc.system.debug.ArcDebugger";
};

}  // namespace arc

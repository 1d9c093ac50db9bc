#pragma once

#include "arc/addons/debug/Tooltip.h"

namespace arc {

/// Forgets the tooltips a test made, as a fresh start of the program would have none.
struct TooltipTestAccess {
    static void forgetAll() { Tooltip::_tooltips.clear(); }
};

}  // namespace arc

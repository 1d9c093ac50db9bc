#include "arc/system/frontEnds/DebuggerFrontEnd.h"

#include "arc/math/ArcDebugText.h"

namespace arc {

void DebuggerFrontEnd::construct() {
    drawDebugChanged = lang::make<ArcSignal0>();
    visibilityChanged = lang::make<ArcSignal0>();
}

// The debug-string formatter keeps the one stored value, so both read the same precision.
int DebuggerFrontEnd::get_precision() const {
    return ArcDebugText::get_precision();
}

int DebuggerFrontEnd::set_precision(int value) {
    return ArcDebugText::set_precision(value);
}

bool DebuggerFrontEnd::set_drawDebug(bool value) {
    if (value == drawDebug_) return drawDebug_;
    return drawDebug_ = value;
}

bool DebuggerFrontEnd::set_visible(bool value) {
    if (value == visible_) return visible_;
    return visible_ = value;
}

}  // namespace arc

#include "arc/system/frontEnds/VCRFrontEnd.h"

#include "arc/ArcG.h"
#include "arc/input/mouse/ArcMouse.h"
#include "dais/ui/Mouse.h"

namespace arc {

namespace {

/// With the system's cursor in use the cursor is left as it is.
bool systemCursorInUse() {
    return ArcG::mouse && ArcG::mouse->get_useSystemCursor();
}

}  // namespace

void VCRFrontEnd::pause() {
    if (paused) return;
    if (!systemCursorInUse()) dais::Mouse::show();
    paused = true;
}

void VCRFrontEnd::resume() {
    if (!paused) return;
    if (!systemCursorInUse()) dais::Mouse::hide();
    paused = false;
}

}  // namespace arc

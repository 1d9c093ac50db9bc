#include "arc/system/frontEnds/VCRFrontEnd.h"

#include "arc/ArcG.h"
#include "dais/ui/Mouse.h"

namespace arc {

void VCRFrontEnd::pause() {
    if (paused) return;
    if (!ArcG::useSystemCursor()) dais::Mouse::show();
    paused = true;
}

void VCRFrontEnd::resume() {
    if (!paused) return;
    if (!ArcG::useSystemCursor()) dais::Mouse::hide();
    paused = false;
}

}  // namespace arc

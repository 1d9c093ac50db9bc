/*
 * Forwards cursor visibility to the platform layer and keeps no state of its own.
 */
#include "dais/ui/Mouse.h"

#include "keel/System.h"

namespace dais {

void Mouse::show() {
    keel::System::showCursor(true);
}
void Mouse::hide() {
    keel::System::showCursor(false);
}
bool Mouse::isShown() {
    return keel::System::cursorShown();
}

}  // namespace dais

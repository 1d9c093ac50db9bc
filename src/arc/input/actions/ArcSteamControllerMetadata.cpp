/*
 * Gives each new controller record its own ArcInput, constructed with 0.
 */
#include "arc/input/actions/ArcSteamControllerMetadata.h"

#include "arc/input/ArcInput.h"

namespace arc {

void ArcSteamControllerMetadata::construct() {
    connected = lang::make<ArcInput>(0);
}

}  // namespace arc

/*
 * Keeps one process-wide signal, made on first use, through which globalLock dispatches type bits.
 */
#include "arc/addons/util/ArcFSMStackSignal.h"

namespace arc {

void ArcFSMStackSignal::globalLock(int type) {
    lockSignal().dispatch(type);
}

ArcSignal1<int>& ArcFSMStackSignal::lockSignal() {
    static ArcSignal1<int> signal;
    return signal;
}

}  // namespace arc

#include "arc/SignalFrontEnd.h"

namespace arc {

void SignalFrontEnd::construct() {
    preStateSwitch = make<ArcSignal0>();
    postStateSwitch = make<ArcSignal0>();
    preStateCreate = make<StateSignal>();
    gameResized = make<ArcSignal2<int, int>>();
    preGameReset = make<ArcSignal0>();
    postGameReset = make<ArcSignal0>();
    preGameStart = make<ArcSignal0>();
    postGameStart = make<ArcSignal0>();
    preUpdate = make<ArcSignal0>();
    postUpdate = make<ArcSignal0>();
    preDraw = make<ArcSignal0>();
    postDraw = make<ArcSignal0>();
    focusGained = make<ArcSignal0>();
    focusLost = make<ArcSignal0>();
}

}  // namespace arc

/*
 * Gives the signal front end a separate new signal object for each of its slots, so listeners can
 * connect to any of them once construction is over.
 */
#include "arc/SignalFrontEnd.h"

namespace arc {

void SignalFrontEnd::construct() {
    preStateSwitch = lang::make<ArcSignal0>();
    postStateSwitch = lang::make<ArcSignal0>();
    // Unlike the payload-free signals around it, this one hands its listeners a state.
    preStateCreate = lang::make<StateSignal>();
    gameResized = lang::make<ArcSignal2<int, int>>();
    preGameReset = lang::make<ArcSignal0>();
    postGameReset = lang::make<ArcSignal0>();
    preGameStart = lang::make<ArcSignal0>();
    postGameStart = lang::make<ArcSignal0>();
    preUpdate = lang::make<ArcSignal0>();
    postUpdate = lang::make<ArcSignal0>();
    preDraw = lang::make<ArcSignal0>();
    postDraw = lang::make<ArcSignal0>();
    focusGained = lang::make<ArcSignal0>();
    focusLost = lang::make<ArcSignal0>();
}

}  // namespace arc

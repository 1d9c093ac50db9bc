#include "arc/ArcState.h"

#include "arc/ArcG.h"
#include "arc/ArcSubState.h"
#include "arc/system/frontEnds/CameraFrontEnd.h"
#include "arc/system/frontEnds/InputFrontEnd.h"
#include "lang/CallOut.h"

namespace arc {

void ArcState::construct(int maxSize) {
    persistentUpdate = false;
    persistentDraw = true;
    destroySubStates = true;
    _requestSubStateReset = false;
    ArcTypedGroup<ArcBasic>::construct(maxSize);
}

void ArcState::tryUpdate(double elapsed) {
    if (isDestroyed()) return;
    // The update, a substate's callbacks or its create may destroy this state or make its owner drop it.
    lang::CallOut guard(*this);
    if (persistentUpdate || !subState) {
        update(elapsed);
        if (guard.destroyed()) return;
    }
    if (_requestSubStateReset) {
        resetSubState();
        if (guard.destroyed()) return;
    }
    // The substate holds itself for its step: its update may close it and so drop this state's reference.
    if (subState) subState->tryUpdate(elapsed);
}

void ArcState::draw() {
    if (persistentDraw || !subState) ArcTypedGroup<ArcBasic>::draw();
    if (auto open = subState) open->draw();
}

void ArcState::openSubState(const std::shared_ptr<ArcSubState>& requested) {
    _requestedSubState = requested;
    _requestSubStateReset = true;
}

void ArcState::closeSubState() {
    _requestSubStateReset = true;
}

void ArcState::resetSubState() {
    // Each call out (the close callback, the substate's destroy and create, the open callback) may destroy this
    // state or make its owner drop it: the change stops there.
    _requestSubStateReset = false;
    lang::CallOut guard(*this);
    if (auto closing = subState) {
        closing->closeCallback.callIfSet();
        if (guard.destroyed()) return;
        if (destroySubStates) closing->destroy();
        if (guard.destroyed()) return;
    }
    // A substate asked for while the old one closed is the one that opens now: its request is carried out here.
    subState = _requestedSubState;
    _requestedSubState = nullptr;
    _requestSubStateReset = false;
    if (auto opening = subState) {
        if (!persistentUpdate && ArcG::inputs) ArcG::inputs->onStateSwitch();
        opening->_parentState = weakSelf<ArcState>();
        if (!opening->_created) {
            opening->_created = true;
            opening->create();
            if (guard.destroyed()) return;
        }
        opening->openCallback.callIfSet();
    }
}

bool ArcState::switchTo(const std::shared_ptr<ArcState>&) {
    return true;
}

void ArcState::onDestroy() {
    if (subState) {
        auto open = subState;
        subState = nullptr;
        open->destroy();
    }
    ArcTypedGroup<ArcBasic>::onDestroy();
}

uint32_t ArcState::get_bgColor() const {
    return ArcG::cameras->get_bgColor();
}

uint32_t ArcState::set_bgColor(uint32_t color) {
    return ArcG::cameras->set_bgColor(color);
}

}  // namespace arc

#include "arc/ArcState.h"

#include "arc/ArcG.h"
#include "arc/ArcSubState.h"
#include "arc/system/frontEnds/CameraFrontEnd.h"
#include "arc/system/frontEnds/InputFrontEnd.h"

namespace arc {

void ArcState::construct(int maxSize) {
    persistentUpdate = false;
    persistentDraw = true;
    destroySubStates = true;
    _requestSubStateReset = false;
    ArcTypedGroup<ArcBasic>::construct(maxSize);
}

void ArcState::tryUpdate(double elapsed) {
    if (persistentUpdate || !subState) update(elapsed);
    if (_requestSubStateReset) {
        _requestSubStateReset = false;
        resetSubState();
    }
    // Held here: the substate's update may close it and so drop the parent's reference.
    if (auto open = subState) open->tryUpdate(elapsed);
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
    if (auto closing = subState) {
        if (closing->closeCallback) closing->closeCallback();
        if (destroySubStates) closing->destroy();
    }
    subState = _requestedSubState;
    _requestedSubState = nullptr;
    if (auto opening = subState) {
        if (!persistentUpdate && ArcG::inputs) ArcG::inputs->onStateSwitch();
        opening->_parentState = this;
        if (!opening->_created) {
            opening->_created = true;
            opening->create();
        }
        if (opening->openCallback) opening->openCallback();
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

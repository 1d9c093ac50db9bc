#include "arc/ArcSubState.h"

#include "arc/ArcCamera.h"
#include "arc/ArcG.h"

namespace arc {

void ArcSubState::construct(uint32_t bgColor) {
    _created = false;
    ArcState::construct();
    openCallback = nullptr;
    closeCallback = nullptr;
    set_bgColor(bgColor);
}

void ArcSubState::close() {
    if (_parentState && _parentState->subState.get() == this) _parentState->closeSubState();
}

void ArcSubState::draw() {
    if (ArcG::renderBlit) {
        auto cameras = get_cameras();
        for (size_t i = 0; cameras && i < cameras->size(); ++i) (*cameras)[i]->fill(_bgColor);
    }
    ArcState::draw();
}

void ArcSubState::destroy() {
    ArcState::destroy();
    closeCallback = nullptr;
    openCallback = nullptr;
    _parentState = nullptr;
}

uint32_t ArcSubState::set_bgColor(uint32_t color) {
    _bgColor = color;
    return color;
}

}  // namespace arc

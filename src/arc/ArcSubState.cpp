#include "arc/ArcSubState.h"

#include "arc/ArcCamera.h"
#include "arc/ArcG.h"
#include "arc/system/ArcBGSprite.h"

namespace arc {

void ArcSubState::construct(uint32_t bgColor) {
    _created = false;
    ArcState::construct();
    openCallback = nullptr;
    closeCallback = nullptr;
    if (ArcG::renderTile) _bgSprite = lang::make<ArcBGSprite>();
    set_bgColor(bgColor);
}

void ArcSubState::close() {
    auto parent = _parentState.lock();
    if (parent && parent->subState.get() == this) parent->closeSubState();
}

void ArcSubState::draw() {
    if (ArcG::renderBlit) {
        auto cameras = get_cameras();
        for (size_t i = 0; cameras && i < cameras->size(); ++i) (*cameras)[i]->fill(_bgColor);
    } else if (_bgSprite) {
        _bgSprite->draw();
    }
    ArcState::draw();
}

void ArcSubState::onDestroy() {
    ArcState::onDestroy();
    closeCallback = nullptr;
    openCallback = nullptr;
    _parentState.reset();
    // Destroyed, not only dropped: its unique graphic leaves the cache only once its use ends, and a game opens a
    // substate for every pause and count-down.
    if (_bgSprite) _bgSprite->destroy();
    _bgSprite = nullptr;
}

uint32_t ArcSubState::set_bgColor(uint32_t color) {
    if (ArcG::renderTile && _bgSprite) _bgSprite->setPixel(color);
    _bgColor = color;
    return color;
}

}  // namespace arc

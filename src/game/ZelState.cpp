#include "game/ZelState.h"

#include <string>

#include "arc/ArcCamera.h"
#include "arc/ArcG.h"
#include "arc/ArcSprite.h"
#include "arc/input/mouse/ArcMouse.h"
#include "arc/util/ArcTimer.h"
#include "game/MenuState.h"
#include "game/Reg.h"
#include "game/helpers/Controller.h"

namespace game {

void ZelState::create() {
    ArcState::create();
    if (arc::ArcG::get_mouse()) arc::ArcG::get_mouse()->set_visible(false);
    arc::ArcG::autoPause = false;
    Reg::init();
    _logos.clear();
    MenuState::decodeBackdropsAhead();
    _zelLogo = arc::make<arc::ArcSprite>(0, 0, std::string("assets/images/zel_splash.png"));
    _pirelLogo = arc::make<arc::ArcSprite>(0, 0, std::string("assets/images/pirel.png"));
    _logos.push_back(_zelLogo);
    _logos.push_back(_pirelLogo);
    _timer = arc::make<arc::ArcTimer>();
    add(_logos[0]);
    _timer->start(LOGO_TIME, arc::ArcTimer::Callback::bind(this, &ZelState::onTimerUp), 1);
    arc::ArcG::camera->fade(0xFF000000, 0.2, true);
}

void ZelState::update(double elapsed) {
    ArcState::update(elapsed);
}

void ZelState::onTimerUp(arc::ArcTimer* timer) {
    helpers::Controller::checkForGamepad();
    if (_current < static_cast<int>(_logos.size())) {
        add(_logos[_current]);
        ++_current;
        timer->reset(LOGO_TIME);
        return;
    }
    arc::ArcG::switchState(arc::make<MenuState>());
}

void ZelState::destroy() {
    if (_timer) _timer->cancel();
    _timer = nullptr;
    _logos.clear();
    _zelLogo = nullptr;
    _pirelLogo = nullptr;
    ArcState::destroy();
}

}  // namespace game

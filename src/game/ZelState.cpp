#include "game/ZelState.h"

#include <string>
#include <utility>
#include <vector>

#include "arc/ArcCamera.h"
#include "arc/ArcG.h"
#include "arc/ArcSprite.h"
#include "arc/input/mouse/ArcMouse.h"
#include "arc/tweens/ArcTimer.h"
#include "game/MenuState.h"
#include "game/Reg.h"
#include "game/helpers/Controller.h"
#include "game/shaders/Flash.h"

namespace game {
namespace {

constexpr double FADE_TIME = 0.2;

/// What the stages draw that the logos and the title do not: sprite sheets whose width and height each are or are not
/// a power of two, plain and through the flash shader of the players, robots and HUD.
std::vector<std::shared_ptr<arc::ArcSprite>> stageLooks() {
    std::vector<std::shared_ptr<arc::ArcSprite>> looks;
    for (auto [width, height] : {std::pair{16, 16}, std::pair{176, 16}, std::pair{16, 22}, std::pair{192, 22}}) {
        for (bool flashing : {false, true}) {
            auto look = lang::make<arc::ArcSprite>(0, 0);
            look->makeGraphic(width, height, 0xFFFFFFFF);
            if (flashing) look->set_shader(lang::make<shaders::Flash>());
            looks.push_back(look);
        }
    }
    return looks;
}

}  // namespace

void ZelState::create() {
    ArcState::create();
    if (arc::ArcG::get_mouse()) arc::ArcG::get_mouse()->set_visible(false);
    arc::ArcG::autoPause = false;
    Reg::init();
    _logos.clear();
    MenuState::decodeBackdropsAhead();
    _zelLogo = lang::make<arc::ArcSprite>(0, 0, std::string("assets/images/zel_splash.png"));
    _pirelLogo = lang::make<arc::ArcSprite>(0, 0, std::string("assets/images/pirel.png"));
    _logos.push_back(_zelLogo);
    _logos.push_back(_pirelLogo);
    _timer = lang::make<arc::ArcTimer>();
    add(_logos[0]);
    _timer->start(LOGO_TIME, arc::ArcTimer::Callback::bind(this, &ZelState::onTimerUp), 1);
    arc::ArcG::camera->fade(0xFF000000, FADE_TIME, true);
    // On the first start after an install or a driver update, the GL driver compiles a shader variant the first
    // time a program draws a new kind of texture, which would stall the first frames of "Start Game". The logo hides
    // that work instead: once it has faded in, one such draw a frame, behind it.
    _warmups = stageLooks();
    _shown = 0;
}

void ZelState::update(double elapsed) {
    ArcState::update(elapsed);
    warmNextShader(elapsed);
}

void ZelState::warmNextShader(double elapsed) {
    _shown += elapsed;
    if (_warming) {
        remove(_warming, true);
        _warming->destroy();
        _warming = nullptr;
    }
    if (_warmups.empty() || _shown <= FADE_TIME) return;
    _warming = _warmups.back();
    _warmups.pop_back();
    insert(0, _warming);
}

void ZelState::onTimerUp(arc::ArcTimer* timer) {
    helpers::Controller::checkForGamepad();
    if (_current < static_cast<int>(_logos.size())) {
        add(_logos[_current]);
        ++_current;
        timer->reset(LOGO_TIME);
        return;
    }
    arc::ArcG::switchState(lang::make<MenuState>());
}

void ZelState::onDestroy() {
    if (_timer) _timer->cancel();
    _timer = nullptr;
    _warmups.clear();
    _warming = nullptr;
    _logos.clear();
    _zelLogo = nullptr;
    _pirelLogo = nullptr;
    ArcState::onDestroy();
}

}  // namespace game

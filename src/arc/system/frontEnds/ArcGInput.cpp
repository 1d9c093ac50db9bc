// The facade's input part makes the input managers and registers them with the input front end. It is built here,
// next to that front end, so the engine's root files include nothing of the input area.
#include "arc/ArcG.h"

#include "arc/ArcGame.h"
#include "arc/input/actions/ArcSteamController.h"
#include "arc/input/gamepad/ArcGamepadManager.h"
#include "arc/input/keyboard/ArcKeyboard.h"
#include "arc/input/mouse/ArcMouse.h"
#include "arc/system/frontEnds/InputFrontEnd.h"

namespace arc {

void ArcG::staticInitInput() {
    ArcSteamController::staticInit();
}

void ArcG::initInput() {
    keys = inputs->add(lang::make<ArcKeyboard>());
    // The mouse registers itself through set_mouse as well, which finds a mouse registered already.
    set_mouse(inputs->add(lang::make<ArcMouse>(game->_inputContainer)));
    gamepads = inputs->add(lang::make<ArcGamepadManager>());
}

std::shared_ptr<ArcMouse> ArcG::set_mouse(const std::shared_ptr<ArcMouse>& newMouse) {
    if (!mouse) {
        mouse = inputs->add(newMouse);
        return mouse;
    }
    if (!inputs->replace(mouse, newMouse)) return mouse;
    std::shared_ptr<ArcMouse> old = mouse;
    mouse = newMouse;
    old->destroy();
    return newMouse;
}

}  // namespace arc

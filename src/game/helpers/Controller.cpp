/*
 * Answers input questions by joining up to three sources with a short-circuit OR: a keyboard key,
 * a button of the chosen gamepad and, for directions, its left stick. The state is static and
 * shared by all callers: a weak link to the pad, two flags and six remappable ids. `staticInit`
 * must run first, since the ids are 0 until it stores the start values, and `checkForGamepad`
 * picks up a new pad or drops a lost one only when it is called. Pad reads go through `pad()`,
 * which yields null for a missing pad, so keyboard play needs no special case.
 */
#include "game/helpers/Controller.h"

#include "arc/ArcG.h"
#include "arc/input/ArcInput.h"
#include "arc/input/gamepad/ArcGamepad.h"
#include "arc/input/gamepad/ArcGamepadAnalogStick.h"
#include "arc/input/gamepad/ArcGamepadInputID.h"
#include "arc/input/gamepad/ArcGamepadManager.h"
#include "arc/input/gamepad/lists/ArcGamepadAnalogList.h"
#include "arc/input/gamepad/lists/ArcGamepadAnalogStateList.h"
#include "arc/input/gamepad/mappings/ArcGamepadMapping.h"
#include "arc/input/keyboard/ArcKey.h"
#include "arc/input/keyboard/ArcKeyboard.h"

namespace game::helpers {

using arc::ArcGamepadInputID;
using arc::ArcKey;

namespace {

constexpr int JUST_RELEASED = arc::ArcInput::JUST_RELEASED;
constexpr int PRESSED = arc::ArcInput::PRESSED;
constexpr int JUST_PRESSED = arc::ArcInput::JUST_PRESSED;

constexpr int DEFAULT_ID_SPEER = ArcKey::X;
constexpr int DEFAULT_ID_JUMP = ArcKey::C;
constexpr int DEFAULT_ID_RESET = ArcKey::R;
constexpr int DEFAULT_ID_PAD_SPEER = ArcGamepadInputID::X;
constexpr int DEFAULT_ID_PAD_JUMP = ArcGamepadInputID::A;
constexpr int DEFAULT_ID_PAD_RESET = ArcGamepadInputID::Y;

// thresholds of the stick parts: a plain push, and a push in the step the axis left its rest
constexpr double PUSHED = 0.3;
// It can be lower than `PUSHED` since it is read only together with a just-moved test. An x of
// -0.2 in the step the axis leaves its rest makes `stickJustPushedLeft` true while
// `stickPushedLeft` is still false.
constexpr double JUST_PUSHED = 0.1;

bool key(int code, int state) {
    return arc::ArcG::keys && arc::ArcG::keys->checkStatus(code, state);
}

/// The chosen pad while it is still plugged in: a removed pad is destroyed and must not be read.
std::shared_ptr<arc::ArcGamepad> pad() {
    // The lock turns the weak link into a shared pointer, and callers keep the result in a local
    // so the pad cannot be freed between their reads. A pad unplugged since the last
    // `checkForGamepad` already yields null here, although the flag is still true.
    auto chosen = Controller::get_gamepad();
    return Controller::get_gamepadConnected() && chosen && chosen->connected ? chosen : nullptr;
}

bool button(int inputID, int state) {
    auto p = pad();
    return p && p->checkStatus(inputID, state);
}

// `p` must not be null, as it is read at once. The result is a bare pointer that keeps nothing
// alive, so use it only while `p` is held.
const arc::ArcGamepadAnalogStick* leftStick(arc::ArcGamepad* p) {
    return p->mapping->getAnalogStick(ArcGamepadInputID::LEFT_ANALOG_STICK).get();
}

// Without a pad the value is 0, which lies between the negative and positive thresholds, so no
// direction test can pass.
double stickX() {
    auto p = pad();
    return p ? p->getAnalogXAxisValue(leftStick(p.get())) : 0;
}

// Negative values mean up: `stickJustPushedUp` tests for -0.1 or less, `stickJustPushedDown` for
// 0.1 or more.
double stickY() {
    auto p = pad();
    return p ? p->getYAxisRaw(leftStick(p.get())) : 0;
}

// The axes are asked separately, so a sideways push does not by itself answer an up or down query.
// A pad whose mapping yields no left stick answers false here.
bool xJustMoved() {
    auto p = pad();
    return p && leftStick(p.get()) && p->analog->justMoved->get_LEFT_STICK_X();
}

bool yJustMoved() {
    auto p = pad();
    return p && leftStick(p.get()) && p->analog->justMoved->get_LEFT_STICK_Y();
}

// Concerns the whole stick, not one axis or side: letting it go answers the released queries of
// all four directions in the same step.
bool stickReleased() {
    auto p = pad();
    return p && p->analog->justReleased->get_LEFT_STICK();
}

// Zero counts as a real id and is kept: `orDefault(0, start)` gives 0, `orDefault(-1, start)`
// gives `start`.
int orDefault(int value, int start) {
    return value >= 0 ? value : start;
}

}  // namespace

void Controller::staticInit() {
    _gamepad.reset();
    _gamepadConnected = false;
    forceDisableGamepad = false;
    restoreDefaultMappings();
}

void Controller::checkForGamepad() {
    // Dropping a lost pad clears the flag, so the guard below lets this same call search for a
    // replacement. In the other order the stale flag would end the call before the pad was
    // dropped.
    if (_gamepadConnected && !pad()) removeGamepad();
    if (_gamepadConnected || forceDisableGamepad || !arc::ArcG::gamepads) return;
    std::shared_ptr<arc::ArcGamepad> found = arc::ArcG::gamepads->getFirstActiveGamepad();
    // Only a fallback: if an active pad was found, the first pass breaks at once. Otherwise the
    // first non-null entry is taken, so of two idle pads the one listed first wins.
    for (const auto& connected : arc::ArcG::gamepads->gamepadsByArrival()) {
        if (found) break;
        found = connected;
    }
    if (found) setGamepad(found);
}

void Controller::setGamepad(const std::shared_ptr<arc::ArcGamepad>& value) {
    _gamepad = value;
    _gamepadConnected = true;
}

void Controller::removeGamepad() {
    _gamepad.reset();
    _gamepadConnected = false;
}

// False only lifts the block; a pad is chosen by the next `checkForGamepad`, not here.
bool Controller::set_forceDisableGamepad(bool value) {
    if (value) removeGamepad();
    forceDisableGamepad = value;
    return value;
}

// Like the other id setters, this returns the id stored, not the argument: `set_ID_Speer(-1)`
// returns `DEFAULT_ID_SPEER`.
int Controller::set_ID_Speer(int value) {
    return ID_Speer = orDefault(value, DEFAULT_ID_SPEER);
}
int Controller::set_ID_Jump(int value) {
    return ID_Jump = orDefault(value, DEFAULT_ID_JUMP);
}
int Controller::set_ID_Reset(int value) {
    return ID_Reset = orDefault(value, DEFAULT_ID_RESET);
}
int Controller::set_ID_Pad_Speer(int value) {
    return ID_Pad_Speer = orDefault(value, DEFAULT_ID_PAD_SPEER);
}
int Controller::set_ID_Pad_Jump(int value) {
    return ID_Pad_Jump = orDefault(value, DEFAULT_ID_PAD_JUMP);
}
int Controller::set_ID_Pad_Reset(int value) {
    return ID_Pad_Reset = orDefault(value, DEFAULT_ID_PAD_RESET);
}

void Controller::restoreDefaultMappings() {
    set_ID_Speer(DEFAULT_ID_SPEER);
    set_ID_Jump(DEFAULT_ID_JUMP);
    set_ID_Reset(DEFAULT_ID_RESET);
    set_ID_Pad_Speer(DEFAULT_ID_PAD_SPEER);
    set_ID_Pad_Jump(DEFAULT_ID_PAD_JUMP);
    set_ID_Pad_Reset(DEFAULT_ID_PAD_RESET);
}

bool Controller::get_buttonsRemapped() {
    return ID_Speer != DEFAULT_ID_SPEER || ID_Jump != DEFAULT_ID_JUMP || ID_Reset != DEFAULT_ID_RESET ||
           ID_Pad_Speer != DEFAULT_ID_PAD_SPEER || ID_Pad_Jump != DEFAULT_ID_PAD_JUMP ||
           ID_Pad_Reset != DEFAULT_ID_PAD_RESET;
}

bool Controller::justPressedStart() {
    return key(ArcKey::ENTER, JUST_PRESSED) || button(ArcGamepadInputID::START, JUST_PRESSED);
}
// These inputs are fixed, so remapping jump does not move them. With the start mapping, one press
// of C, or of A on the pad, is both confirm and jump.
bool Controller::justPressedConfirm() {
    return key(ArcKey::SPACE, JUST_PRESSED) || key(ArcKey::C, JUST_PRESSED) ||
           button(ArcGamepadInputID::A, JUST_PRESSED);
}
// Pad X is shared: with the start mapping, one press is at once cancel, push and shoot. On the
// keyboard X gives cancel and shoot, while push has S.
bool Controller::justPressedCancel() {
    return key(ArcKey::X, JUST_PRESSED) || button(ArcGamepadInputID::X, JUST_PRESSED);
}
bool Controller::pressedDirection() {
    return key(ArcKey::LEFT, PRESSED) || key(ArcKey::RIGHT, PRESSED);
}
bool Controller::justPressedJump() {
    return key(ID_Jump, JUST_PRESSED) || button(ID_Pad_Jump, JUST_PRESSED);
}
bool Controller::pressedJump() {
    return key(ID_Jump, PRESSED) || button(ID_Pad_Jump, PRESSED);
}
bool Controller::justReleasedJump() {
    return key(ID_Jump, JUST_RELEASED) || button(ID_Pad_Jump, JUST_RELEASED);
}
bool Controller::justPressedPush() {
    return key(ArcKey::S, JUST_PRESSED) || button(ArcGamepadInputID::X, JUST_PRESSED);
}
bool Controller::pressedPush() {
    return key(ArcKey::S, PRESSED) || button(ArcGamepadInputID::X, PRESSED);
}
bool Controller::justReleasedPush() {
    return key(ArcKey::S, JUST_RELEASED) || button(ArcGamepadInputID::X, JUST_RELEASED);
}
// The stick part compares the current position, so it stays true as long as the stick is held at
// -0.3 or beyond.
bool Controller::pressedLeft() {
    return key(ArcKey::LEFT, PRESSED) || button(ArcGamepadInputID::DPAD_LEFT, PRESSED) || stickPushedLeft();
}
bool Controller::justReleasedLeft() {
    return key(ArcKey::LEFT, JUST_RELEASED) || button(ArcGamepadInputID::DPAD_LEFT, JUST_RELEASED) || stickReleased();
}
bool Controller::pressedRight() {
    return key(ArcKey::RIGHT, PRESSED) || button(ArcGamepadInputID::DPAD_RIGHT, PRESSED) || stickPushedRight();
}
bool Controller::justReleasedRight() {
    return key(ArcKey::RIGHT, JUST_RELEASED) || button(ArcGamepadInputID::DPAD_RIGHT, JUST_RELEASED) || stickReleased();
}
bool Controller::justPressedLeft() {
    return key(ArcKey::LEFT, JUST_PRESSED) || button(ArcGamepadInputID::DPAD_LEFT, JUST_PRESSED) ||
           stickJustPushedLeft();
}
bool Controller::justPressedRight() {
    return key(ArcKey::RIGHT, JUST_PRESSED) || button(ArcGamepadInputID::DPAD_RIGHT, JUST_PRESSED) ||
           stickJustPushedRight();
}
bool Controller::justPressedDown() {
    return key(ArcKey::DOWN, JUST_PRESSED) || button(ArcGamepadInputID::DPAD_DOWN, JUST_PRESSED) ||
           stickJustPushedDown();
}
bool Controller::pressedDown() {
    return key(ArcKey::DOWN, PRESSED) || button(ArcGamepadInputID::DPAD_DOWN, PRESSED) || stickJustPushedDown();
}
bool Controller::justReleasedDown() {
    return key(ArcKey::DOWN, JUST_RELEASED) || button(ArcGamepadInputID::DPAD_DOWN, JUST_RELEASED) || stickReleased();
}
bool Controller::justPressedUp() {
    return key(ArcKey::UP, JUST_PRESSED) || button(ArcGamepadInputID::DPAD_UP, JUST_PRESSED) || stickJustPushedUp();
}
bool Controller::pressedUp() {
    return key(ArcKey::UP, PRESSED) || button(ArcGamepadInputID::DPAD_UP, PRESSED) || stickJustPushedUp();
}
bool Controller::justReleasedUp() {
    return key(ArcKey::UP, JUST_RELEASED) || button(ArcGamepadInputID::DPAD_UP, JUST_RELEASED) || stickReleased();
}
bool Controller::justPressedPull() {
    return key(ArcKey::A, JUST_PRESSED) || button(ArcGamepadInputID::B, JUST_PRESSED);
}
bool Controller::pressedPull() {
    return key(ArcKey::A, PRESSED) || button(ArcGamepadInputID::B, PRESSED);
}
bool Controller::justReleasedPull() {
    return key(ArcKey::A, JUST_RELEASED) || button(ArcGamepadInputID::B, JUST_RELEASED);
}
bool Controller::justPressedShoot() {
    return key(ID_Speer, JUST_PRESSED) || button(ID_Pad_Speer, JUST_PRESSED);
}
bool Controller::pressedShoot() {
    return key(ID_Speer, PRESSED) || button(ID_Pad_Speer, PRESSED);
}
bool Controller::justReleasedShoot() {
    return key(ID_Speer, JUST_RELEASED) || button(ID_Pad_Speer, JUST_RELEASED);
}
bool Controller::justPressedPause() {
    return key(ArcKey::ESCAPE, JUST_PRESSED) || button(ArcGamepadInputID::START, JUST_PRESSED);
}
bool Controller::justPressedBack() {
    return key(ArcKey::BACKSPACE, JUST_PRESSED) || button(ArcGamepadInputID::BACK, JUST_PRESSED);
}
bool Controller::pressedBack() {
    return key(ArcKey::BACKSPACE, PRESSED) || button(ArcGamepadInputID::BACK, PRESSED);
}
bool Controller::justReleasedBack() {
    return key(ArcKey::BACKSPACE, JUST_RELEASED) || button(ArcGamepadInputID::BACK, JUST_RELEASED);
}
bool Controller::justPressedSpecial() {
    return key(ArcKey::V, JUST_PRESSED) || button(ArcGamepadInputID::B, JUST_PRESSED);
}
bool Controller::pressedReset() {
    return key(ID_Reset, PRESSED) || button(ID_Pad_Reset, PRESSED);
}
bool Controller::justReleasedReset() {
    return key(ID_Reset, JUST_RELEASED) || button(ID_Pad_Reset, JUST_RELEASED);
}

bool Controller::stickPushedLeft() {
    return stickX() <= -PUSHED;
}
bool Controller::stickPushedRight() {
    return stickX() >= PUSHED;
}
// Both halves are needed: the motion flag has no side, and the position alone would stay true for
// as long as the stick is held.
bool Controller::stickJustPushedLeft() {
    return xJustMoved() && stickX() <= -JUST_PUSHED;
}
bool Controller::stickJustPushedRight() {
    return xJustMoved() && stickX() >= JUST_PUSHED;
}
bool Controller::stickJustPushedUp() {
    return yJustMoved() && stickY() <= -JUST_PUSHED;
}
bool Controller::stickJustPushedDown() {
    return yJustMoved() && stickY() >= JUST_PUSHED;
}
bool Controller::stickJustReleased() {
    return stickReleased();
}

}  // namespace game::helpers

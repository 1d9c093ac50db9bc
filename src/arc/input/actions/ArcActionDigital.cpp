/*
 * Gives an on/off action its bindings and its callback. The add helpers wrap a key, button, wheel
 * direction or watched input in an input object and pass it to `add`. `check` leaves the
 * evaluation to the base and reports a true answer to the callback.
 */
#include "arc/input/actions/ArcActionDigital.h"

#include "arc/input/actions/ArcActionInputDigitalGamepad.h"
#include "arc/input/actions/ArcActionInputDigitalIArcInput.h"
#include "arc/input/actions/ArcActionInputDigitalKeyboard.h"
#include "arc/input/actions/ArcActionInputDigitalMouse.h"
#include "arc/input/actions/ArcActionInputDigitalMouseWheel.h"

namespace arc {

void ArcActionDigital::construct(const std::optional<std::string>& actionName, Callback actionCallback) {
    initAction(ArcInputType::DIGITAL, actionName);
    callback = std::move(actionCallback);
}

// Only the same object is refused a second time: two `addKey` calls with equal arguments build two
// inputs, and both are listed.
std::shared_ptr<ArcActionDigital> ArcActionDigital::add(const std::shared_ptr<ArcActionInputDigital>& input) {
    addGenericInput(input);
    return self<ArcActionDigital>();
}

std::shared_ptr<ArcActionDigital> ArcActionDigital::addKey(int keyCode, int trigger) {
    return add(lang::make<ArcActionInputDigitalKeyboard>(keyCode, trigger));
}

std::shared_ptr<ArcActionDigital> ArcActionDigital::addGamepad(int inputID, int trigger, int gamepadID) {
    return add(lang::make<ArcActionInputDigitalGamepad>(inputID, trigger, gamepadID));
}

std::shared_ptr<ArcActionDigital> ArcActionDigital::addMouse(int buttonID, int trigger) {
    return add(lang::make<ArcActionInputDigitalMouse>(buttonID, trigger));
}

std::shared_ptr<ArcActionDigital> ArcActionDigital::addMouseWheel(bool positive, int trigger) {
    return add(lang::make<ArcActionInputDigitalMouseWheel>(positive, trigger));
}

std::shared_ptr<ArcActionDigital> ArcActionDigital::addInput(const std::shared_ptr<IArcInput>& watched, int trigger) {
    return add(lang::make<ArcActionInputDigitalIArcInput>(watched, trigger));
}

// The base caches the answer, not the call: when `check` runs twice in a triggered frame, the
// callback runs twice.
bool ArcActionDigital::check() {
    return checkAndCall<ArcActionDigital>(callback);
}

void ArcActionDigital::onDestroy() {
    callback = nullptr;
    ArcAction::onDestroy();
}

}  // namespace arc

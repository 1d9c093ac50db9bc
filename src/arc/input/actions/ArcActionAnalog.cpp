/*
 * Binds gamepad controls and mouse movement to an action that carries an x and a y. The add
 * helpers each build one kind of input and hand it to `add`, which returns the action so that
 * calls chain. During an evaluation a matching input offers its pair through `offerAnalogValues`,
 * and the first offer for a value wins. The callback runs after that, so it can read the finished
 * pair.
 */
#include "arc/input/actions/ArcActionAnalog.h"

#include "arc/input/actions/ArcActionInputAnalogClickAndDragMouseMotion.h"
#include "arc/input/actions/ArcActionInputAnalogGamepad.h"
#include "arc/input/actions/ArcActionInputAnalogMouseMotion.h"
#include "arc/input/actions/ArcActionInputAnalogMousePosition.h"
#include "lang/Num.h"

namespace arc {
namespace {

// Shows an absent value as null, whereas `get_x` and `get_y` turn it into 0, so the text tells a
// missing value from a real 0.
std::string valueText(const std::optional<double>& value) {
    return value ? lang::num::formatFloat(*value) : "null";
}

}  // namespace

void ArcActionAnalog::construct(const std::optional<std::string>& actionName, Callback actionCallback) {
    initAction(ArcInputType::ANALOG, actionName);
    callback = std::move(actionCallback);
}

std::shared_ptr<ArcActionAnalog> ArcActionAnalog::add(const std::shared_ptr<ArcActionInputAnalog>& input) {
    addGenericInput(input);
    return self<ArcActionAnalog>();
}

std::shared_ptr<ArcActionAnalog> ArcActionAnalog::addGamepad(int inputID, int trigger, int axis, int gamepadID) {
    return add(lang::make<ArcActionInputAnalogGamepad>(inputID, trigger, axis, gamepadID));
}

std::shared_ptr<ArcActionAnalog> ArcActionAnalog::addMouseMotion(int trigger, int axis, int pixelsPerUnit,
                                                                 double deadZone, bool invertY, bool invertX) {
    // Both flags are bool, so swapping them would still compile; the vertical one goes first here
    // and in the input's `construct`.
    return add(lang::make<ArcActionInputAnalogMouseMotion>(trigger, axis, pixelsPerUnit, deadZone, invertY, invertX));
}

std::shared_ptr<ArcActionAnalog> ArcActionAnalog::addMouseClickAndDragMotion(int buttonID, int trigger, int axis,
                                                                             int pixelsPerUnit, double deadZone,
                                                                             bool invertY, bool invertX) {
    return add(lang::make<ArcActionInputAnalogClickAndDragMouseMotion>(buttonID, trigger, axis, pixelsPerUnit, deadZone,
                                                                       invertY, invertX));
}

std::shared_ptr<ArcActionAnalog> ArcActionAnalog::addMousePosition(int trigger, int axis) {
    return add(lang::make<ArcActionInputAnalogMousePosition>(trigger, axis));
}

void ArcActionAnalog::update() {
    // Offers fill only empty values, so without this step the pair of an earlier frame would stay
    // and block the new one.
    clearAnalogValues();
    ArcAction::update();
}

bool ArcActionAnalog::check() {
    return checkAndCall<ArcActionAnalog>(callback);
}

void ArcActionAnalog::onDestroy() {
    callback = nullptr;
    ArcAction::onDestroy();
}

std::string ArcActionAnalog::toString() const {
    return ArcAction::toString() + " x/y:" + valueText(analogX()) + "," + valueText(analogY());
}

}  // namespace arc

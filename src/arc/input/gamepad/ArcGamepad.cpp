/*
 * Turns the polled control values of one device into button states and answers queries about them.
 * Each `update` stores the raw values in `buttons`, presses or releases them against the dead
 * zone, lets stick axes drive extra direction buttons, and then advances every button once. Press
 * queries read those stored buttons, while axis queries read the device again at the time of the
 * call. Logical inputs are first translated to raw indexes by `mapping`, which therefore has to be
 * set before they are asked.
 */
#include "arc/input/gamepad/ArcGamepad.h"

#include <cmath>

#include "arc/input/gamepad/ArcGamepadAnalogStick.h"
#include "arc/input/gamepad/ArcGamepadButton.h"
#include "arc/input/gamepad/ArcGamepadInputID.h"
#include "arc/input/gamepad/ArcGamepadLayout.h"
#include "arc/input/gamepad/ArcGamepadManager.h"
#include "arc/input/gamepad/lists/ArcGamepadAnalogList.h"
#include "arc/input/gamepad/lists/ArcGamepadButtonList.h"
#include "arc/input/gamepad/lists/ArcGamepadMotionValueList.h"
#include "arc/input/gamepad/lists/ArcGamepadPointerValueList.h"
#include "arc/input/gamepad/mappings/LogitechMapping.h"
#include "arc/input/gamepad/mappings/MFiMapping.h"
#include "arc/input/gamepad/mappings/MayflashWiiRemoteMapping.h"
#include "arc/input/gamepad/mappings/OUYAMapping.h"
#include "arc/input/gamepad/mappings/PS4Mapping.h"
#include "arc/input/gamepad/mappings/PSVitaMapping.h"
#include "arc/input/gamepad/mappings/WiiRemoteMapping.h"
#include "arc/input/gamepad/mappings/XInputMapping.h"
#include "arc/math/ArcPoint.h"
#include "arc/util/ArcStringUtil.h"
#include "arc/util/LabelValuePair.h"
#include "dais/ui/GameInputControl.h"
#include "dais/ui/GameInputDevice.h"
#include "keel/input/GameInputDevice.h"

namespace arc {
namespace {

constexpr int AXIS_COUNT = 6;

}  // namespace

void ArcGamepad::construct(int index, ArcGamepadManager* owner, ArcGamepadModel model,
                           ArcGamepadAttachment attachment) {
    buttons.clear();
    _deadZone = 0.15;
    axisActive = false;
    axis.assign(AXIS_COUNT, 0.0);
    deadZoneMode = ArcGamepadDeadZoneMode::INDEPENDENT_AXES;
    connected = true;
    id = index;
    manager = owner;
    pressed = lang::make<ArcGamepadButtonList>(ArcInput::PRESSED, this);
    released = lang::make<ArcGamepadButtonList>(ArcInput::RELEASED, this);
    justPressed = lang::make<ArcGamepadButtonList>(ArcInput::JUST_PRESSED, this);
    justReleased = lang::make<ArcGamepadButtonList>(ArcInput::JUST_RELEASED, this);
    analog = lang::make<ArcGamepadAnalogList>(this);
    motion = lang::make<ArcGamepadMotionValueList>(this);
    pointer = lang::make<ArcGamepadPointerValueList>(this);
    attachment_ = attachment;
    // Has to follow the assignment of `attachment_`, because the new mapping is made with it.
    set_model(model);
    detectedModel = model;
}

// identity and set-up

ArcGamepadModel ArcGamepad::set_model(ArcGamepadModel model) {
    model_ = model;
    mapping = createMappingForModel(model);
    // Last, because the layout is worked out from the mapping just stored.
    layOutDevice();
    return model;
}

ArcGamepadAttachment ArcGamepad::set_attachment(ArcGamepadAttachment attachment) {
    attachment_ = attachment;
    // The existing mapping is changed in place here, whereas `set_model` makes a new one.
    if (mapping) mapping->set_attachment(attachment);
    layOutDevice();
    return attachment;
}

bool ArcGamepad::layOutDevice() {
    if (!_device || !mapping || !_device->get_native().isGameController()) return true;
    auto order = ArcGamepadLayout::forMapping(*mapping);
    // An empty order is passed when nothing fits, so that an order set for an earlier mapping does
    // not stay in force.
    _device->setControlOrder(order.value_or(std::vector<keel::StandardControl>{}));
    return order.has_value();
}

double ArcGamepad::get_deadZone() const {
    // Tests whether a global value is present, not its size, so a global dead zone of 0 also
    // overrides the gamepad's own.
    if (manager && manager->globalDeadZone) return *manager->globalDeadZone;
    return _deadZone;
}

double ArcGamepad::set_deadZone(double value) {
    _deadZone = value;
    return value;
}

std::optional<std::string> ArcGamepad::get_name() const {
    if (!_device) return std::nullopt;
    return _device->get_name();
}

std::shared_ptr<ArcGamepadMapping> ArcGamepad::createMappingForModel(ArcGamepadModel model) const {
    switch (model) {
        case ArcGamepadModel::LOGITECH:
            return lang::make<LogitechMapping>(attachment_);
        case ArcGamepadModel::OUYA:
            return lang::make<OUYAMapping>(attachment_);
        case ArcGamepadModel::PS4:
            return lang::make<PS4Mapping>(attachment_);
        case ArcGamepadModel::PSVITA:
            return lang::make<PSVitaMapping>(attachment_);
        case ArcGamepadModel::MAYFLASH_WII_REMOTE:
            return lang::make<MayflashWiiRemoteMapping>(attachment_);
        case ArcGamepadModel::WII_REMOTE:
            return lang::make<WiiRemoteMapping>(attachment_);
        case ArcGamepadModel::MFI:
            return lang::make<MFiMapping>(attachment_);
        case ArcGamepadModel::XINPUT:
        case ArcGamepadModel::UNKNOWN:
            break;
    }
    return lang::make<XInputMapping>(attachment_);
}

// per step

void ArcGamepad::update() {
    if (!_device || !connected) return;
    int count = _device->get_numControls();
    for (int i = 0; i < count; ++i) {
        double                            value = _device->getControlAt(i)->get_value();
        // Never null, as i is at least 0; the first pass makes the missing buttons.
        std::shared_ptr<ArcGamepadButton> button = getButton(i);
        // Must run before the stored value is overwritten, because a threshold crossing is found
        // by comparing the new value with the previous one.
        if (isAxisForAnalogStick(i)) handleAxisMove(i, value, button->value);
        button->value = value;
        // The sign is ignored: with a dead zone of 0.15 an axis at -0.4 presses its button, and
        // one at 0.1 releases it.
        double magnitude = std::abs(value);
        double deadZone = get_deadZone();
        // On the dead zone's edge the button keeps its state, except at rest: with no dead zone a control let go
        // would otherwise never be released.
        if (deadZone > magnitude || magnitude == 0) {
            button->release();
        } else if (magnitude > deadZone) {
            button->press();
        }
    }
    // Runs over the whole list, not just the polled controls, so that buttons made for stick
    // directions advance too. Slots never asked for are empty and are skipped.
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (buttons[i]) buttons[i]->update();
    }
}

void ArcGamepad::reset() {
    for (const auto& button : buttons) {
        if (button) button->reset();
    }
    for (double& value : axis) value = 0;
}

void ArcGamepad::onDestroy() {
    // `update` tests this flag, so a later call does nothing even though the device pointer is
    // still held.
    connected = false;
    buttons.clear();
    buttons.shrink_to_fit();
    axis.clear();
    // From here on `get_deadZone` falls back to the gamepad's own value.
    manager = nullptr;
}

std::string ArcGamepad::toString() const {
    return ArcStringUtil::getDebugString({
        LabelValuePair::weak("id", id),
        LabelValuePair::weak("model", arc::toString(model_)),
        LabelValuePair::weak("deadZone", get_deadZone()),
    });
}

// press states

ArcGamepadButton* ArcGamepad::buttonAt(int rawID) const {
    // Unsigned, so -1 and every other negative index fall outside.
    if (static_cast<unsigned>(rawID) >= buttons.size()) return nullptr;
    return buttons[static_cast<size_t>(rawID)].get();
}

// Null for a number that is none of the four states, which `checkStatus` turns into false.
const ArcGamepadButtonList* ArcGamepad::listOf(int status) const {
    switch (status) {
        case ArcInput::PRESSED:
            return pressed.get();
        case ArcInput::JUST_PRESSED:
            return justPressed.get();
        case ArcInput::RELEASED:
            return released.get();
        case ArcInput::JUST_RELEASED:
            return justReleased.get();
        default:
            return nullptr;
    }
}

bool ArcGamepad::checkStatus(int inputID, int status) const {
    // These two ask about the gamepad as a whole and have no button of their own, so they are
    // handled before the mapping is consulted.
    if (inputID == ArcGamepadInputID::ANY || inputID == ArcGamepadInputID::NONE) {
        const ArcGamepadButtonList* list = listOf(status);
        if (!list) return false;
        return inputID == ArcGamepadInputID::ANY ? list->get_ANY() : list->get_NONE();
    }
    return checkStatusRaw(mapping->getRawID(inputID), status);
}

bool ArcGamepad::checkStatusRaw(int rawID, int status) const {
    ArcGamepadButton* button = buttonAt(rawID);
    return button && button->current == status;
}

bool ArcGamepad::anyButton(int state) const {
    for (const auto& button : buttons) {
        if (button && button->hasState(state)) return true;
    }
    return false;
}

bool ArcGamepad::anyInput() const {
    if (anyButton()) return true;
    for (double value : axis) {
        if (value != 0) return true;
    }
    return false;
}

// Stops at the first button that passes the test. Indexes without a button are skipped, so an
// empty list gives false.
template <class Test>
bool ArcGamepad::anyRaw(const std::vector<int>& rawIDs, Test test) const {
    for (int rawID : rawIDs) {
        ArcGamepadButton* button = buttonAt(rawID);
        if (button && test(*button)) return true;
    }
    return false;
}

// The same search as `anyRaw`, with each logical input translated first; one that the mapping
// answers with a negative index finds no button and is skipped.
template <class Test>
bool ArcGamepad::anyMapped(const std::vector<int>& inputIDs, Test test) const {
    for (int inputID : inputIDs) {
        ArcGamepadButton* button = buttonAt(mapping->getRawID(inputID));
        if (button && test(*button)) return true;
    }
    return false;
}

namespace {

// Wider than the two tests below, which compare `current` with a single state: a button in its
// first pressed step counts as down too.
bool isDown(const ArcGamepadButton& button) {
    return button.get_pressed();
}
bool isJustDown(const ArcGamepadButton& button) {
    return button.current == ArcInput::JUST_PRESSED;
}
bool isJustUp(const ArcGamepadButton& button) {
    return button.current == ArcInput::JUST_RELEASED;
}

}  // namespace

bool ArcGamepad::anyPressed(const std::vector<int>& inputIDs) const {
    return anyMapped(inputIDs, isDown);
}

bool ArcGamepad::anyJustPressed(const std::vector<int>& inputIDs) const {
    return anyMapped(inputIDs, isJustDown);
}

bool ArcGamepad::anyJustReleased(const std::vector<int>& inputIDs) const {
    return anyMapped(inputIDs, isJustUp);
}

bool ArcGamepad::anyPressedRaw(const std::vector<int>& rawIDs) const {
    return anyRaw(rawIDs, isDown);
}

bool ArcGamepad::anyJustPressedRaw(const std::vector<int>& rawIDs) const {
    return anyRaw(rawIDs, isJustDown);
}

bool ArcGamepad::anyJustReleasedRaw(const std::vector<int>& rawIDs) const {
    return anyRaw(rawIDs, isJustUp);
}

// Walks up from slot 0, so with buttons 2 and 5 both matching the answer is 2.
template <class Test>
int ArcGamepad::firstRawID(Test test) const {
    for (const auto& button : buttons) {
        if (button && test(*button)) return button->ID;
    }
    return -1;
}

int ArcGamepad::firstPressedRawID() const {
    return firstRawID(isDown);
}

int ArcGamepad::firstJustPressedRawID() const {
    return firstRawID(isJustDown);
}

int ArcGamepad::firstJustReleasedRawID() const {
    return firstRawID(isJustUp);
}

int ArcGamepad::firstPressedID() const {
    return mapping->getID(firstPressedRawID());
}

int ArcGamepad::firstJustPressedID() const {
    return mapping->getID(firstJustPressedRawID());
}

int ArcGamepad::firstJustReleasedID() const {
    return mapping->getID(firstJustReleasedRawID());
}

std::shared_ptr<ArcGamepadButton> ArcGamepad::getButton(int rawID) {
    if (rawID < 0) return nullptr;
    auto slot = static_cast<size_t>(rawID);
    // Grows just far enough for the index: asking for 20 in a list of 10 gives 21 slots, of which
    // 10 to 19 stay empty until they are asked for.
    if (slot >= buttons.size()) buttons.resize(slot + 1);
    if (!buttons[slot]) buttons[slot] = lang::make<ArcGamepadButton>(rawID);
    // Returned as a shared copy, since a later call may resize the list and move its slots.
    return buttons[slot];
}

// values

double ArcGamepad::getAxisValue(int rawID) const {
    // The order of the tests matters: `_device` is known to be set before its members are read,
    // and the index is checked before `getControlAt` uses it.
    if (rawID < 0 || !_device || !_device->enabled || rawID >= _device->get_numControls()) return 0;
    double value = _device->getControlAt(rawID)->get_value();
    // Only axes that belong to a stick are flipped here; other controls keep the sign the device
    // reports.
    if (isAxisForAnalogStick(rawID)) value = applyAxisFlip(value, rawID);
    return value;
}

double ArcGamepad::getAxisRaw(int rawID) const {
    double value = getAxisValue(rawID);
    // Strictly beyond the dead zone and not rescaled: with 0.15, a value of 0.1 gives 0, while 0.2
    // stays 0.2 and -0.5 stays -0.5.
    return std::abs(value) > get_deadZone() ? value : 0;
}

double ArcGamepad::getAxis(int inputID) const {
    return getAxisRaw(mapping->getRawID(inputID));
}

double ArcGamepad::getAnalogAxisValueIndependent(int rawID) const {
    return getAxisRaw(rawID);
}

double ArcGamepad::getAnalogAxisValueCircular(const ArcGamepadAnalogStick* stick, int rawID) const {
    if (!stick) return 0;
    ArcPoint* vector = ArcPoint::get(getAxisValue(stick->x), getAxisValue(stick->y));
    double    length = std::sqrt(vector->get_x() * vector->get_x() + vector->get_y() * vector->get_y());
    // Goes back to the pool once the length is known; the point must not be read after this.
    vector->put();
    // The length decides for both axes together: at (0.12, 0.12) it is about 0.17, so with a dead
    // zone of 0.15 each axis keeps its 0.12, where the independent test would give 0 for both.
    return length > get_deadZone() ? getAxisValue(rawID) : 0;
}

double ArcGamepad::getAnalogXAxisValue(const ArcGamepadAnalogStick* stick) const {
    if (!stick) return 0;
    if (deadZoneMode == ArcGamepadDeadZoneMode::CIRCULAR) return getAnalogAxisValueCircular(stick, stick->x);
    // Every mode other than CIRCULAR ends up here.
    return getAnalogAxisValueIndependent(stick->x);
}

double ArcGamepad::getAnalogYAxisValue(const ArcGamepadAnalogStick* stick) const {
    if (!stick) return 0;
    if (deadZoneMode == ArcGamepadDeadZoneMode::CIRCULAR) return getAnalogAxisValueCircular(stick, stick->y);
    return getAnalogAxisValueIndependent(stick->y);
}

double ArcGamepad::getXAxis(int inputID) const {
    // A temporary returned by `getAnalogStick` lives until the whole statement ends, so the plain
    // pointer stays valid through the call.
    return getAnalogXAxisValue(mapping->getAnalogStick(inputID).get());
}

double ArcGamepad::getYAxis(int inputID) const {
    return getYAxisRaw(mapping->getAnalogStick(inputID).get());
}

ArcPoint* ArcGamepad::getAnalogAxes(int inputID) const {
    // Kept in a local because the stick is read twice below.
    auto stick = mapping->getAnalogStick(inputID);
    return ArcPoint::get(getAnalogXAxisValue(stick.get()), getYAxisRaw(stick.get()));
}

double ArcGamepad::applyAxisFlip(double value, int rawID) const {
    return mapping->isAxisFlipped(rawID) ? -value : value;
}

// sticks

bool ArcGamepad::isAxisForAnalogStick(int rawID) const {
    return getAnalogStickByAxis(rawID) != nullptr;
}

// The left stick is tested first and wins an axis that both name. The mapping owns the stick, so
// the pointer should not be kept across `set_model`, which replaces the mapping.
ArcGamepadAnalogStick* ArcGamepad::getAnalogStickByAxis(int rawID) const {
    if (ArcGamepadAnalogStick* left = mapping->leftStick.get()) {
        if (left->x == rawID || left->y == rawID) return left;
    }
    if (ArcGamepadAnalogStick* right = mapping->rightStick.get()) {
        if (right->x == rawID || right->y == rawID) return right;
    }
    return nullptr;
}

void ArcGamepad::handleAxisMove(int rawID, double newValue, double oldValue) {
    // Both values are flipped, so that old and new are compared in the same orientation.
    newValue = applyAxisFlip(newValue, rawID);
    oldValue = applyAxisFlip(oldValue, rawID);
    ArcGamepadAnalogStick* stick = getAnalogStickByAxis(rawID);
    // ONLY_DIGITAL passes this test and is handled like BOTH.
    if (!stick || stick->mode == ArcAnalogToDigitalMode::ONLY_ANALOG) return;
    // Both directions are checked because one move can leave one side and enter the other: with a
    // threshold of 0.5, x going from 0.8 to -0.8 releases right in the first call and presses left
    // in the second.
    handleAxisMoveSub(*stick, rawID, newValue, oldValue, 1);
    handleAxisMoveSub(*stick, rawID, newValue, oldValue, -1);
}

void ArcGamepad::handleAxisMoveSub(const ArcGamepadAnalogStick& stick, int rawID, double value, double oldValue,
                                   double sign) {
    // Stays -1 when the axis is neither x nor y of the stick; `getButton` then returns null and
    // nothing is pressed.
    int direction = -1;
    if (rawID == stick.x) {
        direction = sign < 0 ? stick.rawLeft : stick.rawRight;
    } else if (rawID == stick.y) {
        // Negative y means up, measured after the flip.
        direction = sign < 0 ? stick.rawUp : stick.rawDown;
    }
    double threshold = stick.digitalThreshold;
    // Multiplying by the sign lets one comparison serve both directions: for left, with sign -1, a
    // value of -0.7 becomes 0.7.
    double now = sign * value;
    double before = sign * oldValue;
    // Acts only in the step that crosses the threshold. With 0.5, going from 0.3 to 0.6 presses,
    // 0.6 to 0.9 does nothing, and 0.6 to 0.5 releases, because the threshold itself counts as not
    // pressed.
    if (now > threshold && before <= threshold) {
        if (auto button = getButton(direction)) button->press();
    } else if (now <= threshold && before > threshold) {
        if (auto button = getButton(direction)) button->release();
    }
}

}  // namespace arc

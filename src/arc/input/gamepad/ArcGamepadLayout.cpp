/*
 * Works out which standard control belongs at each raw index by running a mapping's own table
 * through a fixed list of buttons, then the d-pad, the sticks and the pointer. Each step adds to
 * one Placement, which records conflicts as they occur. The finished placement is then judged as a
 * clash, as the standard order, or as an order to spell out.
 */
#include "arc/input/gamepad/ArcGamepadLayout.h"

#include <map>

#include "arc/input/gamepad/ArcGamepadAnalogStick.h"
#include "arc/input/gamepad/ArcGamepadInputID.h"
#include "arc/input/gamepad/mappings/ArcGamepadMapping.h"

namespace arc {
namespace {

using Control = keel::StandardControl;
using ID = ArcGamepadInputID;

struct Binding {
    int     inputID;
    Control control;
};

constexpr Binding BUTTONS[] = {
    {ID::A, Control::A},
    {ID::B, Control::B},
    {ID::X, Control::X},
    {ID::Y, Control::Y},
    {ID::BACK, Control::BACK},
    {ID::GUIDE, Control::GUIDE},
    {ID::START, Control::START},
    {ID::LEFT_STICK_CLICK, Control::LEFT_STICK},
    {ID::RIGHT_STICK_CLICK, Control::RIGHT_STICK},
    {ID::LEFT_SHOULDER, Control::LEFT_SHOULDER},
    {ID::RIGHT_SHOULDER, Control::RIGHT_SHOULDER},
    {ID::LEFT_TRIGGER, Control::LEFT_TRIGGER},
    {ID::RIGHT_TRIGGER, Control::RIGHT_TRIGGER},
};

constexpr Binding DPAD[] = {
    {ID::DPAD_UP, Control::DPAD_UP},
    {ID::DPAD_DOWN, Control::DPAD_DOWN},
    {ID::DPAD_LEFT, Control::DPAD_LEFT},
    {ID::DPAD_RIGHT, Control::DPAD_RIGHT},
};

bool isDirectionOf(const ArcGamepadAnalogStick* stick, int rawID) {
    // Without the check for a negative index, an unmapped direction (-1) would match a stick that
    // has no pseudo-buttons, whose four indices are also -1.
    return stick && rawID >= 0 &&
           (rawID == stick->rawUp || rawID == stick->rawDown || rawID == stick->rawLeft || rawID == stick->rawRight);
}

/// Raw index to control, noting when two controls ask for one index.
class Placement {
public:
    void place(int rawID, Control control) {
        if (rawID < 0) return;
        auto [entry, added] = controls_.emplace(rawID, control);
        // The first control keeps the index and the clash is only noted. Asking again for the same
        // control is no clash, and one control may sit at several indices.
        if (!added && entry->second != control) clash_ = true;
    }
    void placeStick(const ArcGamepadAnalogStick* stick, Control x, Control y) {
        if (!stick) return;
        place(stick->x, x);
        place(stick->y, y);
    }
    bool clash() const { return clash_; }
    bool isStandard() const {
        for (const auto& [rawID, control] : controls_) {
            // The enumerator's number is taken as its standard raw index. Gaps don't matter, and
            // an empty placement counts as standard.
            if (rawID != static_cast<int>(control)) return false;
        }
        return true;
    }
    std::vector<Control> order() const {
        // The map is sorted, so its last key gives the size: controls at 0 and 3 make four
        // entries, with NONE at 1 and 2.
        std::vector<Control> order(controls_.empty() ? 0 : static_cast<size_t>(controls_.rbegin()->first) + 1,
                                   Control::NONE);
        for (const auto& [rawID, control] : controls_) order[static_cast<size_t>(rawID)] = control;
        return order;
    }

private:
    std::map<int, Control> controls_;
    bool                   clash_ = false;
};

/// The stick whose direction pseudo-buttons the table reads the d-pad from; null when it reads buttons.
const ArcGamepadAnalogStick* dpadStick(const ArcGamepadMapping& mapping) {
    for (const auto& direction : DPAD) {
        int rawID = mapping.getRawID(direction.inputID);
        // One matching direction is enough to choose the stick, and the left stick is tried first.
        if (isDirectionOf(mapping.leftStick.get(), rawID)) return mapping.leftStick.get();
        if (isDirectionOf(mapping.rightStick.get(), rawID)) return mapping.rightStick.get();
    }
    return nullptr;
}

}  // namespace

std::optional<std::vector<keel::StandardControl>> ArcGamepadLayout::forMapping(const ArcGamepadMapping& mapping) {
    Placement placement;
    for (const auto& button : BUTTONS) placement.place(mapping.getRawID(button.inputID), button.control);
    const ArcGamepadAnalogStick* dpad = dpadStick(mapping);
    if (dpad) {
        placement.placeStick(dpad, Control::DPAD_X, Control::DPAD_Y);
    } else {
        for (const auto& direction : DPAD) placement.place(mapping.getRawID(direction.inputID), direction.control);
    }
    const ArcGamepadAnalogStick* left = mapping.leftStick.get();
    const ArcGamepadAnalogStick* right = mapping.rightStick.get();
    // A stick that serves as the d-pad already has its axes placed as DPAD_X and DPAD_Y; placing
    // them again as stick axes would clash.
    if (left != dpad) placement.placeStick(left, Control::LEFT_X, Control::LEFT_Y);
    if (right != dpad) placement.placeStick(right, Control::RIGHT_X, Control::RIGHT_Y);
    if (mapping.supportsPointer && !right) {
        placement.place(mapping.getRawID(ID::POINTER_X), Control::RIGHT_X);
        placement.place(mapping.getRawID(ID::POINTER_Y), Control::RIGHT_Y);
    }
    // This must come before the other two results, since the map has dropped the later control of
    // a clash and could still look standard.
    if (placement.clash()) return std::nullopt;
    if (placement.isStandard()) return std::vector<keel::StandardControl>{};
    return placement.order();
}

}  // namespace arc

#pragma once

#include <optional>
#include <string>

#include "arc/input/actions/ArcInputDevice.h"
#include "lang/Object.h"

namespace arc {

/// A plain description of one device: kind, number and model name.
class ArcInputDeviceObject : public lang::Object {
public:
    static constexpr const char* CLASS_NAME = "arc.input.actions.ArcInputDeviceObject";

    ArcInputDeviceObject() = default;

protected:
    friend struct lang::MakeAccess;
    /// A missing model becomes the empty string.
    void construct(ArcInputDevice device = ArcInputDevice::UNKNOWN, int id = 0,
                   const std::optional<std::string>& model = std::nullopt);

public:
    ArcInputDevice device = ArcInputDevice::UNKNOWN;
    int            id = 0;
    std::string    model;

    /// "{device:GAMEPAD,id:0,model:xinput}"
    std::string toString() const;
};

}  // namespace arc

#pragma once

namespace arc {

/// Device numbers that stand for more than one device; 0 and up name one device (a gamepad's id).
class ArcInputDeviceID {
public:
    ArcInputDeviceID() = delete;

    /// Every device of the kind.
    static constexpr int ALL = -1;
    /// The device that shows input at the moment of use; every input's default.
    static constexpr int FIRST_ACTIVE = -2;
    /// No device.
    static constexpr int NONE = -3;
};

}  // namespace arc

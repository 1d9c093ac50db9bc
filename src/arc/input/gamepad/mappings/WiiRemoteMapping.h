#pragma once

#include "arc/input/gamepad/mappings/WiiAttachmentMapping.h"

namespace arc {

/// A Wii Remote; its tables, sticks and tilt axes follow the attachment. A lone remote's d-pad arrives as two axes that
/// the digital-only REMOTE_DPAD stick turns into the d-pad buttons.
class WiiRemoteMapping : public WiiAttachmentMapping {
public:
    static constexpr const char* CLASS_NAME = "arc.input.gamepad.mappings.WiiRemoteMapping";

    /// Sets `supportsMotion`. The sticks come with the attachment.
    void initValues() override;
    /// True for axis 4 only, whatever the attachment.
    bool isAxisFlipped(int axisID) const override;
    /// Axes 2 and 3 carry tilt, except with the classic controller.
    bool isAxisForMotion(int axisID) const override;
    /// Installs the attachment's sticks (the remote's d-pad alone; the left stick with a nunchuk; both sticks
    /// with the classic controller), then stores it.
    ArcGamepadAttachment set_attachment(ArcGamepadAttachment attachment) override;

    int getIDDefault(int rawID) const override;
    int getIDNunchuk(int rawID) const override;
    int getIDClassicController(int rawID) const override;
    int getRawDefault(int inputID) const override;
    int getRawNunchuk(int inputID) const override;
    int getRawClassicController(int inputID) const override;
};

}  // namespace arc

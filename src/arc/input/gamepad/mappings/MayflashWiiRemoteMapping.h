#pragma once

#include "arc/input/gamepad/mappings/WiiAttachmentMapping.h"

namespace arc {

/// A Wii Remote seen through a Mayflash adapter; its tables and sticks follow the attachment, and with a nunchuk it
/// gives a pointer.
class MayflashWiiRemoteMapping : public WiiAttachmentMapping {
public:
    static constexpr const char* CLASS_NAME = "arc.input.gamepad.mappings.MayflashWiiRemoteMapping";

    /// Sets `supportsPointer`. The sticks come with the attachment.
    void initValues() override;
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

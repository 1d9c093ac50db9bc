#pragma once

#include "arc/input/gamepad/mappings/ArcGamepadMapping.h"

namespace arc {

/// A Wii Remote seen through a Mayflash adapter; its tables and sticks follow the attachment, and with a nunchuk it
/// gives a pointer.
class MayflashWiiRemoteMapping : public ArcGamepadMapping {
public:
    static constexpr const char* CLASS_NAME = "arc.input.gamepad.mappings.MayflashWiiRemoteMapping";

    /// Sets `supportsPointer`. The sticks come with the attachment.
    void initValues() override;
    /// The table of the current attachment.
    int getID(int rawID) const override;
    int getRawID(int inputID) const override;
    /// Installs the attachment's sticks (the remote's d-pad alone; the left stick with a nunchuk; both sticks
    /// with the classic controller), then stores it.
    ArcGamepadAttachment set_attachment(ArcGamepadAttachment attachment) override;

    // the tables of each attachment, usable whatever the current one
    int getIDDefault(int rawID) const;
    int getIDNunchuk(int rawID) const;
    int getIDClassicController(int rawID) const;
    int getRawDefault(int inputID) const;
    int getRawNunchuk(int inputID) const;
    int getRawClassicController(int inputID) const;
};

}  // namespace arc

#pragma once

#include "arc/input/gamepad/mappings/ArcGamepadMapping.h"

namespace arc {

/// A mapping of a Wii Remote, whose raw layout depends on what is plugged into it: one table pair per attachment,
/// and the current attachment picks the pair.
class WiiAttachmentMapping : public ArcGamepadMapping {
public:
    static constexpr const char* CLASS_NAME = "arc.input.gamepad.mappings.WiiAttachmentMapping";

    /// The table of the current attachment.
    int getID(int rawID) const override;
    int getRawID(int inputID) const override;

    // the tables of each attachment, usable whatever the current one
    virtual int getIDDefault(int rawID) const = 0;
    virtual int getIDNunchuk(int rawID) const = 0;
    virtual int getIDClassicController(int rawID) const = 0;
    virtual int getRawDefault(int inputID) const = 0;
    virtual int getRawNunchuk(int inputID) const = 0;
    virtual int getRawClassicController(int inputID) const = 0;
};

}  // namespace arc

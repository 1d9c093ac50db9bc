#pragma once

#include "arc/input/gamepad/mappings/ArcGamepadMapping.h"

namespace arc {

/// The PS Vita: no stick clicks, guide or triggers; both vertical stick axes run the other way.
class PSVitaMapping : public ArcGamepadMapping {
public:
    static constexpr const char* CLASS_NAME = "arc.input.gamepad.mappings.PSVitaMapping";

    void initValues() override;
    int  getID(int rawID) const override;
    int  getRawID(int inputID) const override;
    /// True for the two vertical stick axes (1 and 3).
    bool isAxisFlipped(int axisID) const override;
};

}  // namespace arc

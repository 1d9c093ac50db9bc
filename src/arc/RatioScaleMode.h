#pragma once

#include "arc/BaseScaleMode.h"

namespace arc {

/// Keeps the game's aspect ratio: the game area touches two opposite window edges and is centred between the
/// other two (letterbox), or with `fillScreen` covers the window and overflows it.
class RatioScaleMode : public BaseScaleMode {
public:
    static constexpr const char* CLASS_NAME = "arc.system.scaleModes.RatioScaleMode";

protected:
    friend struct lang::MakeAccess;
    void construct(bool fillScreen = false);

public:
    void updateGameSize(int width, int height) override;

    bool fillScreen = false;
};

}  // namespace arc

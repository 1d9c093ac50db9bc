#pragma once

#include <memory>
#include <vector>

#include "dais/display/Sprite.h"

namespace dais {
class Bitmap;
}

namespace arc {

/// The volume overlay at the top of the window: "VOLUME" over ten rising bars, one bright per tenth of the global
/// volume. It beeps, stays for a second, slides up out of the window and then writes volume and mute into the
/// engine save "arc". A display object driven by the game root with wall-clock milliseconds, so it also moves
/// while the game is paused for lost focus.
class ArcSoundTray : public dais::Sprite {
public:
    static constexpr const char* CLASS_NAME = "arc.system.ui.ArcSoundTray";

protected:
    friend struct lang::MakeAccess;
    /// Builds the overlay hidden, scaled by 2, centred and just above the window.
    void construct();

public:
    /// While true the game root calls `update` every frame.
    bool active = false;

    /// Shows the overlay for the current volume (no bar while muted), with the beep unless `silent`; starts over
    /// when it is already showing or sliding away.
    void show(bool silent = false);
    /// One frame of `elapsed` milliseconds: counts the second down, then slides up at twice the game height per
    /// second; once out of the window it hides, deactivates and saves the settings.
    void update(double elapsed);
    /// Applies the scale and centres the overlay horizontally on the stage.
    void screenCenter();

    // read by tests
    const std::vector<std::shared_ptr<dais::Bitmap>>& get_bars() const { return _bars; }
    double                                            get_timer() const { return _timer; }

private:
    void saveSettings();

    /// Seconds left before the overlay starts to slide out.
    double _timer = 0;
    /// The volume bars, lowest first.
    std::vector<std::shared_ptr<dais::Bitmap>> _bars;
    /// Width before scaling.
    int    _width = 80;
    double _defaultScale = 2.0;
};

}  // namespace arc

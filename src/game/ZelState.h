#pragma once

#include <memory>
#include <vector>

#include "arc/ArcState.h"

namespace arc {
class ArcSprite;
class ArcTimer;
}  // namespace arc

namespace game {

/// The splash: the maker's logo (faded in from black), then the engine's logo, 2 seconds each, then the title
/// menu. Takes no input.
class ZelState : public arc::ArcState {
public:
    static constexpr const char* CLASS_NAME = "ZelState";
    static constexpr double      LOGO_TIME = 2.0;

    void update(double elapsed) override;
    void create() override;
    void onDestroy() override;
    void onTimerUp(arc::ArcTimer* timer);

private:
    /// Draws the next sprite of `_warmups` for one frame, behind the logo.
    void warmNextShader(double elapsed);

    std::vector<std::shared_ptr<arc::ArcSprite>> _logos;
    std::shared_ptr<arc::ArcSprite>              _zelLogo;
    std::shared_ptr<arc::ArcSprite>              _pirelLogo;
    int                                          _current = 1;
    std::shared_ptr<arc::ArcTimer>               _timer;
    std::vector<std::shared_ptr<arc::ArcSprite>> _warmups;
    std::shared_ptr<arc::ArcSprite>              _warming;
    double                                       _shown = 0;
};

}  // namespace game

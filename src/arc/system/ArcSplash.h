#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "arc/ArcState.h"

namespace dais {
class Graphics;
class Sprite;
class TextField;
}  // namespace dais

namespace lang {
class Class;
}  // namespace lang

namespace arc {

class ArcTimer;
class ArcTween;

/// The engine's own splash: five coloured shapes painted one by one into a logo with the engine's name below,
/// a start-up sound and a three-second fade, then a switch to `nextState`. Drawn straight on the stage, above the
/// game. The game root shows it at most once per run, and only when not told to skip it.
class ArcSplash : public ArcState {
public:
    static constexpr const char* CLASS_NAME = "arc.system.ArcSplash";
    /// Times (seconds after create) at which the shapes are painted.
    static constexpr double PART_TIMES[] = {0.041, 0.184, 0.334, 0.495, 0.636};
    /// The shapes' colours (0xRRGGBB), taken in turn by the text.
    static constexpr uint32_t PART_COLORS[] = {0x00B922, 0xFFC132, 0xF5274E, 0x3641FF, 0x04CDFB};
    static constexpr int      PART_COUNT = 5;
    static constexpr double   FADE_SECONDS = 3.0;

    // The state after the splash, set by the game root before it creates the splash.
    // NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
    /// The state that follows the splash; the game root sets it before it creates the splash.
    static inline const lang::Class* nextState = nullptr;
    // NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

protected:
    friend struct lang::MakeAccess;
    void construct(int maxSize = 0);

public:
    void create() override;
    void onResize(int width, int height) override;
    void onDestroy() override;

    void timerCallback(ArcTimer* timer);
    void onComplete(ArcTween* tween);

    void drawGreen();
    void drawYellow();
    void drawRed();
    void drawBlue();
    void drawLightBlue();

    // read by tests
    const std::shared_ptr<dais::Sprite>&    get_sprite() const { return _sprite; }
    const std::shared_ptr<dais::TextField>& get_text() const { return _text; }
    int                                     get_curPart() const { return _curPart; }

private:
    std::shared_ptr<dais::Sprite> _sprite;
    /// The drawing of the splash's own sprite, held by `_sprite` and let go with it.
    dais::Graphics*                    _gfx = nullptr;
    std::shared_ptr<dais::TextField>   _text;
    std::vector<double>                _times;
    std::vector<uint32_t>              _colors;
    std::vector<void (ArcSplash::*)()> _functions;
    int                                _curPart = 0;
    uint32_t                           _cachedBgColor = 0;
    bool                               _cachedTimestep = false;
    bool                               _cachedAutoPause = false;
};
}  // namespace arc

#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "arc/ArcBasic.h"
#include "game/helpers/effects/FlasherState.h"

namespace arc {
class ArcSprite;
}
namespace game::shaders {
class Flash;
}

namespace game::helpers::effects {

/// Lights one sprite up in a colour for timed moments without touching its image, colour or alpha: the owner
/// draws through a flash shader of its own whose mix this object writes once per update. Draws nothing; its
/// owner adds it to a group that updates it. All times are in seconds.
class Flasher : public arc::ArcBasic {
public:
    static constexpr const char* CLASS_NAME = "helpers.effects.Flasher";
    using Colour = std::optional<uint32_t>;

    /// One step of the current mode; in `none` nothing is written.
    void update(double elapsed) override;

    // modes; a colour, when given, is set first with the given strength (the current peak when not above 0)
    /// Lit from the next update for `duration`; works in every mode.
    void flashOnce(double duration = 0.05, Colour colour = std::nullopt, double strength = 0);
    /// Lit for `duration`, dark for `interval`, repeated; ignored (colour too) while already flashing.
    void startFlashing(double interval = 0.1, double duration = 0.05, Colour colour = std::nullopt,
                       double strength = 0);
    /// Pulses whose strength follows their remaining time; a duration not above 0 becomes the interval.
    /// Ignored while already pulsing.
    void startPulsing(double interval = 0.1, double duration = 0, Colour colour = std::nullopt, double strength = 0);
    /// One fading pulse; ignored while pulsing.
    void pulseOnce(double duration = 0.3, Colour colour = std::nullopt, double strength = 0);
    /// Unlit and `none` at once, and the shader's mix back to 0.
    void stop();

    /// The shader's colour becomes the colour's red, green and blue with `strength` as its alpha (uncapped); the
    /// peak becomes `strength`, capped at 1.
    void setColor(uint32_t colour, double strength = 1);
    /// The dark phase already counting keeps its remaining time.
    void setFlashInterval(double interval) { _flashInterval = interval; }
    void flash() { _flashValue = _maxFlashValue; }
    void applyFlashValue(double value);

    // properties
    bool   get__isFlashing() const { return _flashValue > 0; }
    double get__maxFlashValue() const { return _maxFlashValue; }
    /// Stores the value when below 1.0 (NaN too), else 1.0.
    double                                       set__maxFlashValue(double value);
    double                                       get__flashValue() const { return _flashValue; }
    double                                       get__flashInterval() const { return _flashInterval; }
    double                                       get__flashDuration() const { return _flashDuration; }
    FlasherState                                 get__state() const { return _state; }
    uint32_t                                     get__color() const { return _color; }
    const std::shared_ptr<game::shaders::Flash>& get__shader() const { return _shader; }

protected:
    friend struct lang::MakeAccess;
    /// Installs a new flash shader on the owner (which is not kept: the shader is what the two share); the peak
    /// strength is the colour's alpha / 255.
    void construct(arc::ArcSprite* owner, uint32_t colour = 0xFFFFFFFF);

private:
    void applyColour(Colour colour, double strength);

    std::shared_ptr<game::shaders::Flash> _shader;
    uint32_t                              _color = 0xFFFFFFFF;
    double                                _flashValue = 0;
    double                                _maxFlashValue = 0.5;
    double                                _flashInterval = 1.0;
    double                                _timer = 0;
    double                                _durationTimer = 0;
    double                                _flashDuration = 0.05;
    FlasherState                          _state = FlasherState::none;
};

}  // namespace game::helpers::effects

/*
 * Turns timers into one number, the flash value, and writes it to the shader shared with the
 * sprite. The mode methods set the state and timers; update counts _durationTimer down while lit
 * and _timer down while dark, then writes the value. Being lit means nothing more than a flash
 * value above 0.
 */
#include "game/helpers/effects/Flasher.h"

#include <algorithm>

#include "arc/ArcSprite.h"
#include "game/shaders/Flash.h"

namespace game::helpers::effects {

void Flasher::construct(arc::ArcSprite* owner, uint32_t colour) {
    ArcBasic::construct();
    _color = colour;
    // The peak comes from the top byte: an alpha of 0x80 gives 128 / 255, about 0.5.
    set__maxFlashValue(((colour >> 24) & 0xFF) / 255.0);
    _shader = lang::make<game::shaders::Flash>();
    applyFlashValue(0.0);
    _shader->color->value = std::make_shared<std::vector<double>>(game::shaders::Flash::channels(colour));
    if (owner) owner->set_shader(_shader);
}

void Flasher::update(double elapsed) {
    ArcBasic::update(elapsed);
    // Read once before the switch, so a phase that begins in this update starts counting down in
    // the next one.
    bool lit = _flashValue > 0;
    switch (_state) {
        case FlasherState::flashing:
            if (lit) {
                _durationTimer -= elapsed;
                if (_durationTimer <= 0) {
                    _flashValue = 0;
                    _timer = _flashInterval;
                }
            } else {
                _timer -= elapsed;
                if (_timer <= 0) {
                    flash();
                    _durationTimer = _flashDuration;
                }
            }
            break;
        case FlasherState::once:
            if (lit) {
                _durationTimer -= elapsed;
                if (_durationTimer <= 0) stop();
            } else {
                // flashOnce itself lights nothing; this does, and the duration starts to count one
                // update later.
                flash();
            }
            break;
        case FlasherState::pulsing:
            if (lit) {
                _durationTimer -= elapsed;
                // With a peak of 0.5 and a duration of 2, the pulse holds 0.5 until half a second
                // is left and then fades with the timer.
                _flashValue = std::min(_durationTimer, _maxFlashValue);
                if (_durationTimer <= 0) _timer = _flashInterval;
            } else {
                _timer -= elapsed;
                if (_timer <= 0) {
                    _flashValue = _maxFlashValue;
                    _durationTimer = _flashDuration;
                }
            }
            break;
        case FlasherState::pulseonce:
            if (lit) {
                _durationTimer -= elapsed;
                _flashValue = _durationTimer;
                if (_durationTimer <= 0) stop();
            }
            break;
        case FlasherState::none:
            // Returning here skips the write below; stop has already set the mix to 0.
            return;
    }
    applyFlashValue(_flashValue);
}

void Flasher::applyColour(Colour colour, double strength) {
    // Without a colour the strength is ignored as well.
    if (colour) setColor(*colour, strength > 0 ? strength : _maxFlashValue);
}

void Flasher::flashOnce(double duration, Colour colour, double strength) {
    applyColour(colour, strength);
    _flashDuration = duration;
    _state = FlasherState::once;
    // If the sprite is already lit from another mode, it stays lit and the new duration counts
    // from the next update.
    _durationTimer = _flashDuration;
}

void Flasher::startFlashing(double interval, double duration, Colour colour, double strength) {
    // The guard lets a caller repeat this every frame without restarting the timers.
    if (_state == FlasherState::flashing) return;
    applyColour(colour, strength);
    _flashInterval = _timer = interval;
    _flashDuration = _durationTimer = duration;
    _state = FlasherState::flashing;
    flash();
}

void Flasher::startPulsing(double interval, double duration, Colour colour, double strength) {
    if (_state == FlasherState::pulsing) return;
    applyColour(colour, strength);
    // Written as a negation so that NaN also falls back to the interval.
    if (!(duration > 0)) duration = interval;
    _flashDuration = _durationTimer = duration;
    _flashInterval = _timer = interval;
    _state = FlasherState::pulsing;
    // This must follow applyColour, since it copies the peak that the colour may just have
    // changed.
    flash();
}

void Flasher::pulseOnce(double duration, Colour colour, double strength) {
    if (_state == FlasherState::pulsing) return;
    applyColour(colour, strength);
    _flashDuration = _durationTimer = duration;
    _state = FlasherState::pulseonce;
    flash();
}

void Flasher::stop() {
    _flashValue = 0;
    _state = FlasherState::none;
    applyFlashValue(0);
}

void Flasher::setColor(uint32_t colour, double strength) {
    auto channels = game::shaders::Flash::channels(colour);
    // The strength replaces the alpha that came with the colour, so 0x80FF0000 at strength 1 ends
    // with alpha 1.
    channels[3] = strength;
    _shader->color->value = std::make_shared<std::vector<double>>(std::move(channels));
    set__maxFlashValue(strength);
}

void Flasher::applyFlashValue(double value) {
    _shader->uMix->value = std::make_shared<std::vector<double>>(std::vector<double>{value});
}

double Flasher::set__maxFlashValue(double value) {
    // Only the upper end is limited: 1.5 becomes 1, while a negative value is kept.
    _maxFlashValue = value >= 1.0 ? 1.0 : value;
    return _maxFlashValue;
}

}  // namespace game::helpers::effects

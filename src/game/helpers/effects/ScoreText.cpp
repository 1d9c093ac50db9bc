/*
 * Styles a floating text once, then restarts it with each spawn and counts its remaining seconds
 * down in update.
 */
#include "game/helpers/effects/ScoreText.h"

namespace game::helpers::effects {

void ScoreText::construct(const std::string& text, uint32_t colour) {
    FlashingColorText::construct(0, 0, 64, text, 16, true, colour, 0.08);
    set_alignment("center");
    setFormat("assets/fonts/ARCADE_N.TTF", 8, 0xFFFFFFFF);
    set_borderStyle(arc::ArcTextBorderStyle::SHADOW);
    set_borderColor(0xFF000000);
    set_borderSize(1.0);
    set_borderQuality(1.0);
    kill();
}

void ScoreText::spawn(double x, double y, const std::string& text, double lifespan) {
    set_text(text);
    reset(x - get_width() * 0.5, y - get_height() * 0.5);
    _lifeTimer = lifespan > 0 ? lifespan : DEFAULT_LIFESPAN;
}

void ScoreText::update(double elapsed) {
    set_y(get_y() - 16 * elapsed);
    FlashingColorText::update(elapsed);
    // Tested before subtracting, so death comes one update after the time runs out: with 0.05 left
    // and a step of 0.1, this update leaves -0.05 and the next one kills.
    if (_lifeTimer <= 0) {
        kill();
    } else {
        _lifeTimer -= elapsed;
    }
}

}  // namespace game::helpers::effects

/*
 * Replaces only the game size step of the base layout, keeping the game's aspect ratio; scale and
 * offset follow from the result.
 */
#include "arc/RatioScaleMode.h"

#include <cmath>

#include "arc/ArcG.h"
#include "arc/math/ArcPoint.h"
#include "lang/Num.h"

namespace arc {

void RatioScaleMode::construct(bool fill) {
    BaseScaleMode::construct();
    fillScreen = fill;
}

void RatioScaleMode::updateGameSize(int width, int height) {
    double ratio = static_cast<double>(ArcG::width) / ArcG::height;
    double windowRatio = static_cast<double>(width) / height;
    // Ratio 2 in a 1000x1000 window fits the width, giving 1000x500; fillScreen flips the choice,
    // giving 2000x1000.
    bool   fitWidth = ratio > windowRatio;
    if (fillScreen) fitWidth = !fitWidth;
    if (fitWidth) {
        gameSize->set_x(width);
        gameSize->set_y(lang::num::toInt(std::floor(gameSize->get_x() / ratio)));
    } else {
        gameSize->set_y(height);
        gameSize->set_x(lang::num::toInt(std::floor(gameSize->get_y() * ratio)));
    }
}

}  // namespace arc

/*
 * Draws the focus-loss overlay as vector graphics. Construction paints veil and arrow through
 * `draw`, adds the logo as a child sprite and hides the whole. Later calls of `draw` repaint veil
 * and arrow alone, so it has to run again when the stage size changes.
 */
#include "arc/system/ui/ArcFocusLostScreen.h"

#include <algorithm>

#include "arc/ArcG.h"
#include "arc/BaseScaleMode.h"
#include "arc/graphics/ArcAssets.h"
#include "arc/math/ArcPoint.h"
#include "dais/display/Stage.h"
#include "lang/Num.h"

namespace arc {

void ArcFocusLostScreen::construct() {
    draw();
    auto logo = lang::make<dais::Sprite>();
    ArcAssets::drawLogo(*logo->get_graphics());
    logo->set_scaleY(0.2);
    logo->set_scaleX(0.2);
    logo->set_y(5);
    logo->set_x(5);
    logo->set_alpha(0.35);
    addChild(logo);
    set_visible(false);
}

void ArcFocusLostScreen::draw() {
    auto  stage = ArcG::get_stage();
    int   width = stage ? stage->get_stageWidth() : 0;
    int   height = stage ? stage->get_stageHeight() : 0;
    auto& g = *get_graphics();
    g.clear();
    g.moveTo(0, 0);
    g.beginFill(0x000000, 0.5);
    g.drawRect(0, 0, width, height);
    g.endFill();

    int halfWidth = lang::num::toInt(width * 0.5);
    int halfHeight = lang::num::toInt(height * 0.5);
    // On an 800 by 600 stage the halves are 400 and 300, so `arm` is 100: the arrow's back edge is
    // at x 300 and its tip at 500, 300.
    int arm = std::min(halfWidth, halfHeight) / 3;
    g.moveTo(halfWidth - arm, halfHeight - arm);
    g.beginFill(0xFFFFFF, 0.65);
    g.lineTo(halfWidth + arm, halfHeight);
    g.lineTo(halfWidth - arm, halfHeight + arm);
    g.lineTo(halfWidth - arm, halfHeight - arm);
    g.endFill();

    auto mode = ArcG::get_scaleMode();
    // The negated offset cancels the shift of the scale mode: an offset of 40 puts the overlay at
    // -40.
    set_x(mode && mode->offset ? -mode->offset->get_x() : 0);
    set_y(mode && mode->offset ? -mode->offset->get_y() : 0);
}

}  // namespace arc

/*
 * Draws the volume overlay and runs it as a small timed sequence. show fills in the bars, puts the
 * overlay at the top and restarts the one-second timer; update then spends that timer, moves the
 * overlay up by elapsed time and, once it is fully out, hides it and calls saveSettings. The
 * vertical position doubles as state: y 0 is fully shown, and minus the height is parked.
 */
#include "arc/sound/ArcSoundTray.h"

#include <cmath>

#include "arc/ArcG.h"
#include "arc/ArcGame.h"
#include "arc/graphics/ArcAssets.h"
#include "arc/sound/ArcSound.h"
#include "arc/sound/SoundFrontEnd.h"
#include "arc/util/ArcSave.h"
#include "dais/display/Bitmap.h"
#include "dais/display/BitmapData.h"
#include "dais/display/Stage.h"
#include "dais/media/Sound.h"
#include "dais/text/TextField.h"
#include "dais/text/TextFormat.h"
#include "lang/Num.h"

namespace arc {
namespace {

const char* const BEEP = "arc/sounds/beep";

}  // namespace

void ArcSoundTray::construct() {
    _defaultScale = 2.0;
    _width = 80;
    set_visible(false);
    set_scaleX(_defaultScale);
    set_scaleY(_defaultScale);

    auto background = lang::make<dais::Bitmap>(lang::make<dais::BitmapData>(_width, 30, true, 0x7F000000));
    screenCenter();
    addChild(background);

    auto label = lang::make<dais::TextField>();
    label->set_width(background->get_width());
    label->set_height(background->get_height());
    label->set_multiline(true);
    label->set_wordWrap(true);
    label->selectable = false;
    label->embedFonts = true;
    dais::TextFormat format;
    format.font = ArcAssets::FONT_DEFAULT;
    format.size = 10;
    format.color = 0xFFFFFF;
    format.align = dais::TextFormatAlign::CENTER;
    label->set_defaultTextFormat(format);
    addChild(label);
    label->set_text("VOLUME");
    label->set_y(16);

    // Each bar is one pixel taller than the last and starts one pixel higher, so all of them end
    // on the same baseline: the first has y 14 and height 1, the tenth y 5 and height 10, both
    // reaching 15.
    _bars.clear();
    double bx = 10;
    double by = 14;
    for (int i = 0; i < 10; ++i) {
        auto bar = lang::make<dais::Bitmap>(lang::make<dais::BitmapData>(4, i + 1, false, 0xFFFFFFFF));
        bar->set_x(bx);
        bar->set_y(by);
        addChild(bar);
        _bars.push_back(bar);
        bx += 6;
        by -= 1;
    }

    // Comes after the children are added, because the parking position is taken from the finished
    // height.
    set_y(-get_height());
    set_visible(false);
}

void ArcSoundTray::show(bool silent) {
    if (!silent && ArcG::sound) {
        // Without beep data the call is skipped, since load returns null for a null asset and
        // there would be nothing to play.
        if (auto beep = ArcAssets::getSound(BEEP)) ArcG::sound->load(beep)->play();
    }
    _timer = 1.0;
    set_y(0);
    set_visible(true);
    active = true;

    double volume = ArcG::sound ? ArcG::sound->get_volume() : 1;
    // Rounds to the nearest tenth: a volume of 0.25 gives 2.5 + 0.5 = 3 lit bars, and 0.04 gives
    // none.
    int    lit = lang::num::toInt(std::floor(volume * 10 + 0.5));
    if (ArcG::sound && ArcG::sound->muted) lit = 0;
    for (size_t i = 0; i < _bars.size(); ++i) _bars[i]->set_alpha(static_cast<int>(i) < lit ? 1 : 0.5);
}

void ArcSoundTray::update(double elapsed) {
    // The frame that uses up the timer still returns here, so the slide begins on the following
    // call.
    if (_timer > 0) {
        _timer -= elapsed / 1000;
        return;
    }
    if (get_y() <= -get_height()) return;
    // With a game height of 480, a 16 ms frame moves the overlay 0.016 * 480 * 2 = 15.36 pixels.
    set_y(get_y() - elapsed / 1000 * ArcG::height * 2);
    if (get_y() > -get_height()) return;
    set_visible(false);
    active = false;
    // Saving waits for the end of the slide, so several quick volume changes that keep restarting
    // the overlay lead to one write.
    saveSettings();
}

void ArcSoundTray::saveSettings() {
    // An unbound save slot (the platform refused it) has no record to write into.
    if (!ArcG::save || !ArcG::sound || !ArcG::save->data.hasNamedEntries()) return;
    ArcG::save->data.set("mute", lang::Dynamic(ArcG::sound->muted));
    ArcG::save->data.set("volume", lang::Dynamic(ArcG::sound->get_volume()));
    ArcG::save->flush();
}

void ArcSoundTray::screenCenter() {
    set_scaleX(_defaultScale);
    set_scaleY(_defaultScale);
    auto   stage = ArcG::get_stage();
    double stageWidth = stage ? stage->get_stageWidth() : 0;
    double gameX = ArcG::game ? ArcG::game->get_x() : 0;
    // Uses the scaled width, then takes off the game's own x: on a 640 wide stage with the game at
    // 20, (640 - 160) * 0.5 - 20 = 220.
    set_x((stageWidth - _width * _defaultScale) * 0.5 - gameX);
}

}  // namespace arc

/*
 * Plays a short animated logo with a start-up sound, then hands over to the next state. `create`
 * saves and overrides a few global settings, starts one timer per logo piece and puts a sprite and
 * a text field on the stage. Each timer ends in `timerCallback`, where `_curPart` picks the piece
 * to paint and the text colour. The last piece starts the fade, whose end restores the settings
 * and requests the switch. `onDestroy` drops the display objects and empties the tables.
 */
#include "arc/system/ArcSplash.h"

#include "arc/ArcG.h"
#include "arc/ArcGame.h"
#include "arc/graphics/ArcAssets.h"
#include "arc/input/keyboard/ArcKeyboard.h"
#include "arc/sound/ArcSound.h"
#include "arc/sound/SoundFrontEnd.h"
#include "arc/system/frontEnds/CameraFrontEnd.h"
#include "arc/tweens/ArcEase.h"
#include "arc/tweens/ArcTimer.h"
#include "arc/tweens/ArcTween.h"
#include "dais/display/Sprite.h"
#include "dais/display/Stage.h"
#include "dais/text/TextField.h"
#include "lang/Class.h"
#include "lang/Dynamic.h"

namespace arc {

namespace {
constexpr const char* ENGINE_NAME = "Ostrel";
constexpr const char* SOUND_ID = "arc/sounds/arc";
}  // namespace

void ArcSplash::construct(int maxSize) {
    ArcState::construct(maxSize);
    _curPart = 0;
}

void ArcSplash::create() {
    // The current values are read before being overwritten, since `onComplete` puts them back from
    // these fields.
    _cachedBgColor = ArcG::cameras->get_bgColor();
    ArcG::cameras->set_bgColor(0xFF000000);
    _cachedTimestep = ArcG::fixedTimestep;
    ArcG::fixedTimestep = false;
    _cachedAutoPause = ArcG::autoPause;
    ArcG::autoPause = false;
    ArcG::keys->enabled = false;

    _times.assign(std::begin(PART_TIMES), std::end(PART_TIMES));
    _colors.assign(std::begin(PART_COLORS), std::end(PART_COLORS));
    // The order must match `PART_COLORS`, because `_curPart` indexes both tables.
    _functions = {&ArcSplash::drawGreen, &ArcSplash::drawYellow, &ArcSplash::drawRed, &ArcSplash::drawBlue,
                  &ArcSplash::drawLightBlue};
    for (double time : _times)
        lang::make<ArcTimer>()->start(time, ArcTimer::Callback::bind(this, &ArcSplash::timerCallback));

    auto stage = ArcG::get_stage();
    int  stageWidth = stage ? stage->get_stageWidth() : 0;
    int  stageHeight = stage ? stage->get_stageHeight() : 0;

    _sprite = lang::make<dais::Sprite>();
    if (stage) stage->addChild(_sprite);
    // A borrowed pointer, valid only while `_sprite` lives, so `onDestroy` clears both together.
    _gfx = _sprite->get_graphics().get();

    _text = lang::make<dais::TextField>();
    _text->selectable = false;
    _text->embedFonts = true;
    dais::TextFormat format;
    format.font = ArcAssets::FONT_DEFAULT;
    format.size = 16;
    format.color = 0xFFFFFF;
    format.align = dais::TextFormatAlign::CENTER;
    _text->set_defaultTextFormat(format);
    _text->set_text(ENGINE_NAME);
    if (stage) stage->addChild(_text);

    // The first layout is run by hand once both objects exist; before that, `onResize` returns
    // without placing anything.
    onResize(stageWidth, stageHeight);

    if (auto sound = ArcG::sound->load(ArcAssets::getSound(SOUND_ID))) sound->play();
}

void ArcSplash::onResize(int width, int height) {
    ArcState::onResize(width, height);
    double scaleX = ArcG::game ? ArcG::game->get_scaleX() : 1;
    double scaleY = ArcG::game ? ArcG::game->get_scaleY() : 1;
    if (!_sprite || !_text) return;
    _sprite->set_x(width * 0.5);
    // With a height of 960 and a scale of 2, the sprite sits at 480 - 40 = 440 and the text at 440
    // + 160 = 600.
    _sprite->set_y(height * 0.5 - 20 * scaleY);
    // The width is divided by the scale applied below: 1280 at scale 2 gives 640, which spans 1280
    // again on the stage.
    _text->set_width(width / scaleX);
    _text->set_x(0);
    _text->set_y(_sprite->get_y() + 80 * scaleY);
    _text->set_scaleX(scaleX);
    _sprite->set_scaleX(_text->get_scaleX());
    _text->set_scaleY(scaleY);
    _sprite->set_scaleY(_text->get_scaleY());
}

void ArcSplash::timerCallback(ArcTimer*) {
    // Also stops a timer that fires after `onDestroy`: the emptied table has size 0, so the null
    // `_gfx` and `_text` are not touched.
    if (_curPart >= static_cast<int>(_functions.size())) return;
    (this->*_functions[_curPart])();
    _text->set_textColor(_colors[_curPart]);
    _text->set_text(ENGINE_NAME);
    ++_curPart;
    // True only after the fifth piece, so the fade starts once, about 0.636 seconds after
    // `create`.
    if (_curPart != PART_COUNT) return;
    // Only the sprite's tween carries the completion callback; giving it to the text's tween too
    // would request the state switch twice.
    ArcTween::tween(_sprite, lang::Dynamic::makeRecord({{"alpha", 0.0}}), FADE_SECONDS,
                    {.ease = ArcEase::quadOut, .onComplete = TweenCallback::bind(this, &ArcSplash::onComplete)});
    ArcTween::tween(_text, lang::Dynamic::makeRecord({{"alpha", 0.0}}), FADE_SECONDS, {.ease = ArcEase::quadOut});
}

void ArcSplash::onComplete(ArcTween*) {
    ArcG::cameras->set_bgColor(_cachedBgColor);
    ArcG::fixedTimestep = _cachedTimestep;
    ArcG::autoPause = _cachedAutoPause;
    ArcG::keys->enabled = true;
    if (auto stage = ArcG::get_stage()) {
        stage->removeChild(_sprite);
        stage->removeChild(_text);
    }
    ArcG::switchState(nextState ? nextState->createAs<ArcState>() : nullptr);
    if (ArcG::game) ArcG::game->_gameJustStarted = true;
}

void ArcSplash::onDestroy() {
    // Gone from the stage also when the splash is left before its fade ends.
    if (auto stage = ArcG::get_stage()) {
        // After a finished fade `onComplete` has already taken both off the stage, hence the
        // parent checks.
        if (_sprite && _sprite->get_parent()) stage->removeChild(_sprite);
        if (_text && _text->get_parent()) stage->removeChild(_text);
    }
    _sprite = nullptr;
    _gfx = nullptr;
    _text = nullptr;
    _times.clear();
    _colors.clear();
    _functions.clear();
    ArcState::onDestroy();
}

// The logo's drawing spans 0..100; the splash centres it on the sprite's origin.
void ArcSplash::drawGreen() {
    ArcAssets::drawLogoPiece(*_gfx, 0, -50, -50);
}

void ArcSplash::drawYellow() {
    ArcAssets::drawLogoPiece(*_gfx, 1, -50, -50);
}

void ArcSplash::drawRed() {
    ArcAssets::drawLogoPiece(*_gfx, 2, -50, -50);
}

void ArcSplash::drawBlue() {
    ArcAssets::drawLogoPiece(*_gfx, 3, -50, -50);
}

void ArcSplash::drawLightBlue() {
    ArcAssets::drawLogoPiece(*_gfx, 4, -50, -50);
}

}  // namespace arc

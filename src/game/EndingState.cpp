/*
 * Plays the ending as a chain of timed steps: a camera pan down to the figure on the floor, a few
 * lines of text, rolling credits, a departing ship, and a fade that resets the game. create builds
 * everything and starts the pan; its completion starts a timer, whose ticks add the texts, and the
 * last tick starts the credits. From then on update drives the scene by comparing positions, with
 * the credits' moves flag and _leaving marking the steps already done. Once the credits start, the
 * pause or jump control resets the game at once.
 */
#include "game/EndingState.h"

#include "arc/ArcCamera.h"
#include "arc/ArcG.h"
#include "arc/ArcSprite.h"
#include "arc/addons/display/ArcBackdrop.h"
#include "arc/animation/ArcAnimationController.h"
#include "arc/input/actions/ArcActionDigital.h"
#include "arc/input/mouse/ArcMouse.h"
#include "arc/math/ArcPoint.h"
#include "arc/sound/ArcSound.h"
#include "arc/sound/SoundFrontEnd.h"
#include "arc/text/ArcText.h"
#include "arc/text/ArcTextFormat.h"
#include "arc/text/ArcTextFormatMarkerPair.h"
#include "arc/tweens/ArcEase.h"
#include "arc/tweens/ArcTimer.h"
#include "arc/tweens/ArcTween.h"
#include "game/PlayState.h"
#include "game/Reg.h"
#include "game/Ship.h"
#include "game/entities/Dummy.h"
#include "game/helpers/ControlBox.h"
#include "game/helpers/MusicBox.h"
#include "game/helpers/SaveBox.h"
#include "game/helpers/SaveSlots.h"
#include "game/helpers/effects/FlashingColorText.h"

namespace game {
namespace {

// The count must not be negative, as the cast would turn it into an enormous length.
std::string breaks(int count) {
    return std::string(static_cast<size_t>(count), '\n');
}

// The title is wrapped in a pair of <T> markers, which create maps to red. Two breaks leave one
// empty line under the title, and six leave five empty lines before the next piece.
std::string piece(const std::string& title, const std::string& lines) {
    return "<T>" + title + "<T>" + breaks(2) + lines + breaks(6);
}

}  // namespace

void EndingState::construct(int score, int combo, std::optional<PlayerTypes>) {
    _canSkip = false;
    _textObjects.clear();
    ArcState::construct(0);
    _score = score;
    _combo = combo;
    // The figure shown is taken from PlayState::_playerType and not from the unnamed third
    // argument, which is ignored; Health is used when none is set.
    _pType = PlayState::_playerType.value_or(PlayerTypes::Health);
}

std::string EndingState::creditsText(bool gameBeaten) {
    std::string text = piece("Design", "The Veltrane team") + piece("Programming", "The Veltrane team") +
                       piece("Graphics", "The Veltrane pixel crew") + piece("Things", "The Veltrane pixel crew") +
                       piece("Music", "Classical pieces, synthesised") +
                       piece(">ARCADE< Font", "Its author\nsee ARCADE_N.LICENSE.txt") +
                       piece("Testing and QA", "The test suite\nEveryone who played") +
                       piece("Powered by", "The arc engine") + "<T>Special Thanks<T>" + breaks(2) +
                       "Our families\nMy parents\nThe open source community\nEveryone who wrote a library we use\n"
                       "Our friends\nOur neighbours" +
                       breaks(2) + "...and all of you" + breaks(10) + breaks(2) + "Veltrane, 2026" + breaks(10) +
                       "<M>See you next game!<M>";
    // The unlock notice is added just when the game had not been beaten before.
    if (!gameBeaten) text += breaks(6) + "<M>[New character unlocked!]<M>";
    return text;
}

void EndingState::create() {
    ArcState::create();
    if (arc::ArcG::get_mouse()) arc::ArcG::get_mouse()->set_visible(false);
    _controlBox = helpers::ControlBox::get_instance();
    _controlBox->initGameplaySet();

    helpers::MusicBox::get_instance()->playTrack(MUSIC, true);

    _bg = lang::make<arc::ArcBackdrop>(std::string("assets/images/bg.png"), 0, 6, false, true);
    _bg->velocity->set_y(-6);

    _title = lang::make<helpers::effects::FlashingColorText>(0, 16, 0, std::string("CONGRATULATIONS!"), 16, true,
                                                             Reg::COL_RED, 0.3);
    _title->setFormat(std::string(FONT), 16, 0xFFFFFFFF);
    _title->set_alignment("center");
    _title->screenCenter(arc::ArcAxes::X);
    // Each line is placed from the bottom of the one before, so a text that wraps to more rows
    // pushes the later ones down.
    auto line = [](const std::string& text, double y) {
        auto t = lang::make<arc::ArcText>(0, y, arc::ArcG::width - 64, text, 8);
        t->setFormat(std::string(FONT), 8, 0xFFFFFFFF);
        t->set_alignment("center");
        t->screenCenter(arc::ArcAxes::X);
        return t;
    };
    _msg = line("You defeated all robots!", _title->get_y() + _title->get_height() + 16);
    _msg2 = line("Your space station is safe.", _msg->get_y() + _msg->get_height() + 8);
    _msg3 = line("Thank you for playing!", _msg2->get_y() + _msg2->get_height() + 16);
    _textObjects = {_title, _msg, _msg2, _msg3};
    // The empty texts serve as a pause: the timer adds one object every 2 seconds, so the four
    // real lines appear at 2, 4, 6 and 8 seconds, and the credits start at the ninth tick, at 18
    // seconds.
    for (int i = 0; i < 5; ++i) _textObjects.push_back(lang::make<arc::ArcText>(-100, -100, 0, std::string("")));
    // A scroll factor of 0 pins the texts to the screen, so their positions hold wherever the
    // camera has moved.
    for (const auto& t : _textObjects) t->scrollFactor->set(0, 0);

    _floor = lang::make<arc::ArcSprite>(0, arc::ArcG::height * 2, std::string("assets/images/endfloor.png"));
    _dummy = lang::make<entities::Dummy>(0, 0, _pType);
    _dummy->animation->play("stare");
    _dummy->set_x(arc::ArcG::width / 2.0 - _dummy->get_width() / 2.0);
    _dummy->set_y(_floor->get_y() - _dummy->get_height());

    _camTarget = lang::make<arc::ArcSprite>();
    // The camera follows this sprite, so moving it pans the view; alpha 0 set below keeps it from
    // being seen.
    _camTarget->makeGraphic(2, 2, 0xFFFF0000);
    _camTarget->screenCenter();
    _camTarget->set_alpha(0);
    arc::ArcG::camera->follow(_camTarget);

    auto shipA = lang::make<Ship>(0, _dummy->get_y());
    shipA->screenCenter(arc::ArcAxes::X);
    auto shipB = lang::make<Ship>(shipA->get_x() + 10, shipA->get_y() + 4);
    auto shipC = lang::make<Ship>(shipA->get_x() - 8, shipA->get_y() + 8);
    // This ship waits just below the screen until update launches it. With a scroll factor of 0
    // its y is a screen position, which update relies on when it compares it with the screen
    // height.
    _lastShip = lang::make<Ship>(0, arc::ArcG::height, 0);
    _lastShip->scrollFactor->set(0, 0);
    _lastShip->screenCenter(arc::ArcAxes::X);

    // The text is chosen before "beat" is saved, so saving this win cannot affect whether the
    // unlock notice appears.
    const std::string credits = creditsText(Reg::gameBeaten);
    auto              saveBox = helpers::SaveBox::get_instance();
    saveBox->setSaveSlot(helpers::SaveSlots::game);
    saveBox->addSaveObject("beat", lang::Dynamic(true));
    saveBox->save();
    _credits = lang::make<arc::ArcText>(0, 0, 0, std::string(""), 8);
    _credits->set_font(std::string(FONT));
    _credits->set_alignment("center");
    _credits->applyMarkup(credits,
                          {arc::ArcTextFormatMarkerPair(lang::make<arc::ArcTextFormat>(Reg::COL_RED), "<T>"),
                           arc::ArcTextFormatMarkerPair(lang::make<arc::ArcTextFormat>(Reg::COL_ORANGE), "<M>")});
    _credits->screenCenter(arc::ArcAxes::X);
    _credits->scrollFactor->set(0, 0);
    // The credits wait 2 pixels below the bottom edge until startCredits moves them.
    _credits->set_y(arc::ArcG::height + 2);

    add(_bg);
    add(_camTarget);
    add(_credits);
    add(shipA);
    add(shipB);
    add(shipC);
    add(_lastShip);
    add(_floor);
    add(_dummy);

    arc::TweenOptions options;
    options.startDelay = 5;
    options.onStart = arc::TweenCallback::bind(this, &EndingState::onTweenStart);
    options.ease = arc::ArcEase::cubeInOut;
    options.onComplete = arc::TweenCallback::bind(this, &EndingState::startShowingText);
    // The pan waits 5 seconds, then takes 6 to move the target down by the screen height plus 46
    // pixels.
    arc::ArcTween::tween(_camTarget, lang::Dynamic::makeRecord({{"y", arc::ArcG::height + _camTarget->get_y() + 46}}),
                         6, options);
}

// The background's own drift stops for the length of the pan; startShowingText sets it going
// again.
void EndingState::onTweenStart(arc::ArcTween*) {
    _bg->velocity->set_y(0);
}

void EndingState::startShowingText(arc::ArcTween*) {
    _bg->velocity->set_y(-6);
    _timer = lang::make<arc::ArcTimer>();
    _timer->start(2.0, arc::ArcTimer::Callback::bind(this, &EndingState::onTick),
                  static_cast<int>(_textObjects.size()));
}

void EndingState::onTick(arc::ArcTimer* timer) {
    // Elapsed loops count from 1, so the first tick gives index 0, the title.
    const int index = timer->get_elapsedLoops() - 1;
    if (index >= 0 && index < static_cast<int>(_textObjects.size())) add(_textObjects[static_cast<size_t>(index)]);
    if (timer->get_loopsLeft() <= 0) {
        _canSkip = true;
        startCredits();
    }
}

// Velocity has an effect just while moves is on. The texts rise at 20 pixels a second and the
// credits at 10, so the texts stay ahead of them.
void EndingState::startCredits() {
    for (const auto& t : _textObjects) {
        t->velocity->set_y(-20);
        t->set_moves(true);
    }
    _credits->set_moves(true);
    _credits->velocity->set_y(-10);
}

void EndingState::update(double elapsed) {
    ArcState::update(elapsed);
    if (_canSkip && (_controlBox->pause->triggered || _controlBox->jump->triggered)) {
        restartGame();
        return;
    }
    // Runs once, when the bottom of the credits is 32 pixels above the screen: switching moves off
    // fails this test afterwards and opens the next one.
    if (_credits->get_moves() && _credits->get_y() + _credits->get_height() <= -32) {
        _lastShip->velocity->set_y(-80);
        _lastShip->animation->play("panic");
        _credits->set_moves(false);
    }
    // Before the credits start, the ship still stands at the screen height and fails this test,
    // whatever moves says. Once launched at 80 pixels a second it covers the 64 pixels in 0.8
    // seconds. The name check keeps a figure that already walks off from being set back to waving.
    if (!_credits->get_moves() && _lastShip->get_y() <= arc::ArcG::height - 64 &&
        _dummy->animation->get_name() != std::optional<std::string>("walk")) {
        _dummy->animation->play("wave");
    }
    if (_lastShip->get_y() <= -128) {
        _dummy->animation->play("walk");
        _dummy->set_flipX(true);
        _dummy->velocity->set_x(-86);
        if (!_leaving) {
            // Both fades start once: restarting the music fade every frame would keep it from ever finishing.
            _leaving = true;
            arc::ArcG::camera->fade(0xFF000000, 3, false, arc::ArcCamera::Callback::bind(this, &EndingState::wrapUp));
            // The music fades over the same 3 seconds as the picture, and wrapUp resets the game
            // when the camera fade ends.
            if (arc::ArcG::sound && arc::ArcG::sound->music) arc::ArcG::sound->music->fadeOut(3, 0.0);
        }
    }
}

void EndingState::wrapUp() {
    restartGame();
}

void EndingState::restartGame() {
    arc::ArcG::resetGame();
}

void EndingState::onDestroy() {
    // The timer's callback uses the texts and credits of this screen, so it is cancelled before
    // they are dropped. It is null when the screen goes before the pan has finished.
    if (_timer) _timer->cancel();
    _timer = nullptr;
    _textObjects.clear();
    _credits = nullptr;
    _lastShip = nullptr;
    _dummy = nullptr;
    _camTarget = nullptr;
    _title = nullptr;
    _msg = _msg2 = _msg3 = nullptr;
    _bg = nullptr;
    _controlBox = nullptr;
    _floor = nullptr;
    ArcState::onDestroy();
}

}  // namespace game

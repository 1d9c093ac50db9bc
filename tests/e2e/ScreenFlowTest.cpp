/*
 * Plays the game end to end in a headless window: it starts the real root object, walks through
 * the screens with keys and typed text, and checks which state is current, what is heard, what is
 * saved and what is drawn. Game time is a counter that moves 17 ms with a frame, so waits do not
 * depend on the machine's speed. Input takes one of two paths: `tap` dispatches key events
 * straight on the stage and advances with `step`, while `typeKey` and `pushText` queue SDL events
 * for `frame` to run through the real loop. The engine lives in globals such as `ArcG`, so the
 * fixture builds and takes down the whole program around a test, and `restart` does so in the
 * middle of one.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "arc/ArcG.h"
#include "arc/ArcGame.h"
#include "arc/BaseScaleMode.h"
#include "arc/SignalFrontEnd.h"
#include "arc/animation/ArcAnimationController.h"
#include "arc/graphics/BitmapFrontEnd.h"
#include "arc/input/actions/ArcActionDigital.h"
#include "arc/input/keyboard/ArcKey.h"
#include "arc/input/keyboard/ArcKeyboard.h"
#include "arc/math/ArcPoint.h"
#include "arc/sound/ArcSound.h"
#include "arc/sound/SoundFrontEnd.h"
#include "arc/system/frontEnds/CameraFrontEnd.h"
#include "arc/system/frontEnds/InputFrontEnd.h"
#include "arc/tweens/ArcTween.h"
#include "arc/ui/ArcUIInputText.h"
#include "dais/HeadlessStage.h"
#include "dais/display/BitmapData.h"
#include "dais/display/Stage.h"
#include "dais/events/Event.h"
#include "dais/events/KeyboardEvent.h"
#include "dais/media/SoundChannel.h"
#include "dais/media/SoundTransform.h"
#include "dais/net/SharedObject.h"
#include "dais/text/EmbeddedFonts.h"
#include "dais/text/TextField.h"
#include "dais/utils/Assets.h"
#include "game/CharacterSelectState.h"
#include "game/EndingState.h"
#include "game/EndingStateTestAccess.h"
#include "game/InitState.h"
#include "game/Main.h"
#include "game/MenuState.h"
#include "game/PlayState.h"
#include "game/Reg.h"
#include "game/RemapState.h"
#include "game/ScoreState.h"
#include "game/ScoreStateTestAccess.h"
#include "game/Ship.h"
#include "game/ZelState.h"
#include "game/entities/Dummy.h"
#include "game/helpers/ControlBox.h"
#include "game/helpers/HighScoreBox.h"
#include "game/helpers/SaveBox.h"
#include "game/helpers/SaveSlots.h"
#include "game/helpers/SoundBank.h"
#include "game/helpers/Statbox.h"
#include "game/helpers/gui/MenuBox.h"
#include "game/helpers/levelstuff/LevelManager.h"
#include "keel/Clock.h"
#include "support/PngFile.h"
#include "support/TempStorage.h"

using arc::ArcG;
using arc::ArcKey;
using game::EndingStateTestAccess;
using game::ScoreStateTestAccess;

namespace {

/// The game's root object on a headless window, its clock moving only with the frames, saves in a temporary
/// directory: the program as it starts, from `InitState`.
class ScreenFlow : public testing::Test {
protected:
    // Runs before a test and again from `restart`, so it must build everything that `quit` takes
    // away. The storage is not among that: it is a member, made once and kept over a restart.
    void SetUp() override {
        ArcG::staticInit();
        game::Reg::staticInit();
        window = std::make_unique<HeadlessStage>(832, 480);
        dais::EmbeddedFonts::registerAll();
        root = lang::make<game::Main>();  // makes the engine root, which starts once on the stage
        engine = std::dynamic_pointer_cast<arc::ArcGame>(root->getChildAt(0));
        now = 1000;
        // Set before the root joins the stage below: the engine starts at that moment, and a start
        // on the real clock would make the first elapsed time meaningless against the counter.
        engine->getTimer = [] { return now; };
        window->stage->get_root()->addChild(root);
    }
    // After a `restart` this ends the second run; the first was already ended there.
    void TearDown() override { quit(); }

    /// The program ends; run again with `restart`.
    void quit() {
        // The state goes first, while the cameras, bitmaps, inputs and window it may still refer
        // to exist. The later steps pull those away one after the other, with the window last of
        // them.
        if (auto state = ArcG::get_state()) state->destroy();
        ArcG::cameras->reset();
        ArcG::bitmap->reset();
        // Has to come before `window.reset()`, since the stage that holds the root belongs to the
        // window.
        window->stage->get_root()->removeChild(root);
        ArcG::inputs->destroy();
        ArcG::inputs->list.clear();
        arc::ArcTween::globalManager = nullptr;
        engine = nullptr;
        root = nullptr;
        ArcG::game = nullptr;
        window.reset();
        game::Reg::staticInit();
        // Drops a manual clock that a test installed, so it cannot leak into the next test. It
        // also means that a test which restarts has to install its clock again, as `toSoundEntry`
        // does.
        keel::Clock::install(nullptr);
    }

    /// The program quits and starts again on the same storage, whose files it reads anew.
    void restart() {
        quit();
        // Between the two runs: objects still loaded from the first run could otherwise answer for
        // the files, and a setting that never reached the disk would look saved.
        dais::SharedObject::unloadAll();
        SetUp();
    }

    // One update without the window's event loop. It dispatches the enter-frame event and nothing
    // else, so SDL events queued by `pushKey` or `pushText` wait until `frame` runs.
    void step() {
        // Whole milliseconds, a little over a sixtieth of a second (16.67), so a wait counted in
        // frames at 60 a second comes out slightly long, never short.
        now += 17;
        dais::Event event(dais::Event::ENTER_FRAME);
        window->stage->dispatchEvent(event);
    }
    void steps(int count) {
        for (int i = 0; i < count; ++i) step();
    }
    // Rounds down and adds one step, so even `seconds(0)` advances a frame. Example:
    // `seconds(1.0)` makes 61 steps, which move the clock by 1037 ms.
    void seconds(double s) { steps(static_cast<int>(s * 60) + 1); }
    /// A key as the window reports it: down in one step, up in the next.
    void tap(int code, int charCode = 0) {
        // The step between down and up gives the game one update that sees the key held; with both
        // events in the same frame the press could pass unnoticed. A tap therefore costs two
        // frames, and checks after it see the state one frame after the release.
        dais::KeyboardEvent down(dais::KeyboardEvent::KEY_DOWN, true, false, charCode, code);
        window->stage->dispatchEvent(down);
        step();
        dais::KeyboardEvent up(dais::KeyboardEvent::KEY_UP, true, false, charCode, code);
        window->stage->dispatchEvent(up);
        step();
    }
    /// A frame of the real loop: the window's pending events, then the frame (update and drawing).
    void frame() {
        now += 17;
        // Unlike `step`, this drains the SDL queue, so it is the one to use after `pushKey`,
        // `pushText` or a change of the window's size.
        window->application->runFrames(1);
    }
    // Key code and scancode are passed separately because a layout can make them disagree, as the
    // Shift-digit case in the initials test needs.
    static void pushKey(bool down, SDL_Keycode sym, SDL_Scancode scancode, Uint16 mod) {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = sym;
        event.key.keysym.scancode = scancode;
        event.key.keysym.mod = mod;
        // A failed assert leaves just this helper; the calling test carries on and is reported as
        // failed.
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }
    /// Text as the platform sends it, which it does only while text input is on.
    static void pushText(const char* typed) {
        ASSERT_TRUE(SDL_IsTextInputActive()) << "no text arrives while text input is off";
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        // Copies at most one byte less than the buffer holds. The event was zeroed above, so the
        // last byte stays zero and the text is terminated even when it is cut.
        std::strncpy(event.text.text, typed, sizeof(event.text.text) - 1);
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }
    /// A key as the window reports it: its key down with the text it typed (if any) in one frame, its key up in
    /// the next.
    void typeKey(SDL_Keycode sym, SDL_Scancode scancode, const char* typed, Uint16 mod = KMOD_NONE) {
        // Key down goes into the queue ahead of its text, the order in which a platform delivers
        // them, and both are handled in the same frame.
        pushKey(true, sym, scancode, mod);
        if (typed) pushText(typed);
        frame();
        pushKey(false, sym, scancode, mod);
        frame();
    }
    template <class T>
    std::shared_ptr<T> current() const {
        // Null when another kind of state is running or none is, so the result serves both as a
        // check of the current screen and as access to it.
        return std::dynamic_pointer_cast<T>(ArcG::get_state());
    }
    /// From the start to the title menu, ready for input.
    std::shared_ptr<game::MenuState> toMenu() {
        // The first step brings up the splash. The wait that follows covers its two logos of 2
        // seconds each with a small margin, then another second passes before the menu takes keys.
        step();
        EXPECT_TRUE(current<game::ZelState>());
        seconds(4.2);
        auto menu = current<game::MenuState>();
        EXPECT_TRUE(menu);
        seconds(1.0);  // input delay and fly-in
        return menu;
    }
    /// Moves the menu cursor down `entries` times and confirms.
    void choose(int entries) {
        // Counts from where the cursor stands, not from the top. On the title the entries used
        // here are 0 Start Game, 1 High Scores, 2 Sound, 3 Fullscreen, 4 Remap Controls and 5 Quit
        // Game; a fresh menu starts at 0.
        for (int i = 0; i < entries; ++i) tap(ArcKey::DOWN);
        tap(ArcKey::C);
        // One more frame after the tap, so that a state switch requested by the confirmation has
        // taken place when the caller looks. `choose(4)` thus takes 4 * 2 + 2 + 1 = 11 frames.
        step();
    }

    // Declared first, so it is constructed before the game can touch its saves and destroyed after
    // the window and the engine are gone.
    TempStorage storage;
    /// The game's clock, of static storage since the game reads it through a plain function.
    static inline int64_t          now = 1000;
    std::unique_ptr<HeadlessStage> window;
    std::shared_ptr<game::Main>    root;
    std::shared_ptr<arc::ArcGame>  engine;
};

// Checks both sides of the 4-second mark, so a splash that ends early fails as well as one that
// hangs. With an empty save the game counts as not beaten, and Start Game skips the character
// choice.
TEST_F(ScreenFlow, SplashThenMenuAndAFirstStartGoesStraightIntoPlay) {
    step();
    ASSERT_TRUE(current<game::ZelState>());
    EXPECT_FALSE(ArcG::autoPause);
    EXPECT_FALSE(engine->filtersEnabled);
    seconds(3.9);
    EXPECT_TRUE(current<game::ZelState>()) << "two logos of 2 seconds each";
    seconds(0.3);
    ASSERT_TRUE(current<game::MenuState>());
    EXPECT_FALSE(game::Reg::gameBeaten);
    seconds(1.0);
    choose(0);
    EXPECT_TRUE(current<game::PlayState>());
}

// Catches things that are drawn for a moment during the splash: they must be added, must leave no
// visible trace in the window, and must be gone again at the end.
TEST_F(ScreenFlow, TheSplashDrawsTheStagesLooksBehindItsLogoWhereNoneOfThemShows) {
    step();
    auto splash = current<game::ZelState>();
    ASSERT_TRUE(splash);
    const int logos = splash->length;
    seconds(0.25);  // faded in
    auto                               logo = window->frame();
    std::vector<std::vector<uint32_t>> shown;
    int                                mostMembers = 0;
    // The sampled time lies inside the first logo: 1 + 16 + 30 steps of 17 ms are 799 ms of its 2
    // seconds. Much longer sampling would run into the change of logos and compare different
    // pictures.
    for (int i = 0; i < 30; ++i) {
        step();
        // Keeps the highest count because the extra members come and go; a single look after the
        // loop would miss them, and the test would pass without anything having been drawn.
        mostMembers = std::max(mostMembers, splash->length);
        shown.push_back(window->frame());
    }
    EXPECT_GT(mostMembers, logos) << "something was drawn besides the logo";
    EXPECT_EQ(splash->length, logos) << "and nothing of it is left";
    for (size_t i = 0; i < shown.size(); ++i)
        EXPECT_TRUE(shown[i] == logo) << "frame " << i << " shows more than the logo";
}

TEST_F(ScreenFlow, TheTitleMenuCursorIsHeardOnAFreshStartAndAfterAGame) {
    // Sound time stands still, so a played effect is still playing when the test looks.
    keel::Clock::install(std::make_shared<keel::ManualClock>(0));
    auto cursorHeard = [this] {
        tap(ArcKey::DOWN);
        auto       blip = game::Reg::soundBank->getSound("blip");
        const bool heard = blip && blip->get_playing();
        // Stopped after the look, so that a blip left from this tap cannot be taken for the sound
        // of a later one.
        if (blip) blip->stop();
        return heard;
    };
    toMenu();
    EXPECT_TRUE(cursorHeard()) << "on a fresh start";
    // A game in between replaces the title's sounds and state, which is what could leave the menu
    // mute on the way back.
    ArcG::switchState(lang::make<game::PlayState>(game::PlayerTypes::Health, true));
    seconds(1.0);
    ArcG::switchState(game::PlayState::makeMenu());
    step();
    ASSERT_TRUE(current<game::MenuState>());
    seconds(1.0);
    EXPECT_TRUE(cursorHeard()) << "back from a game";
}

// For three entries that leave the title, checks that the select sound survives the state switch,
// plays to its end and then gives up its protection.
TEST_F(ScreenFlow, TheConfirmationOfAnEntryThatLeavesTheTitleIsHeardToItsEnd) {
    // Sound time moves only when the test moves it.
    auto soundClock = std::make_shared<keel::ManualClock>(0);
    keel::Clock::install(soundClock);
    const auto selectData = dais::Assets::getSound("assets/sounds/select.wav", true);
    auto       playingSelect = [&selectData] {
        std::shared_ptr<arc::ArcSound> found;
        // Searches the engine's own list rather than the sound bank, and accepts a sound only if
        // it is playing and carries the select data, so other effects cannot stand in for it.
        ArcG::sound->list->forEach(lang::detached([&](const std::shared_ptr<arc::ArcSound>& sound) {
            if (sound->get_playing() && sound->get_sound() == selectData) found = sound;
        }));
        return found;
    };
    const struct {
        int                   entry;
        const char*           label;
        std::function<bool()> opened;
    } choices[] = {
        {1, "High Scores", [this] { return current<game::ScoreState>() != nullptr; }},
        {4, "Remap Controls", [this] { return current<game::RemapState>() != nullptr; }},
        {0, "Start Game", [this] { return current<game::PlayState>() != nullptr; }},
    };
    toMenu();
    for (const auto& choice : choices) {
        SCOPED_TRACE(choice.label);
        choose(choice.entry);
        ASSERT_TRUE(choice.opened());
        // The pointer is kept over the following frames, so the later checks look at this very
        // sound even after it has ended.
        auto heard = playingSelect();
        ASSERT_TRUE(heard) << "the switch cut the confirmation";
        // Frames of the real loop: ended sounds report it there.
        soundClock->advance(100);
        // A manual clock alone changes nothing in the engine; the frame lets it notice the new
        // sound time. At 100 ms the effect is still running, at 200 ms it has ended.
        frame();
        EXPECT_TRUE(heard->get_playing());
        EXPECT_NEAR(heard->get_time(), 100, 1);
        soundClock->advance(100);  // past its 150 ms
        frame();
        EXPECT_FALSE(heard->get_playing());
        EXPECT_FALSE(heard->persist) << "once heard, the next switch takes it like any other effect";
        // Back to a new title menu with its cursor on the first entry, from which the next row's
        // count starts.
        ArcG::switchState(lang::make<game::MenuState>());
        step();
        seconds(1.0);
    }
}

TEST_F(ScreenFlow, SwitchingSoundOnIsHeardAndOffIsTheLastBlip) {
    keel::Clock::install(std::make_shared<keel::ManualClock>(0));
    auto blipHeard = [] {
        auto       blip = game::Reg::soundBank->getSound("blip");
        const bool heard = blip && blip->get_playing();
        if (blip) blip->stop();
        return heard;
    };
    toMenu();
    tap(ArcKey::DOWN);
    tap(ArcKey::DOWN);  // "Sound: ON"
    // The result is not used: the call silences the blips of the two cursor moves, so the next
    // check hears what the RIGHT key caused.
    blipHeard();
    tap(ArcKey::RIGHT);
    ASSERT_FALSE(game::Reg::soundEnabled);
    // The order inside the game matters here: the blip has to start before the sound is disabled.
    // On the way back it has to start after the sound is enabled.
    EXPECT_TRUE(blipHeard()) << "switching off, while sound is still on";
    tap(ArcKey::UP);
    EXPECT_FALSE(blipHeard()) << "the cursor is silent while sound is off";
    tap(ArcKey::DOWN);
    tap(ArcKey::RIGHT);
    ASSERT_TRUE(game::Reg::soundEnabled);
    EXPECT_TRUE(blipHeard()) << "switching on";
}

/// What silences the engine on the title: its mute key, or its volume-down key pressed until no bar is left.
struct Silencing {
    const char*      name;
    std::vector<int> keys;
};

// Runs the same story for different ways of silencing the engine, since muting and turning the
// volume to nothing are separate settings that one menu entry has to reflect.
class TitleSound : public ScreenFlow, public testing::WithParamInterface<Silencing> {
protected:
    // Reads the text of the third entry, which is the one `toSoundEntry` leaves the cursor on.
    static std::string soundEntry(const game::MenuState& menu) { return menu.get_menu()->getValueAt(2)->get_text(); }
    /// Whether the blip of the cursor moved just now reaches the speakers: the engine plays it, louder than the
    /// rounding remainder that the volume keys leave at the bottom (a thousandth is 60 dB down).
    static bool blipHeard() {
        auto       blip = game::Reg::soundBank->getSound("blip");
        const bool heard = blip && blip->get_playing() && blip->get_channel()->get_soundTransform()->volume > 1e-3;
        if (blip) blip->stop();
        return heard;
    }
    /// A start of the program at its title menu, the cursor on "Sound".
    std::shared_ptr<game::MenuState> toSoundEntry() {
        // Sound time stands still, so a played effect is still playing when the test looks.
        keel::Clock::install(std::make_shared<keel::ManualClock>(0));
        auto menu = toMenu();
        tap(ArcKey::DOWN);
        tap(ArcKey::DOWN);
        return menu;
    }
};

// Three runs on one storage: silence with the engine's own keys, find the silence again and lift
// it from the menu, then find the sound still on. The `menu` pointer is fetched anew after a
// restart, because the old one belongs to the ended run.
TEST_P(TitleSound, TheSoundEntryShowsWhatIsHeardAndSwitchingItOnBringsTheSoundBackAcrossRestarts) {
    auto menu = toSoundEntry();
    ASSERT_EQ(soundEntry(*menu), "Sound: ON");
    for (int key : GetParam().keys) tap(key);
    EXPECT_EQ(soundEntry(*menu), "Sound: OFF") << "the entry follows the engine";
    seconds(2.0);  // the volume overlay slides away and saves the settings

    restart();
    menu = toSoundEntry();
    EXPECT_EQ(soundEntry(*menu), "Sound: OFF") << "the saved settings silence the engine";
    EXPECT_FALSE(blipHeard()) << "the cursor moves in silence";
    // The one key must undo either kind of silence, hence the checks below of both the mute flag
    // and the volume.
    tap(ArcKey::RIGHT);
    EXPECT_EQ(soundEntry(*menu), "Sound: ON");
    EXPECT_FALSE(ArcG::sound->muted);
    EXPECT_GT(ArcG::sound->get_volume(), 0.05);
    tap(ArcKey::UP);
    EXPECT_TRUE(blipHeard()) << "the cursor is heard again";
    // The same wait as after the silencing keys: the settings have to reach the storage before the
    // next restart reads them.
    seconds(2.0);

    restart();
    menu = toSoundEntry();
    EXPECT_EQ(soundEntry(*menu), "Sound: ON") << "switching on was saved as the engine saves its keys";
    EXPECT_TRUE(blipHeard());
}

// The vector of ten presses needs round brackets: in braces, 10 and the key code would be two
// separate keys. The names become part of the test names, so they must be unique and free of
// spaces.
INSTANTIATE_TEST_SUITE_P(ScreenFlow, TitleSound,
                         testing::Values(Silencing{"MuteKey", {ArcKey::ZERO}},
                                         Silencing{"VolumeDownToNothing", std::vector<int>(10, ArcKey::MINUS)}),
                         [](const testing::TestParamInfo<Silencing>& info) { return info.param.name; });

// The flag is written before the first step, so the set-up finds it as it would on a start after a
// finished game.
TEST_F(ScreenFlow, OnceBeatenStartGameOpensTheCharacterChoiceAndFelwinPlays) {
    auto box = game::helpers::SaveBox::get_instance();
    box->setSaveSlot(game::helpers::SaveSlots::game);
    box->addSaveObject("beat", lang::Dynamic(true));
    box->save();
    toMenu();
    EXPECT_TRUE(game::Reg::gameBeaten);
    choose(0);
    auto select = current<game::CharacterSelectState>();
    ASSERT_TRUE(select);
    seconds(1.0);
    tap(ArcKey::DOWN);
    EXPECT_EQ(select->get_charName()->get_text(), "Felwin");
    tap(ArcKey::C);
    EXPECT_TRUE(select->get_frozen());
    // The confirmed choice freezes the screen first; the game follows after a pause, which this
    // wait covers.
    seconds(2.5);
    ASSERT_TRUE(current<game::PlayState>());
    EXPECT_EQ(game::PlayState::_playerType, game::PlayerTypes::Power);
}

TEST_F(ScreenFlow, HighScoresAreViewedAndLeftWithJump) {
    toMenu();
    choose(1);
    ASSERT_TRUE(current<game::ScoreState>());
    tap(ArcKey::C);
    EXPECT_TRUE(current<game::ScoreState>()) << "the first second ignores the controls";
    seconds(1.0);
    tap(ArcKey::C);
    step();
    EXPECT_TRUE(current<game::MenuState>());
}

// Sends real window events, so it covers the way from the SDL queue through the text field to the
// saved table. Frames are advanced with `frame` while typing, because `step` would leave the
// events queued.
TEST_F(ScreenFlow, InitialsTypedThroughTheWindowLandInTheSavedTableWithTheCombo) {
    toMenu();
    game::helpers::Statbox::get_instance()->addToSessionStat("stagesCompleted", 3);
    ArcG::switchState(game::helpers::levelstuff::LevelManager::makeScoreEntry(4200, 7, nullptr));
    frame();
    auto screen = current<game::ScoreState>();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(SDL_IsTextInputActive()) << "the focused initials field turns text input on";
    typeKey(SDLK_a, SDL_SCANCODE_A, "a");
    typeKey(SDLK_b, SDL_SCANCODE_B, "b");
    // A layout whose digits need Shift: the key says "&", the text is the digit.
    typeKey(SDLK_AMPERSAND, SDL_SCANCODE_1, "1", KMOD_LSHIFT);
    typeKey(SDLK_SPACE, SDL_SCANCODE_SPACE, " ");
    typeKey(SDLK_x, SDL_SCANCODE_X, "x");
    typeKey(SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, nullptr);
    // Lower-case letters arrive as capitals. After the space, the x and the Backspace, the three
    // characters A, B and 1 are left.
    EXPECT_EQ(ScoreStateTestAccess::nameInput(*screen)->get_text(), "AB1");
    // Three characters are there already, so of "zy" the Z fits as the fourth and the y is
    // dropped, giving "AB1Z".
    pushText("zy");  // an input method's word at once: cut at four characters
    frame();
    typeKey(SDLK_RETURN, SDL_SCANCODE_RETURN, nullptr);
    EXPECT_FALSE(SDL_IsTextInputActive()) << "the field gives text input up with the focus";

    auto list = game::helpers::HighScoreBox::get_instance()->loadList();
    ASSERT_FALSE(list.array().empty());
    const auto& best = list.array().front();
    EXPECT_EQ(best.get("name").toString(), "AB1Z");
    EXPECT_EQ(best.get("score").asInt(), 4200);
    EXPECT_EQ(best.get("combo").asInt(), 7);
    EXPECT_EQ(best.get("stage").asInt(), 3);
    // The row holds rank, score padded to six digits, stage and name. The combo is not in this
    // text, so the stored entry above is what proves it was kept.
    EXPECT_NE(ScoreStateTestAccess::table(*screen)->get_text().find("1   004200     3   AB1Z"), std::string::npos);
    seconds(2.2);
    ASSERT_TRUE(ScoreStateTestAccess::finished(*screen));
    tap(ArcKey::ESCAPE);
    step();
    EXPECT_TRUE(current<game::MenuState>());
}

TEST_F(ScreenFlow, FourInitialsStayOnOneLineInsideTheirFrame) {
    toMenu();
    ArcG::switchState(game::helpers::levelstuff::LevelManager::makeScoreEntry(4200, 7, nullptr));
    frame();
    auto screen = current<game::ScoreState>();
    ASSERT_TRUE(screen);
    auto&        field = *ScoreStateTestAccess::nameInput(*screen);
    const double emptyHeight = field.get_height();
    EXPECT_EQ(screen->bg1->get_width(), std::trunc(field.get_width() + 8)) << "the frame goes round the field";
    // Wide letters test the width; the last sample is an ordinary mix. The line must not wrap with
    // any of them.
    for (const char* initials : {"WWWW", "MMMM", "8888", "AB1Z"}) {
        SCOPED_TRACE(initials);
        pushText(initials);
        frame();
        ASSERT_EQ(field.get_text(), initials);
        frame();  // drawn, so measured as shown
        EXPECT_EQ(field.textField->get_numLines(), 1);
        EXPECT_LE(field.textField->get_textWidth() + 4, field.get_width()) << "within the field's margins";
        EXPECT_EQ(field.get_height(), emptyHeight) << "no second line below the frame";
        // Four deletions empty the field, which holds at most four characters; text left over
        // would cut the next sample short.
        for (int i = 0; i < 4; ++i) typeKey(SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, nullptr);
        ASSERT_EQ(field.get_text(), "");
    }
}

TEST_F(ScreenFlow, ANameFromTheSaveCannotColourOtherRows) {
    // An edited save: the first name carries both markers of the table.
    game::helpers::HighScoreBox::get_instance()->submitScore(900, std::string("<r>X<h>"), 1);
    toMenu();
    choose(1);
    auto screen = current<game::ScoreState>();
    ASSERT_TRUE(screen);
    const std::string shown = ScoreStateTestAccess::table(*screen)->get_text();
    // The angle brackets are taken out and the letters stay, so "<r>X<h>" is shown as "rXh" and
    // can no longer act as a marker. The check for '<' covers the whole table, so the table's own
    // markers must be gone too.
    EXPECT_NE(shown.find(" 1   000900     1   rXh\n"), std::string::npos) << shown;
    EXPECT_EQ(shown.find('<'), std::string::npos);
    EXPECT_NE(shown.find("SCORE   STAGE  NAME"), std::string::npos);
}

TEST_F(ScreenFlow, AKeyRemappedIsSavedAndUsedByTheNextGame) {
    toMenu();
    choose(4);
    auto remap = current<game::RemapState>();
    ASSERT_TRUE(remap);
    seconds(0.2);
    choose(4);  // "jump"
    ASSERT_TRUE(remap->subState);
    // Lets the key prompt open fully before the new key is pressed; the tap that opened it must
    // not be taken as the answer.
    seconds(0.4);
    tap(ArcKey::Z, 'z');
    step();
    EXPECT_FALSE(remap->subState);
    EXPECT_EQ(remap->get_menu()->getValueAt(4)->get__currentValue().toString(), "jump: C,Z");
    // The cursor stands on entry 4, and 4 more steps reach entry 8, the last of nine.
    choose(4);  // from "jump" down to "Save and Exit"
    ASSERT_TRUE(current<game::MenuState>());

    // Selecting the slot and loading it reads the map back from the save instead of trusting what
    // the remap screen shows.
    auto stored = game::helpers::SaveBox::get_instance();
    stored->setSaveSlot(game::helpers::SaveSlots::controls);
    ASSERT_TRUE(stored->load());
    ASSERT_TRUE(game::helpers::ControlBox::actionMapFromDynamic(stored->getSaveObject("actionMap")));
    auto saved = *game::helpers::ControlBox::actionMapFromDynamic(stored->getSaveObject("actionMap"));
    bool zOnJump = false;
    for (const auto& [action, inputs] : saved) {
        for (const auto& thing : inputs) zOnJump |= action == "jump" && thing.inputID == ArcKey::Z;
    }
    EXPECT_TRUE(zOnJump);

    seconds(1.0);
    tap(ArcKey::UP);  // back to "Start Game" from wherever the menu came back
    ASSERT_TRUE(current<game::MenuState>());
    ArcG::switchState(lang::make<game::PlayState>(game::PlayerTypes::Health, true));
    step();
    auto                controls = game::helpers::ControlBox::get_instance();
    // Dispatched by hand because `tap` also releases the key, and the action has to be checked
    // while Z is held.
    dais::KeyboardEvent down(dais::KeyboardEvent::KEY_DOWN, true, false, 'z', ArcKey::Z);
    window->stage->dispatchEvent(down);
    step();
    EXPECT_TRUE(controls->jump->triggered);
}

TEST_F(ScreenFlow, TheRemapScreenLeavesNoListenerBehind) {
    toMenu();
    choose(4);
    ASSERT_TRUE(current<game::RemapState>());
    auto         controls = game::helpers::ControlBox::get_instance();
    // Counted while the screen is open; exactly one listener must go when it closes. A difference
    // of none means a leak, a larger one means that others were removed too.
    const size_t whileOpen = controls->sigActionMapChanged->numListeners();
    ArcG::switchState(lang::make<game::MenuState>());
    step();
    EXPECT_EQ(controls->sigActionMapChanged->numListeners(), whileOpen - 1);
    // A dispatch after the screen is gone must reach nothing of it.
    controls->sigActionMapChanged->dispatch("jump");
    EXPECT_TRUE(current<game::MenuState>());
}

TEST_F(ScreenFlow, ARemapScreenDroppedWithoutDestroyLeavesNoListenerOnTheControls) {
    toMenu();
    auto         controls = game::helpers::ControlBox::get_instance();
    const size_t before = controls->sigActionMapChanged->numListeners();
    auto         remap = lang::make<game::RemapState>();
    // Created directly and never made the current state, so the engine will not destroy it.
    // Dropping the last pointer is then the sole clean-up it gets.
    remap->create();
    ASSERT_EQ(controls->sigActionMapChanged->numListeners(), before + 1);
    std::weak_ptr<game::RemapState> gone = remap;
    remap = nullptr;
    // Checked before the listener count: if something still held the screen, its listener would
    // rightly be there and the count would prove nothing.
    ASSERT_TRUE(gone.expired()) << "nothing else holds the screen";
    // The control box lives on for the whole run: a screen that is gone must not stay on its list.
    EXPECT_EQ(controls->sigActionMapChanged->numListeners(), before);
    controls->sigActionMapChanged->dispatch("jump");
    EXPECT_TRUE(current<game::MenuState>());
}

TEST_F(ScreenFlow, ASavedMapWithAnUnknownActionAndWithoutPauseStillRemaps) {
    // Builds an array with one input record. The action named inside the record is the same "x"
    // throughout; the key of the map is what names the action.
    auto record = [](int key) {
        return lang::Dynamic::makeArray(
            {lang::Dynamic::makeRecord({{"action", "x"}, {"inputID", key}, {"isGamepad", false}})});
    };
    // An edited or older save: an action the game does not know, and no "pause".
    auto saves = game::helpers::SaveBox::get_instance();
    saves->setSaveSlot(game::helpers::SaveSlots::controls);
    saves->addSaveObject("actionMap", lang::Dynamic::makeStringMap({{"dance", record(ArcKey::D)},
                                                                    {"left", record(ArcKey::LEFT)},
                                                                    {"right", record(ArcKey::RIGHT)},
                                                                    {"up", record(ArcKey::UP)},
                                                                    {"down", record(ArcKey::DOWN)},
                                                                    {"jump", record(ArcKey::C)},
                                                                    {"shoot", record(ArcKey::X)}}));
    saves->save();
    game::helpers::ControlBox::get_instance()->loadControls();  // as the next start reads it
    toMenu();
    choose(4);
    auto remap = current<game::RemapState>();
    ASSERT_TRUE(remap);
    auto menu = remap->get_menu();
    // Seven known actions take entries 0 to 6, and two more entries follow. "dance" gets no row,
    // while the absent "pause" appears with ESCAPE as its key.
    ASSERT_EQ(menu->get__numItems(), 9);
    EXPECT_EQ(menu->getValueAt(6)->get__currentValue().toString(), "pause: ESCAPE");
    seconds(0.2);
    choose(6);  // "pause" takes the unknown action's key
    seconds(0.4);
    tap(ArcKey::D, 'd');
    step();
    EXPECT_EQ(menu->getValueAt(6)->get__currentValue().toString(), "pause: ESCAPE,D");
}

TEST_F(ScreenFlow, TheEndingSavesBeatAndRestartsAtTheSetUpState) {
    toMenu();
    ArcG::switchState(game::helpers::levelstuff::LevelManager::makeEnding(100, 2));
    step();
    auto ending = current<game::EndingState>();
    ASSERT_TRUE(ending);
    auto box = game::helpers::SaveBox::get_instance();
    box->setSaveSlot(game::helpers::SaveSlots::game);
    ASSERT_TRUE(box->load());
    // Saved as soon as the ending opens, so a player who quits during the credits keeps the
    // unlocked character.
    EXPECT_EQ(box->getSaveObject("beat").toString(), "true");
    EXPECT_NE(EndingStateTestAccess::credits(*ending)->get_text().find("[New character unlocked!]"), std::string::npos);

    tap(ArcKey::C);
    EXPECT_TRUE(current<game::EndingState>()) << "no skip before the last message";
    seconds(29.2);
    ASSERT_TRUE(EndingStateTestAccess::canSkip(*ending));
    int resets = 0;
    ArcG::signals->postGameReset->add(lang::detached([&resets] { ++resets; }));
    // Both counts are taken after the test's own listener was added, so it is included before and
    // after and does not disturb the comparison.
    const size_t beforeCreate = ArcG::signals->preStateCreate->numListeners();
    const size_t afterReset = ArcG::signals->postGameReset->numListeners();
    tap(ArcKey::C);
    EXPECT_EQ(resets, 1);
    // The tap's two frames may end on either state, depending on how far the restarted program has
    // come, so both are accepted.
    EXPECT_TRUE(current<game::ZelState>() || current<game::InitState>());
    seconds(4.5);
    ASSERT_TRUE(current<game::MenuState>());
    EXPECT_TRUE(game::Reg::gameBeaten);
    // The set-up ran again without adding its listeners a second time.
    EXPECT_EQ(ArcG::signals->preStateCreate->numListeners(), beforeCreate);
    EXPECT_EQ(ArcG::signals->postGameReset->numListeners(), afterReset);
}

TEST_F(ScreenFlow, TheEndingRunsToItsOwnRestart) {
    toMenu();
    ArcG::switchState(game::helpers::levelstuff::LevelManager::makeEnding(100, 2));
    step();
    auto ending = current<game::EndingState>();
    ASSERT_TRUE(ending);
    int resets = 0;
    ArcG::signals->postGameReset->add(lang::detached([&resets] { ++resets; }));
    ASSERT_TRUE(ArcG::sound->music) << "the ending plays its track";
    const double fullVolume = ArcG::sound->music->get_volume();
    int          waved = 0;
    double       lastVolume = fullVolume;
    // The credits roll about two minutes; the fades then take 3 seconds.
    for (int i = 0; i < 60 * 240 && resets == 0; ++i) {
        step();
        if (EndingStateTestAccess::dummy(*ending) &&
            EndingStateTestAccess::dummy(*ending)->animation->get_name() == std::optional<std::string>("wave"))
            ++waved;
        // Sampled until the reset, and not after it, so the last value belongs to the ending's
        // fading track and not to whatever the restarted program plays.
        if (resets == 0 && EndingStateTestAccess::leaving(*ending) && ArcG::sound->music)
            lastVolume = ArcG::sound->music->get_volume();
    }
    EXPECT_GT(waved, 0);
    EXPECT_EQ(resets, 1);
    EXPECT_TRUE(EndingStateTestAccess::leaving(*ending));
    // One fade of 3 seconds: a fade started again in every frame would leave the track at full volume.
    EXPECT_LT(lastVolume, fullVolume * 0.1);
}

/// The window compared with tests/e2e/screens/<name>.png, pixel for pixel. A new reference: run with
/// VELTRANE_RENDER_DIR set, look at the picture written there and copy it over.
void expectLooksLike(HeadlessStage& window, const std::string& name) {
    auto pixels = window.frame();
    // Written before the comparison, so that the picture is there to look at even when the
    // reference is absent or differs.
    EXPECT_TRUE(::test::saveRender(name, window.width, window.height, pixels));
    const auto         reference = std::filesystem::path(VELTRANE_SOURCE_DIR) / "tests/e2e/screens" / (name + ".png");
    std::ifstream      file(reference, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    auto expected = dais::Assets::decodeImage(bytes.str());
    ASSERT_TRUE(expected) << reference;
    // Sizes are checked before the loops, so that no pixel is read outside the reference. A failed
    // assert ends this comparison, but the calling test goes on to its next screen.
    ASSERT_EQ(expected->get_width(), window.width);
    ASSERT_EQ(expected->get_height(), window.height);
    int mismatches = 0;
    for (int y = 0; y < window.height; ++y) {
        for (int x = 0; x < window.width; ++x) {
            const uint32_t want = expected->getPixel32(x, y);
            // The count rises with each differing pixel, yet the first five alone are printed; the
            // total is checked at the end.
            if (window.at(pixels, x, y) != want && mismatches++ < 5) {
                ADD_FAILURE() << name << " at " << x << "," << y << ": " << std::hex << window.at(pixels, x, y)
                              << " want " << want;
            }
        }
    }
    EXPECT_EQ(mismatches, 0) << name;
}

// The waits decide which moment of an animation is captured. Changing one, or the length of a
// step, can make a reference no longer match.
TEST_F(ScreenFlow, ScreensDrawLikeTheirReferences) {
    step();
    seconds(1.0);
    expectLooksLike(*window, "splash");
    seconds(4.2);
    ASSERT_TRUE(current<game::MenuState>());
    seconds(1.0);
    expectLooksLike(*window, "menu");
    choose(1);
    seconds(0.5);
    expectLooksLike(*window, "scores");
    seconds(1.0);
    tap(ArcKey::C);
    step();
    seconds(1.0);
    choose(4);
    seconds(0.5);
    expectLooksLike(*window, "remap");
    ArcG::switchState(lang::make<game::CharacterSelectState>());
    seconds(1.5);
    expectLooksLike(*window, "select");
    ArcG::switchState(game::helpers::levelstuff::LevelManager::makeEnding(100, 2));
    seconds(16.0);
    expectLooksLike(*window, "ending");
    ArcG::switchState(game::helpers::levelstuff::LevelManager::makeScoreEntry(4200, 7, nullptr));
    // Brings up the entry screen and gives its field the focus, without which `pushText` would
    // fail because text input is off.
    frame();
    pushText("ab1w");
    seconds(0.5);
    // Takes the queued text in; the steps before it let the screen settle without reading the
    // window's events.
    frame();
    expectLooksLike(*window, "initials");
}

/// Whether the window shows every lit pixel of the cursor's glyph where the cursor stands (the game at zoom 2).
void expectCursorShown(HeadlessStage& window, const arc::ArcSprite& cursor, const std::string& when) {
    const auto pixels = window.frame();
    EXPECT_TRUE(::test::saveRender("cursor-" + when, window.width, window.height, pixels));
    ASSERT_TRUE(cursor.get_graphic());
    const auto& glyph = cursor.get_graphic()->get_bitmap();
    int         lit = 0, shown = 0;
    for (int y = 0; y < glyph->get_height(); ++y) {
        for (int x = 0; x < glyph->get_width(); ++x) {
            // Skips fully transparent pixels, since the background shows through there and its
            // colour is of no interest.
            if ((glyph->getPixel32(x, y) >> 24) == 0) continue;
            ++lit;
            // Position plus column is cut to a whole pixel and then doubled: a cursor at x 10.5
            // puts column 3 at 13, which is window column 26. One pixel of each 2 by 2 block is
            // tested.
            const int wx = static_cast<int>(cursor.get_x() + x) * 2, wy = static_cast<int>(cursor.get_y() + y) * 2;
            // The bounds are tested before the pixel is read; a lit pixel outside the window
            // counts as not shown. A match must be opaque white.
            shown += wx >= 0 && wy >= 0 && wx < window.width && wy < window.height &&
                     window.at(pixels, wx, wy) == 0xFFFFFFFF;
        }
    }
    // Without this check an empty glyph would pass, as 0 shown of 0 lit.
    EXPECT_GT(lit, 0) << when << ": the cursor's glyph is empty";
    EXPECT_EQ(shown, lit) << when << ": the cursor at " << cursor.get_x() << "," << cursor.get_y();
}

TEST_F(ScreenFlow, TheMenuCursorShowsBesideTheSelectedEntryFromTheFirstFrame) {
    step();
    // Stops in the very first frame that has the menu, which `toMenu` would run past. At most 360
    // steps, so a splash that never ends fails at the assert below.
    for (int i = 0; i < 60 * 6 && !current<game::MenuState>(); ++i) step();
    auto menu = current<game::MenuState>();
    ASSERT_TRUE(menu);
    const auto& cursor = menu->get_menu()->get__cursor();
    ASSERT_TRUE(cursor);
    expectCursorShown(*window, *cursor, "the menu's first frame");
    steps(3);
    expectCursorShown(*window, *cursor, "during the fly-in");
    seconds(1.5);
    expectCursorShown(*window, *cursor, "after the fly-in");
    tap(ArcKey::DOWN);
    expectCursorShown(*window, *cursor, "on the second entry");
    tap(ArcKey::UP);
    expectCursorShown(*window, *cursor, "back on the first entry");

    ArcG::switchState(lang::make<game::CharacterSelectState>());
    step();
    auto select = current<game::CharacterSelectState>();
    ASSERT_TRUE(select);
    const auto& choice = select->get_menu()->get__cursor();
    expectCursorShown(*window, *choice, "the character choice's first frame");
    seconds(1.0);
    tap(ArcKey::DOWN);
    expectCursorShown(*window, *choice, "beside the second character");
}

// The offscreen driver has no window manager, like a bare X server: the window covers the screen by itself.
TEST_F(ScreenFlow, FullscreenFromTheMenuLetterboxesTheWholePictureAndOffRestoresTheWindow) {
    SDL_Rect screen;
    ASSERT_EQ(SDL_GetDisplayBounds(0, &screen), 0) << SDL_GetError();
    toMenu();
    for (int i = 0; i < 3; ++i) tap(ArcKey::DOWN);  // "Fullscreen: OFF"
    tap(ArcKey::RIGHT);
    frame();  // the window's new size arrives with its events
    ASSERT_TRUE(ArcG::get_fullscreen());
    const auto& stage = *window->stage;
    EXPECT_EQ(stage.get_stageWidth(), screen.w);
    EXPECT_EQ(stage.get_stageHeight(), screen.h);
    // The whole picture at the largest size that fits, its shape kept, centred between black bars.
    const auto&  mode = *ArcG::get_scaleMode();
    // The smaller ratio wins, so both sides fit. On a 1024 by 768 screen: min(1.231, 1.6) = 1.231,
    // a picture of 1024 by about 591, and bars of about 89 above and below.
    const double fit = std::min(screen.w / 832.0, screen.h / 480.0);
    EXPECT_NEAR(mode.gameSize->get_x(), 832 * fit, 1.0);
    EXPECT_NEAR(mode.gameSize->get_y(), 480 * fit, 1.0);
    EXPECT_NEAR(mode.scale->get_x(), fit, 0.01);
    EXPECT_NEAR(mode.scale->get_y(), fit, 0.01);
    EXPECT_NEAR(engine->get_x(), (screen.w - mode.gameSize->get_x()) / 2, 1.0);
    EXPECT_NEAR(engine->get_y(), (screen.h - mode.gameSize->get_y()) / 2, 1.0);
    EXPECT_LE(engine->get_y() + mode.gameSize->get_y(), screen.h);

    // LEFT switches the entry back just as RIGHT switched it on; the cursor has not moved in
    // between.
    tap(ArcKey::LEFT);
    frame();
    ASSERT_FALSE(ArcG::get_fullscreen());
    EXPECT_EQ(stage.get_stageWidth(), 832);
    EXPECT_EQ(stage.get_stageHeight(), 480);
    // Exact this time, where the scaled sizes were allowed a pixel of rounding: the window must be
    // back at its starting size with no bars.
    EXPECT_EQ(mode.gameSize->get_x(), 832);
    EXPECT_EQ(mode.gameSize->get_y(), 480);
    EXPECT_EQ(engine->get_x(), 0);
    EXPECT_EQ(engine->get_y(), 0);
    expectCursorShown(*window, *current<game::MenuState>()->get_menu()->get__cursor(), "after full screen");
}

TEST_F(ScreenFlow, QuitGameEndsTheProcessWithCodeZero) {
    // In this style the test binary is started again for the child process, which runs the
    // fixture's set-up itself before the statement. The game in the parent never leaves its
    // starting point.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The statement has to end the process by itself; if the last menu entry merely returned, the
    // test would fail.
    EXPECT_EXIT(
        {
            toMenu();
            choose(5);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace

#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "arc/ArcG.h"
#include "arc/ArcGame.h"
#include "arc/ArcState.h"
#include "arc/ArcSubState.h"
#include "arc/SignalFrontEnd.h"
#include "arc/graphics/BitmapFrontEnd.h"
#include "arc/sound/ArcSound.h"
#include "arc/sound/SoundFixture.h"
#include "arc/system/frontEnds/CameraFrontEnd.h"
#include "arc/system/frontEnds/InputFrontEnd.h"
#include "arc/system/frontEnds/PluginFrontEnd.h"
#include "dais/HeadlessStage.h"
#include "dais/events/Event.h"
#include "lang/Class.h"
#include "support/TempStorage.h"

namespace looptest {

/// Everything the fixture's objects do, in order.
inline std::vector<std::string> journal;

inline void note(const std::string& entry) {
    journal.push_back(entry);
}

/// A state that records its life and counts its updates; `onUpdate` lets a test act inside a step.
class JournalState : public arc::ArcState {
public:
    static constexpr const char* CLASS_NAME = "test.JournalState";
    std::string                  name = "state";
    int                          updates = 0;
    int                          draws = 0;
    std::function<void()>        onUpdate;
    static inline int            alive = 0;

    JournalState() { ++alive; }
    ~JournalState() override { --alive; }
    void create() override { note(name + ".create"); }
    void update(double elapsed) override {
        ++updates;
        note(name + ".update");
        arc::ArcState::update(elapsed);
        if (onUpdate) onUpdate();
    }
    void draw() override {
        ++draws;
        note(name + ".draw");
        arc::ArcState::draw();
    }
    void onDestroy() override {
        note(name + ".destroy");
        arc::ArcState::onDestroy();
    }
};

class JournalSubState : public arc::ArcSubState {
public:
    static constexpr const char* CLASS_NAME = "test.JournalSubState";
    std::string                  name = "sub";
    std::function<void()>        onUpdate;

    void create() override { note(name + ".create"); }
    void update(double elapsed) override {
        note(name + ".update");
        arc::ArcSubState::update(elapsed);
        if (onUpdate) onUpdate();
    }
    void onDestroy() override {
        note(name + ".destroy");
        arc::ArcSubState::onDestroy();
    }
};

/// An input manager that records its calls.
class JournalInput : public lang::Object, public arc::IArcInputManager {
public:
    static constexpr const char* CLASS_NAME = "test.JournalInput";
    void                         reset() override { note("input.reset"); }
    void                         update() override { note("input.update"); }
    void                         onFocus() override { note("input.onFocus"); }
    void                         onFocusLost() override { note("input.onFocusLost"); }
    void                         onDestroy() override {}
};

/// A plugin that records its update.
class JournalPlugin : public arc::ArcBasic {
public:
    static constexpr const char* CLASS_NAME = "test.JournalPlugin";
    void                         update(double) override { note("plugin.update"); }
    void                         draw() override { note("plugin.draw"); }
};

/// A sound that records its steps, its destruction and its pauses and resumes (as changes of `active`).
class JournalSound : public arc::ArcSound {
public:
    static constexpr const char* CLASS_NAME = "test.JournalSound";
    bool                         recording = false;

    void update(double elapsed) override {
        if (recording) note("sound.update");
        arc::ArcSound::update(elapsed);
    }
    void onDestroy() override {
        if (recording) note("sound.destroy");
        arc::ArcSound::onDestroy();
    }
    bool set_active(bool value) override {
        if (recording) note(value ? "sound.active on" : "sound.active off");
        return arc::ArcSound::set_active(value);
    }
};

/// A 832 x 480 headless window with the engine started on a JournalState; the game's clock is `now`; saves go to a
/// temporary directory.
class LoopFixture : public testing::Test {
protected:
    void SetUp() override {
        journal.clear();
        arc::ArcG::staticInit();
        window = std::make_unique<HeadlessStage>(832, 480);
        game = lang::make<arc::ArcGame>(416, 240, &lang::Class::of<JournalState>(), 2.0, 60, 60, skipSplash);
        now = 1000;
        game->getTimer = [] { return now; };
        watchSignals();
        if (beforeStart) beforeStart();
        window->stage->get_root()->addChild(game);
    }

    void TearDown() override {
        if (auto state = arc::ArcG::get_state()) state->destroy();
        arc::ArcG::cameras->reset();
        arc::ArcG::bitmap->reset();
        window->stage->get_root()->removeChild(game);
        game = nullptr;
        arc::ArcG::game = nullptr;
        window.reset();
    }

    std::shared_ptr<JournalState> state() const {
        return std::dynamic_pointer_cast<JournalState>(arc::ArcG::get_state());
    }

    /// One stage frame `ms` after the previous one.
    void frame(int ms) {
        now += ms;
        dais::Event event(dais::Event::ENTER_FRAME);
        window->stage->dispatchEvent(event);
    }

    void watchSignals() {
        auto& s = *arc::ArcG::signals;
        s.preStateSwitch->add([] { note("preStateSwitch"); });
        s.postStateSwitch->add([] { note("postStateSwitch"); });
        s.preStateCreate->add([](std::shared_ptr<arc::ArcState>) { note("preStateCreate"); });
        s.gameResized->add([](int w, int h) { note("gameResized " + std::to_string(w) + "x" + std::to_string(h)); });
        s.preGameReset->add([] { note("preGameReset"); });
        s.postGameReset->add([] { note("postGameReset"); });
        s.preGameStart->add([] { note("preGameStart"); });
        s.postGameStart->add([] { note("postGameStart"); });
        s.preUpdate->add([] { note("preUpdate"); });
        s.postUpdate->add([] { note("postUpdate"); });
        s.preDraw->add([] { note("preDraw"); });
        s.postDraw->add([] { note("postDraw"); });
        s.focusGained->add([] { note("focusGained"); });
        s.focusLost->add([] { note("focusLost"); });
    }

    /// A minute-long sound playing in the sound front end's list, recording from now on.
    std::shared_ptr<JournalSound> playJournalSound() {
        auto sound = lang::make<JournalSound>();
        sound->loadEmbedded(soundtest::flatSound(60000));
        sound->play();
        arc::ArcG::sound->list->add(sound);
        sound->recording = true;
        return sound;
    }

    int count(const std::string& entry) const {
        return static_cast<int>(std::count(journal.begin(), journal.end(), entry));
    }

    /// Set before SetUp runs to let the engine's splash come first.
    bool skipSplash = true;
    /// Runs once the engine is set up, before the game is on stage and starts.
    std::function<void()> beforeStart;
    /// The engine save "arc" is bound here, away from the user's own.
    TempStorage storage;
    /// The game's clock, of static storage since the game reads it through a plain function.
    static inline int64_t          now = 1000;
    std::unique_ptr<HeadlessStage> window;
    std::shared_ptr<arc::ArcGame>  game;
};

}  // namespace looptest

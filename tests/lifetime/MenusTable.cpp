// The call-out rows of the game's remapping: a menu's move of its selection, the remap prompt's update and the
// control box's taking of an input, each driven by the keys in the game's loop.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "arc/ArcG.h"
#include "arc/ArcSprite.h"
#include "arc/ArcState.h"
#include "arc/input/actions/ArcActionDigital.h"
#include "arc/input/keyboard/ArcKey.h"
#include "arc/system/LoopFixture.h"
#include "arc/util/ArcSignal.h"
#include "game/GameLoopFixture.h"
#include "game/Reg.h"
#include "game/RemapSubState.h"
#include "game/helpers/ControlBox.h"
#include "game/helpers/InputThing.h"
#include "game/helpers/gui/MenuBox.h"
#include "game/helpers/gui/MenuItem.h"
#include "lang/Callback.h"
#include "lang/Connection.h"
#include "lang/Dynamic.h"
#include "lifetime/CallOutTable.h"

namespace menustable {

using game::helpers::ControlBox;
using game::helpers::gui::MenuBox;
using game::helpers::gui::MenuItem;
using lifetime::Callee;
using lifetime::CallOutRow;
using lifetime::Journal;

/// A screen as the game's remap screen is: a menu of two actions, "jump" and "shoot", whose controls are the control
/// box's menu actions and whose confirm opens the remap prompt for the selected action, and the prompt's remap handed
/// to the control box. Its ears on the menu's selection, the prompt's remap and the box's changes are methods of its
/// own, each of which runs once, at its next call, what a row gives it. A member after the menu notes its turns in
/// the loop's journal ("plugin.update").
class menusScreen : public arc::ArcState {
public:
    static constexpr const char*             CLASS_NAME = "lifetime.menus.Screen";
    std::shared_ptr<MenuBox>                 menu;
    std::shared_ptr<game::RemapSubState>     prompt;
    std::shared_ptr<looptest::JournalPlugin> after = lang::make<looptest::JournalPlugin>();
    /// Outlives the screen. calls: its ears' calls; afterGone: calls that reached it once destroyed or let go.
    std::shared_ptr<Journal> journal = std::make_shared<Journal>();
    std::function<void()>    atSelection, atRemap, atChange;
    /// What the control box answered the last remap.
    bool accepted = false;

    void create() override {
        using Control = MenuBox::Control;
        using Chosen = MenuItem::Callback;
        destroySubStates = false;
        prompt = lang::make<game::RemapSubState>();
        _listening += prompt->sigRemapped->connect(this, &menusScreen::remapped);
        ControlBox* box = ControlBox::get_instance().get();
        box->initMenuSet();
        _listening += box->sigActionMapChanged->connect(this, &menusScreen::mapChanged);
        menu = lang::make<MenuBox>(this);
        menu->setControls(Control::of(box, [box] { return box->up->triggered; }),
                          Control::of(box, [box] { return box->down->triggered; }),
                          Control::of(box, [box] { return box->confirm->triggered; }),
                          Control::of(box, [box] { return box->cancel->triggered; }));
        for (const char* action : {"jump", "shoot"}) {
            menu->addItem(action, Chosen::of(this, [this, action](const lang::Dynamic&) { remap(action); }));
        }
        _listening += menu->sigOnSelectionChanged->connect(this, &menusScreen::selectionChanged);
        menu->positionBox(arc::ArcG::width * 0.5, 100);
        add(menu);
        add(after);
    }

    void selectionChanged(std::shared_ptr<MenuItem>) { heard(atSelection); }
    void remapped(std::string action, int inputID, bool isGamepad) {
        heard(atRemap);
        // The screen keeps no hold of its own on the box across the call: only the box's call holds it.
        ControlBox* box = ControlBox::get_instance().get();
        accepted = box->addInputThing({std::move(action), inputID, isGamepad});
    }
    void mapChanged(std::string) { heard(atChange); }

    /// Lets go of the menu, destroyed first when `destroyed`.
    void letGoOfTheMenu(bool destroyed) {
        if (destroyed) menu->destroy();
        remove(menu);
        menu = nullptr;
    }
    /// Closes the prompt at once, through the engine's own change of substate, and lets go of it, destroyed first
    /// when `destroyed`.
    void letGoOfThePrompt(bool destroyed) {
        if (destroyed) prompt->destroy();
        closeSubState();
        resetSubState();
        prompt = nullptr;
    }

protected:
    void onDestroy() override {
        _listening.disconnectAll();
        if (prompt) prompt->destroy();
        prompt = nullptr;
        menu = nullptr;
        arc::ArcState::onDestroy();
    }

private:
    bool gone() const { return isDestroyed() || weak_from_this().expired(); }
    void heard(std::function<void()>& hook) {
        const bool wasGone = gone();
        if (auto run = std::exchange(hook, nullptr)) run();
        // Counted through the screen's own field after the hook: the screen must still be there.
        ++journal->calls;
        if (wasGone) ++journal->afterGone;
    }
    void remap(const std::string& action) {
        if (gone()) ++journal->afterGone;
        prompt->currentAction = action;
        openSubState(prompt);
    }

    lang::Connections _listening;
};

/// A listener after the screen's on each of its signals: its turns are the rest of each dispatch.
class menusEar : public lang::Object {
public:
    std::shared_ptr<Journal> journal;

    template <class... A>
    void heard(A...) {
        ++journal->others;
    }
};

/// The game's loop, with its statics, sound bank and control box as its start leaves them, and the screen on it:
/// the game runs the screen as its current state, or (`byHand`) the screen's only holder steps it after each frame
/// as the game would, so that a row can let go of it. The screen's journal and cursor are held here too, to be read
/// after the screen has gone.
struct menusRun : gametest::GameLoopFixture {
    std::shared_ptr<menusScreen>    screen;
    std::weak_ptr<menusScreen>      watched;
    std::shared_ptr<Journal>        journal;
    std::shared_ptr<arc::ArcSprite> cursor;
    std::shared_ptr<menusEar>       ear = lang::make<menusEar>();
    bool                            byHand;
    int                             frames = 0;

    explicit menusRun(bool byHand) : byHand(byHand) {
        SetUp();
        ControlBox::setupManager();
        game::Reg::init();
        screen = lang::make<menusScreen>();
        watched = screen;
        start();
        next();
        journal = screen->journal;
        cursor = screen->menu->get__cursor();
        ear->journal = journal;
        screen->menu->sigOnSelectionChanged->add(ear.get(), &menusEar::heard<std::shared_ptr<MenuItem>>);
        screen->prompt->sigRemapped->add(ear.get(), &menusEar::heard<std::string, int, bool>);
        ControlBox::get_instance()->sigActionMapChanged->add(ear.get(), &menusEar::heard<std::string>);
    }
    ~menusRun() override { TearDown(); }
    void TestBody() override {}
    using looptest::LoopFixture::count;

    /// The game creates the screen it switches to; a screen held by hand is created by its holder.
    void start() {
        if (byHand) {
            screen->create();
            return;
        }
        arc::ArcG::switchState(screen);
    }
    /// One frame of the game, then the step of a screen held by hand.
    void next() {
        ++frames;
        frame(17);
        if (!byHand) return;
        if (menusScreen* stepped = watched.lock().get()) stepped->tryUpdate(1 / 60.0);
    }
    /// The keys are down for one frame.
    void press(const std::vector<int>& codes) {
        for (int code : codes) key(code, true);
        next();
        for (int code : codes) key(code, false);
    }
    /// Confirms "jump" and waits out the prompt's delay, the journal cleared.
    void openPrompt() {
        press({arc::ArcKey::C});
        for (int i = 0; i < 30; ++i) next();
        EXPECT_EQ(screen->subState, screen->prompt) << "the prompt is open";
        *journal = Journal();
    }
    /// Every frame ran to its end.
    void expectFramesRan() { EXPECT_EQ(count("postUpdate"), frames) << "every frame ran to its end"; }
};

/// Whether the entry's list of the control box holds the key.
bool menusBinds(const std::string& entry, int code) {
    const auto* inputs = ControlBox::get_instance()->inputsOf(entry);
    return std::any_of(inputs->begin(), inputs->end(),
                       [code](const game::helpers::InputThing& bound) { return bound.inputID == code; });
}

/// The prompt of "jump" takes Left, which the box moves from "left", so that each signal of the remap tells.
void menusPressLeft(menusRun& run) {
    run.press({arc::ArcKey::LEFT});
    EXPECT_TRUE(menusBinds("jump", arc::ArcKey::LEFT)) << "the box took the input";
    EXPECT_FALSE(menusBinds("left", arc::ArcKey::LEFT)) << "and moved it from its entry";
}

/// One of the screen's ears (`at`) ends the screen during the prompt's remap: destroyed (with its prompt), when its
/// ears hear no more (`heardBefore` had), or let go by its only holder, when it finishes its step, both ears heard.
/// The box tells its next listener, only a prompt that lives on tells its own, and the prompt goes with the screen
/// after the frame.
void menusRemapEndsTheScreen(std::function<void()> menusScreen::*at, int heardBefore, bool destroyed) {
    menusRun run(!destroyed);
    run.openPrompt();
    std::weak_ptr<game::RemapSubState> prompt = run.screen->prompt;
    (*run.screen).*at = [&run, destroyed] {
        if (destroyed) {
            run.screen->destroy();
        } else {
            run.screen = nullptr;
        }
    };
    menusPressLeft(run);
    EXPECT_EQ(run.journal->calls, destroyed ? heardBefore : 2);
    EXPECT_EQ(run.journal->afterGone, 0);
    EXPECT_EQ(run.journal->others, destroyed ? 1 : 2) << "the box's next listener, and the prompt's of a prompt alive";
    EXPECT_EQ(run.watched.expired(), !destroyed) << "a screen let go goes after its step";
    EXPECT_TRUE(prompt.expired()) << "and its prompt with it";
    run.expectFramesRan();
}

/// The listener after the screen's goes before the press: it is not called, and the rest of the dispatch is.
void menusEarGoneBeforeTheRemap() {
    menusRun run(false);
    run.openPrompt();
    run.ear = nullptr;
    menusPressLeft(run);
    EXPECT_EQ(run.journal->others, 0) << "the gone listener was not called";
    EXPECT_EQ(run.journal->calls, 2) << "the screen's ears on the remap and on the box were";
    EXPECT_TRUE(run.screen->accepted);
    run.next();
    EXPECT_EQ(run.screen->subState, nullptr) << "the prompt closed itself after its remap";
    run.expectFramesRan();
}

std::vector<CallOutRow> menusSelectionRows() {
    return {
        {"MenuBox::moveSelection", Callee::DestroysItsObject,
         [] {
             // The screen's ear on the selection destroys the screen, and so its menu, as Down and the jump key
             // move and confirm: the menu places no cursor, and the screen's walk ends.
             menusRun     run(false);
             const double before = run.cursor->get_y();
             run.screen->atSelection = [&] { run.screen->destroy(); };
             run.press({arc::ArcKey::DOWN, arc::ArcKey::C});
             EXPECT_EQ(run.journal->calls, 1);
             EXPECT_EQ(run.journal->afterGone, 0) << "no ear or entry reached the destroyed screen";
             EXPECT_EQ(run.journal->others, 1) << "the selection's next listener had its turn";
             EXPECT_EQ(run.cursor->get_y(), before);
             EXPECT_EQ(run.count("plugin.update"), 1) << "only the frame before had the member after the menu";
             run.expectFramesRan();
         }},
        {"MenuBox::moveSelection", Callee::DropsItsObject,
         [] {
             // The screen's only holder lets go of it from its ear: the menu finishes its move and its update, its
             // confirm reaching the screen, which finishes its step and goes after it.
             menusRun     run(true);
             auto         prompt = run.screen->prompt;
             const double before = run.cursor->get_y();
             run.screen->atSelection = [&] { run.screen = nullptr; };
             run.press({arc::ArcKey::DOWN, arc::ArcKey::C});
             EXPECT_TRUE(run.watched.expired()) << "let go once its step was over";
             EXPECT_EQ(run.journal->calls, 1);
             EXPECT_EQ(run.journal->afterGone, 0);
             EXPECT_EQ(prompt->currentAction, "shoot") << "the confirm of \"shoot\" reached the screen in its step";
             EXPECT_EQ(run.journal->others, 1) << "the selection's next listener had its turn";
             EXPECT_GT(run.cursor->get_y(), before) << "the cursor moved down to \"shoot\"";
             EXPECT_EQ(run.count("plugin.update"), 2) << "the member after the menu had its turn";
         }},
        {"MenuBox::moveSelection", Callee::EndsItsCaller,
         [] {
             // The ear ends the menu moving its selection: destroyed, the menu places no cursor and confirms nothing;
             // dropped, it finishes its move and its update, confirming "shoot", and goes after the step.
             for (bool destroyed : {false, true}) {
                 menusRun               run(false);
                 std::weak_ptr<MenuBox> menu = run.screen->menu;
                 const double           before = run.cursor->get_y();
                 run.screen->atSelection = [&run, destroyed] { run.screen->letGoOfTheMenu(destroyed); };
                 run.press({arc::ArcKey::DOWN, arc::ArcKey::C});
                 EXPECT_TRUE(menu.expired()) << "the menu goes after its step, destroyed " << destroyed;
                 EXPECT_EQ(run.cursor->get_y() > before, !destroyed)
                     << "only a dropped menu placed its cursor, destroyed " << destroyed;
                 EXPECT_EQ(run.screen->prompt->currentAction, destroyed ? "" : "shoot")
                     << "only a dropped menu confirmed, destroyed " << destroyed;
                 EXPECT_EQ(run.journal->afterGone, 0) << destroyed;
                 EXPECT_EQ(run.count("plugin.update"), 2) << "the screen's walk went on, destroyed " << destroyed;
                 run.expectFramesRan();
             }
         }},
        {"MenuBox::moveSelection", Callee::ObjectDroppedBefore,
         [] {
             // The listener after the screen's goes before the move: the move tells the screen and goes on.
             menusRun     run(false);
             const double before = run.cursor->get_y();
             run.ear = nullptr;
             run.press({arc::ArcKey::DOWN, arc::ArcKey::C});
             EXPECT_EQ(run.journal->others, 0) << "the gone listener was not called";
             EXPECT_EQ(run.journal->calls, 1) << "the screen's ear was";
             EXPECT_GT(run.cursor->get_y(), before);
             EXPECT_EQ(run.screen->prompt->currentAction, "shoot") << "the menu went on to confirm";
             run.expectFramesRan();
         }},
    };
}

std::vector<CallOutRow> menusRemapRows() {
    std::vector<CallOutRow> rows = {
        // The screen's ear on the box's change ends the screen; its ear on the remap heard before.
        {"ControlBox::addInputThing", Callee::DestroysItsObject,
         [] { menusRemapEndsTheScreen(&menusScreen::atChange, 2, true); }},
        {"ControlBox::addInputThing", Callee::DropsItsObject,
         [] { menusRemapEndsTheScreen(&menusScreen::atChange, 2, false); }},
        // The screen's ear on the remap ends the screen: destroyed, its ear on the box's change hears nothing.
        {"RemapSubState::update", Callee::DestroysItsObject,
         [] { menusRemapEndsTheScreen(&menusScreen::atRemap, 1, true); }},
        {"RemapSubState::update", Callee::DropsItsObject,
         [] { menusRemapEndsTheScreen(&menusScreen::atRemap, 1, false); }},
        {"ControlBox::addInputThing", Callee::EndsItsCaller,
         [] {
             // The ear on the change lets go of the control box (its destroy releases nothing): the box finishes
             // the remap, telling its next listener and answering the screen, and goes after the frame.
             for (bool destroyed : {false, true}) {
                 menusRun                  run(false);
                 std::weak_ptr<ControlBox> box = ControlBox::get_instance();
                 run.openPrompt();
                 run.screen->atChange = [&box, destroyed] {
                     if (destroyed) box.lock()->destroy();
                     ControlBox::staticInit();
                 };
                 run.press({arc::ArcKey::LEFT});
                 EXPECT_TRUE(box.expired()) << "the box goes after the frame, destroyed " << destroyed;
                 EXPECT_EQ(run.journal->others, 2)
                     << "the box's next listener and the prompt's, destroyed " << destroyed;
                 EXPECT_TRUE(run.screen->accepted) << "the box answered, destroyed " << destroyed;
                 EXPECT_EQ(run.journal->calls, 2) << destroyed;
                 EXPECT_EQ(run.journal->afterGone, 0) << destroyed;
                 run.expectFramesRan();
             }
         }},
        {"RemapSubState::update", Callee::EndsItsCaller,
         [] {
             // The ear on the remap has the screen close the prompt and let go of it: destroyed, the prompt tells
             // no further listener; dropped, it finishes its dispatch. Either goes after the frame.
             for (bool destroyed : {false, true}) {
                 menusRun run(false);
                 run.openPrompt();
                 std::weak_ptr<game::RemapSubState> prompt = run.screen->prompt;
                 run.screen->atRemap = [&run, destroyed] { run.screen->letGoOfThePrompt(destroyed); };
                 menusPressLeft(run);
                 EXPECT_TRUE(prompt.expired()) << "the prompt goes after the frame, destroyed " << destroyed;
                 EXPECT_EQ(run.journal->others, destroyed ? 1 : 2)
                     << "the box's next listener, and the prompt's of a prompt alive, destroyed " << destroyed;
                 EXPECT_EQ(run.journal->calls, 2) << "the screen heard the box's change, destroyed " << destroyed;
                 EXPECT_EQ(run.journal->afterGone, 0) << destroyed;
                 EXPECT_EQ(run.screen->subState, nullptr) << destroyed;
                 run.expectFramesRan();
             }
         }},
    };
    for (const char* member : {"ControlBox::addInputThing", "RemapSubState::update"}) {
        rows.push_back({member, Callee::ObjectDroppedBefore, menusEarGoneBeforeTheRemap});
    }
    return rows;
}

std::vector<CallOutRow> menusRows() {
    std::vector<CallOutRow> rows = menusSelectionRows();
    for (const auto& row : menusRemapRows()) rows.push_back(row);
    return rows;
}

}  // namespace menustable

using lifetime::CallOutTable;
INSTANTIATE_TEST_SUITE_P(Menus, CallOutTable, testing::ValuesIn(menustable::menusRows()), lifetime::rowName);

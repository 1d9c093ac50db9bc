/*
 * Drives a menu through its whole life: adding entries, placing them, moving the selection,
 * confirming, stepping values, flying in, changing the cursor and drawing. The fixture replaces
 * the real controls with functions that answer from flags, so a test sets a flag and calls step,
 * which updates keyboard, menu and tweens in that order. Layout has to be done with positionBox
 * before positions are read. The menu puts its entries and cursor into a group that the fixture
 * owns, and the pad tests reuse all of this with a virtual gamepad.
 */
#include "game/helpers/gui/MenuBox.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "arc/animation/ArcAnimationController.h"
#include "arc/input/gamepad/ArcGamepad.h"
#include "arc/input/gamepad/ArcGamepadManager.h"
#include "arc/input/keyboard/ArcKey.h"
#include "arc/input/keyboard/ArcKeyboard.h"
#include "arc/text/ArcText.h"
#include "arc/tweens/ArcEase.h"
#include "dais/display/Stage.h"
#include "dais/events/KeyboardEvent.h"
#include "game/RenderFixture.h"
#include "game/helpers/Controller.h"
#include "game/helpers/SoundBank.h"
#include "keel/Application.h"
#include "lang/Error.h"
#include "support/VirtualGamepad.h"

using game::Reg;
using game::helpers::Controller;
using game::helpers::gui::MenuBox;
using game::helpers::gui::MenuItem;
using lang::Dynamic;

namespace gametest {
namespace {

/// A menu over a group of its own, with control functions that answer from flags and count their calls, and
/// the keyboard of a stage of its own.
class MenuBoxTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        // Controller is static, so it is initialised again here and in TearDown; a gamepad chosen
        // by one test would otherwise carry over to the next.
        Controller::staticInit();
        arc::ArcG::keys = lang::make<arc::ArcKeyboard>(keyStage);
        state = lang::make<arc::ArcTypedGroup<arc::ArcBasic>>();
        // The menu receives a plain pointer to the group, so the group has to outlive it. TearDown
        // therefore destroys the menu first.
        menu = lang::make<MenuBox>(state.get());
        // The functions are passed in the order up, down, confirm, cancel. Cancel answers true
        // each time it is asked and counts the question, so a menu that used it would give itself
        // away.
        menu->setControls(lang::detached([this] {
                              ++asked.up;
                              return up;
                          }),
                          lang::detached([this] {
                              ++asked.down;
                              return down;
                          }),
                          lang::detached([this] { return confirm; }), lang::detached([this] {
                              ++asked.cancel;
                              return true;
                          }));
    }
    void TearDown() override {
        // Needs a menu to be there, so a test that drops its own has to put another in its place.
        menu->destroy();
        state->destroy();
        arc::ArcG::keys = nullptr;
        Controller::staticInit();
        RenderFixture::TearDown();
    }

    void addThree() {
        for (const char* label : {"Start Game", "High Scores", "Quit"}) {
            // The callback receives the entry's value, which for a plain item is its label; chosen
            // therefore lists the labels that were confirmed.
            menu->addItem(label, lang::detached([this](const Dynamic& v) { chosen.push_back(v.toString()); }));
        }
    }
    void key(bool isDown, int code) {
        dais::KeyboardEvent event(isDown ? dais::KeyboardEvent::KEY_DOWN : dais::KeyboardEvent::KEY_UP, true, true, 0,
                                  code);
        // Dispatched on the fixture's own stage, where the keyboard listens. The menu sees the key
        // when step next runs.
        keyStage->dispatchEvent(event);
    }
    /// One update step: the keyboard, the menu, the tweens; the control flags are cleared afterwards.
    void step(double elapsed = 1 / 60.0) {
        // The keyboard goes first so the menu sees the presses of this step, and the tweens go
        // last, so a tween started by a move already advances in the same step. A test that wants
        // the untouched position passes 0.
        arc::ArcG::keys->update();
        menu->update(elapsed);
        tweens->update(elapsed);
        up = down = confirm = false;
    }
    std::shared_ptr<MenuItem> entry(int i) const { return menu->getValueAt(i); }

    struct Asked {
        int up = 0, down = 0, cancel = 0;
    } asked;
    bool                                               up = false, down = false, confirm = false;
    std::vector<std::string>                           chosen;
    std::shared_ptr<dais::Stage>                       keyStage = lang::make<dais::Stage>(64, 64);
    std::shared_ptr<arc::ArcTypedGroup<arc::ArcBasic>> state;
    std::shared_ptr<MenuBox>                           menu;
};

TEST_F(MenuBoxTest, EntriesStackWithTheirSpacingAndTheWidestIsCentred) {
    addThree();
    menu->positionBox(208, 100);
    double h = entry(0)->get_height();
    // Three entries have two gaps between them, each of the default spacing of 4.
    EXPECT_DOUBLE_EQ(menu->get_height(), 3 * h + 4 * 2);
    double widest = menu->get__maxWidth();
    EXPECT_EQ(widest, entry(1)->get_width()) << "every entry takes the widest width";
    EXPECT_EQ(entry(0)->get_width(), widest);
    // Half the width is rounded down, which keeps the left edge on a whole pixel.
    EXPECT_DOUBLE_EQ(entry(0)->get_x(), 208 - std::floor(widest / 2));
    EXPECT_DOUBLE_EQ(entry(0)->get_y(), 100);
    EXPECT_DOUBLE_EQ(entry(1)->get_y(), 100 + h + 4);
    EXPECT_DOUBLE_EQ(entry(2)->get_x(), menu->get__leftEdge());

    auto cursor = menu->get__cursor();
    // The cursor ends 2 pixels before the left edge and is centred on the selected entry's height,
    // again rounded down.
    EXPECT_DOUBLE_EQ(cursor->get_x(), menu->get__leftEdge() - cursor->get_width() - 2);
    EXPECT_DOUBLE_EQ(cursor->get_y(), std::floor(100 + h / 2 - cursor->get_height() / 2));
    EXPECT_EQ(entry(0)->get_borderStyle(), arc::ArcTextBorderStyle::OUTLINE);
    EXPECT_EQ(entry(0)->get_borderColor(), Reg::COL_RED);
    EXPECT_EQ(entry(1)->get_borderStyle(), arc::ArcTextBorderStyle::NONE);

    menu->setSpacing(10);
    EXPECT_DOUBLE_EQ(entry(1)->get_y(), 100 + h + 10);
    EXPECT_TRUE(state->members->size() == 4) << "three entries and the cursor are members of the state";
}

TEST_F(MenuBoxTest, TheSelectedEntrySwaysSixPixelsAndIsPutBackWhenTheSelectionMoves) {
    addThree();
    menu->positionBox(208, 100);
    double left = menu->get__leftEdge();
    // The sway takes 0.2 s for 6 pixels and then runs back: 3 at 0.1 s, 6 at 0.2 s, 3 again at 0.3
    // s.
    tweens->update(0.1);
    EXPECT_NEAR(entry(0)->get_x(), left + 3, 1e-9);
    tweens->update(0.1);
    EXPECT_NEAR(entry(0)->get_x(), left + 6, 1e-9);
    tweens->update(0.1);
    EXPECT_NEAR(entry(0)->get_x(), left + 3, 1e-9) << "and back";
    down = true;
    // The step has no length, so the new position comes from the move alone and not from a tween.
    // The entry was 3 pixels off when the selection left it and must be back at the left edge.
    step(0);
    EXPECT_DOUBLE_EQ(entry(0)->get_x(), left);
    EXPECT_EQ(entry(0)->get_borderStyle(), arc::ArcTextBorderStyle::NONE);
    EXPECT_EQ(entry(1)->get_borderStyle(), arc::ArcTextBorderStyle::OUTLINE);
    tweens->update(0.2);
    EXPECT_NEAR(entry(1)->get_x(), left + 6, 1e-9);
    EXPECT_DOUBLE_EQ(entry(0)->get_x(), left) << "the old tween was cancelled";
}

TEST_F(MenuBoxTest, UpAndDownWrapBlipAndReportTheNewEntryAndUpWins) {
    addThree();
    menu->positionBox(208, 100);
    std::vector<MenuItem*> reported;
    // The listener keeps plain pointers, which are only compared later with the entries that the
    // menu still holds.
    menu->sigOnSelectionChanged->add(
        lang::detached([&](std::shared_ptr<MenuItem> item) { reported.push_back(item.get()); }));

    up = true;
    step();
    EXPECT_EQ(menu->get__currentIndex(), 2) << "up from the first selects the last";
    EXPECT_TRUE(played("blip"));
    down = true;
    step();
    EXPECT_EQ(menu->get__currentIndex(), 0) << "down from the last selects the first";
    // The signal carries the entry that has just become selected, so the wrap from 0 to 2 reports
    // the last entry and the way back reports the first.
    EXPECT_EQ(reported, (std::vector<MenuItem*>{entry(2).get(), entry(0).get()}));

    asked = {};
    // The selection stands at 0. Up alone gives 2; if down acted as well, it would be back at 0.
    up = down = true;
    step();
    EXPECT_EQ(menu->get__currentIndex(), 2) << "only up acts";
    EXPECT_EQ(asked.down, 0) << "down is not even asked";
    EXPECT_EQ(asked.cancel, 0) << "cancel is left to the screen";
    // The previous step cleared the flags, so this one runs without input.
    step();
    EXPECT_EQ(menu->get__currentIndex(), 2) << "no input, no move";
}

// A listener of the selection that lets go of the menu (its last owner, outside any step): the move goes on to
// its end, the cursor placed, and the menu goes after it.
TEST_F(MenuBoxTest, AMoveWhoseListenerDropsTheMenuFinishes) {
    addThree();
    menu->positionBox(208, 100);
    // A weak pointer can tell whether the menu is gone without keeping it alive, while the cursor
    // is held by a shared pointer so that its position can still be read afterwards.
    std::weak_ptr<MenuBox> watched = menu;
    auto                   cursor = menu->get__cursor();
    const double           before = cursor->get_y();
    menu->sigOnSelectionChanged->add(lang::detached([this](std::shared_ptr<MenuItem>) { menu = nullptr; }));
    // The move is called through a plain pointer because the listener empties the menu member
    // while inc is still running. The menu must hold on to itself until the move is finished.
    MenuBox* moving = menu.get();
    moving->inc();
    EXPECT_TRUE(watched.expired());
    EXPECT_GT(cursor->get_y(), before) << "the cursor moved down to the second entry";
    // TearDown destroys whatever menu points to, so it needs a new one.
    menu = lang::make<MenuBox>(state.get());
}

TEST_F(MenuBoxTest, ConfirmSelectsTheNewlySelectedEntryUnlessItIsDimmed) {
    addThree();
    menu->positionBox(208, 100);
    // Both flags are set in one step. The selection goes from 0 to 1 first, and the confirm then
    // applies to entry 1.
    down = confirm = true;
    step();
    EXPECT_TRUE(played("select"));
    EXPECT_EQ(chosen, (std::vector<std::string>{"High Scores"})) << "the move comes first, then the confirm";

    menu->disableIndex(1);
    // There are only three entries, and an index outside them is ignored without an error.
    menu->disableIndex(7);
    EXPECT_DOUBLE_EQ(entry(1)->get_alpha(), 0.2);
    played("blip");
    confirm = true;
    step();
    // The dimmed entry can still be the selected one, but confirming it plays no sound and calls
    // nothing, so the list keeps its single label.
    EXPECT_FALSE(played("select"));
    EXPECT_EQ(chosen.size(), 1u);
}

TEST_F(MenuBoxTest, LeftAndRightKeysStepTheSelectedValue) {
    std::vector<std::string> applied;
    menu->addValueItem({"ON", "OFF"}, lang::detached([&](const Dynamic& v) { applied.push_back(v.toString()); }),
                       "Sound: ");
    menu->positionBox(208, 100);
    // With "ON" selected first, left wraps round to the last value, "OFF".
    key(true, arc::ArcKey::LEFT);
    step();
    EXPECT_EQ(entry(0)->get_text(), "Sound: OFF");
    step();
    EXPECT_EQ(entry(0)->get_text(), "Sound: OFF") << "held: one step only";
    // The key has to be released, and a step has to see the release, before another press counts.
    key(false, arc::ArcKey::LEFT);
    step();
    key(true, arc::ArcKey::LEFT);
    step();
    EXPECT_EQ(entry(0)->get_text(), "Sound: ON");
    // Left is still held here. It causes no further step, so only the new press of right acts and
    // "ON" becomes "OFF".
    key(true, arc::ArcKey::RIGHT);
    step();
    // The first "ON" comes before any key: adding the item already applies its default value. The
    // other three belong to the two presses of left and the one of right.
    EXPECT_EQ(applied, (std::vector<std::string>{"ON", "OFF", "ON", "OFF"}));
}

TEST_F(MenuBoxTest, AMenuWithoutControlsFailsOnItsFirstUpdate) {
    auto bare = lang::make<MenuBox>(state.get());
    try {
        // Building a menu without control functions succeeds; the error comes only when update
        // asks for the first of them.
        bare->update(1 / 60.0);
        FAIL() << "no throw";
    } catch (const lang::Error& e) {
        EXPECT_STREQ(e.what(), "Null Function Pointer");
    }
    // The fixture destroys only its own menu, so this one is destroyed here.
    bare->destroy();
}

TEST_F(MenuBoxTest, AValueItemsDefaultIndexMustNameAValue) {
    // Both sides of the valid range 0 to 1 are tried. The index is checked before the item is
    // added, which is why the menu still has no entries after the failures.
    for (int index : {2, -1}) {
        try {
            menu->addValueItem(
                {"ON", "OFF"}, [](const Dynamic&) {}, "", "", index);
            FAIL() << "no throw";
        } catch (const lang::Error& e) {
            EXPECT_STREQ(e.what(), "DefaultIndex out of bounds!");
        }
    }
    // An empty list has no value for any index to name, so it is refused even with the default
    // index.
    EXPECT_THROW(menu->addValueItem({}, [](const Dynamic&) {}), lang::Error);
    EXPECT_EQ(menu->get__numItems(), 0);
    menu->addValueItem(
        {"ON", "OFF"}, [](const Dynamic&) {}, "", "", 1);
    EXPECT_EQ(menu->get__numItems(), 1);
}

TEST_F(MenuBoxTest, EntriesFlyInFromOneScreenBelowOneAfterAnother) {
    // Five entries start 0.1 s apart, so the fifth waits 0.4 s, and each flight takes 0.5 s. The
    // whole entrance is over after 0.9 s.
    for (int i = 0; i < 5; ++i) menu->addItem("Entry " + std::to_string(i), [](const Dynamic&) {});
    menu->positionBox(208, 20);
    std::vector<double> home;
    // The resting places are noted before the flight, since flyInOptions moves the entries down by
    // the screen height of 240 at once.
    for (int i = 0; i < 5; ++i) home.push_back(entry(i)->get_y());
    int flown = 0;
    menu->sigFlownIn->add(lang::detached([&] { ++flown; }));
    menu->flyInOptions();
    EXPECT_DOUBLE_EQ(entry(4)->get_y(), home[4] + 240);
    tweens->update(0.4);
    EXPECT_DOUBLE_EQ(entry(4)->get_y(), home[4] + 240) << "the fifth waits 0.4 s";
    // After 0.4 s the first entry has flown 0.8 of its time. What is left is 0.2 cubed, or 0.008,
    // of 240 pixels: just under 2.
    EXPECT_NEAR(entry(0)->get_y(), home[0] + 240 * (1 - arc::ArcEase::cubeOut(0.8)), 1e-6);
    // At 0.65 s the fifth entry has been flying for 0.25 s, half of its time, and is still 240 *
    // 0.125 = 30 pixels below its place.
    tweens->update(0.25);
    EXPECT_NEAR(entry(4)->get_y(), home[4] + 240 * (1 - arc::ArcEase::cubeOut(0.5)), 1e-6);
    EXPECT_EQ(flown, 0);
    tweens->update(0.25);
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(entry(i)->get_y(), home[i], 1e-9) << i;
    EXPECT_EQ(flown, 1);
    // Another second shows that the signal is sent once per entrance, after the last entry has
    // landed, and not once per entry.
    tweens->update(1);
    EXPECT_EQ(flown, 1);
}

TEST_F(MenuBoxTest, ANewCursorPlaysItsDefaultAnimationAndTheOldOneIsDestroyedOnce) {
    addThree();
    menu->positionBox(208, 100);
    // Held here so that its state can be checked after the menu has let it go.
    auto old = menu->get__cursor();
    auto cursor = lang::make<arc::ArcSprite>();
    cursor->makeGraphic(4, 4);
    // setCursor plays an animation by the name "default", so the sprite gets one before it is
    // handed over.
    cursor->animation->add("default", {0}, 1, true);
    menu->setCursor(cursor);
    EXPECT_FALSE(old->get_exists()) << "the old cursor is no longer drawn";
    EXPECT_EQ(cursor->animation->get_name(), std::optional<std::string>("default"));
    EXPECT_DOUBLE_EQ(cursor->get_x(), menu->get__leftEdge() - 4 - 2);
    // The cursor being replaced is normally destroyed, so setting the same sprite again has to be
    // told apart, or the menu would destroy the cursor it is about to use.
    menu->setCursor(cursor);
    EXPECT_TRUE(cursor->get_exists()) << "setting the same cursor again keeps it";
    state->destroy();  // destroys the old cursor a second time
    EXPECT_FALSE(old->get_exists());
}

TEST_F(MenuBoxTest, RelabellingAnEntryRemeasuresEveryEntry) {
    addThree();
    // The new label is wider than all the others. The menu takes over its width as the maximum and
    // passes it on to every entry, including those whose text did not change.
    entry(2)->forceValue("A Much Longer Label Now");
    double wide = entry(2)->get_width();
    EXPECT_EQ(menu->get__maxWidth(), wide);
    EXPECT_EQ(entry(0)->get_width(), wide);
}

TEST_F(MenuBoxTest, EveryMenuReloadsTheSoundBankAndKillsItsPartsWithItself) {
    auto blip = Reg::soundBank->getSound("blip");
    ASSERT_TRUE(blip) << "the menu built by the fixture loaded the bank";
    blip->destroy();  // as a state switch leaves the sounds
    ASSERT_FALSE(Reg::soundBank->getSound("blip"));
    // Building the menu is what fills the bank again; no other call is needed.
    auto another = lang::make<MenuBox>(state.get());
    EXPECT_TRUE(Reg::soundBank->getSound("blip")) << "a new menu loads the sounds again";
    addThree();
    // Killing reaches the entries and the cursor, though they are members of the group as well.
    // Hiding and showing is separate: it changes the visible flag only, so the cursor becomes
    // visible again without being revived.
    menu->kill();
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(entry(i)->get_alive());
    EXPECT_FALSE(menu->get__cursor()->get_alive());
    menu->hideMenu();
    EXPECT_FALSE(entry(0)->get_visible());
    menu->showMenu();
    EXPECT_TRUE(menu->get__cursor()->get_visible());
    another->destroy();
}

TEST_F(MenuBoxTest, AMenuDrawsItsCursorAndTheRedOutlineOfTheSelectedEntry) {
    addThree();
    menu->positionBox(104, 40);
    // Moves the outline to the second entry, so the first loses it and the picture shows one
    // selected entry between two plain ones. The step of 0 keeps the sway from shifting the text.
    down = true;
    step(0);
    auto pixels = show(*state->members);
    ASSERT_TRUE(::test::saveRender("menu", window.width, window.height, pixels));

    auto redIn = [&](const MenuItem& item) {
        int reds = 0;
        // The search area is one pixel larger on each side to take in the outline. Entries are 4
        // pixels apart, so a neighbour's outline stays outside it.
        for (int y = int(item.get_y()) - 1; y < int(item.get_y() + item.get_height()) + 1; ++y) {
            for (int x = int(item.get_x()) - 1; x < int(item.get_x() + item.get_width()) + 1; ++x) {
                reds += at(pixels, x, y) == Reg::COL_RED;
            }
        }
        return reds;
    };
    EXPECT_GT(redIn(*entry(1)), 20) << "the selected entry is outlined";
    EXPECT_EQ(redIn(*entry(0)), 0);
    EXPECT_EQ(redIn(*entry(2)), 0);

    auto cursor = menu->get__cursor();
    int  cursorInk = 0;
    for (int y = int(cursor->get_y()); y < int(cursor->get_y() + cursor->get_height()); ++y) {
        // The scan stops at the left edge of the entries, so white pixels of the labels are not
        // counted as part of the cursor.
        for (int x = int(cursor->get_x()); x < int(menu->get__leftEdge()); ++x) {
            cursorInk += at(pixels, x, y) == 0xFFFFFFFF;
        }
    }
    EXPECT_GT(cursorInk, 4) << "the '>' stands left of the selected entry";
    EXPECT_NEAR(cursor->get_y() + cursor->get_height() / 2, entry(1)->get_y() + entry(1)->get_height() / 2, 1);
}

/// The same menu with a virtual pad chosen as the game's gamepad.
class MenuBoxPadTest : public MenuBoxTest {
protected:
    void SetUp() override {
        MenuBoxTest::SetUp();
        // The order matters: events already waiting are taken out first, then the pad is created,
        // then the manager, and padStep lets the manager notice the pad before Controller looks
        // for one.
        app->pumpEvents();
        pad = std::make_unique<VirtualGamepad>();
        arc::ArcG::gamepads = lang::make<arc::ArcGamepadManager>();
        padStep();
        Controller::checkForGamepad();
        ASSERT_TRUE(Controller::get_gamepadConnected());
        // A small dead zone, so a push of 0.05 counts as a move whose value is below the menu's threshold.
        Controller::get_gamepad()->set_deadZone(0.01);
        // With three values the directions can be told apart: from "A", left gives "C" and right
        // gives "B".
        menu->addValueItem({"A", "B", "C"}, [](const Dynamic&) {});
        menu->positionBox(104, 40);
    }
    void TearDown() override {
        // The manager goes before the pad it uses, and the events are pumped once more so that the
        // pad's removal does not stay in the queue for the next test.
        arc::ArcG::gamepads->destroy();
        arc::ArcG::gamepads = nullptr;
        pad.reset();
        app->pumpEvents();
        MenuBoxTest::TearDown();
    }
    void padStep() {
        // Pad changes arrive as events, so they are pumped first, then taken over by the manager,
        // and only then does the menu read them.
        app->pumpEvents();
        arc::ArcG::gamepads->update();
        step();
    }

    std::shared_ptr<keel::Application> app = lang::make<keel::Application>();
    std::unique_ptr<VirtualGamepad>    pad;
};

TEST_F(MenuBoxPadTest, TheStickStepsOncePerPushBeyondATenth) {
    pad->setAxis(SDL_CONTROLLER_AXIS_LEFTX, -0.05);
    padStep();
    EXPECT_EQ(entry(0)->get_text(), "A") << "below the threshold";
    // Back to the centre, so that the next push counts as a new one and not as a continuation of
    // the small one.
    pad->setAxis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    padStep();
    // A push of 0.12 is beyond the threshold of 0.1, and left from "A" wraps round to "C".
    pad->setAxis(SDL_CONTROLLER_AXIS_LEFTX, -0.12);
    padStep();
    EXPECT_EQ(entry(0)->get_text(), "C");
    padStep();
    padStep();
    EXPECT_EQ(entry(0)->get_text(), "C") << "holding does not step again";
    pad->setAxis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    padStep();
    // The other direction wraps as well, from "C" to "A".
    pad->setAxis(SDL_CONTROLLER_AXIS_LEFTX, 0.5);
    padStep();
    EXPECT_EQ(entry(0)->get_text(), "A");
    // The stick is still at 0.5, so the move from "A" to "B" comes from the d-pad alone; a second
    // step from the stick would have given "C".
    pad->setButton(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    padStep();
    EXPECT_EQ(entry(0)->get_text(), "B") << "the d-pad steps too";
}

}  // namespace
}  // namespace gametest

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "arc/ArcG.h"
#include "arc/ArcGame.h"
#include "arc/animation/ArcAnimationController.h"
#include "arc/input/actions/ArcActionDigital.h"
#include "arc/input/keyboard/ArcKey.h"
#include "arc/input/keyboard/ArcKeyboard.h"
#include "arc/system/frontEnds/BitmapFrontEnd.h"
#include "arc/system/frontEnds/CameraFrontEnd.h"
#include "arc/system/frontEnds/InputFrontEnd.h"
#include "arc/system/frontEnds/SignalFrontEnd.h"
#include "arc/tweens/ArcTween.h"
#include "dais/HeadlessStage.h"
#include "dais/display/BitmapData.h"
#include "dais/display/Stage.h"
#include "dais/events/Event.h"
#include "dais/events/KeyboardEvent.h"
#include "dais/utils/Assets.h"
#include "game/CharacterSelectState.h"
#include "game/EndingState.h"
#include "game/InitState.h"
#include "game/Main.h"
#include "game/MenuState.h"
#include "game/PlayState.h"
#include "game/Reg.h"
#include "game/RemapState.h"
#include "game/ScoreState.h"
#include "game/Ship.h"
#include "game/ZelState.h"
#include "game/entities/Dummy.h"
#include "game/helpers/ControlBox.h"
#include "game/helpers/HighScoreBox.h"
#include "game/helpers/SaveBox.h"
#include "game/helpers/SaveSlots.h"
#include "game/helpers/Statbox.h"
#include "game/helpers/gui/MenuBox.h"
#include "game/helpers/levelstuff/LevelManager.h"
#include "support/PngFile.h"
#include "support/TempStorage.h"

using arc::ArcG;
using arc::ArcKey;

namespace {

/// The game's root object on a headless window, its clock moving only with the frames, saves in a temporary
/// directory: the program as it starts, from `InitState`.
class ScreenFlow : public testing::Test {
protected:
    void SetUp() override {
        ArcG::staticInit();
        game::Reg::staticInit();
        window = std::make_unique<HeadlessStage>(832, 480);
        root = arc::make<game::Main>();  // makes the engine root, which starts once on the stage
        engine = std::dynamic_pointer_cast<arc::ArcGame>(root->getChildAt(0));
        engine->getTimer = [this] { return now; };
        window->stage->get_root()->addChild(root);
    }
    void TearDown() override {
        if (auto state = ArcG::get_state()) state->destroy();
        ArcG::cameras->reset();
        ArcG::bitmap->reset();
        window->stage->get_root()->removeChild(root);
        ArcG::inputs->destroy();
        ArcG::inputs->list.clear();
        arc::ArcTween::globalManager = nullptr;
        engine = nullptr;
        root = nullptr;
        ArcG::game = nullptr;
        window.reset();
        game::Reg::staticInit();
    }

    void step() {
        now += 17;
        dais::Event event(dais::Event::ENTER_FRAME);
        window->stage->dispatchEvent(event);
    }
    void steps(int count) {
        for (int i = 0; i < count; ++i) step();
    }
    void seconds(double s) { steps(static_cast<int>(s * 60) + 1); }
    /// A key as the window reports it: down in one step, up in the next.
    void tap(int code, int charCode = 0) {
        dais::KeyboardEvent down(dais::KeyboardEvent::KEY_DOWN, true, false, charCode, code);
        window->stage->dispatchEvent(down);
        step();
        dais::KeyboardEvent up(dais::KeyboardEvent::KEY_UP, true, false, charCode, code);
        window->stage->dispatchEvent(up);
        step();
    }
    template <class T>
    std::shared_ptr<T> current() const {
        return std::dynamic_pointer_cast<T>(ArcG::get_state());
    }
    /// From the start to the title menu, ready for input.
    std::shared_ptr<game::MenuState> toMenu() {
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
        for (int i = 0; i < entries; ++i) tap(ArcKey::DOWN);
        tap(ArcKey::C);
        step();
    }

    TempStorage                    storage;
    int64_t                        now = 1000;
    std::unique_ptr<HeadlessStage> window;
    std::shared_ptr<game::Main>    root;
    std::shared_ptr<arc::ArcGame>  engine;
};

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

TEST_F(ScreenFlow, OnceBeatenStartGameOpensTheCharacterChoiceAndFelwinPlays) {
    auto box = game::helpers::SaveBox::get_instance();
    box->setSaveSlot(game::helpers::SaveSlots::game);
    box->addSaveObject("beat", arc::Dynamic(true));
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

TEST_F(ScreenFlow, InitialsTypedAsKeysLandInTheSavedTableWithTheCombo) {
    toMenu();
    game::helpers::Statbox::get_instance()->addToSessionStat("stagesCompleted", 3);
    ArcG::switchState(game::helpers::levelstuff::LevelManager::makeScoreEntry(4200, 7, nullptr));
    step();
    auto screen = current<game::ScoreState>();
    ASSERT_TRUE(screen);
    tap(ArcKey::A, 'a');
    tap(ArcKey::B, 'b');
    tap(ArcKey::ONE, '1');
    tap(ArcKey::SPACE, ' ');
    tap(ArcKey::Z, 'z');
    tap(ArcKey::Y, 'y');  // a fifth character is refused
    tap(ArcKey::ENTER, 13);
    auto        list = game::helpers::HighScoreBox::get_instance()->loadList();
    const auto& best = list.array().front();
    EXPECT_EQ(best.get("name").toString(), "AB1Z");
    EXPECT_EQ(best.get("score").asInt(), 4200);
    EXPECT_EQ(best.get("combo").asInt(), 7);
    EXPECT_EQ(best.get("stage").asInt(), 3);
    EXPECT_NE(screen->_table->get_text().find("1   004200     3   AB1Z"), std::string::npos);
    seconds(2.2);
    ASSERT_TRUE(screen->_finished);
    tap(ArcKey::ESCAPE);
    step();
    EXPECT_TRUE(current<game::MenuState>());
}

TEST_F(ScreenFlow, ANameFromTheSaveCannotColourOtherRows) {
    // An edited save: the first name carries both markers of the table.
    game::helpers::HighScoreBox::get_instance()->submitScore(900, std::string("<r>X<h>"), 1);
    toMenu();
    choose(1);
    auto screen = current<game::ScoreState>();
    ASSERT_TRUE(screen);
    const std::string shown = screen->_table->get_text();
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
    seconds(0.4);
    tap(ArcKey::Z, 'z');
    step();
    EXPECT_FALSE(remap->subState);
    EXPECT_EQ(remap->get_menu()->getValueAt(4)->_currentValue.toString(), "jump: C,Z");
    choose(4);  // from "jump" down to "Save and Exit"
    ASSERT_TRUE(current<game::MenuState>());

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
    ArcG::switchState(arc::make<game::PlayState>(game::PlayerTypes::Health, true));
    step();
    auto                controls = game::helpers::ControlBox::get_instance();
    dais::KeyboardEvent down(dais::KeyboardEvent::KEY_DOWN, true, false, 'z', ArcKey::Z);
    window->stage->dispatchEvent(down);
    step();
    EXPECT_TRUE(controls->jump->triggered);
}

TEST_F(ScreenFlow, TheRemapScreenLeavesNoListenerBehind) {
    toMenu();
    choose(4);
    ASSERT_TRUE(current<game::RemapState>());
    auto controls = game::helpers::ControlBox::get_instance();
    ArcG::switchState(arc::make<game::MenuState>());
    step();
    // A dispatch after the screen is gone must reach nothing of it.
    controls->sigActionMapChanged->dispatch("jump");
    EXPECT_TRUE(current<game::MenuState>());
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
    EXPECT_EQ(box->getSaveObject("beat").toString(), "true");
    EXPECT_NE(ending->_credits->get_text().find("[New character unlocked!]"), std::string::npos);

    tap(ArcKey::C);
    EXPECT_TRUE(current<game::EndingState>()) << "no skip before the last message";
    seconds(29.2);
    ASSERT_TRUE(ending->_canSkip);
    int resets = 0;
    ArcG::signals->postGameReset->add([&resets] { ++resets; });
    const size_t beforeCreate = ArcG::signals->preStateCreate->numListeners();
    const size_t afterReset = ArcG::signals->postGameReset->numListeners();
    tap(ArcKey::C);
    EXPECT_EQ(resets, 1);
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
    ArcG::signals->postGameReset->add([&resets] { ++resets; });
    int waved = 0;
    // The credits roll about two minutes; the fades then take 3 seconds.
    for (int i = 0; i < 60 * 240 && resets == 0; ++i) {
        step();
        if (ending->_dummy && ending->_dummy->animation->get_name() == std::optional<std::string>("wave")) ++waved;
    }
    EXPECT_GT(waved, 0);
    EXPECT_EQ(resets, 1);
    EXPECT_TRUE(ending->_leaving);
}

/// The window compared with tests/e2e/screens/<name>.png, pixel for pixel. A new reference: run with
/// VELTRANE_RENDER_DIR set, look at the picture written there and copy it over.
void expectLooksLike(HeadlessStage& window, const std::string& name) {
    auto pixels = window.frame();
    EXPECT_TRUE(::test::saveRender(name, window.width, window.height, pixels));
    const auto         reference = std::filesystem::path(VELTRANE_SOURCE_DIR) / "tests/e2e/screens" / (name + ".png");
    std::ifstream      file(reference, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    auto expected = dais::Assets::decodeImage(bytes.str());
    ASSERT_TRUE(expected) << reference;
    ASSERT_EQ(expected->get_width(), window.width);
    ASSERT_EQ(expected->get_height(), window.height);
    int mismatches = 0;
    for (int y = 0; y < window.height; ++y) {
        for (int x = 0; x < window.width; ++x) {
            const uint32_t want = expected->getPixel32(x, y);
            if (window.at(pixels, x, y) != want && mismatches++ < 5) {
                ADD_FAILURE() << name << " at " << x << "," << y << ": " << std::hex << window.at(pixels, x, y)
                              << " want " << want;
            }
        }
    }
    EXPECT_EQ(mismatches, 0) << name;
}

TEST_F(ScreenFlow, ScreensDrawLikeTheirReferences) {
    step();
    seconds(1.0);
    expectLooksLike(*window, "splash");
    seconds(4.2);
    ASSERT_TRUE(current<game::MenuState>());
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
    ArcG::switchState(arc::make<game::CharacterSelectState>());
    seconds(1.5);
    expectLooksLike(*window, "select");
    ArcG::switchState(game::helpers::levelstuff::LevelManager::makeEnding(100, 2));
    seconds(16.0);
    expectLooksLike(*window, "ending");
}

TEST_F(ScreenFlow, QuitGameEndsTheProcessWithCodeZero) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            toMenu();
            choose(5);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace

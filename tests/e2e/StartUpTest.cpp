/*
 * Launches the complete game through its own entry point, with its window hidden, and checks what
 * a player would meet: the loading screen, the first state, the window icon, a state switch and
 * the title menu. The fixture prepares the process-wide engine state before each launch; the test
 * body then launches the game and moves time on through runFrames. Teardown undoes that state step
 * by step, because tests in one process share it. The last test needs no running game and checks
 * how a fatal error is reported.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "app/ApplicationMain.h"
#include "app/FatalError.h"
#include "arc/ArcG.h"
#include "arc/ArcGame.h"
#include "arc/ArcSprite.h"
#include "arc/ArcState.h"
#include "arc/SignalFrontEnd.h"
#include "arc/graphics/ArcGraphic.h"
#include "arc/graphics/BitmapFrontEnd.h"
#include "arc/system/ArcPreloader.h"
#include "arc/system/frontEnds/CameraFrontEnd.h"
#include "arc/system/frontEnds/InputFrontEnd.h"
#include "dais/Lib.h"
#include "dais/display/BitmapData.h"
#include "dais/display/Stage.h"
#include "dais/utils/EmbeddedResources.h"
#include "dais/utils/PngDecoder.h"
#include "game/MenuState.h"
#include "game/Reg.h"
#include "game/helpers/gui/MenuBox.h"
#include "keel/Application.h"
#include "keel/Clock.h"
#include "support/TempStorage.h"

namespace {

/// The whole program, headless, on a clock that only moves when frames are run.
class WholeProgram : public testing::Test {
protected:
    void SetUp() override {
        // Comes first, so that the engine's set-up and the launch already find the manual clock in
        // place.
        keel::Clock::install(clock);
        arc::ArcG::staticInit();
        game::ApplicationMain::arguments = {"--window-hidden=true"};
    }
    void TearDown() override {
        // A test that stops early may leave no state, hence the check. The state goes before the
        // cameras and bitmaps are reset.
        if (auto state = arc::ArcG::get_state()) state->destroy();
        arc::ArcG::cameras->reset();
        arc::ArcG::bitmap->reset();
        // The game's action manager listens to engine signals; it goes with this run, not at program exit.
        arc::ArcG::inputs->destroy();
        arc::ArcG::inputs->list.clear();
        game::Reg::staticInit();
        if (application) application->closeWindow();
        application = nullptr;
        // Statics outlive the fixture: the start-up test expects a null game right after launch,
        // which a pointer left by an earlier test would break.
        arc::ArcG::game = nullptr;
        arc::ArcG::camera = nullptr;
        game::ApplicationMain::arguments.clear();
        keel::Clock::install(nullptr);
    }

    /// Frames 17 ms apart.
    void runFrames(int count) {
        for (int i = 0; i < count; ++i) {
            // Time moves before the frame, so the first frame runs at 17 ms and the second at 34
            // ms.
            clock->advance(17);
            application->runFrames(1);
        }
    }

    std::shared_ptr<keel::ManualClock> clock = std::make_shared<keel::ManualClock>(0);
    // Exists from before SetUp until after TearDown, so it covers the run from launch to the
    // closing of the window.
    TempStorage                        storage;
    std::shared_ptr<keel::Application> application;
};

TEST_F(WholeProgram, StartsUpToTheFirstStateRunsFramesAndEnds) {
    application = game::ApplicationMain::launch();
    auto stage = dais::Lib::getStage();
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->get_stageWidth(), 832);
    EXPECT_EQ(stage->get_stageHeight(), 480);
    EXPECT_EQ(application->meta.at("file"), "veltrane");
    EXPECT_EQ(arc::ArcG::game, nullptr) << "the game starts when the loading screen has gone";

    int updates = 0, draws = 0;
    runFrames(1);
    EXPECT_EQ(application->frameCount(), 1u);
    EXPECT_EQ(arc::ArcG::game, nullptr) << "the first frame is shown before the game is built";
    ASSERT_EQ(stage->get_root()->get_numChildren(), 1);
    EXPECT_TRUE(std::dynamic_pointer_cast<arc::ArcPreloader>(stage->get_root()->getChildAt(0)))
        << "the loading screen is up in the first frame";
    runFrames(1);
    ASSERT_NE(arc::ArcG::game, nullptr) << "the loading screen hands over in the frame after its first";
    ASSERT_NE(arc::ArcG::get_state(), nullptr);
    // Both counters are hooked up after the first two frames, so they cover just the 120 frames
    // that follow.
    arc::ArcG::signals->postUpdate->add(lang::detached([&] { ++updates; }));
    arc::ArcG::signals->postDraw->add(lang::detached([&] { ++draws; }));
    runFrames(120);
    EXPECT_EQ(draws, 120);
    EXPECT_GE(updates, 119) << "17 ms frames: one step each, now and then none";
    EXPECT_EQ(arc::ArcG::game->get_x(), 0) << "the game fills the window at scale 1";
    EXPECT_EQ(stage->get_root()->get_numChildren(), 1) << "only the game's root remains; the loading screen left";
}

TEST_F(WholeProgram, TheWindowShowsTheGamesIcon) {
    application = game::ApplicationMain::launch();
    const dais::EmbeddedResources::Entry* file = dais::EmbeddedResources::find("assets/icon.png");
    ASSERT_NE(file, nullptr);
    auto shipped = dais::PngDecoder::decode({reinterpret_cast<const char*>(file->data), size_t(file->size)});
    ASSERT_TRUE(shipped);
    const keel::Window::Icon& icon = application->get_window()->icon();
    EXPECT_EQ(icon.width, shipped->width);
    EXPECT_EQ(icon.height, shipped->height);
    EXPECT_EQ(icon.pixels, shipped->pixels);
    // Two empty images would also compare equal, so the size must be positive as well.
    EXPECT_GT(icon.width, 0);
}

TEST_F(WholeProgram, ASwitchedAwayStateIsFreed) {
    application = game::ApplicationMain::launch();
    runFrames(2);
    // A weak pointer does not keep the state alive, so it expires once the last owner lets go. The
    // two frames before are needed because the game is built in the second.
    std::weak_ptr<arc::ArcState> first = arc::ArcG::get_state();
    arc::ArcG::switchState(lang::make<arc::ArcState>());
    runFrames(2);
    EXPECT_TRUE(first.expired());
}

TEST_F(WholeProgram, TheTitleMenusCursorIsDrawnInTheDefaultFont) {
    application = game::ApplicationMain::launch();
    // The state is tested before each frame, so the loop stops as soon as the menu is current, or
    // after 600 frames, which are 10.2 s on the manual clock.
    for (int i = 0; i < 600 && !std::dynamic_pointer_cast<game::MenuState>(arc::ArcG::get_state()); ++i) runFrames(1);
    auto menu = std::dynamic_pointer_cast<game::MenuState>(arc::ArcG::get_state());
    ASSERT_TRUE(menu) << "the logos lead to the title menu";
    runFrames(1);
    const auto& cursor = menu->get_menu()->get__cursor();
    const auto& glyph = cursor->get_graphic()->get_bitmap();
    auto        stage = dais::Lib::getStage();
    stage->render();
    const auto pixels = stage->readPixels(0, 0, stage->get_stageWidth(), stage->get_stageHeight());
    int        lit = 0, shown = 0;
    for (int y = 0; y < glyph->get_height(); ++y) {
        for (int x = 0; x < glyph->get_width(); ++x) {
            // The top byte is alpha; fully transparent pixels of the glyph are not expected on
            // screen.
            if ((glyph->getPixel32(x, y) >> 24) == 0) continue;
            ++lit;
            // The game's pixels are two window pixels wide and high. The fraction is cut before
            // doubling: a cursor at 10.5 with x = 3 gives 13, so window column 26.
            const int wx = static_cast<int>(cursor->get_x() + x) * 2, wy = static_cast<int>(cursor->get_y() + y) * 2;
            // Rows lie one after another: column 26 of row 40 in a window 832 wide is index 33306.
            // Only opaque white counts.
            shown += pixels[static_cast<size_t>(wy) * stage->get_stageWidth() + wx] == 0xFFFFFFFF;
        }
    }
    EXPECT_GT(lit, 0) << "the \">\" has no glyph: the default font is missing";
    EXPECT_EQ(shown, lit);
}

TEST(FatalFailure, PrintsTheStackAndExitsWithMinusOne) {
    auto lines = game::FatalError::stackLines();
    ASSERT_FALSE(lines.empty());
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(lines[0].rfind("Called from ", 0), 0u);
    auto named = [&lines](const std::string& name) {
        return std::any_of(lines.begin(), lines.end(),
                           [&name](const std::string& line) { return line.find(name) != std::string::npos; });
    };
    EXPECT_TRUE(named("(game::FatalError::stackLines")) << "the program's own entries lack their names: " << lines[0];
    EXPECT_EQ(game::FatalError::messageOf(nullptr), "null");
    // The call runs in a child process, so its exit does not end the tests. Only the low eight
    // bits of an exit code are kept, so -1 arrives as 255.
    EXPECT_EXIT(game::FatalError::report(std::make_exception_ptr(lang::Error("No Save Slot specified!"))),
                testing::ExitedWithCode(255), "");
}

}  // namespace

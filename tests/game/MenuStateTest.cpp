/*
 * Opens the title menu on the real loop and checks that its scanline option puts a shader filter
 * and a blur filter on the game and takes both off again. The test calls the menu's handler
 * directly instead of pressing keys, and runs one step before it expects the change.
 */
#include "game/MenuState.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "dais/filters/BlurFilter.h"
#include "dais/filters/ShaderFilter.h"
#include "game/GameLoopFixture.h"
#include "game/InitState.h"
#include "game/shaders/Scanline.h"
#include "lang/Dynamic.h"

using arc::ArcG;

namespace {

/// The program from its set-up state to the title menu, on the real loop.
class TitleMenu : public gametest::GameLoopFixture {
protected:
    std::shared_ptr<game::MenuState> openMenu() {
        ArcG::switchState(lang::make<game::InitState>());
        steps(2);  // the set-up, then the splash it hands over to
        ArcG::switchState(lang::make<game::MenuState>());
        step();
        // The cast gives null when the current state is not a MenuState, which the test asserts on
        // before using the menu.
        return std::dynamic_pointer_cast<game::MenuState>(ArcG::get_state());
    }
};

TEST_F(TitleMenu, ToggleScanlinesShowsBothDisplayFiltersForOnOnlyFromTheNextStep) {
    auto menu = openMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(game->get_filters().empty()) << "the set-up leaves the filters off";

    menu->toggleScanlines(lang::Dynamic("ON"));
    EXPECT_TRUE(game->get_filters().empty()) << "the game puts its filters on itself after an update";
    step();
    const auto shown = game->get_filters();
    ASSERT_EQ(shown.size(), 2u);
    auto scanLines = std::dynamic_pointer_cast<dais::ShaderFilter>(shown[0]);
    ASSERT_NE(scanLines, nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<game::shaders::Scanline>(scanLines->shader), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<dais::BlurFilter>(shown[1]), nullptr);

    // Switching on first in each round makes the empty list prove a removal; "on" and "ON " show
    // that case and trailing spaces count.
    for (const char* off : {"OFF", "on", "", "ON "}) {
        SCOPED_TRACE(off);
        menu->toggleScanlines(lang::Dynamic("ON"));
        step();
        ASSERT_EQ(game->get_filters().size(), 2u);
        menu->toggleScanlines(lang::Dynamic(off));
        step();
        EXPECT_TRUE(game->get_filters().empty());
    }
}

}  // namespace

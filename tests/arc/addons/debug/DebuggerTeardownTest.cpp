#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "arc/ArcG.h"
#include "arc/ArcSprite.h"
#include "arc/ArcState.h"
#include "arc/addons/debug/ArcDebugger.h"
#include "arc/addons/debug/ArcSystemButton.h"
#include "arc/addons/debug/Tooltip.h"
#include "arc/addons/debug/TooltipOverlay.h"
#include "arc/addons/debug/Window.h"
#include "arc/addons/debug/completion/CompletionList.h"
#include "arc/addons/debug/completion/CompletionListEntry.h"
#include "arc/addons/debug/console/ConsoleUtil.h"
#include "arc/addons/debug/interaction/Interaction.h"
#include "arc/addons/debug/interaction/tools/Tool.h"
#include "arc/addons/debug/interaction/tools/Transform.h"
#include "arc/system/frontEnds/DebuggerFrontEnd.h"
#include "dais/display/Stage.h"
#include "dais/text/EmbeddedFonts.h"
#include "e2e/RunningGame.h"
#include "lang/PropertyTable.h"
#include "lang/script/ScriptParser.h"
#include "support/TempStorage.h"

namespace {

using namespace arc;

/// What the debugger kit made, seen only through weak references.
struct DebuggerParts {
    std::vector<std::weak_ptr<lang::Object>> objects;

    void watch(const std::shared_ptr<lang::Object>& object) { objects.push_back(object); }
    int  alive() const {
         int count = 0;
         for (const auto& object : objects) count += object.expired() ? 0 : 1;
        return count;
    }
};

/// The engine running with nothing of the debugger made yet; the test builds it, then resets the engine itself.
class DebuggerTeardown : public e2e::RunningGame {
protected:
    void SetUp() override {
        ASSERT_EQ(dais::EmbeddedFonts::registerAll(), 3) << "as the program does at start";
        start(832, 480, 416, 240, 2.0);
        frames(1);
    }
    void TearDown() override {
        if (window) resetEngine();
    }
    void resetEngine() { e2e::RunningGame::TearDown(); }

    /// The debugger kit built and shown on the stage: its root with tooltips, the interaction overlay and its
    /// tools, a window, a completion list and the console with an object registered, each watched in `parts`.
    void showDebugger() {
        root = lang::make<ArcDebugger>();
        window->stage->addChild(root);
        Tooltip::init(root);
        ArcG::debugger->set_visible(true);

        overlay = lang::make<Interaction>(root);
        root->addChild(overlay);
        watchWindow = lang::make<Window>("Watch", nullptr, 220, 120, true, std::nullopt, true);
        root->addChild(watchWindow);
        auto completion = lang::make<CompletionList>(4);
        root->addChild(completion);
        auto console = ConsoleUtil::init();
        auto inspected = lang::make<ArcSprite>(10, 10);
        ConsoleUtil::registerObject("inspected", lang::PropertyTable::ref(inspected.get()));
        completion->show(0, std::make_shared<std::vector<std::string>>(std::vector<std::string>{"alpha", "angle"}));
        frames(3);

        ASSERT_FALSE(Tooltip::tooltips().empty()) << "the tools' buttons have tooltips";
        for (const auto& tooltip : Tooltip::tooltips()) parts.watch(tooltip.lock());
        for (const auto& tool : overlay->get_tools()) parts.watch(tool);
        parts.watch(root);
        parts.watch(overlay);
        parts.watch(watchWindow);
        parts.watch(completion);
        parts.watch(completion->get_entries().front());
        parts.watch(inspected);
        parser = ConsoleUtil::parser();
        interp = ConsoleUtil::interp();
        ASSERT_FALSE(interp.expired());
    }
    /// The overlay in use as at the program's end: a sprite of the game selected, the transform tool active on it,
    /// and the watch window's visibility shown on a button of the debugger's.
    void useTheOverlay() {
        auto picked = lang::make<ArcSprite>(10, 10);
        ArcG::get_state()->add(picked);
        overlay->selectedItems->add(picked);
        parts.watch(picked);
        auto transform = overlay->getTool<Transform>();
        overlay->setActiveTool(transform);
        ASSERT_EQ(transform->get_target(), picked) << "the active tool works on the selection";
        auto toggle = lang::make<ArcSystemButton>(nullptr, ArcSystemButton::Handler(), true);
        root->addChild(toggle);
        watchWindow->toggleButton = toggle;
        parts.watch(toggle);
        for (const auto& tool : overlay->get_tools()) {
            if (tool->button) parts.watch(tool->button);
        }
        parts.watch(overlay->get_customCursor());
        frames(2);
        ASSERT_TRUE(overlay->isInUse());
    }
    void expectNothingAlive() {
        EXPECT_EQ(parts.alive(), 0) << "of " << parts.objects.size();
        EXPECT_TRUE(parser.expired());
        EXPECT_TRUE(interp.expired());
        EXPECT_TRUE(CompletionListEntry::normalBitmapData().expired());
        EXPECT_TRUE(CompletionListEntry::highlightBitmapData().expired());
    }

    TempStorage                       storage;
    std::shared_ptr<ArcDebugger>      root;
    std::shared_ptr<Interaction>      overlay;
    std::shared_ptr<Window>           watchWindow;
    DebuggerParts                     parts;
    std::weak_ptr<lang::ScriptParser> parser;
    std::weak_ptr<Interp>             interp;
};

TEST_F(DebuggerTeardown, ResettingTheEngineFreesTheWindowsTooltipsAndConsole) {
    showDebugger();
    // The debugger's own teardown: its windows let go of what they hold; nobody clears the kit's lists.
    ArcG::debugger->set_visible(false);
    overlay->destroy();
    watchWindow->destroy();
    window->stage->removeChild(root);
    root = nullptr;
    overlay = nullptr;
    watchWindow = nullptr;
    resetEngine();
    expectNothingAlive();
}

TEST_F(DebuggerTeardown, TheProgramsEndFreesTheShownDebuggerWithTheEngine) {
    showDebugger();
    useTheOverlay();
    // Nothing of the debugger is destroyed by hand: it stays shown, in use and on the stage.
    root = nullptr;
    overlay = nullptr;
    watchWindow = nullptr;
    // As the program ends: the engine's ordered teardown, then the window.
    ArcG::teardown();
    EXPECT_FALSE(ArcG::debugger);
    EXPECT_FALSE(ArcG::inputs);
    EXPECT_FALSE(ArcG::get_state());
    game = nullptr;
    window.reset();
    keel::Clock::install(nullptr);
    expectNothingAlive();
}

}  // namespace

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "arc/ArcG.h"
#include "arc/SignalFrontEnd.h"
#include "arc/addons/debug/ArcSystemButton.h"
#include "arc/addons/debug/DebuggerGraphics.h"
#include "arc/addons/debug/Window.h"
#include "arc/addons/debug/interaction/Interaction.h"
#include "arc/addons/debug/interaction/OverlayScene.h"
#include "arc/addons/debug/interaction/tools/Tool.h"
#include "arc/tweens/ArcTimer.h"
#include "arc/tweens/ArcTween.h"
#include "lang/Connection.h"

// A debugger window or tool whose own callback takes it out of everything that holds it, and then goes on reading
// its own fields: the sanitizers see a use after free unless the caller holds it for the whole call.
namespace {

using namespace arc;

/// A closable window that leaves its parent when it is destroyed and then counts the close in a field of its own.
class LeavingWindow : public Window {
public:
    void onDestroy() override {
        Window::onDestroy();
        if (auto* parent = get_parent()) parent->removeChild(self<dais::DisplayObject>());
        ++*closes;
    }
    void closeOnSignal() { close(); }
    void closeOnTimer(ArcTimer*) { close(); }
    void closeOnTween(ArcTween*) { close(); }

    int*             closes = nullptr;
    lang::Connection trigger;
};

/// A tool that, when its trigger comes, destroys its overlay, takes it off the debugger and then counts that in a
/// field of its own; the overlay held the tool's only reference.
class LeavingTool : public Tool {
public:
    Tool* init(Interaction* brain) override {
        Tool::init(brain);
        setName("Leave");
        setButton<GraphicCloseButton>();
        return this;
    }
    void activate() override {
        if (onActivate) leave();
    }
    void draw() override {
        if (onDraw) leave();
    }
    void leaveOnTimer(ArcTimer*) { leave(); }
    void leaveOnTween(ArcTween*) { leave(); }

    bool onActivate = false;
    bool onDraw = false;
    int* leaves = nullptr;

private:
    void leave() {
        auto overlay = brain();
        overlay->destroy();
        if (auto* parent = overlay->get_parent()) parent->removeChild(overlay);
        overlay = nullptr;
        ++*leaves;
    }
};

class SelfDestroy : public debugtest::OverlayScene {
public:
    void clickAt(int x, int y) {
        moveTo(x, y);
        click(x, y);
    }

protected:
    /// Frames until the object is freed, at most a second's worth.
    void framesUntilFreed(const std::weak_ptr<lang::Object>& object) {
        for (int i = 0; i < 60 && !object.expired(); ++i) frames(1);
    }
};

TEST_F(SelfDestroy, AWindowThatLeavesItsParentFromItsOwnCallbackIsFreedAfterIt) {
    struct Case {
        const char*                                       trigger;
        std::function<void(SelfDestroy&, LeavingWindow*)> arm;
    };
    const Case cases[] = {
        {"its close button",
         [](SelfDestroy& scene, LeavingWindow* window) {
             auto      button = window->getChildAt(window->get_numChildren() - 1);
             const int x = int(window->get_x() + button->get_x()) + 3, y = int(window->get_y() + button->get_y()) + 3;
             scene.clickAt(x, y);
         }},
        {"a signal",
         [](SelfDestroy&, LeavingWindow* window) {
             window->trigger =
                 ArcG::signals->postUpdate->connect(ArcSignal0::Listener::bind(window, &LeavingWindow::closeOnSignal));
         }},
        {"a timer",
         [](SelfDestroy&, LeavingWindow* window) {
             lang::make<ArcTimer>()->start(0.05, ArcTimer::Callback::bind(window, &LeavingWindow::closeOnTimer));
         }},
        {"a tween's completion",
         [](SelfDestroy&, LeavingWindow* window) {
             ArcTween::num(0, 1, 0.05, {.onComplete = TweenCallback::bind(window, &LeavingWindow::closeOnTween)});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trigger);
        int  closes = 0;
        auto window =
            lang::make<LeavingWindow>("leaving", nullptr, 100, 60, true, dais::Rectangle(0, 0, 832, 480), true);
        window->closes = &closes;
        window->reposition(300, 300);
        root->addChild(window);
        frames(1);
        std::weak_ptr<lang::Object> watched = window;
        LeavingWindow*              raw = window.get();
        window = nullptr;
        c.arm(*this, raw);
        framesUntilFreed(watched);
        EXPECT_TRUE(watched.expired());
        EXPECT_EQ(closes, 1);
    }
}

TEST_F(SelfDestroy, AToolThatTakesItsOverlayAwayFromItsOwnCallbackIsFreedWithIt) {
    struct Case {
        const char* trigger;
        /// Runs with the tool and the window position of its button, once only the overlay holds the tool.
        std::function<void(SelfDestroy&, LeavingTool*, std::pair<int, int>)> arm;
    };
    const Case cases[] = {
        {"its button",
         [](SelfDestroy& scene, LeavingTool* tool, std::pair<int, int> button) {
             tool->onActivate = true;
             scene.clickAt(button.first, button.second);
         }},
        {"the engine's draw signal", [](SelfDestroy&, LeavingTool* tool, std::pair<int, int>) { tool->onDraw = true; }},
        {"a timer",
         [](SelfDestroy&, LeavingTool* tool, std::pair<int, int>) {
             lang::make<ArcTimer>()->start(0.05, ArcTimer::Callback::bind(tool, &LeavingTool::leaveOnTimer));
         }},
        {"a tween's completion",
         [](SelfDestroy&, LeavingTool* tool, std::pair<int, int>) {
             ArcTween::num(0, 1, 0.05, {.onComplete = TweenCallback::bind(tool, &LeavingTool::leaveOnTween)});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trigger);
        if (!overlay) {
            overlay = lang::make<Interaction>(root);
            root->addChild(overlay);
        }
        int  leaves = 0;
        auto tool = lang::make<LeavingTool>();
        tool->leaves = &leaves;
        overlay->addTool(tool);
        frames(1);
        std::weak_ptr<lang::Object> watchedTool = tool;
        std::weak_ptr<lang::Object> watchedOverlay = overlay;
        LeavingTool*                raw = tool.get();
        const auto                  button = buttonAt(4);
        tool = nullptr;
        overlay = nullptr;
        c.arm(*this, raw, button);
        framesUntilFreed(watchedTool);
        EXPECT_TRUE(watchedTool.expired());
        EXPECT_TRUE(watchedOverlay.expired()) << "the overlay went with its tool";
        EXPECT_EQ(leaves, 1);
    }
}

}  // namespace

#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "arc/ArcSprite.h"
#include "arc/ArcState.h"
#include "arc/SignalFrontEnd.h"
#include "arc/addons/debug/ArcSystemButton.h"
#include "arc/addons/debug/DebuggerScene.h"
#include "arc/addons/debug/WindowTestAccess.h"
#include "arc/addons/debug/interaction/Interaction.h"
#include "arc/addons/debug/interaction/tools/Tool.h"

namespace debugtest {

/// The running game with the interaction overlay in the debugger root, updated after every update step as a
/// debugger would. The "Tools" window sits at (2, 100) in window pixels; the game is at zoom 2, so a world position
/// is half the window position.
class OverlayScene : public DebuggerScene {
protected:
    void SetUp() override {
        DebuggerScene::SetUp();
        arc::WindowTestAccess::setWindowAmount(0);
        overlay = lang::make<arc::Interaction>(root);
        root->addChild(overlay);
        arc::ArcG::signals->postUpdate->add(updatesOverlay);
        frames(1);
    }
    void TearDown() override {
        arc::ArcG::signals->postUpdate->remove(updatesOverlay);
        if (overlay) overlay->destroy();
        overlay = nullptr;
        DebuggerScene::TearDown();
    }
    void updateOverlay() {
        if (overlay) overlay->update();
    }
    /// The fixture is no engine object: its listener is detached, and kept to be removed by identity.
    arc::ArcSignal0::Listener updatesOverlay = lang::detached([this] { updateOverlay(); });

    /// A white sprite of `size` world pixels at world (x, y).
    static std::shared_ptr<arc::ArcSprite> sprite(double x, double y, int size = 20) {
        auto made = lang::make<arc::ArcSprite>(x, y);
        made->makeGraphic(size, size, 0xFFFFFFFF);
        return made;
    }
    static arc::ArcState& state() { return *arc::ArcG::get_state(); }
    /// `a` at world (100, 100) and `b` at (140, 100), 20 x 20 each, in the state.
    void addSpritesAAndB() {
        a = sprite(100, 100);
        b = sprite(140, 100);
        state().add(a);
        state().add(b);
    }

    /// Window position of the button of tool `index` (0 pointer, 1 mover, 3 transform).
    std::pair<int, int> buttonAt(int index) const {
        auto button = overlay->get_tools()[size_t(index)]->button;
        return {int(overlay->get_x() + button->get_x()) + 5, int(overlay->get_y() + button->get_y()) + 5};
    }
    void chooseTool(int index) {
        auto [x, y] = buttonAt(index);
        moveTo(x, y);
        click(x, y);
        moveTo(700, 450);  // off the window again
    }
    /// Presses at one window position, drags to another over a few frames and releases there.
    void drag(int fromX, int fromY, int toX, int toY) {
        moveTo(fromX, fromY);
        press(fromX, fromY);
        moveTo((fromX + toX) / 2, (fromY + toY) / 2);
        moveTo(toX, toY);
        release(toX, toY);
    }
    std::vector<arc::ArcObject*> selection() const {
        std::vector<arc::ArcObject*> found;
        for (const auto& member : *overlay->selectedItems->members) {
            if (member) found.push_back(static_cast<arc::ArcObject*>(member.get()));
        }
        return found;
    }

    std::shared_ptr<arc::Interaction> overlay;
    std::shared_ptr<arc::ArcSprite>   a, b;
};

}  // namespace debugtest

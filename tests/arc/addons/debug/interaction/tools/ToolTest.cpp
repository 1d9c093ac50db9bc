/*
 * Exercises what a debugger tool lets go of when it is destroyed: its button, the tooltip tied to
 * that button and its named cursors. Weak pointers taken beforehand show whether the parts are
 * really freed, while a shared pointer to the tool keeps the tool itself alive for the checks that
 * follow. The cases run from a plain double destroy, through the effect on neighbouring tools, to
 * a tool that destroys itself in the middle of its own button's click.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "arc/addons/debug/ArcSystemButton.h"
#include "arc/addons/debug/DebuggerGraphics.h"
#include "arc/addons/debug/Tooltip.h"
#include "arc/addons/debug/TooltipOverlay.h"
#include "arc/addons/debug/interaction/OverlayScene.h"
#include "arc/addons/debug/interaction/tools/Tool.h"
#include "arc/addons/debug/interaction/tools/Transform.h"

namespace {

using namespace arc;

/// A tool with a button and a cursor that destroys itself when its button makes it the active tool.
class OneShotTool : public Tool {
public:
    Tool* init(Interaction* brain) override {
        Tool::init(brain);
        setName("OneShot");
        setButton<GraphicCloseButton>();
        setCursor(lang::make<GraphicCloseButton>(0, 0));
        return this;
    }
    void activate() override {
        // The counter is raised after destroy(), so the object has to outlive that call; the
        // shared pointer held by the test ensures it.
        destroy();
        ++activations;
    }

    int activations = 0;
};

class ToolDestroy : public debugtest::OverlayScene {
protected:
    /// The tooltip made for `owner`'s button, or none.
    static std::weak_ptr<TooltipOverlay> tooltipOf(const std::shared_ptr<dais::Sprite>& owner) {
        // The list holds weak pointers, so an entry may already be dead and lock() gives null. The
        // match is returned as a weak pointer, so asking does not keep the tooltip alive.
        for (const auto& weak : Tooltip::tooltips()) {
            auto tooltip = weak.lock();
            if (tooltip && tooltip->owner.lock() == owner) return tooltip;
        }
        return {};
    }
    int cursorsNamed(const std::string& name) const {
        int count = 0;
        // Counts by name among the children of the custom cursor, so 0 means the cursor was
        // removed there too, not merely hidden.
        for (const auto& child : overlay->get_customCursor()->children()) count += child->name == name ? 1 : 0;
        return count;
    }
};

TEST_F(ToolDestroy, ADestroyedToolLetsGoOfItsButtonTooltipAndCursorAndASecondDestroyIsHarmless) {
    // The final count of 0 also shows that no tool outside these three indices has a button.
    for (size_t index : {0u, 1u, 3u}) {
        auto tool = overlay->get_tools()[index];
        SCOPED_TRACE(tool->getName());
        // Weak on purpose: a shared pointer here would keep the button alive and expired() could
        // never become true.
        std::weak_ptr<ArcSystemButton> button = tool->button;
        std::weak_ptr<TooltipOverlay>  tooltip = tooltipOf(tool->button);
        ASSERT_FALSE(tooltip.expired());
        ASSERT_EQ(cursorsNamed(tool->getName()), 1);
        tool->destroy();
        EXPECT_TRUE(button.expired());
        EXPECT_TRUE(tooltip.expired());
        EXPECT_EQ(tool->button, nullptr);
        EXPECT_EQ(tool->cursor, nullptr);
        EXPECT_EQ(cursorsNamed(tool->getName()), 0);
        tool->destroy();
        EXPECT_EQ(tool->button, nullptr);
    }
    EXPECT_EQ(overlay->countToolsWithUIButton(), 0);
    // Running frames after the destruction catches an overlay that still reaches for the released
    // parts.
    frames(2);
}

TEST_F(ToolDestroy, ADestroyedToolLeavesTheOtherToolsTheirButtonsAndTooltips) {
    auto pointer = overlay->get_tools()[0];
    auto mover = overlay->get_tools()[1];
    pointer->destroy();
    ASSERT_NE(mover->button, nullptr);
    EXPECT_EQ(mover->button->get_parent(), overlay.get());
    EXPECT_FALSE(tooltipOf(mover->button).expired());
    EXPECT_EQ(cursorsNamed("Mover"), 1);
    chooseTool(1);
    EXPECT_EQ(overlay->activeTool, mover) << "the other buttons still work";
}

TEST_F(ToolDestroy, TheTransformToolAlsoLetsGoOfItsTargetTooltipAndMarkerCursors) {
    addSpritesAAndB();
    overlay->selectedItems->add(a);
    auto transform = overlay->getTool<Transform>();
    chooseTool(3);
    ASSERT_EQ(transform->get_target(), a);
    // The target's tooltip is separate from the one looked up through a tool's button, so it needs
    // its own weak pointer.
    std::weak_ptr<TooltipOverlay> tooltip = transform->get_tooltip();
    ASSERT_FALSE(tooltip.expired());
    transform->destroy();
    EXPECT_TRUE(tooltip.expired());
    EXPECT_EQ(transform->get_target(), nullptr);
    for (const char* name :
         {Transform::CURSOR_ROTATE, Transform::CURSOR_SCALE_X, Transform::CURSOR_SCALE_Y, Transform::CURSOR_SCALE_XY}) {
        EXPECT_EQ(cursorsNamed(name), 0) << name;
    }
    transform->destroy();
    // Still the active tool: the overlay goes on updating and drawing it without a tooltip.
    moveTo(200, 200);
    frames(2);
}

TEST_F(ToolDestroy, AToolMayDestroyItselfFromItsOwnButtonsClick) {
    auto tool = lang::make<OneShotTool>();
    overlay->addTool(tool);
    frames(1);
    std::weak_ptr<ArcSystemButton> button = tool->button;
    std::weak_ptr<TooltipOverlay>  tooltip = tooltipOf(tool->button);
    // The place is kept for the second click, made when the button no longer exists.
    const auto [x, y] = buttonAt(4);
    moveTo(x, y);
    click(x, y);
    EXPECT_EQ(tool->activations, 1);
    EXPECT_TRUE(button.expired());
    EXPECT_TRUE(tooltip.expired());
    EXPECT_EQ(cursorsNamed("OneShot"), 0);
    click(x, y);
    EXPECT_EQ(tool->activations, 1) << "the button is gone, so its place no longer clicks";
}

}  // namespace

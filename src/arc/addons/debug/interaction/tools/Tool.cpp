/*
 * Holds what the tools share: the weak link to the overlay, the button, the cursor and their
 * removal. A button click goes to the overlay, which decides the active tool, and a tool learns
 * whether it is active by comparing itself with the overlay's choice. Cursors are registered and
 * removed by the tool's name, so the name must not change in between.
 */
#include "arc/addons/debug/interaction/tools/Tool.h"

#include "arc/addons/debug/ArcSystemButton.h"
#include "arc/addons/debug/Tooltip.h"
#include "arc/addons/debug/interaction/Interaction.h"
#include "lang/Object.h"

namespace arc {

Tool* Tool::init(Interaction* brain) {
    _brain = brain ? brain->self<Interaction>() : nullptr;
    return this;
}

void Tool::onDestroy() {
    if (button) {
        // The tooltip is found by its owner, so it goes before the button lets go of everything.
        Tooltip::remove(button);
        button->destroy();
        if (auto* parent = button->get_parent()) parent->removeChild(button);
        button = nullptr;
    }
    if (cursor) {
        // The overlay may be gone already; then only the tool's own reference is dropped.
        if (auto overlay = brain()) overlay->unregisterCustomCursor(_name);
        cursor = nullptr;
    }
    cursorInUse.clear();
}

bool Tool::isActive() const {
    auto overlay = brain();
    return overlay && overlay->activeTool.get() == this && overlay->get_visible();
}

void Tool::onButtonClicked() {
    if (auto overlay = brain()) overlay->setActiveTool(self<Tool>());
}

void Tool::makeButton(const std::shared_ptr<dais::BitmapData>& icon) {
    button = lang::make<ArcSystemButton>(icon, ArcSystemButton::Handler::bind(this, &Tool::onButtonClicked), true);
    button->set_toggled(true);
    // The text is fixed here: "Mover (Shift)" with a shortcut, plain "Pointer" without one.
    Tooltip::add(button, _shortcut ? _name + " (" + *_shortcut + ")" : _name);
}

void Tool::setCursor(const std::shared_ptr<dais::BitmapData>& icon) {
    cursor = icon;
    if (auto overlay = brain()) overlay->registerCustomCursor(_name, cursor);
}

void Tool::setCursorInUse(const std::string& name) {
    cursorInUse = name;
}

void Tool::useDefaultCursor() {
    if (!cursorInUse.empty()) cursorInUse.clear();
}

}  // namespace arc

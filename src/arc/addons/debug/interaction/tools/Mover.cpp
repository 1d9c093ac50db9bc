/*
 * Drags the selected objects along with the pointer. Each update compares the pointer with the
 * position stored by the previous one and adds the difference to every selected object, so the
 * stored position must be refreshed after the move. A press only starts the drag, and the moving
 * begins with the next update.
 */
#include "arc/addons/debug/interaction/tools/Mover.h"

#include "arc/ArcObject.h"
#include "arc/addons/debug/DebuggerGraphics.h"
#include "arc/addons/debug/interaction/Interaction.h"
#include "arc/addons/debug/interaction/tools/Pointer.h"
#include "lang/CallOut.h"

namespace arc {
namespace {

constexpr int SHIFT = 16;

}  // namespace

Tool* Mover::init(Interaction* brain) {
    Tool::init(brain);
    _lastCursorPosition.set(brain->arcPointer.get_x(), brain->arcPointer.get_y());
    setName("Mover");
    setShortcut("Shift");
    setButton<GraphicMoverTool>();
    setCursor(lang::make<GraphicMoverTool>(0, 0));
    return this;
}

void Mover::update() {
    const auto overlay = brain();
    if (!isActive() && !overlay->keyPressed(SHIFT)) return;
    if (overlay->pointerPressed && !_dragging) {
        startDragging();
    } else if (overlay->pointerPressed && _dragging) {
        doDragging();
    } else if (overlay->pointerJustReleased) {
        stopDragging();
    }
    // Stored on every update that gets this far, dragging or not. The update of the press thereby
    // replaces a position left over from before Shift was held, and the first move does not jump.
    // A pointer going from 100 to 104 moves the objects by 4.
    _lastCursorPosition.set_x(overlay->arcPointer.get_x());
    _lastCursorPosition.set_y(overlay->arcPointer.get_y());
}

void Mover::startDragging() {
    if (_dragging) return;
    _dragging = true;
    const auto overlay = brain();
    if (overlay->activeTool.get() != this) {
        // The press may already have begun a selection box under the pointer tool, and one drag
        // must not do both.
        if (auto pointer = std::dynamic_pointer_cast<Pointer>(overlay->activeTool)) pointer->cancelSelection();
    }
}

void Mover::doDragging() {
    const auto   overlay = brain();
    const double dx = overlay->arcPointer.get_x() - _lastCursorPosition.get_x();
    const double dy = overlay->arcPointer.get_y() - _lastCursorPosition.get_y();
    // A setter may take objects out of the selection, destroy them, or destroy the overlay, which lets go of the
    // selection's slots: the walk holds them.
    const auto selection = overlay->selectedItems;
    const auto members = selection ? selection->members : nullptr;
    if (!members) return;
    lang::CallOut guard(*this);
    guard.each(*members, [&guard, dx, dy](const std::shared_ptr<ArcBasic>& member) {
        auto* object = dynamic_cast<ArcObject*>(member.get());
        if (!object) return;
        object->set_x(object->get_x() + dx);
        // The x setter may have ended the object or the overlay.
        if (!guard.destroyed() && !object->isDestroyed()) object->set_y(object->get_y() + dy);
    });
}

}  // namespace arc

#include "arc/addons/debug/interaction/tools/Mover.h"

#include "arc/ArcObject.h"
#include "arc/addons/debug/DebuggerGraphics.h"
#include "arc/addons/debug/interaction/Interaction.h"
#include "arc/addons/debug/interaction/tools/Pointer.h"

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
    _lastCursorPosition.set_x(overlay->arcPointer.get_x());
    _lastCursorPosition.set_y(overlay->arcPointer.get_y());
}

void Mover::startDragging() {
    if (_dragging) return;
    _dragging = true;
    const auto overlay = brain();
    if (overlay->activeTool.get() != this) {
        if (auto pointer = std::dynamic_pointer_cast<Pointer>(overlay->activeTool)) pointer->cancelSelection();
    }
}

void Mover::doDragging() {
    const auto   overlay = brain();
    const double dx = overlay->arcPointer.get_x() - _lastCursorPosition.get_x();
    const double dy = overlay->arcPointer.get_y() - _lastCursorPosition.get_y();
    for (const auto& member : *overlay->selectedItems->members) {
        auto* object = dynamic_cast<ArcObject*>(member.get());
        if (!object) continue;
        object->set_x(object->get_x() + dx);
        object->set_y(object->get_y() + dy);
    }
}

}  // namespace arc

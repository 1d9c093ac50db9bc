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
    _name = "Mover";
    _shortcut = "Shift";
    setButton<GraphicMoverTool>();
    setCursor(make<GraphicMoverTool>(0, 0));
    return this;
}

void Mover::update() {
    if (!isActive() && !_brain->keyPressed(SHIFT)) return;
    if (_brain->pointerPressed && !_dragging) {
        startDragging();
    } else if (_brain->pointerPressed && _dragging) {
        doDragging();
    } else if (_brain->pointerJustReleased) {
        stopDragging();
    }
    _lastCursorPosition.set_x(_brain->arcPointer.get_x());
    _lastCursorPosition.set_y(_brain->arcPointer.get_y());
}

void Mover::startDragging() {
    if (_dragging) return;
    _dragging = true;
    if (_brain->activeTool.get() != this) {
        if (auto pointer = std::dynamic_pointer_cast<Pointer>(_brain->activeTool)) pointer->cancelSelection();
    }
}

void Mover::doDragging() {
    const double dx = _brain->arcPointer.get_x() - _lastCursorPosition.get_x();
    const double dy = _brain->arcPointer.get_y() - _lastCursorPosition.get_y();
    for (const auto& member : *_brain->selectedItems->members) {
        auto* object = dynamic_cast<ArcObject*>(member.get());
        if (!object) continue;
        object->set_x(object->get_x() + dx);
        object->set_y(object->get_y() + dy);
    }
}

}  // namespace arc

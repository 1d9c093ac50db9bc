#pragma once

#include "arc/addons/debug/interaction/tools/Tool.h"
#include "arc/math/ArcPoint.h"

namespace arc {

/// Moves the selection by the pointer's movement while the pointer is held: as the active tool, or under any tool
/// while Shift is held (a Shift-drag then moves instead of drawing the pointer tool's box).
class Mover : public Tool {
public:
    static constexpr const char* CLASS_NAME = "arc.system.debug.interaction.tools.Mover";

    Tool* init(Interaction* brain) override;
    void  update() override;

    void startDragging();
    /// Moves every selected object by the pointer's movement since the last update.
    void doDragging();
    void stopDragging() { _dragging = false; }

    bool isDragging() const { return _dragging; }

private:
    bool     _dragging = false;
    ArcPoint _lastCursorPosition{ArcPoint::InPlace{}, 0, 0};
};

}  // namespace arc

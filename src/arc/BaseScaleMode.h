#pragma once

#include "arc/util/ArcHorizontalAlign.h"
#include "arc/util/ArcVerticalAlign.h"
#include "lang/Object.h"

namespace arc {

class ArcPoint;

/// Fits the game's picture into the window: from the window size it works out the size of the game area
/// (`updateGameSize`, the whole window here), its scale against the game at its initial zoom, and its offset,
/// and moves the game root there.
class BaseScaleMode : public lang::Object {
public:
    static constexpr const char* CLASS_NAME = "arc.system.scaleModes.BaseScaleMode";

protected:
    friend struct lang::MakeAccess;
    void construct();

public:
    /// Lays the game out for a window of that size in window pixels.
    void         onMeasure(int width, int height);
    virtual void updateGameSize(int width, int height);
    void         updateDeviceSize(int width, int height);
    void         updateScaleOffset();
    void         updateOffsetX();
    void         updateOffsetY();
    /// Moves the game root to `offset` when there is one.
    void updateGamePosition();

    ArcHorizontalAlign get_horizontalAlign() const { return horizontalAlign_; }
    /// Stores the alignment and re-places the game area at once.
    ArcHorizontalAlign set_horizontalAlign(ArcHorizontalAlign align);
    ArcVerticalAlign   get_verticalAlign() const { return verticalAlign_; }
    ArcVerticalAlign   set_verticalAlign(ArcVerticalAlign align);

    // The four points are the scale mode's for its whole life (taken from the pool, never put back).
    /// The window size of the last measurement.
    ArcPoint* deviceSize = nullptr;
    /// The size of the game area in window pixels.
    ArcPoint* gameSize = nullptr;
    /// gameSize / (game size * initial zoom), per axis.
    ArcPoint* scale = nullptr;
    /// Top-left corner of the game area in the window.
    ArcPoint* offset = nullptr;

private:
    ArcHorizontalAlign horizontalAlign_ = ArcHorizontalAlign::CENTER;
    ArcVerticalAlign   verticalAlign_ = ArcVerticalAlign::CENTER;
};

}  // namespace arc

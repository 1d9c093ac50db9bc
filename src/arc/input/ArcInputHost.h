#pragma once

#include <functional>
#include <memory>

#include "arc/util/ArcSignal.h"

namespace arc {

class ArcCamera;

/// What the pointing devices read of the rest of the engine: a camera's view geometry, the scale mode's factors,
/// the game root's pointer position and clock, and the game-start signal. Start-up and the cameras connect these
/// when they exist; unconnected, they describe a still, unscaled screen at tick 0.
class ArcInputHost {
public:
    ArcInputHost() = delete;

    /// A camera as the pointer sees it: its place and size on the game screen, zoom and scroll.
    struct CameraView {
        double x = 0;
        double y = 0;
        int    width = 0;
        int    height = 0;
        double zoom = 1;
        double initialZoom = 1;
        double viewOffsetX = 0;
        double viewOffsetY = 0;
        double scrollX = 0;
        double scrollY = 0;
    };

    /// The view of a camera; null stands for the default camera (`ArcG::camera`).
    static inline std::function<CameraView(const ArcCamera*)> camera;
    /// The scale mode's horizontal and vertical display factors.
    static inline std::function<double()> scaleX;
    static inline std::function<double()> scaleY;
    /// The game root's pointer position, in its own coordinates (before the scale is undone).
    static inline std::function<double()> gameMouseX;
    static inline std::function<double()> gameMouseY;
    /// Milliseconds since the game started, as of the current frame.
    static inline std::function<int()> ticks;
    /// Dispatched once, when the first state has been created.
    static inline std::shared_ptr<ArcSignal0> postGameStart;

    static CameraView viewOf(const ArcCamera* c) { return camera ? camera(c) : CameraView(); }
    static double     getScaleX() { return scaleX ? scaleX() : 1.0; }
    static double     getScaleY() { return scaleY ? scaleY() : 1.0; }
    static double     getGameMouseX() { return gameMouseX ? gameMouseX() : 0.0; }
    static double     getGameMouseY() { return gameMouseY ? gameMouseY() : 0.0; }
    static int        getTicks() { return ticks ? ticks() : 0; }
    /// Back to the unconnected state.
    static void reset() {
        camera = nullptr;
        scaleX = scaleY = gameMouseX = gameMouseY = nullptr;
        ticks = nullptr;
        postGameStart = nullptr;
    }
};

}  // namespace arc

#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "arc/ArcBasic.h"
#include "arc/util/ArcAxes.h"
#include "arc/util/ArcSignal.h"
#include "lang/Callback.h"
#include "lang/Object.h"

namespace arc {

class ArcCamera;

/// The cameras, in the order they were added (their update and draw order, and their stacking on screen). Names
/// the default camera `ArcG::camera`, hands one background colour to all cameras and carries out the per-camera
/// steps of the game root's draw pass.
class CameraFrontEnd : public lang::Object {
public:
    static constexpr const char* CLASS_NAME = "arc.system.frontEnds.CameraFrontEnd";
    using CameraSignal = ArcSignal1<std::shared_ptr<ArcCamera>>;
    using Callback = lang::Callback<void()>;

protected:
    friend struct lang::MakeAccess;
    /// Makes this front end's list the default cameras (`ArcCamera::set_defaultCameras`).
    void construct();

public:
    /// Shows the camera directly below the mouse layer, appends it and numbers it; returns it.
    std::shared_ptr<ArcCamera> add(const std::shared_ptr<ArcCamera>& camera);
    /// Takes a listed camera off the screen and out of the list (destroyed when asked); others change nothing.
    void remove(const std::shared_ptr<ArcCamera>& camera, bool destroy = true);
    /// Removes and destroys every camera, then makes `camera` (or a new one of the game's size) the only one.
    void reset(const std::shared_ptr<ArcCamera>& camera = nullptr);

    /// The default camera's background colour; opaque black without one.
    uint32_t get_bgColor() const;
    /// Writes the colour into every listed camera.
    uint32_t set_bgColor(uint32_t color);

    void flash(uint32_t color = 0xFFFFFFFF, double duration = 1.0, const Callback& onComplete = nullptr,
               bool force = false);
    void fade(uint32_t color = 0xFF000000, double duration = 1.0, bool fadeIn = false,
              const Callback& onComplete = nullptr, bool force = false);
    void shake(double intensity = 0.05, double duration = 0.5, const Callback& onComplete = nullptr, bool force = true,
               ArcAxes axes = ArcAxes::XY);

    // the game root's draw pass and update step
    /// Clears every shown camera and fills it with its background colour.
    void lock();
    /// Draws every shown camera's batches (tile method).
    void render();
    /// Draws every shown camera's flash and fade.
    void unlock();
    /// Steps the cameras listed when the step began, while they are listed; a completion that destroys this front
    /// end ends the step.
    void update(double elapsed);
    void resize();

    /// Every camera; the owner of the default cameras, which are this very list.
    std::shared_ptr<ArcCameraList> list;
    std::shared_ptr<CameraSignal>  cameraAdded;
    std::shared_ptr<CameraSignal>  cameraRemoved;
    /// Dispatched by a camera whenever its size or scale changes.
    std::shared_ptr<CameraSignal> cameraResized;
    /// Blit method: lock each camera's buffer while drawing.
    bool useBufferLocking = false;

private:
    /// Runs `step` on every camera that exists and is visible, re-reading the list's length at every step.
    void forEachShown(const std::function<void(ArcCamera&)>& step);
};

}  // namespace arc

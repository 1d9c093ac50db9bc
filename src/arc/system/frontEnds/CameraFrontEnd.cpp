/*
 * Owns the shared camera list and spreads game-wide calls over it. Adding or removing a camera
 * keeps three things in step: the game's display children, the list and the camera IDs, with a
 * signal sent last. A frame is drawn in the order `lock`, `render`, `unlock`: clear and fill, draw
 * the batches, then add the effects. The blit method works on each camera's buffer, the tile
 * method on its canvas and draw stack.
 */
#include "arc/system/frontEnds/CameraFrontEnd.h"

#include <algorithm>

#include "arc/ArcCamera.h"
#include "arc/ArcG.h"
#include "arc/ArcGame.h"
#include "arc/ArcSprite.h"
#include "arc/util/ArcArrayUtil.h"
#include "dais/display/BitmapData.h"
#include "lang/CallOut.h"

namespace arc {

void CameraFrontEnd::construct() {
    list = std::make_shared<ArcCameraList>();
    cameraAdded = lang::make<CameraSignal>();
    cameraRemoved = lang::make<CameraSignal>();
    cameraResized = lang::make<CameraSignal>();
    ArcCamera::set_defaultCameras(list);
}

std::shared_ptr<ArcCamera> CameraFrontEnd::add(const std::shared_ptr<ArcCamera>& camera) {
    if (ArcG::game && camera->flashSprite) {
        int index = ArcG::game->getChildIndex(ArcG::game->get_inputContainer());
        // Inserting at the input container's index pushes that container up: if it was at 2, the
        // camera takes 2 and the container moves to 3. Later cameras therefore stack above earlier
        // ones. A negative index means the container is no child, and the camera goes on top.
        ArcG::game->addChildAt(camera->flashSprite, index < 0 ? ArcG::game->get_numChildren() : index);
    }
    list->push_back(camera);
    // The ID is the list position, so the third camera gets 2.
    camera->ID = static_cast<int>(list->size()) - 1;
    cameraAdded->dispatch(camera);
    return camera;
}

void CameraFrontEnd::remove(const std::shared_ptr<ArcCamera>& which, bool destroy) {
    // Held apart from the argument, which may be a reference into the list erased below.
    const std::shared_ptr<ArcCamera> camera = which;
    if (!camera) return;
    auto found = std::find(list->begin(), list->end(), camera);
    if (found == list->end()) return;
    if (ArcG::game && camera->flashSprite && camera->flashSprite->get_parent() == ArcG::game.get()) {
        ArcG::game->removeChild(camera->flashSprite);
    }
    list->erase(found);
    if (ArcG::renderTile) {
        // Closes the gap left by the erased camera: removing the first of three turns IDs 1 and 2
        // into 0 and 1.
        for (size_t i = 0; i < list->size(); ++i) (*list)[i]->ID = static_cast<int>(i);
    }
    // Listeners of `cameraRemoved` run after this, so they may receive a camera that is already
    // destroyed; the local pointer keeps the object itself alive.
    if (destroy) camera->destroy();
    cameraRemoved->dispatch(camera);
}

// Each `remove` shortens the list, so the loop ends with it empty and the camera added next is its
// only entry, unless a `cameraRemoved` or `cameraAdded` listener adds more.
void CameraFrontEnd::reset(const std::shared_ptr<ArcCamera>& camera) {
    while (!list->empty()) remove(list->front(), true);
    auto next = camera ? camera : lang::make<ArcCamera>(0, 0, ArcG::width, ArcG::height);
    ArcG::camera = add(next);
    next->ID = 0;
    ArcCamera::set_defaultCameras(list);
}

uint32_t CameraFrontEnd::get_bgColor() const {
    return ArcG::camera ? ArcG::camera->bgColor : 0xFF000000;
}

uint32_t CameraFrontEnd::set_bgColor(uint32_t color) {
    for (const auto& camera : *list) camera->bgColor = color;
    return color;
}

void CameraFrontEnd::flash(uint32_t color, double duration, const Callback& onComplete, bool force) {
    // Walks by index and reads the size anew each turn, so a call that grows or shrinks the list
    // leaves no stale iterator.
    for (size_t i = 0; i < list->size(); ++i) (*list)[i]->flash(color, duration, onComplete, force);
}

void CameraFrontEnd::fade(uint32_t color, double duration, bool fadeIn, const Callback& onComplete, bool force) {
    for (size_t i = 0; i < list->size(); ++i) (*list)[i]->fade(color, duration, fadeIn, onComplete, force);
}

void CameraFrontEnd::shake(double intensity, double duration, const Callback& onComplete, bool force, ArcAxes axes) {
    for (size_t i = 0; i < list->size(); ++i) (*list)[i]->shake(intensity, duration, onComplete, force, axes);
}

void CameraFrontEnd::forEachShown(const std::function<void(ArcCamera&)>& step) {
    for (size_t i = 0; i < list->size(); ++i) {
        // A copy of the pointer, so the camera outlives its step even if the step takes it out of
        // the list.
        auto camera = (*list)[i];
        if (camera && camera->get_exists() && camera->get_visible()) step(*camera);
    }
}

void CameraFrontEnd::lock() {
    forEachShown([this](ArcCamera& camera) {
        if (ArcG::renderBlit) {
            camera.checkResize();
            if (useBufferLocking && camera.buffer) camera.buffer->lock();
            camera.fill(camera.bgColor, camera.useBgAlphaBlending, 1.0);
            if (camera.screen) camera.screen->dirty = true;
        } else {
            // Last frame's queued draws and canvas graphics must go first, or they would show
            // again under the new ones.
            camera.clearDrawStack();
            camera.canvas->get_graphics()->clear();
            // Splits the colour into RGB and an opacity: 0x80FF0000 becomes 0xFF0000 at 128 / 255,
            // about 0.5.
            camera.fill(camera.bgColor & 0x00FFFFFF, camera.useBgAlphaBlending,
                        ((camera.bgColor >> 24) & 0xFF) / 255.0);
        }
    });
}

void CameraFrontEnd::render() {
    if (!ArcG::renderTile) return;
    forEachShown([](ArcCamera& camera) { camera.render(); });
}

void CameraFrontEnd::unlock() {
    forEachShown([this](ArcCamera& camera) {
        // Effects come before the buffer is unlocked and after `render`, so they lie over the
        // camera's picture.
        camera.drawFX();
        if (ArcG::renderBlit) {
            if (useBufferLocking && camera.buffer) camera.buffer->unlock();
            if (camera.screen) camera.screen->dirty = true;
        }
    });
}

void CameraFrontEnd::update(double elapsed) {
    // A completion may put another list in place of this one: the walk holds the list it began with, and steps only
    // the cameras still in the one in place, looked for there only once it is another.
    const std::shared_ptr<ArcCameraList> cameras = list;
    lang::CallOut                        guard(*this, lang::neverDestroyed);
    guard.each(*cameras, [&](const auto& camera) {
        // Visibility is not asked for here: a hidden camera still updates, while an inactive one
        // is still drawn by the `forEachShown` passes.
        if (!camera || !camera->get_exists() || !camera->get_active()) return;
        // The cheap pointer comparison comes first, so the search runs only after the list has
        // been swapped.
        if (list != cameras && std::find(list->begin(), list->end(), camera) == list->end()) return;
        camera->update(elapsed);
    });
}

void CameraFrontEnd::resize() {
    for (size_t i = 0; i < list->size(); ++i) (*list)[i]->onResize();
}

}  // namespace arc

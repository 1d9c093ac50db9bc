#pragma once

#include <cstddef>
#include <memory>

#include "arc/animation/ArcAnimationController.h"

namespace arc {

class IArcAnimatedSprite;

/// A sprite's animation controller, made on its first use: most sprites never animate. Until then the sprite acts
/// as a fresh controller would, and the frame index it would hold is kept here and handed to it when it is made.
/// Reads like the shared pointer it stands for: `->` and `*` make the controller, `bool` tells whether the sprite
/// still has one (false once destroyed). The controller ends with it: its destructor destroys a made controller, so
/// no controller outlives its sprite with a reference to it.
class ArcLazyAnimationController {
public:
    /// `sprite` owns the controller and outlives it; null gives one without a controller.
    explicit ArcLazyAnimationController(IArcAnimatedSprite* sprite = nullptr) : _sprite(sprite) {}
    ArcLazyAnimationController(const ArcLazyAnimationController&) = delete;
    ArcLazyAnimationController& operator=(const ArcLazyAnimationController&) = delete;
    /// Takes the other's controller; the one this held is destroyed.
    ArcLazyAnimationController& operator=(ArcLazyAnimationController&& other) noexcept;
    ~ArcLazyAnimationController();

    /// The controller, made now when needed; null once released.
    ArcAnimationController* get() const;
    ArcAnimationController* operator->() const { return get(); }
    ArcAnimationController& operator*() const { return *get(); }
    /// The controller when it was made, else null; makes nothing.
    ArcAnimationController* ifMade() const { return _controller.get(); }
    explicit                operator bool() const { return _sprite != nullptr; }
    friend bool             operator==(const ArcLazyAnimationController& lazy, std::nullptr_t) { return !lazy; }

    /// The controller's frame index, or the one it would hold.
    int get_frameIndex() const { return _controller ? _controller->get_frameIndex() : _frameIndex; }
    /// Records a frame index shown while no controller is made (a new frame collection shows index 0).
    void noteFrameIndex(int index);
    /// Destroys a made controller; afterwards the sprite has none.
    void destroyController();

private:
    // The sprite that holds this in a field of its own.
    IArcAnimatedSprite*                             _sprite;
    mutable std::shared_ptr<ArcAnimationController> _controller;
    int                                             _frameIndex = -1;
};

}  // namespace arc

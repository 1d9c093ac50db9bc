#pragma once

#include <memory>

namespace arc {

class ArcFrame;
class ArcFramesCollection;

/// What an animation controller needs of the sprite it serves; the sprite implements it and owns the controller.
class IArcAnimatedSprite {
public:
    virtual ~IArcAnimatedSprite() = default;

    /// Frames of the sprite's collection (0 without one).
    virtual int get_numFrames() const = 0;
    /// The sprite's frame collection, or null.
    virtual const std::shared_ptr<ArcFramesCollection>& get_frames() const = 0;
    /// The frame shown, or null.
    virtual const std::shared_ptr<ArcFrame>& get_frame() const = 0;
    /// Shows the frame; null falls back to the collection's first frame.
    virtual std::shared_ptr<ArcFrame> set_frame(const std::shared_ptr<ArcFrame>& frame) = 0;
    /// Marks the sprite's drawing as changed.
    virtual void   set_dirty(bool dirty) = 0;
    virtual double get_angle() const = 0;
    /// Degrees between the steps of a baked rotation sheet; 0 when the graphic is none.
    virtual double get_bakedRotationAngle() const = 0;
};

}  // namespace arc

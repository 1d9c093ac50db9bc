/*
 * Supplies the animation controller with a minimal sprite to drive and with frames to show. The
 * controller reads the sprite's frames and angles through the interface and reports back by
 * setting a frame or the dirty mark, which tests can inspect as plain fields. The fixture builds
 * atlases of one-pixel frames, named or unnamed, and puts a seeded random generator in the
 * engine's global for each test.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "arc/animation/ArcAnimationController.h"
#include "arc/animation/IArcAnimatedSprite.h"
#include "arc/graphics/GraphicsFixture.h"
#include "arc/graphics/frames/ArcAtlasFrames.h"
#include "arc/math/ArcRandom.h"

/// The controller's side of a sprite: a frame collection, the frame shown, an angle and a dirty mark.
class TestSprite : public arc::IArcAnimatedSprite {
public:
    // Null until a test supplies frames; the sprite then reports a count of 0.
    std::shared_ptr<arc::ArcFramesCollection>    collection;
    std::shared_ptr<arc::ArcFrame>               shown;
    bool                                         dirty = false;
    double                                       angle = 0;
    double                                       baked = 0;
    // Declared last, so the other fields are already initialised when the controller receives the
    // pointer to this sprite.
    std::shared_ptr<arc::ArcAnimationController> animation = lang::make<arc::ArcAnimationController>(this);

    // Runs while the fields still exist, as members are destroyed only after this body.
    ~TestSprite() override { animation->destroy(); }

    int get_numFrames() const override { return collection ? collection->get_numFrames() : 0; }
    const std::shared_ptr<arc::ArcFramesCollection>& get_frames() const override { return collection; }
    const std::shared_ptr<arc::ArcFrame>&            get_frame() const override { return shown; }
    // A null frame falls back to the first of the collection, or to null if there is none. Each
    // call marks the sprite dirty, even when the frame stays the same.
    std::shared_ptr<arc::ArcFrame>                   set_frame(const std::shared_ptr<arc::ArcFrame>& frame) override {
        shown = frame ? frame : (collection && !collection->frames.empty() ? collection->frames[0] : nullptr);
        dirty = true;
        return shown;
    }
    void   set_dirty(bool value) override { dirty = value; }
    double get_angle() const override { return angle; }
    double get_bakedRotationAngle() const override { return baked; }
};

/// A graphics test with a seeded random generator and a sprite whose frames are named atlas entries.
class AnimationTest : public GraphicsTest {
protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        // The fixed seed makes random choices repeat from run to run.
        arc::ArcG::random = lang::make<arc::ArcRandom>(1);
    }
    void TearDown() override {
        arc::ArcG::random = nullptr;
        GraphicsTest::TearDown();
    }

    /// One 1 x 1 frame per name (null names make unnamed frames), in order.
    void giveFrames(TestSprite& sprite, const std::vector<std::optional<std::string>>& names) {
        // The image is one pixel wide per name, so frame i is the pixel at (i, 0).
        auto graphic = numbered(int(names.size()), 1, "frames");
        auto atlas = lang::make<arc::ArcAtlasFrames>(graphic);
        for (size_t i = 0; i < names.size(); ++i) {
            atlas->addAtlasFrame(arc::ArcRect::get(double(i), 0, 1, 1), arc::ArcPoint::get(1, 1),
                                 arc::ArcPoint::get(0, 0), names[i]);
        }
        sprite.collection = atlas;
    }
    void giveFrames(TestSprite& sprite, int count) {
        // Sizing the vector fills it with empty optionals, so all the frames are unnamed.
        giveFrames(sprite, std::vector<std::optional<std::string>>(size_t(count)));
    }
};

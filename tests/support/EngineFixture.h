/*
 * Gives each test a known set of engine globals and undoes it afterwards. SetUp copies the current
 * statics into one snapshot before it overwrites them, and TearDown writes that snapshot back. A
 * derived fixture that adds its own state calls this SetUp first and this TearDown last, so its
 * objects are made and released while the test values still stand.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <utility>

#include "arc/ArcCamera.h"
#include "arc/ArcG.h"
#include "arc/math/ArcRandom.h"
#include "arc/math/ArcRect.h"

namespace arc::test {

/// The engine's statics as start-up leaves them for this game (416 x 240 at zoom 2, 60 steps per second, the
/// tile render method), with one default camera; every static set here is put back as it was afterwards, also
/// when a test changed it meanwhile.
class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The values fill Saved by position, so their order here must match the order of its
        // members.
        saved = Saved{ArcG::width,          ArcG::height,           ArcG::get_updateFramerate(),
                      ArcG::initialZoom,    ArcG::renderTile,       ArcG::renderBlit,
                      ArcG::worldDivisions, ArcCamera::defaultZoom, bounds(ArcG::worldBounds),
                      ArcG::random,         ArcG::camera,           ArcCamera::get_defaultCameras()};
        ArcG::width = 416;
        ArcG::height = 240;
        ArcG::set_updateFramerate(60);
        ArcG::initialZoom = 2;
        ArcG::renderTile = true;
        ArcG::renderBlit = false;
        ArcG::worldDivisions = 6;
        ArcCamera::defaultZoom = 2;
        // A rectangle is taken only when none exists; an existing one is overwritten in place,
        // which is why its numbers were saved and not its pointer.
        if (!ArcG::worldBounds) ArcG::worldBounds = ArcRect::get();
        ArcG::worldBounds->set(0, 0, 416, 240);
        ArcG::random = lang::make<ArcRandom>(42);
        camera = lang::make<ArcCamera>();
        ArcG::camera = camera;
        useDefaultCameras({camera});
    }

    void TearDown() override {
        camera->destroy();
        ArcG::width = saved.width;
        ArcG::height = saved.height;
        if (ArcG::get_updateFramerate() != saved.updateFramerate) ArcG::set_updateFramerate(saved.updateFramerate);
        ArcG::initialZoom = saved.initialZoom;
        ArcG::renderTile = saved.renderTile;
        ArcG::renderBlit = saved.renderBlit;
        ArcG::worldDivisions = saved.worldDivisions;
        ArcCamera::defaultZoom = saved.defaultZoom;
        if (const auto& b = saved.worldBounds) {
            ArcG::worldBounds->set(b->x, b->y, b->width, b->height);
        } else {
            // No bounds existed before SetUp, so the rectangle it took is given back and the
            // static is null again.
            ArcG::worldBounds->put();
            ArcG::worldBounds = nullptr;
        }
        ArcG::random = saved.random;
        ArcG::camera = saved.camera;
        // lock() gives null when the earlier list has ended meanwhile or there was none. The
        // fixture drops its own list only after the static has been switched over.
        ArcCamera::set_defaultCameras(saved.defaultCameras.lock());
        defaultCameras = nullptr;
    }

    /// Makes `cameras` the default cameras, held here as the camera front end holds its own list.
    void useDefaultCameras(ArcCameraList cameras) {
        defaultCameras = std::make_shared<ArcCameraList>(std::move(cameras));
        ArcCamera::set_defaultCameras(defaultCameras);
    }

    std::shared_ptr<ArcCamera> camera;
    /// The default cameras this fixture set.
    std::shared_ptr<ArcCameraList> defaultCameras;

private:
    struct Bounds {
        double x, y, width, height;
    };
    static std::optional<Bounds> bounds(const ArcRect* rect) {
        if (!rect) return std::nullopt;
        return Bounds{rect->x, rect->y, rect->width, rect->height};
    }
    struct Saved {
        int                          width = 0;
        int                          height = 0;
        int                          updateFramerate = 0;
        double                       initialZoom = 0;
        bool                         renderTile = false;
        bool                         renderBlit = false;
        int                          worldDivisions = 0;
        double                       defaultZoom = 0;
        std::optional<Bounds>        worldBounds;
        std::shared_ptr<ArcRandom>   random;
        std::shared_ptr<ArcCamera>   camera;
        // Held weakly so that the snapshot does not prolong the life of a list that belongs to
        // someone else.
        std::weak_ptr<ArcCameraList> defaultCameras;
    };
    Saved saved;
};

}  // namespace arc::test

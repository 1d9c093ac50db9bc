#pragma once

#include <gtest/gtest.h>

#include "arc/ArcCamera.h"
#include "arc/ArcG.h"
#include "arc/math/ArcRandom.h"
#include "arc/math/ArcRect.h"

namespace arc::test {

/// The engine's statics as start-up leaves them for this game (416 x 240 at zoom 2, 60 steps per second, the
/// tile render method), with one default camera; everything is put back afterwards.
class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ArcG::width = 416;
        ArcG::height = 240;
        ArcG::set_updateFramerate(60);
        ArcG::initialZoom = 2;
        ArcG::renderTile = true;
        ArcG::renderBlit = false;
        ArcG::worldDivisions = 6;
        ArcCamera::defaultZoom = 2;
        if (!ArcG::worldBounds) ArcG::worldBounds = ArcRect::get();
        ArcG::worldBounds->set(0, 0, 416, 240);
        ArcG::random = make<ArcRandom>(42);
        camera = make<ArcCamera>();
        ArcG::camera = camera;
        ArcCamera::defaultCameras = std::make_shared<ArcCameraList>(ArcCameraList{camera});
    }

    void TearDown() override {
        ArcG::camera = nullptr;
        ArcCamera::defaultCameras = std::make_shared<ArcCameraList>();
        camera->destroy();
        ArcG::random = nullptr;
    }

    std::shared_ptr<ArcCamera> camera;
};

}  // namespace arc::test

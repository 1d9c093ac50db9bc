#pragma once

#include <memory>

#include "arc/ArcCamera.h"
#include "arc/ArcG.h"
#include "arc/graphics/BitmapFrontEnd.h"
#include "arc/math/ArcRandom.h"
#include "arc/math/ArcRect.h"
#include "dais/Lib.h"
#include "dais/display/Graphics.h"
#include "dais/display/Sprite.h"
#include "dais/display/Stage.h"
#include "keel/Application.h"

/// The engine's statics as start-up leaves them for this game (416 x 240 at zoom 2 on the tile path) with a graphic
/// cache and one camera in a hidden 832 x 480 window without vsync; all undone when it goes.
struct HeadlessEngine {
    std::shared_ptr<keel::Application> application = lang::make<keel::Application>();
    std::shared_ptr<dais::Stage>       stage;
    std::shared_ptr<arc::ArcCamera>    camera;
    /// The default cameras, held here as the camera front end holds its own list.
    std::shared_ptr<arc::ArcCameraList> cameras;

    HeadlessEngine() {
        keel::WindowAttributes attributes;
        attributes.width = 832;
        attributes.height = 480;
        attributes.hidden = true;
        attributes.context.vsync = false;
        stage = dais::Lib::createWindow(*application, attributes);
        using arc::ArcG;
        ArcG::width = 416;
        ArcG::height = 240;
        ArcG::set_updateFramerate(60);
        ArcG::initialZoom = 2;
        ArcG::renderTile = true;
        ArcG::renderBlit = false;
        arc::ArcCamera::defaultZoom = 2;
        if (!ArcG::worldBounds) ArcG::worldBounds = arc::ArcRect::get();
        ArcG::worldBounds->set(0, 0, 416, 240);
        ArcG::random = lang::make<arc::ArcRandom>(1);
        ArcG::bitmap = lang::make<arc::BitmapFrontEnd>();
        camera = lang::make<arc::ArcCamera>();
        ArcG::camera = camera;
        cameras = std::make_shared<arc::ArcCameraList>(arc::ArcCameraList{camera});
        arc::ArcCamera::set_defaultCameras(cameras);
        stage->addChild(camera->flashSprite);
    }
    ~HeadlessEngine() {
        stage->removeChild(camera->flashSprite);
        camera->destroy();
        arc::ArcG::camera = nullptr;
        arc::ArcCamera::set_defaultCameras(nullptr);
        cameras = nullptr;
        arc::ArcG::bitmap->reset();
        arc::ArcG::bitmap = nullptr;
        application->closeWindow();
    }

    /// The engine's side of one draw pass of the camera over a black screen: the batches are built, nothing is
    /// submitted yet.
    template <class Draw>
    void drawPass(Draw draw) {
        camera->clearDrawStack();
        camera->canvas->get_graphics()->clear();
        camera->fill(0, false, 1);
        draw();
        camera->render();
        camera->drawFX();
    }

    /// One draw pass of the camera over a black screen, ending when the stage has rendered.
    template <class Draw>
    void drawFrame(Draw draw) {
        drawPass(draw);
        stage->render();
    }
};

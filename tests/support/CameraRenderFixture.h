#pragma once

#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <vector>

#include "arc/ArcBasic.h"
#include "arc/ArcCamera.h"
#include "arc/ArcG.h"
#include "arc/graphics/BitmapFrontEnd.h"
#include "dais/HeadlessStage.h"
#include "dais/display/Graphics.h"
#include "dais/display/Sprite.h"
#include "support/EngineFixture.h"

namespace arc::test {

/// One draw pass of the camera: its background, the objects' draws, its batches and effects.
inline void drawCameraPass(ArcCamera& camera, std::initializer_list<ArcBasic*> objects) {
    camera.clearDrawStack();
    camera.canvas->get_graphics()->clear();
    camera.fill(camera.bgColor & 0xFFFFFF, camera.useBgAlphaBlending, ((camera.bgColor >> 24) & 0xFF) / 255.0);
    for (ArcBasic* object : objects) object->draw();
    camera.render();
    camera.drawFX();
}

/// A fresh graphic cache and one camera of `viewWidth` x `viewHeight` game pixels at zoom 1 in a hidden window of
/// that size; `show` runs one draw pass of the camera and reads the picture back.
class CameraRenderFixture : public EngineFixture {
protected:
    static constexpr int viewWidth = 128, viewHeight = 64;

    void SetUp() override {
        EngineFixture::SetUp();
        ArcG::bitmap = lang::make<BitmapFrontEnd>();
        view = lang::make<ArcCamera>(0, 0, viewWidth, viewHeight, 1);
        view->bgColor = 0xFF000000;
        useDefaultCameras({view});
        ArcG::camera = view;
        window.stage->addChild(view->flashSprite);
    }
    void TearDown() override {
        view->destroy();
        ArcG::bitmap->reset();
        ArcG::bitmap = nullptr;
        EngineFixture::TearDown();
    }
    std::vector<uint32_t> show(std::initializer_list<ArcBasic*> objects) {
        drawCameraPass(*view, objects);
        return window.frame();
    }
    uint32_t at(const std::vector<uint32_t>& pixels, int x, int y) const { return window.at(pixels, x, y); }
    /// Red, green and blue each within `tolerance`.
    static bool near(uint32_t pixel, uint32_t expected, int tolerance = 3) {
        for (int shift : {16, 8, 0}) {
            if (std::abs(int((pixel >> shift) & 0xFF) - int((expected >> shift) & 0xFF)) > tolerance) return false;
        }
        return true;
    }

    HeadlessStage              window{viewWidth, viewHeight};
    std::shared_ptr<ArcCamera> view;
};

}  // namespace arc::test

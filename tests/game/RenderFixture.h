#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "PresentationFixture.h"
#include "arc/ArcCamera.h"
#include "arc/ArcSprite.h"
#include "dais/HeadlessStage.h"
#include "dais/display/Graphics.h"
#include "dais/display/Sprite.h"
#include "support/PngFile.h"

namespace gametest {

/// The game's view: a 208 x 120 camera at zoom 2 in a hidden 416 x 240 window, filled with `BACKGROUND`; `show`
/// draws objects into it and reads the window back. Logical pixel (x, y) is window pixel (2x, 2y).
class RenderFixture : public PresentationFixture {
protected:
    static constexpr uint32_t BACKGROUND = 0xFF000000;

    void SetUp() override {
        PresentationFixture::SetUp();
        view = lang::make<arc::ArcCamera>(0, 0, 208, 120, 2);
        view->bgColor = BACKGROUND;
        useDefaultCameras({view});
        arc::ArcG::camera = view;
        root->addChild(view->flashSprite);
        window.stage->addChild(root);
    }
    void TearDown() override {
        view->destroy();
        PresentationFixture::TearDown();
    }

    template <class List>
    std::vector<uint32_t> show(const List& drawn) {
        view->clearDrawStack();
        view->canvas->get_graphics()->clear();
        view->fill(view->bgColor & 0xFFFFFF, view->useBgAlphaBlending, 1);
        for (const auto& d : drawn) d->draw();
        view->render();
        view->drawFX();
        return window.frame();
    }
    /// The window pixel at the top-left of logical pixel (x, y).
    uint32_t at(const std::vector<uint32_t>& pixels, int x, int y) const { return window.at(pixels, 2 * x, 2 * y); }

    static ::testing::AssertionResult near(uint32_t actual, uint32_t expected, int tolerance = 2) {
        for (int shift : {24, 16, 8, 0}) {
            int a = static_cast<int>((actual >> shift) & 0xFF), e = static_cast<int>((expected >> shift) & 0xFF);
            if (std::abs(a - e) > tolerance) {
                return ::testing::AssertionFailure() << std::hex << actual << " is not " << expected;
            }
        }
        return ::testing::AssertionSuccess();
    }

    HeadlessStage                   window{416, 240};
    std::shared_ptr<dais::Sprite>   root = lang::make<dais::Sprite>();
    std::shared_ptr<arc::ArcCamera> view;
};

}  // namespace gametest

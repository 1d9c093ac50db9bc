#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "dais/Lib.h"
#include "dais/display/Stage.h"
#include "keel/Application.h"
#include "lang/Object.h"

/// An application with a hidden window of the given size and its stage, drawn through the offscreen driver.
struct HeadlessStage {
    std::shared_ptr<keel::Application> application = lang::make<keel::Application>();
    std::shared_ptr<dais::Stage>       stage;
    int                                width;
    int                                height;

    explicit HeadlessStage(int width = 32, int height = 32) : width(width), height(height) {
        keel::WindowAttributes attributes;
        attributes.width = width;
        attributes.height = height;
        attributes.hidden = true;
        stage = dais::Lib::createWindow(*application, attributes);
    }
    ~HeadlessStage() { application->closeWindow(); }

    /// Renders the display list and reads the whole picture back.
    std::vector<uint32_t> frame() {
        stage->render();
        return stage->readPixels(0, 0, width, height);
    }
    uint32_t at(const std::vector<uint32_t>& pixels, int x, int y) const { return pixels[size_t(y) * width + x]; }
};

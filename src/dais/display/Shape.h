/*
 * Pairs a display object with one graphics object, which supplies both what is drawn and the
 * bounds reported.
 */
#pragma once

#include <memory>

#include "dais/display/DisplayObject.h"
#include "dais/display/Graphics.h"

namespace dais {

/// A display object that only shows vector drawing.
class Shape : public DisplayObject {
public:
    static constexpr const char* CLASS_NAME = "dais.display.Shape";

    const std::shared_ptr<Graphics>& get_graphics() const { return graphics_; }
    void                             renderContent(Renderer& renderer, const RenderState& state) override;
    Rectangle                        contentBounds() override { return graphics_->bounds(); }

private:
    // Made with the shape and never replaced here, so bounds and drawing use it without a null
    // test.
    std::shared_ptr<Graphics> graphics_ = lang::make<Graphics>();
};

}  // namespace dais

#pragma once

#include <memory>

#include "dais/display/DisplayObjectContainer.h"
#include "dais/display/Graphics.h"

namespace dais {

/// A container with its own vector drawing, drawn below its children.
class Sprite : public DisplayObjectContainer {
public:
    static constexpr const char* CLASS_NAME = "dais.display.Sprite";

    const std::shared_ptr<Graphics>& get_graphics() const { return graphics_; }
    void                             renderContent(Renderer& renderer, const RenderState& state) override;
    Rectangle                        contentBounds() override { return graphics_->bounds(); }

private:
    std::shared_ptr<Graphics> graphics_ = lang::make<Graphics>();
};

}  // namespace dais

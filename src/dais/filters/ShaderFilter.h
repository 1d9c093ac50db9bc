#pragma once

#include <memory>

#include "dais/display/BitmapFilter.h"

namespace dais {

class GraphicsShader;

/// Draws the filtered object's picture through a shader: the picture is the shader's input "bitmap" (a texture
/// of the stage's size, its rows counted from the bottom), every other parameter as the shader holds it when
/// drawn. Without a shader the filter changes nothing.
class ShaderFilter : public BitmapFilter {
public:
    static constexpr const char* CLASS_NAME = "dais.filters.ShaderFilter";

    std::shared_ptr<GraphicsShader> shader;

protected:
    friend struct lang::MakeAccess;
    void construct(std::shared_ptr<GraphicsShader> filterShader = nullptr) { shader = std::move(filterShader); }
};

}  // namespace dais

#pragma once

#include <memory>
#include <string>

#include "lang/Object.h"

namespace dais {
class Rectangle;
}

namespace arc {

/// The engine's post-processing effect over a fragment shader. It is inert in this program: nothing is kept and
/// every operation returns at once; `ArcG::addPostProcess` registers nothing.
class PostProcess : public lang::Object {
public:
    static constexpr const char* CLASS_NAME = "arc.effects.postprocess.PostProcess";

protected:
    friend struct lang::MakeAccess;
    /// The shader source is not kept.
    void construct(const std::string& /*fragmentShader*/) {}

public:
    void enable(const std::shared_ptr<PostProcess>& /*effect*/ = nullptr) {}
    void capture() {}
    void rebuild() {}
    void update(double /*elapsed*/) {}
    void render(const dais::Rectangle& /*rect*/) {}
    void setUniform(const std::string& /*uniform*/, double /*value*/) {}
    /// The next effect of a chain; not kept, and null is returned whatever was given.
    std::shared_ptr<PostProcess> set_to(const std::shared_ptr<PostProcess>& /*next*/) { return nullptr; }
};

}  // namespace arc

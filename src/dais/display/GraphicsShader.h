#pragma once

#include <memory>
#include <string>
#include <vector>

#include "dais/display/ShaderInput.h"
#include "dais/display/ShaderParameter.h"
#include "keel/gl/GLHandles.h"
#include "lang/Object.h"

namespace dais {

/// A GLSL program for shader fills, written as OpenGL ES 2.0 sources (`attribute`, `varying`, `texture2D`,
/// `gl_FragColor`, no version line); the platform adapts them to the 3.3 core context when it compiles.
///
/// `construct()` parses every `attribute` and `uniform` declaration of both sources into parameters and inputs
/// reachable by name, so a subclass binds its members after calling the base's construct. Standard names the
/// platform fills when drawing: attributes `dais_Position`, `dais_TextureCoord`, `dais_Alpha`,
/// `dais_ColorMultiplier`, `dais_ColorOffset`; uniforms `dais_Matrix`, `dais_HasColorTransform`,
/// `dais_TextureSize` (of the input `bitmap`). Every other attribute takes per-vertex values from its parameter.
class GraphicsShader : public lang::Object {
public:
    static constexpr const char* CLASS_NAME = "dais.display.GraphicsShader";

    /// Sources; a subclass sets them before the base's construct, which fills empty ones with the defaults
    /// (a textured draw with the object's alpha and colour transform).
    std::string glVertexSource;
    std::string glFragmentSource;

    /// The input named "bitmap", or null when the sources declare none.
    std::shared_ptr<ShaderInput> bitmap;

    // parameters
    const std::vector<std::shared_ptr<ShaderParameterBase>>& parameters() const { return parameters_; }
    const std::vector<std::shared_ptr<ShaderInput>>&         inputs() const { return inputs_; }
    /// The parameter of that name and value type, or null.
    template <class T>
    std::shared_ptr<ShaderParameter<T>> getParameter(const std::string& name) const {
        return std::dynamic_pointer_cast<ShaderParameter<T>>(findParameter(name));
    }
    std::shared_ptr<ShaderParameterBase> findParameter(const std::string& name) const;
    std::shared_ptr<ShaderInput>         getInput(const std::string& name) const;
    /// Sets a parameter's value by name; false when there is no parameter of that name and type.
    bool setParameter(const std::string& name, std::vector<double> value);
    bool setParameter(const std::string& name, std::vector<int> value);
    bool setParameter(const std::string& name, std::vector<bool> value);

    // the GL program
    /// Compiles and links on first call (needs the window's GL context); throws lang::Error carrying the
    /// driver's log when a source does not compile or the program does not link. Shaders of the same sources share
    /// one GL program (every graphic has a shader of its own, nearly all with the default sources; a program each
    /// made the driver's memory grow for as long as they were drawn in turn); a program stays once linked, so a screen
    /// that comes back does not pay for the driver's compiling again. The renderer sets every uniform and
    /// input before each draw, so no shader sees another's values. With the program cache on, a program linked in
    /// an earlier run is loaded instead of compiled.
    void compile();
    /// Lets go of the kept programs: each is deleted once no shader holds it, and the next `compile` of its sources
    /// links it again (or loads it from the program cache).
    static void forgetPrograms();
    bool        isCompiled() const { return static_cast<bool>(program_); }
    GLuint      programId() const { return program_ ? program_->get().id : 0; }

    static const char* defaultVertexSource();
    static const char* defaultFragmentSource();

protected:
    friend struct lang::MakeAccess;
    /// Fills empty sources with the defaults and parses them.
    void construct();
    /// A shader of these sources (an empty one takes the default), as `make<GraphicsShader>(vertex, fragment)`.
    void construct(std::string vertexSource, std::string fragmentSource);

private:
    void parse(const std::string& source);
    /// Compiles both sources and links them into the program `id`; throws as `compile` does.
    void link(GLuint id) const;
    void locate();

    std::vector<std::shared_ptr<ShaderParameterBase>> parameters_;
    std::vector<std::shared_ptr<ShaderInput>>         inputs_;
    std::shared_ptr<const keel::gl::Program>          program_;
};

}  // namespace dais

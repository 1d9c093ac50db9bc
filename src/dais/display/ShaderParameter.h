#pragma once

#include <memory>
#include <string>
#include <vector>

namespace dais {

/// The kinds of value a shader parameter holds: floats (GLSL float, vecN, matN), ints (int, ivecN), bools.
enum class ShaderParameterType { FLOAT, INT, BOOL };

/// One `attribute` or `uniform` declaration of a shader, found when the shader parsed its sources.
class ShaderParameterBase {
public:
    virtual ~ShaderParameterBase() = default;

    std::string         name;
    std::string         glslType;  ///< as declared: "float", "vec4", "mat4", "bool", ...
    ShaderParameterType type;
    int                 components = 1;      ///< numbers per element: 1 for float, 4 for vec4, 16 for mat4
    int                 arrayLength = 1;     ///< elements of a uniform array (`uniform float w[3]` has 3)
    bool                isUniform = false;   ///< false: a per-vertex attribute
    bool                isStandard = false;  ///< one of the platform's own `dais_` names, filled when drawing
    int                 index = -1;          ///< GL location once compiled; -1 when unused by the program

protected:
    explicit ShaderParameterBase(ShaderParameterType type) : type(type) {}
};

/// A parameter with its value. A uniform reads the value's first `components * arrayLength` numbers; an
/// attribute reads `components` numbers per vertex, or one element for every vertex when it holds only that.
template <class T>
class ShaderParameter : public ShaderParameterBase {
public:
    static constexpr ShaderParameterType TYPE = std::is_same_v<T, double> ? ShaderParameterType::FLOAT
                                                : std::is_same_v<T, int>  ? ShaderParameterType::INT
                                                                          : ShaderParameterType::BOOL;
    ShaderParameter() : ShaderParameterBase(TYPE) {}

    /// Null until someone assigns it; shared so a batch can hand over its own array without a copy.
    std::shared_ptr<std::vector<T>> value;
};

}  // namespace dais

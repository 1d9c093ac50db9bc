/*
 * Turns a pair of GLSL sources into a linked OpenGL program and a table of the parameters and
 * texture inputs they declare. `construct` fills in default sources and scans both texts, which
 * needs no GL call, so values can be set before a program exists. `compile` then finds a program
 * for the same source pair in the process-wide map, loads one through ProgramCache or links a new
 * one, and ends in `locate`. Programs are shared between shader objects, but locations are stored
 * in each object's own parameters, so `locate` runs even when the program was found in the map.
 */
#include "dais/display/GraphicsShader.h"

#include <cctype>

#include <algorithm>
#include <cstdlib>
#include <map>

#include "dais/display/ShaderText.h"
#include "dais/display/StandardVertexSource.h"
#include "keel/gl/ProgramCache.h"
#include "lang/Error.h"

namespace dais {
namespace {

// Stays at namespace scope because DEFAULT_VERTEX points into its storage.
constexpr auto DEFAULT_VERTEX_TEXT =
    joinShaderText(StandardVertexSource::DECLARATIONS, "void main(void) {\n", StandardVertexSource::STATEMENTS, "}\n");
const char* const DEFAULT_VERTEX = DEFAULT_VERTEX_TEXT.data();

// Texels carry colour premultiplied by alpha. The transform works on plain colour, so rgb is
// divided by alpha first and multiplied again at the end; the zero-alpha branch keeps that
// division from dividing by zero, and such texels stay transparent whatever the offset. Example:
// texel (0.25, 0, 0, 0.5) with multiplier 1, offset 0 and alpha 0.5 becomes (0.5, 0, 0, 0.5), then
// (0.125, 0, 0, 0.25), the same as the branch without a transform gives.
const char* const DEFAULT_FRAGMENT = R"(varying float dais_Alphav;
varying vec4 dais_ColorMultiplierv;
varying vec4 dais_ColorOffsetv;
varying vec2 dais_TextureCoordv;
uniform bool dais_HasColorTransform;
uniform vec2 dais_TextureSize;
uniform sampler2D bitmap;
void main(void) {
    vec4 color = texture2D(bitmap, dais_TextureCoordv);
    if (color.a == 0.0) {
        gl_FragColor = vec4(0.0, 0.0, 0.0, 0.0);
    } else if (dais_HasColorTransform) {
        color = vec4(color.rgb / color.a, color.a);
        color = clamp(dais_ColorOffsetv + color * dais_ColorMultiplierv, 0.0, 1.0);
        gl_FragColor = vec4(color.rgb * color.a * dais_Alphav, color.a * dais_Alphav);
    } else {
        gl_FragColor = color * dais_Alphav;
    }
}
)";

// ES 2.0 sources under a 3.3 core context: the old keywords become the new ones. "#line 1" keeps the driver's
// line numbers those of the caller's source.
const char* const VERTEX_PREFIX =
    "#version 330 core\n#define attribute in\n#define varying out\n#define texture2D texture\n#line 1\n";
// The core profile has no gl_FragColor, so the prefix declares an output of its own and makes the
// old name a macro for it.
const char* const FRAGMENT_PREFIX =
    "#version 330 core\n#define varying in\n#define texture2D texture\nout vec4 dais_FragColor;\n"
    "#define gl_FragColor dais_FragColor\n#line 1\n";

// Parameters with these names get `isStandard` set in `parse`; a name missing here is treated as
// the shader's own.
const char* const STANDARD_NAMES[] = {
    "dais_Alpha",        "dais_ColorMultiplier", "dais_ColorOffset",       "dais_Position",
    "dais_TextureCoord", "dais_Matrix",          "dais_HasColorTransform", "dais_TextureSize"};

bool isStandard(const std::string& name) {
    for (const char* s : STANDARD_NAMES) {
        if (name == s) return true;
    }
    return false;
}

/// The words and symbols of a source, without comments.
std::vector<std::string> tokens(const std::string& source) {
    std::vector<std::string> out;
    size_t                   i = 0, n = source.size();
    // The cast matters: isalnum is undefined for negative values, which a plain char can hold for
    // non-ASCII text.
    auto                     word = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    while (i < n) {
        char c = source[i];
        if (c == '/' && i + 1 < n && source[i + 1] == '/') {
            while (i < n && source[i] != '\n') ++i;
        } else if (c == '/' && i + 1 < n && source[i + 1] == '*') {
            size_t end = source.find("*/", i + 2);
            i = end == std::string::npos ? n : end + 2;
        } else if (word(c)) {
            size_t start = i;
            while (i < n && word(source[i])) ++i;
            out.push_back(source.substr(start, i - start));
        } else {
            // A symbol is always a token of one character, so "c[3];" gives c, [, 3, ] and ;,
            // which is the form `parse` matches.
            if (!std::isspace(static_cast<unsigned char>(c))) out.emplace_back(1, c);
            ++i;
        }
    }
    return out;
}

bool isPrecision(const std::string& word) {
    return word == "lowp" || word == "mediump" || word == "highp";
}

// `components` counts the numbers in one element; an array's length is kept apart, so "vec4 c[3]"
// has 4 components and arrayLength 3.
struct TypeInfo {
    ShaderParameterType type;
    int                 components;
};

// Returns false and leaves `info` untouched for a type outside the table.
bool typeInfo(const std::string& glsl, TypeInfo& info) {
    static const std::pair<const char*, TypeInfo> TYPES[] = {
        {"float", {ShaderParameterType::FLOAT, 1}}, {"vec2", {ShaderParameterType::FLOAT, 2}},
        {"vec3", {ShaderParameterType::FLOAT, 3}},  {"vec4", {ShaderParameterType::FLOAT, 4}},
        {"mat2", {ShaderParameterType::FLOAT, 4}},  {"mat3", {ShaderParameterType::FLOAT, 9}},
        {"mat4", {ShaderParameterType::FLOAT, 16}}, {"int", {ShaderParameterType::INT, 1}},
        {"ivec2", {ShaderParameterType::INT, 2}},   {"ivec3", {ShaderParameterType::INT, 3}},
        {"ivec4", {ShaderParameterType::INT, 4}},   {"bool", {ShaderParameterType::BOOL, 1}},
        {"bvec2", {ShaderParameterType::BOOL, 2}},  {"bvec3", {ShaderParameterType::BOOL, 3}},
        {"bvec4", {ShaderParameterType::BOOL, 4}},
    };
    for (const auto& [name, t] : TYPES) {
        if (glsl == name) {
            info = t;
            return true;
        }
    }
    return false;
}

// GLSL floats are held as doubles on the CPU side, so `setParameter` for them takes a vector of
// double.
std::shared_ptr<ShaderParameterBase> makeParameter(ShaderParameterType type) {
    switch (type) {
        case ShaderParameterType::FLOAT:
            return std::make_shared<ShaderParameter<double>>();
        case ShaderParameterType::INT:
            return std::make_shared<ShaderParameter<int>>();
        case ShaderParameterType::BOOL:
            return std::make_shared<ShaderParameter<bool>>();
    }
    return nullptr;
}

keel::gl::Shader compileStage(GLenum stage, const char* prefix, const std::string& source) {
    keel::gl::Shader shader{keel::gl::Name(KEEL_GL(glCreateShader(stage)))};
    // The prefix goes first because #version must precede the rest of the shader text. The null
    // lengths below tell GL that both strings end at their NUL.
    const char*      parts[] = {prefix, source.c_str()};
    KEEL_GL(glShaderSource(shader.get().id, 2, parts, nullptr));
    KEEL_GL(glCompileShader(shader.get().id));
    GLint ok = GL_FALSE;
    KEEL_GL(glGetShaderiv(shader.get().id, GL_COMPILE_STATUS, &ok));
    if (ok != GL_TRUE) {
        GLint length = 0;
        KEEL_GL(glGetShaderiv(shader.get().id, GL_INFO_LOG_LENGTH, &length));
        // At least one character, so the buffer is valid even when the driver reports no log.
        // `c_str` below ends the message at the first NUL and drops the padding.
        std::string log(static_cast<size_t>(length > 0 ? length : 1), '\0');
        KEEL_GL(glGetShaderInfoLog(shader.get().id, length, nullptr, log.data()));
        throw lang::Error(std::string(stage == GL_VERTEX_SHADER ? "Vertex" : "Fragment") +
                          " shader did not compile: " + log.c_str());
    }
    return shader;
}

/// Every program linked, by sources. Kept for good, like the context: a program dropped when its last shader went at a
/// screen change made the driver compile its code again for the next screen. The game has a fixed handful of sources.
std::map<std::string, std::shared_ptr<const keel::gl::Program>>& keptPrograms() {
    // Kept until the process ends, so no program is compiled twice.
    // NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
    static auto* programs = new std::map<std::string, std::shared_ptr<const keel::gl::Program>>();
    // NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)
    return *programs;
}

}  // namespace

const char* GraphicsShader::defaultVertexSource() {
    return DEFAULT_VERTEX;
}
const char* GraphicsShader::defaultFragmentSource() {
    return DEFAULT_FRAGMENT;
}

void GraphicsShader::construct() {
    if (glVertexSource.empty()) glVertexSource = DEFAULT_VERTEX;
    if (glFragmentSource.empty()) glFragmentSource = DEFAULT_FRAGMENT;
    parameters_.clear();
    inputs_.clear();
    // The vertex source is scanned first, so its samplers get the lower indices, which `locate`
    // uses as texture units.
    parse(glVertexSource);
    parse(glFragmentSource);
    // Null when neither source declares a sampler called "bitmap".
    bitmap = getInput("bitmap");
}

void GraphicsShader::construct(std::string vertexSource, std::string fragmentSource) {
    glVertexSource = std::move(vertexSource);
    glFragmentSource = std::move(fragmentSource);
    construct();
}

void GraphicsShader::parse(const std::string& source) {
    std::vector<std::string> t = tokens(source);
    // attribute|uniform [precision] type name [ '[' count ']' ] ';'
    for (size_t i = 0; i + 3 < t.size(); ++i) {
        if (t[i] != "attribute" && t[i] != "uniform") continue;
        size_t at = i + 1;
        if (isPrecision(t[at])) ++at;
        // The loop condition covers the shortest form of four tokens; a precision word moves the
        // type on by one, so the bounds are checked again.
        if (at + 2 >= t.size()) break;
        const std::string &glsl = t[at], &name = t[at + 1];
        int                arrayLength = 1;
        size_t             end = at + 2;
        // For "uniform vec4 c[3];" at i = 0, the type is token 1 and `end` starts at 3, the
        // bracket. The length becomes 3 and `end` moves to 6, the semicolon.
        if (t[end] == "[" && end + 2 < t.size() && t[end + 2] == "]") {
            arrayLength = std::max(1, std::atoi(t[end + 1].c_str()));
            end += 3;
        }
        // One name per declaration: a list such as "uniform float a, b;" has a comma here and is
        // skipped.
        if (end >= t.size() || t[end] != ";") continue;
        if (findParameter(name) || getInput(name)) continue;  // a uniform declared in both sources
        if (glsl == "sampler2D") {
            auto input = std::make_shared<ShaderInput>();
            input->name = name;
            input->index = static_cast<int>(inputs_.size());
            inputs_.push_back(input);
            continue;
        }
        TypeInfo info{};
        if (!typeInfo(glsl, info)) continue;  // samplers of other kinds are not offered
        auto parameter = makeParameter(info.type);
        parameter->name = name;
        parameter->glslType = glsl;
        parameter->components = info.components;
        parameter->arrayLength = arrayLength;
        parameter->isUniform = t[i] == "uniform";
        parameter->isStandard = isStandard(name);
        parameters_.push_back(parameter);
    }
}

std::shared_ptr<ShaderParameterBase> GraphicsShader::findParameter(const std::string& name) const {
    for (const auto& p : parameters_) {
        if (p->name == name) return p;
    }
    return nullptr;
}

std::shared_ptr<ShaderInput> GraphicsShader::getInput(const std::string& name) const {
    for (const auto& i : inputs_) {
        if (i->name == name) return i;
    }
    return nullptr;
}

// Puts a new vector in place instead of writing into the old one, so a holder of the former
// pointer keeps its numbers. False means that no parameter was found and nothing changed; the
// length of `value` is not checked here.
bool GraphicsShader::setParameter(const std::string& name, std::vector<double> value) {
    auto p = getParameter<double>(name);
    if (!p) return false;
    p->value = std::make_shared<std::vector<double>>(std::move(value));
    return true;
}

bool GraphicsShader::setParameter(const std::string& name, std::vector<int> value) {
    auto p = getParameter<int>(name);
    if (!p) return false;
    p->value = std::make_shared<std::vector<int>>(std::move(value));
    return true;
}

bool GraphicsShader::setParameter(const std::string& name, std::vector<bool> value) {
    auto p = getParameter<bool>(name);
    if (!p) return false;
    p->value = std::make_shared<std::vector<bool>>(std::move(value));
    return true;
}

// Drops only the map's references. A shader that has already compiled keeps its program through
// `program_`.
void GraphicsShader::forgetPrograms() {
    keptPrograms().clear();
}

void GraphicsShader::compile() {
    if (program_) return;
    // The NUL marks where the vertex source ends, so "ab" with "c" and "a" with "bc" give
    // different keys.
    std::string key = glVertexSource + '\0' + glFragmentSource;
    if (auto found = keptPrograms().find(key); found != keptPrograms().end()) {
        program_ = found->second;
        locate();
        return;
    }
    keel::gl::Program program{keel::gl::Name(KEEL_GL(glCreateProgram()))};
    // The prefixes are part of this text, so editing one of them also changes what ProgramCache is
    // asked for.
    std::string       sources = VERTEX_PREFIX + glVertexSource + '\0' + FRAGMENT_PREFIX + glFragmentSource;
    if (!keel::gl::ProgramCache::load(program.get().id, sources)) {
        link(program.get().id);
        keel::gl::ProgramCache::store(program.get().id, sources);
    }
    // Set only after loading or linking has succeeded. If `link` throws, `program_` stays null,
    // the map gains no entry, and the next `compile` tries again.
    program_ = std::make_shared<const keel::gl::Program>(std::move(program));
    keptPrograms()[key] = program_;
    locate();
}

void GraphicsShader::link(GLuint id) const {
    keel::gl::Shader vertex = compileStage(GL_VERTEX_SHADER, VERTEX_PREFIX, glVertexSource);
    keel::gl::Shader fragment = compileStage(GL_FRAGMENT_SHADER, FRAGMENT_PREFIX, glFragmentSource);
    KEEL_GL(glAttachShader(id, vertex.get().id));
    KEEL_GL(glAttachShader(id, fragment.get().id));
    // Attribute bindings take effect at the next link, so this must come before glLinkProgram.
    KEEL_GL(glBindAttribLocation(id, 0, "dais_Position"));  // location 0 always has an array
    keel::gl::ProgramCache::prepare(id);
    KEEL_GL(glLinkProgram(id));
    GLint ok = GL_FALSE;
    KEEL_GL(glGetProgramiv(id, GL_LINK_STATUS, &ok));
    if (ok != GL_TRUE) {
        GLint length = 0;
        KEEL_GL(glGetProgramiv(id, GL_INFO_LOG_LENGTH, &length));
        std::string log(static_cast<size_t>(length > 0 ? length : 1), '\0');
        KEEL_GL(glGetProgramInfoLog(id, length, nullptr, log.data()));
        throw lang::Error(std::string("Shader program did not link: ") + log.c_str());
    }
    // A linked program no longer needs its shader objects; while attached, they would not be freed
    // even after being deleted.
    KEEL_GL(glDetachShader(id, vertex.get().id));
    KEEL_GL(glDetachShader(id, fragment.get().id));
}

void GraphicsShader::locate() {
    GLuint id = program_->get().id;
    for (auto& p : parameters_) {
        // The location is -1 for a name the linked program does not use, since the linker may drop
        // declarations without effect.
        p->index = p->isUniform ? KEEL_GL(glGetUniformLocation(id, p->name.c_str()))
                                : KEEL_GL(glGetAttribLocation(id, p->name.c_str()));
    }
    // glUniform1i writes to the program in use, so it is bound first, and it stays bound on
    // return.
    KEEL_GL(glUseProgram(id));
    for (auto& input : inputs_) {
        GLint location = KEEL_GL(glGetUniformLocation(id, input->name.c_str()));
        // Texture unit numbers are program state. Shaders sharing a program have the same sources
        // and so the same input order, and they write the same units.
        if (location >= 0) KEEL_GL(glUniform1i(location, input->index));
    }
}

}  // namespace dais

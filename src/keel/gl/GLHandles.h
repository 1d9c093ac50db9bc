/*
 * Gives each kind of GL object its own move-only owner, built on std::unique_ptr although a GL
 * name is an integer. Name makes the integer behave like a nullable pointer, and Deleter fixes the
 * delete function at compile time, so handles of different kinds are distinct types.
 */
#pragma once

#include <cstddef>
#include <memory>

#include "keel/gl/GL.h"

namespace keel::gl {

/// A GL object name that std::unique_ptr can hold: null is the name 0.
struct Name {
    GLuint id = 0;

    Name() = default;
    // Implicit, because std::unique_ptr needs its pointer type to convert from nullptr.
    Name(std::nullptr_t) {}
    explicit Name(GLuint id) : id(id) {}
    explicit operator bool() const { return id != 0; }
    bool     operator==(const Name&) const = default;
    bool     operator==(std::nullptr_t) const { return id == 0; }
};

template <void (*Free)(GLuint)>
struct Deleter {
    using pointer = Name;
    // std::unique_ptr calls this only for a pointer unequal to null, so name 0 never reaches Free.
    void operator()(Name name) const { Free(name.id); }
};

void deleteTexture(GLuint id);
void deleteBuffer(GLuint id);
void deleteVertexArray(GLuint id);
void deleteShader(GLuint id);
void deleteProgram(GLuint id);
void deleteFramebuffer(GLuint id);
void deleteRenderbuffer(GLuint id);

using Texture = std::unique_ptr<Name, Deleter<deleteTexture>>;
using Buffer = std::unique_ptr<Name, Deleter<deleteBuffer>>;
using VertexArray = std::unique_ptr<Name, Deleter<deleteVertexArray>>;
using Shader = std::unique_ptr<Name, Deleter<deleteShader>>;
using Program = std::unique_ptr<Name, Deleter<deleteProgram>>;
using Framebuffer = std::unique_ptr<Name, Deleter<deleteFramebuffer>>;
using Renderbuffer = std::unique_ptr<Name, Deleter<deleteRenderbuffer>>;

Texture      makeTexture();
Buffer       makeBuffer();
VertexArray  makeVertexArray();
Framebuffer  makeFramebuffer();
Renderbuffer makeRenderbuffer();

}  // namespace keel::gl

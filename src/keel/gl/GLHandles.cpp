/*
 * Creates and deletes single GL objects on behalf of the owning handles. Each make function wraps
 * its new name in a handle at once, and that handle's deleter later comes back here to free it.
 * Deletion is skipped while there is no context, but creation has no such test and needs one.
 */
#include "keel/gl/GLHandles.h"

#include "keel/Window.h"

namespace keel::gl {

// The context lives as long as the process (see Window), so deleting is always safe once one exists.
void deleteTexture(GLuint id) {
    if (Window::hasContext()) KEEL_GL(glDeleteTextures(1, &id));
}
void deleteBuffer(GLuint id) {
    if (Window::hasContext()) KEEL_GL(glDeleteBuffers(1, &id));
}
void deleteVertexArray(GLuint id) {
    if (Window::hasContext()) KEEL_GL(glDeleteVertexArrays(1, &id));
}
void deleteShader(GLuint id) {
    // GL only marks a shader that is still attached to a program, and frees it once it is
    // detached.
    if (Window::hasContext()) KEEL_GL(glDeleteShader(id));
}
void deleteProgram(GLuint id) {
    if (Window::hasContext()) KEEL_GL(glDeleteProgram(id));
}
void deleteFramebuffer(GLuint id) {
    if (Window::hasContext()) KEEL_GL(glDeleteFramebuffers(1, &id));
}
void deleteRenderbuffer(GLuint id) {
    if (Window::hasContext()) KEEL_GL(glDeleteRenderbuffers(1, &id));
}

Texture makeTexture() {
    // Stays 0 if GL hands out no name; the handle is then empty and deletes nothing.
    GLuint id = 0;
    KEEL_GL(glGenTextures(1, &id));
    return Texture(Name(id));
}
Buffer makeBuffer() {
    GLuint id = 0;
    KEEL_GL(glGenBuffers(1, &id));
    return Buffer(Name(id));
}
VertexArray makeVertexArray() {
    GLuint id = 0;
    KEEL_GL(glGenVertexArrays(1, &id));
    return VertexArray(Name(id));
}
Framebuffer makeFramebuffer() {
    GLuint id = 0;
    KEEL_GL(glGenFramebuffers(1, &id));
    return Framebuffer(Name(id));
}
Renderbuffer makeRenderbuffer() {
    GLuint id = 0;
    KEEL_GL(glGenRenderbuffers(1, &id));
    return Renderbuffer(Name(id));
}

}  // namespace keel::gl

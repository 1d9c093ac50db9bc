#include "keel/Window.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "keel/EnvironmentError.h"
#include "keel/KeyMap.h"
#include "keel/System.h"
#include "keel/WindowManagerProbe.h"
#include "keel/audio/AudioDevice.h"
#include "keel/gl/DriverShaderCache.h"
#include "keel/gl/GL.h"
#include "keel/input/GameInputDevices.h"
#include "lang/Error.h"

namespace keel {
namespace {

struct SdlWindowDeleter {
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
};
struct SdlContextDeleter {
    using pointer = SDL_GLContext;
    void operator()(SDL_GLContext context) const { SDL_GL_DeleteContext(context); }
};

/// The one native window and context of the process. Deliberately never destroyed (see the class comment).
struct Native {
    std::unique_ptr<SDL_Window, SdlWindowDeleter> window;
    std::unique_ptr<void, SdlContextDeleter>      context;
    bool                                          inUse = false;
};

Native& native() {
    // The platform's window state, never destroyed.
    // NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
    static Native* instance = new Native();
    // NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)
    return *instance;
}

constexpr int DEFAULT_WIDTH = 832;
constexpr int DEFAULT_HEIGHT = 480;

/// Whether the video system settled on a driver that shows nothing: with no display server to reach it falls back
/// to its off-screen driver, and the game would run on without a window.
bool fellBackToNoDisplay() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

/// Whether Wayland's library can tell from the environment alone that it reaches no server, which it says on
/// standard error when the video system tries it (whenever no X server answers): a server of a relative name (the
/// default one included) is looked for in XDG_RUNTIME_DIR, which has to be an absolute path.
bool waylandUnreachable() {
    const char* name = std::getenv("WAYLAND_DISPLAY");
    if ((name && name[0] == '/') || std::getenv("WAYLAND_SOCKET")) return false;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    return !runtime || runtime[0] != '/';
}

/// The video drivers that the video system tries on its own, in its order, but for `left`.
std::string driversWithout(const char* left) {
    std::string drivers;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const char* driver = SDL_GetVideoDriver(i);
        if (std::strcmp(driver, left) == 0) continue;
        drivers.append(drivers.empty() ? "" : ",").append(driver);
    }
    return drivers;
}

/// Where a display server was looked for, for the player to read.
std::string displaysLookedAt() {
    std::string looked;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value) looked += std::string(looked.empty() ? "" : ", ") + name + "=" + value;
    }
    if (std::getenv("WAYLAND_DISPLAY") && waylandUnreachable()) looked += " without a valid XDG_RUNTIME_DIR";
    return looked.empty() ? std::string("DISPLAY is not set") : looked;
}

void initVideo() {
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) return;
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    const bool  chosen = asked && asked[0];
    // Left to itself, the video system tries Wayland after X, and its library would print its complaint before the
    // game's line: a Wayland that cannot be reached is not tried.
    if (!chosen && waylandUnreachable()) SDL_SetHint(SDL_HINT_VIDEODRIVER, driversWithout("wayland").c_str());
    // A driver asked for by name fails here when its display server is missing.
    const int failed = SDL_InitSubSystem(SDL_INIT_VIDEO);
    if (!chosen) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (failed != 0) {
        throw EnvironmentError(std::string("Could not initialise video: ") + SDL_GetError() + " (" +
                               displaysLookedAt() + ")");
    }
    if (!chosen && fellBackToNoDisplay()) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw EnvironmentError("Could not open the window: no display server was found (" + displaysLookedAt() + ")");
    }
    // A cursor hidden before video started stays hidden.
    System::showCursor(System::cursorShown());
}

void setContextAttributes(const ContextAttributes& context) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, context.depth ? 24 : 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, context.stencil ? 8 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
    if (context.hardware) SDL_GL_SetAttribute(SDL_GL_ACCELERATED_VISUAL, 1);
}

Uint32 windowFlags(const WindowAttributes& a) {
    Uint32 flags = SDL_WINDOW_OPENGL;
    if (a.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (a.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (a.borderless) flags |= SDL_WINDOW_BORDERLESS;
    if (a.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (a.alwaysOnTop) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
    if (a.allowHighDPI) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    if (a.maximized) flags |= SDL_WINDOW_MAXIMIZED;
    if (a.minimized) flags |= SDL_WINDOW_MINIMIZED;
    return flags;
}

int position(const std::optional<int>& value) {
    // The marker is an unsigned bit pattern that fits in the int the window takes.
    return value ? *value : static_cast<int>(SDL_WINDOWPOS_CENTERED);
}

}  // namespace

std::unique_ptr<Window> Window::create(const WindowAttributes& attributes) {
    Native& n = native();
    if (n.inUse) throw lang::Error("A window is already open");
    // Before the first window: the graphics driver reads its settings when it starts, which making one may do.
    if (!n.context) gl::DriverShaderCache::keepOffAFullDisk();
    initVideo();
    std::unique_ptr<Window> window(new Window());
    window->attributes_ = attributes;
    window->title_ = attributes.title;
    window->width_ = attributes.width.value_or(DEFAULT_WIDTH);
    window->height_ = attributes.height.value_or(DEFAULT_HEIGHT);
    window->fullscreen_ = attributes.fullscreen;
    window->windowed_ = {position(attributes.x), position(attributes.y), window->width_, window->height_};
    window->setFrameRate(attributes.frameRate);
    // A new native window each time, so its size and flags are exactly the attributes'; the context moves over
    // to it before the old window goes.
    setContextAttributes(attributes.context);
    std::unique_ptr<SDL_Window, SdlWindowDeleter> fresh(SDL_CreateWindow(window->title_.c_str(), position(attributes.x),
                                                                         position(attributes.y), window->width_,
                                                                         window->height_, windowFlags(attributes)));
    if (!fresh) throw EnvironmentError(std::string("Could not open the window: ") + SDL_GetError());
    if (!n.context) {
        n.context.reset(SDL_GL_CreateContext(fresh.get()));
        if (!n.context) {
            throw EnvironmentError(std::string("Could not create an OpenGL 3.3 core context: ") + SDL_GetError());
        }
    } else if (SDL_GL_MakeCurrent(fresh.get(), n.context.get()) != 0) {
        throw EnvironmentError(std::string("Could not use the OpenGL context: ") + SDL_GetError());
    }
    n.window = std::move(fresh);
    n.inUse = true;
    window->makeCurrent();
    SDL_GL_SetSwapInterval(attributes.context.vsync ? 1 : 0);  // refused by some drivers: pacing still holds
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(n.window.get(), &w, &h);
    if (w > 0 && h > 0) window->width_ = w, window->height_ = h;
    // The video system starts with text input on; a text field turns it on while it has the focus.
    SDL_StopTextInput();
    return window;
}

Window::~Window() {
    if (handler_) handler_->onWindowClosed();
    handler_.reset();
    Native& n = native();
    // An empty last frame lets the driver release what the previous one still referenced (textures deleted later
    // would otherwise be held by that frame for good).
    KEEL_GL(glClear(GL_COLOR_BUFFER_BIT));
    SDL_GL_SwapWindow(n.window.get());
    if (n.window) SDL_HideWindow(n.window.get());
    n.inUse = false;
}

bool Window::hasContext() {
    return static_cast<bool>(native().context);
}

int Window::maxTextureSize() {
    if (!hasContext()) return 0;
    GLint size = 0;
    KEEL_GL(glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size));
    return size;
}

void Window::setTitle(const std::string& title) {
    title_ = title;
    SDL_SetWindowTitle(native().window.get(), title.c_str());
}

void Window::setFullscreen(bool fullscreen) {
    SDL_Window* window = native().window.get();
    if (!WindowManagerProbe::placesWindows(window)) {
        placeFullscreen(fullscreen);
        return;
    }
    if (SDL_SetWindowFullscreen(window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) {
        fullscreen_ = fullscreen;
    }
}

void Window::placeFullscreen(bool fullscreen) {
    if (fullscreen == fullscreen_) return;
    SDL_Window* window = native().window.get();
    // Asked of the video system, full screen would only be announced: it reports the screen's size for a window
    // that nobody resizes (the picture is cropped), and keeps reporting it after full screen ends. A window opened
    // in full screen already covers the screen and leaves that state here.
    if ((SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0) SDL_SetWindowFullscreen(window, 0);
    if (fullscreen) {
        SDL_Rect screen;
        if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window), 0), &screen) != 0) return;
        SDL_GetWindowPosition(window, &windowed_.x, &windowed_.y);
        SDL_GetWindowSize(window, &windowed_.width, &windowed_.height);
        SDL_SetWindowPosition(window, screen.x, screen.y);
        SDL_SetWindowSize(window, screen.w, screen.h);
    } else {
        SDL_SetWindowPosition(window, windowed_.x, windowed_.y);
        SDL_SetWindowSize(window, windowed_.width, windowed_.height);
    }
    fullscreen_ = fullscreen;
}

void Window::resize(int width, int height) {
    if (width > 0 && height > 0) SDL_SetWindowSize(native().window.get(), width, height);
}

bool Window::setIcon(Icon icon) {
    if (icon.width <= 0 || icon.height <= 0 || icon.pixels.size() != size_t(icon.width) * size_t(icon.height)) {
        return false;
    }
    // Read in place: the window system keeps a copy of its own.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(icon.pixels.data(), icon.width, icon.height, 32,
                                                              icon.width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return false;
    SDL_SetWindowIcon(native().window.get(), surface);
    SDL_FreeSurface(surface);
    icon_ = std::move(icon);
    return true;
}

bool Window::resizable() const {
    return (SDL_GetWindowFlags(native().window.get()) & SDL_WINDOW_RESIZABLE) != 0;
}

void Window::setFrameRate(double rate) {
    frameRate_ = rate >= 1 ? rate : 1;
}

void Window::setHandler(std::shared_ptr<WindowHandler> handler) {
    handler_ = std::move(handler);
}

void Window::makeCurrent() {
    Native& n = native();
    if (SDL_GL_MakeCurrent(n.window.get(), n.context.get()) != 0) {
        throw lang::Error(std::string("Could not use the OpenGL context: ") + SDL_GetError());
    }
}

void Window::present() {
    SDL_GL_SwapWindow(native().window.get());
}

void Window::frame() {
    if (handler_) handler_->onFrame();
    present();
    if (!devicesSought_) {
        // Controllers are followed wherever the window's events are read; a machine without them still gets a
        // window. Looked for once the first frame is on screen, so the search (a walk over the system's input
        // devices) does not hold it back.
        devicesSought_ = true;
        GameInputDevices::init();
        // Opens beside the frames, while the splash shows, so that no frame waits for the sound system.
        AudioDevice::openSharedSoon();
    }
}

std::vector<uint32_t> Window::readPixels(int x, int y, int width, int height) const {
    int left = std::max(x, 0), top = std::max(y, 0);
    int right = std::min(x + width, width_), bottom = std::min(y + height, height_);
    if (right <= left || bottom <= top) return {};
    int                  w = right - left, h = bottom - top;
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    KEEL_GL(glPixelStorei(GL_PACK_ALIGNMENT, 1));
    KEEL_GL(glReadPixels(left, height_ - bottom, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data()));
    std::vector<uint32_t> argb(static_cast<size_t>(w) * h);
    for (int row = 0; row < h; ++row) {
        const uint8_t* src = &rgba[static_cast<size_t>(h - 1 - row) * w * 4];  // GL rows start at the bottom
        for (int col = 0; col < w; ++col, src += 4) {
            argb[static_cast<size_t>(row) * w + col] =
                uint32_t(src[3]) << 24 | uint32_t(src[0]) << 16 | uint32_t(src[1]) << 8 | src[2];
        }
    }
    return argb;
}

void Window::handleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_WINDOWEVENT:
            handleWindowEvent(event);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            handleKey(event);
            break;
        case SDL_TEXTINPUT:
            if (handler_) handler_->onText(event.text.text);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEWHEEL:
            handleMouse(event);
            break;
        default:
            break;
    }
}

void Window::setTextInput(bool on) {
    if (on) {
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
}

bool Window::textInput() const {
    return SDL_IsTextInputActive() == SDL_TRUE;
}

void Window::handleWindowEvent(const SDL_Event& event) {
    if (!handler_) return;
    switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            handler_->onFocus(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            handler_->onFocus(false);
            break;
        case SDL_WINDOWEVENT_LEAVE: {
            MouseInput leave;
            leave.action = MouseAction::Leave;
            handler_->onMouse(leave);
            break;
        }
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
            int w = event.window.data1, h = event.window.data2;
            SDL_GL_GetDrawableSize(native().window.get(), &w, &h);
            if (w == width_ && h == height_) break;
            width_ = w;
            height_ = h;
            handler_->onResize(w, h);
            break;
        }
        default:
            break;
    }
}

void Window::handleKey(const SDL_Event& event) {
    const SDL_KeyboardEvent& k = event.key;
    KeyInput                 key;
    key.down = event.type == SDL_KEYDOWN;
    key.keyCode = KeyMap::keyCode(k.keysym.sym, k.keysym.scancode);
    key.location = KeyMap::location(k.keysym.sym);
    key.shift = (k.keysym.mod & KMOD_SHIFT) != 0;
    key.control = (k.keysym.mod & KMOD_CTRL) != 0;
    key.alt = (k.keysym.mod & KMOD_ALT) != 0;
    bool upper = key.shift != ((k.keysym.mod & KMOD_CAPS) != 0);
    int  slot = k.keysym.scancode >= 0 && k.keysym.scancode < 512 ? k.keysym.scancode : -1;
    // The key up repeats the key down's character, whatever the modifiers did in between.
    if (key.down || slot < 0 || charCodes_[slot] == 0) {
        key.charCode = KeyMap::charCode(k.keysym.sym, upper);
    } else {
        key.charCode = charCodes_[slot];
    }
    if (slot >= 0) charCodes_[slot] = key.down ? key.charCode : 0;
    if (handler_) handler_->onKey(key);
}

void Window::handleMouse(const SDL_Event& event) {
    if (!handler_) return;
    MouseInput mouse;
    SDL_Keymod mod = SDL_GetModState();
    mouse.shift = (mod & KMOD_SHIFT) != 0;
    mouse.control = (mod & KMOD_CTRL) != 0;
    mouse.alt = (mod & KMOD_ALT) != 0;
    if (event.type == SDL_MOUSEMOTION) {
        mouse.action = MouseAction::Move;
        mouse.x = event.motion.x;
        mouse.y = event.motion.y;
    } else if (event.type == SDL_MOUSEWHEEL) {
        mouse.action = MouseAction::Wheel;
        mouse.delta = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
        // The pointer's place when the wheel turned, not when the event is read.
        mouse.x = event.wheel.mouseX;
        mouse.y = event.wheel.mouseY;
    } else {
        mouse.action = event.type == SDL_MOUSEBUTTONDOWN ? MouseAction::Down : MouseAction::Up;
        if (event.button.button == SDL_BUTTON_MIDDLE) {
            mouse.button = MouseButton::Middle;
        } else if (event.button.button == SDL_BUTTON_RIGHT) {
            mouse.button = MouseButton::Right;
        } else if (event.button.button != SDL_BUTTON_LEFT) {
            return;  // extra buttons have no stage event
        }
        mouse.x = event.button.x;
        mouse.y = event.button.y;
    }
    handler_->onMouse(mouse);
}

}  // namespace keel

#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "keel/WindowAttributes.h"
#include "keel/WindowHandler.h"

union SDL_Event;

namespace keel {

/// The application's window with its OpenGL 3.3 core context (depth and stencil buffers when asked, no
/// multisampling, vsync where the driver offers it). Works headless under SDL_VIDEODRIVER=offscreen.
///
/// The GL context lives until the process ends: a closed window is hidden until the next window takes the
/// context over, so GL objects stay valid and drivers that leak when a context is destroyed stay quiet.
class Window {
public:
    /// A picture for the window system to show with the window (its title bar, the task bar).
    struct Icon {
        int                   width = 0;
        int                   height = 0;
        std::vector<uint32_t> pixels;  ///< rows from the top, 0xAARRGGBB
    };

    /// Opens a window as the attributes say. Throws EnvironmentError with SDL's reason when video, the window or
    /// the OpenGL 3.3 context cannot be had, and when no display server was found (the off-screen driver only when
    /// SDL_VIDEODRIVER asks for it); lang::Error when a window is already open.
    static std::unique_ptr<Window> create(const WindowAttributes& attributes);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // geometry and look
    int                width() const { return width_; }
    int                height() const { return height_; }
    const std::string& title() const { return title_; }
    void               setTitle(const std::string& title);
    bool               fullscreen() const { return fullscreen_; }
    /// Covers the whole screen, or gives the window back its place and size; the handler hears of the new size
    /// through onResize. Without a window manager the window is moved and sized by the program itself.
    void setFullscreen(bool fullscreen);
    bool resizable() const;
    /// Hands the window system `icon`; false, with the icon left as it was, when its pixels do not fill its size.
    bool setIcon(Icon icon);
    /// The icon last handed over; of no size before.
    const Icon& icon() const { return icon_; }
    /// Asks the window system for a new size; the handler hears of it through onResize when it happens.
    void                    resize(int width, int height);
    const WindowAttributes& attributes() const { return attributes_; }

    /// Frames per second of the event loop; values below 1 are taken as 1.
    double frameRate() const { return frameRate_; }
    void   setFrameRate(double rate);

    // events
    /// The receiver of frames, input, focus and resizes; the window owns it.
    void                           setHandler(std::shared_ptr<WindowHandler> handler);
    WindowHandler*                 handler() const { return handler_.get(); }
    std::shared_ptr<WindowHandler> sharedHandler() const { return handler_; }
    /// Hands one SDL event to the handler (keys, mouse, focus, resize); the application's loop calls it.
    void handleEvent(const SDL_Event& event);
    /// Typed text reaches the handler only while this is on; off when a window opens, so that keys meant for the
    /// game never start an input method.
    void setTextInput(bool on);
    bool textInput() const;
    /// Runs one frame on the handler and shows the result; after the first, starts following game controllers.
    void frame();

    // drawing
    void makeCurrent();
    void present();
    /// Pixels of the current back buffer as 0xAARRGGBB, rows from the top; the area is clipped to the window.
    std::vector<uint32_t> readPixels(int x, int y, int width, int height) const;

    /// Whether a GL context exists (GL objects may be created and deleted).
    static bool hasContext();
    /// The largest texture side the GL context accepts, in pixels; 0 without a context.
    static int maxTextureSize();

private:
    Window() = default;
    void handleWindowEvent(const SDL_Event& event);
    void handleKey(const SDL_Event& event);
    void handleMouse(const SDL_Event& event);
    /// Full screen with nobody to place the window: it covers its display, or goes back to `windowed_`.
    void placeFullscreen(bool fullscreen);

    struct Placement {
        int x = 0, y = 0, width = 0, height = 0;
    };

    WindowAttributes               attributes_;
    std::shared_ptr<WindowHandler> handler_;
    std::string                    title_;
    Icon                           icon_;
    int                            width_ = 0;
    int                            height_ = 0;
    bool                           fullscreen_ = false;
    /// Where the window was before the program made it cover the screen itself.
    Placement windowed_;
    bool      devicesSought_ = false;
    double    frameRate_ = 60;
    int       charCodes_[512] = {};  // char code given at key down, by scancode
};

}  // namespace keel

#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dais/display/DisplayObjectContainer.h"
#include "dais/display/PointerTargeting.h"
#include "keel/WindowHandler.h"
#include "lang/Shared.h"

namespace keel {
class Window;
}

namespace dais {

class Renderer;
class Sprite;

/// The root of the display list of a window. Its first child is the root container made with it. It turns the
/// window's frames, input, focus changes and resizes into events: "enterFrame" (on the stage, then on every
/// display object listening to it), "keyDown"/"keyUp" and "textInput" (on the focus, else the stage), the mouse
/// events (to the object under the pointer, see `PointerTargeting`), "activate"/"deactivate" and "resize"; then draws
/// the list. Each frame first delivers the sound events.
class Stage : public DisplayObjectContainer, public keel::WindowHandler {
public:
    static constexpr const char* CLASS_NAME = "dais.display.Stage";

    Stage();
    ~Stage() override;

    int    get_stageWidth() const { return width_; }
    int    get_stageHeight() const { return height_; }
    double get_frameRate() const;
    /// Frames per second of the event loop, taking effect from the next frame.
    void set_frameRate(double rate);
    /// Background colour 0xRRGGBB.
    uint32_t get_color() const { return color_; }
    void     set_color(uint32_t color) { color_ = color & 0xFFFFFF; }
    /// The object that receives key events; null sends them to the stage.
    std::shared_ptr<DisplayObject> get_focus() const { return focus_; }
    void                           set_focus(std::shared_ptr<DisplayObject> focus) { focus_ = std::move(focus); }
    /// Whether typed text arrives as "textInput" events (on the focus, else the stage); a text field turns it on
    /// while it has the focus.
    bool get_textInput() const { return textInput_; }
    void set_textInput(bool value);
    bool get_fullscreen() const;
    void set_fullscreen(bool value);
    /// Kept for callers that set them; the stage is never scaled and always anchored top left.
    std::string scaleMode = "noScale";
    std::string align = "topLeft";

    /// Non-owning; null without a window or once it closed.
    keel::Window* get_window() const { return window_; }
    /// The root container (the first child the stage made).
    std::shared_ptr<Sprite> get_root() const { return root_; }
    /// The pointer's last position over the window, in stage pixels (kept when it leaves the window).
    Point get_pointer() const { return Point(mouseX_, mouseY_); }
    /// Which object the mouse events go to.
    const PointerTargeting& get_pointerTargeting() const { return pointerTargeting_; }

    // drawing
    /// Draws the display list into the window's back buffer (nothing without a window).
    void render();
    /// Pixels of the back buffer as 0xAARRGGBB, rows from the top (after `render`, before the frame is shown).
    std::vector<uint32_t> readPixels(int x, int y, int width, int height) const;
    /// GL draw calls of the last render.
    int drawCalls() const;

    // the window's events
    void onFrame() override;
    void onKey(const keel::KeyInput& key) override;
    void onText(const std::string& text) override;
    void onMouse(const keel::MouseInput& mouse) override;
    void onFocus(bool gained) override;
    void onResize(int width, int height) override;
    void onWindowClosed() override;

protected:
    friend struct lang::MakeAccess;
    /// A stage showing in `window` (its size, frame rate and the context's background colour).
    void construct(keel::Window* window);
    /// A stage without a window, for display-list work that draws nothing.
    void construct(int width, int height);

private:
    void makeRoot();

    keel::Window*               window_ = nullptr;  ///< The window that shows the stage outlives it
    int                         width_ = 0;
    int                         height_ = 0;
    double                      frameRate_ = 60;
    uint32_t                    color_ = 0;
    lang::Shared<DisplayObject> focus_;
    std::shared_ptr<Sprite>     root_;
    std::unique_ptr<Renderer>   renderer_;
    double                      mouseX_ = 0;
    double                      mouseY_ = 0;
    bool                        buttonDown_ = false;
    bool                        textInput_ = false;
    PointerTargeting            pointerTargeting_{*this};
};

}  // namespace dais

#pragma once

#include <memory>
#include <optional>
#include <string>

#include "arc/util/IArcDestroyable.h"
#include "dais/display/Sprite.h"
#include "dais/geom/Point.h"
#include "dais/geom/Rectangle.h"
#include "lang/Connection.h"

namespace dais {
class Bitmap;
class BitmapData;
class Event;
class Stage;
class TextField;
}  // namespace dais

namespace arc {

class ArcSystemButton;

/// Base of every debugger window: a dark header bar with a title and an optional icon over a grey body, a shadow
/// line under it, an optional resize handle (lower right) and close button (upper right). Dragging the header moves
/// it inside `bounds`, dragging the handle resizes it between `minSize` and `maxSize`. A window without a close
/// button keeps its shown state in the engine save under "windowSettings", entry `_id`; what is stored there other
/// than booleans reads as shown and is replaced by that in the save.
class Window : public dais::Sprite, public IArcDestroyable {
public:
    static constexpr const char* CLASS_NAME = "arc.system.debug.Window";

    static constexpr uint32_t BG_COLOR = 0xDD5F5F5F;
    static constexpr uint32_t HEADER_COLOR = 0xBB000000;
    static constexpr double   HEADER_ALPHA = 0.8;
    static constexpr int      HEADER_HEIGHT = 15;
    /// Windows without a close button made so far: the id of the next one. Only grows.
    static int windowAmount() { return WINDOW_AMOUNT; }

protected:
    friend struct lang::MakeAccess;
    /// Sizes are made absolute and truncated; a window of 0 x 0 is laid out at its first `resize`. It starts
    /// listening to the pointer once it is on a stage.
    void construct(const std::string& title, const std::shared_ptr<dais::BitmapData>& icon = nullptr, double width = 0,
                   double height = 0, bool resizable = true,
                   const std::optional<dais::Rectangle>& bounds = std::nullopt, bool closable = false,
                   bool alwaysOnTop = true);

public:
    /// Releases the parts and every listener; the window stays in its parent.
    void onDestroy() override;
    /// The close button's handler: `destroy`.
    void         close();
    virtual void toggleVisible();
    /// Per-frame hook of derived windows; nothing here.
    virtual void update() {}

    void resize(double width, double height);
    void reposition(double x, double y);
    /// The area to stay inside (none: anywhere); `maxSize` becomes its size. Neither moves nor resizes.
    void updateBounds(const std::optional<dais::Rectangle>& bounds);
    /// Shows or hides; stores the state for a window without a close button, mirrors it on `toggleButton` and
    /// raises a shown always-on-top window.
    void setVisible(bool value);
    /// Moves the window to the front of its siblings.
    void putOnTop();
    void loadSaveData();
    void initSaveData();

    // pointer handling
    void init(dais::Event& event);
    void onMouseMove(dais::Event& event);
    void onMouseDown(dais::Event& event);
    void onMouseUp(dais::Event& event);

    void bound();
    void updateSize();

    /// Smallest and largest width and height.
    dais::Point minSize{50, 30};
    dais::Point maxSize;
    /// A button elsewhere that shows this window's visibility (toggled while hidden); held weakly, its own parent
    /// owns it.
    std::weak_ptr<ArcSystemButton> toggleButton;

    int  get_windowWidth() const { return _width; }
    int  get_windowHeight() const { return _height; }
    int  get_id() const { return _id; }
    bool isDragging() const { return _dragging; }
    bool isResizing() const { return _resizing; }

protected:
    // What a derived window reads of its frame: the parts (null where the window has none) and the pointer state.
    const std::optional<dais::Rectangle>&   get_bounds() const { return _bounds; }
    const std::shared_ptr<dais::Bitmap>&    get_background() const { return _background; }
    const std::shared_ptr<dais::Bitmap>&    get_header() const { return _header; }
    const std::shared_ptr<dais::Bitmap>&    get_shadow() const { return _shadow; }
    const std::shared_ptr<dais::TextField>& get_title() const { return _title; }
    const std::shared_ptr<dais::Bitmap>&    get_handle() const { return _handle; }
    const std::shared_ptr<dais::Bitmap>&    get_icon() const { return _icon; }
    const std::shared_ptr<ArcSystemButton>& get_closeButton() const { return _closeButton; }
    bool                                    isOverHeader() const { return _overHeader; }
    bool                                    isOverHandle() const { return _overHandle; }
    /// The pointer's offset from the window while dragging, from the lower right corner while resizing.
    const dais::Point& get_drag() const { return _drag; }
    bool               isResizable() const { return _resizable; }
    bool               isClosable() const { return _closable; }
    bool               isAlwaysOnTop() const { return _alwaysOnTop; }

private:
    friend struct WindowTestAccess;
    // Counts the windows made, to number them.
    // NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
    static inline int WINDOW_AMOUNT = 0;
    // NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

    void listenToPointer();

    int                              _width = 0;
    int                              _height = 0;
    std::optional<dais::Rectangle>   _bounds;
    std::shared_ptr<dais::Bitmap>    _background;
    std::shared_ptr<dais::Bitmap>    _header;
    std::shared_ptr<dais::Bitmap>    _shadow;
    std::shared_ptr<dais::TextField> _title;
    std::shared_ptr<dais::Bitmap>    _handle;
    std::shared_ptr<dais::Bitmap>    _icon;
    std::shared_ptr<ArcSystemButton> _closeButton;
    bool                             _overHeader = false;
    bool                             _overHandle = false;
    /// Drag offset while dragging, corner offset while resizing.
    dais::Point _drag;
    bool        _dragging = false;
    bool        _resizing = false;
    bool        _resizable = false;
    bool        _closable = false;
    bool        _alwaysOnTop = false;
    int         _id = 0;
    /// The stage whose pointer events the window listens to, from `init` on.
    std::weak_ptr<dais::Stage> _stage;
    /// The frame listener that waits for a stage, then the pointer's listeners; a window dropped without `destroy`
    /// is never called again.
    lang::Connection  _waitForStage;
    lang::Connections _pointer;
};

}  // namespace arc

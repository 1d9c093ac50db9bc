#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "arc/input/ArcPointer.h"
#include "arc/input/IArcInputManager.h"
#include "arc/input/mouse/ArcMouseButton.h"
#include "arc/input/replay/MouseRecord.h"
#include "arc/util/ArcSignal.h"
#include "lang/Connection.h"

namespace dais {
class Bitmap;
class BitmapData;
class Event;
class MouseEvent;
class Sprite;
class Stage;
}  // namespace dais

namespace arc {

/// The mouse, `ArcG::mouse`: a pointer that takes the platform's pointer position once per step, with three
/// buttons, a per-step wheel value and a cursor (its own image, or the system's). Button and wheel events arrive
/// from the stage between steps.
class ArcMouse : public ArcPointer, public IArcInputManager {
public:
    static constexpr const char* CLASS_NAME = "arc.input.mouse.ArcMouse";

    /// What `load` shows: nothing (the built-in arrow), bitmap data, an asset id, or a maker of a bitmap.
    using CursorGraphic = std::variant<std::monostate, std::shared_ptr<dais::BitmapData>, std::string,
                                       std::function<std::shared_ptr<dais::Bitmap>()>>;

    ArcMouse() = default;

protected:
    friend struct lang::MakeAccess;
    /// Listens to the button, leave and wheel events of `stage` (the application's stage when null) and hides the
    /// system cursor; the cursor image lives in `cursorContainer`.
    void construct(std::shared_ptr<dais::Sprite> cursorContainer, std::shared_ptr<dais::Stage> stage = nullptr);

public:
    ~ArcMouse() override;

    /// While false, button and wheel events are ignored.
    bool enabled = true;
    /// Wheel movement seen in this step; 0 in a step without a wheel event.
    int                           wheel = 0;
    std::shared_ptr<dais::Sprite> cursorContainer;
    /// The three buttons, made by construct; null after `destroy`.
    const std::shared_ptr<ArcMouseButton>& leftButton() const { return _leftButton; }
    const std::shared_ptr<ArcMouseButton>& middleButton() const { return _middleButton; }
    const std::shared_ptr<ArcMouseButton>& rightButton() const { return _rightButton; }

    // the cursor
    bool get_visible() const { return visible_; }
    /// Shows or hides the cursor (image or system cursor).
    bool set_visible(bool value);
    bool get_useSystemCursor() const { return useSystemCursor_; }
    /// Uses the system's cursor instead of the image, or back.
    bool set_useSystemCursor(bool value);
    /// Replaces the cursor image: shown at offset (xOffset, yOffset) from the pointer, scaled by `scale`.
    void load(const CursorGraphic& graphic = {}, double scale = 1, int xOffset = 0, int yOffset = 0);
    /// Drops the cursor image; while the container is visible the built-in arrow takes its place.
    void unload();
    void showCursor();
    void hideCursor();
    void showSystemCursor();
    void hideSystemCursor();

    // per step and state
    virtual void update() override;
    /// Buttons back to released.
    void reset() override;
    void onFocus() override;
    void onFocusLost() override;
    /// Stops listening and releases the buttons; the system cursor stays as it is.
    void onDestroy() override;
    /// Applies `visible` once the first state is made.
    void onGameStart();
    void onMouseWheel(dais::MouseEvent& event);
    void onMouseLeave(dais::Event& event);

    // replay
    /// The step's global position, left button and wheel; none when nothing changed since the last record.
    std::shared_ptr<MouseRecord> record();
    /// Replays a record: a release of the left button is dispatched as a stage "mouseUp" first, and a listener that
    /// destroys this mouse ends the playback there.
    void playback(const MouseRecord& record);

    // read-only state
    bool get_justMoved() const { return x != _prevX || y != _prevY; }
    bool get_pressed() const { return _leftButton && _leftButton->get_pressed(); }
    bool get_justPressed() const { return _leftButton && _leftButton->get_justPressed(); }
    bool get_justReleased() const { return _leftButton && _leftButton->get_justReleased(); }
    bool get_pressedMiddle() const { return _middleButton && _middleButton->get_pressed(); }
    bool get_justPressedMiddle() const { return _middleButton && _middleButton->get_justPressed(); }
    bool get_justReleasedMiddle() const { return _middleButton && _middleButton->get_justReleased(); }
    bool get_pressedRight() const { return _rightButton && _rightButton->get_pressed(); }
    bool get_justPressedRight() const { return _rightButton && _rightButton->get_justPressed(); }
    bool get_justReleasedRight() const { return _rightButton && _rightButton->get_justReleased(); }
    int  get_justPressedTimeInTicks() const { return _leftButton ? _leftButton->justPressedTimeInTicks : -1; }
    int  get_justPressedTimeInTicksMiddle() const { return _middleButton ? _middleButton->justPressedTimeInTicks : -1; }
    int  get_justPressedTimeInTicksRight() const { return _rightButton ? _rightButton->justPressedTimeInTicks : -1; }

private:
    friend struct ArcMouseTestAccess;

    std::shared_ptr<ArcMouseButton> _leftButton;
    std::shared_ptr<ArcMouseButton> _middleButton;
    std::shared_ptr<ArcMouseButton> _rightButton;
    std::shared_ptr<dais::Bitmap>   _cursor;
    bool                            _wheelUsed = false;

    void listenToStage();
    /// The platform pointer over the game root, in its own coordinates (before the scale is undone); 0 without a
    /// game.
    static double gameMouseX();
    static double gameMouseY();

    bool                       visible_ = true;
    bool                       useSystemCursor_ = false;
    bool                       _visibleWhenFocusLost = true;
    int                        _lastX = 0;
    int                        _lastY = 0;
    int                        _lastWheel = 0;
    int                        _lastLeftButtonState = 0;
    int                        _prevX = 0;
    int                        _prevY = 0;
    std::weak_ptr<dais::Stage> _stage;
    /// The stage's button listeners and the game-start handler; cut by destroy, or with a mouse dropped without it.
    lang::Connections _listeners;
};

}  // namespace arc

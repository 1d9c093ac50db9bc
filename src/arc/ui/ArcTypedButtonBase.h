#pragma once

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "arc/ArcSprite.h"
#include "arc/input/IArcInput.h"
#include "lang/Callback.h"
#include "lang/Connection.h"
#include "lang/Shared.h"

namespace dais {
class Event;
}  // namespace dais

namespace arc {

class ArcAtlas;
class ArcButtonEvent;
class ArcCallbackPoint;
class ArcCamera;
class ArcInput;
class ArcPointer;

/// The engine's clickable widget, whatever its label's type: a sprite showing one frame per status (normal,
/// highlighted under the pointer, pressed), with an optional label sprite that follows it, reporting what the mouse
/// does to it through four events. The pointer is tested in the button's visible updates; a left-button release
/// over a pressed button arrives from the stage's "mouseUp" between updates. A button is an input itself: its own
/// press state answers the `IArcInput` queries. Use `ArcTypedButton<Label>` for a typed label.
class ArcTypedButtonBase : public ArcSprite, public IArcInput {
public:
    static constexpr const char* CLASS_NAME = "arc.ui.ArcTypedButton";
    /// The built-in image: three 80 x 20 frames stacked top to bottom, normal, highlight, pressed.
    static constexpr const char* DEFAULT_GRAPHIC = "arc/images/ui/button.png";

    // statuses, indices of the per-status tables
    static constexpr int NORMAL = 0;
    static constexpr int HIGHLIGHT = 1;
    static constexpr int PRESSED = 2;

    ArcTypedButtonBase() = default;

protected:
    friend struct lang::MakeAccess;
    /// The click callback belongs to `onUp`. The button keeps its place on the screen when cameras scroll.
    void construct(double x = 0, double y = 0, lang::Callback<void()> onClick = nullptr);

public:
    /// Keeps the label's scroll factor in step with the button's.
    void initVars() override;
    /// Destroys the label, the events and the offsets, and stops listening to the stage; safe to call twice.
    void onDestroy() override;
    ~ArcTypedButtonBase() override;

    // update and draw
    /// Motion and animation; while visible the pointer test, then the animation of a new status; then the press
    /// state's step, visible or not.
    void update(double elapsed) override;
    /// The button, then its visible label through the button's cameras; the label is never updated here.
    void draw() override;

    // graphics
    virtual void loadDefaultGraphic();
    /// Makes the three status animations again for the new frames.
    void graphicLoaded() override;
    /// A one-frame animation; an index past the frames shows the last frame.
    void         setupAnimation(const std::string& name, int frameIndex);
    virtual void updateStatusAnimation();
    /// Moves the button's frames, and the label's picture, into the atlas; false when either does not fit there
    /// (the button's frames may have moved already).
    bool stampOnAtlas(ArcAtlas& atlas);

    // the pointer
    /// The over test, then the rule that ends a highlight or a press.
    virtual void updateButton();
    /// The first camera and listed mouse button that see the pointer over the button pass that button on to
    /// `updateStatus`.
    bool checkMouseOverlap();
    /// Touch is not supported: always false.
    bool checkTouchOverlap() const { return false; }
    bool checkInput(const ArcPointer& pointer, const std::shared_ptr<ArcInput>& input, ArcPoint* pressPosition,
                    ArcCamera* camera);
    void updateStatus(const std::shared_ptr<ArcInput>& input);
    /// The stage's "mouseUp": releases a pressed button that is visible, existing and active.
    void onUpEventListener(dais::Event& event);

    // status changes, each followed by its event
    virtual void onUpHandler();
    virtual void onDownHandler();
    virtual void onOverHandler();
    virtual void onOutHandler();

    // label
    const std::shared_ptr<ArcSprite>& get_spriteLabel() const { return _spriteLabel; }
    void                              updateLabelPosition();
    void                              updateLabelAlpha();

    // properties
    int    get_status() const { return _status; }
    int    set_status(int value);
    double set_x(double value) override;
    double set_y(double value) override;
    double set_alpha(double value) override;
    bool   get_justReleased() const override;
    bool   get_released() const override;
    bool   get_pressed() const override;
    bool   get_justPressed() const override;

    /// Where the label sits relative to the button, per status; pooled points owned by the button.
    std::vector<ArcPoint*> labelOffsets;
    /// The label's alpha factor per status.
    std::vector<double> labelAlphas = {0.8, 1.0, 0.5};
    /// The animation played per status.
    std::vector<std::string> statusAnimations = {"normal", "highlight", "pressed"};
    /// A listed mouse button already held when the pointer comes over a normal button presses it.
    bool allowSwiping = true;
    /// The mouse buttons that operate the button: -1 left, -2 middle, -3 right.
    std::vector<int> mouseButtons = {-1};
    /// Screen pixels the pointer may move from where its button went down before the press no longer counts.
    double maxInputMovement = std::numeric_limits<double>::infinity();

    lang::Shared<ArcButtonEvent> onUp;
    lang::Shared<ArcButtonEvent> onDown;
    lang::Shared<ArcButtonEvent> onOver;
    lang::Shared<ArcButtonEvent> onOut;

    /// The button's own press state; null once destroyed.
    std::shared_ptr<ArcInput> input;
    /// The mouse button whose press last pressed the button; cleared by `onUpHandler`.
    std::shared_ptr<ArcInput> currentInput;
    /// The status whose animation was last started; -1 at first, so the first visible update starts one.
    int lastStatus = -1;

protected:
    /// Every label step goes through the label seen as a sprite. The label keeps a scroll factor point of its own;
    /// the button keeps its values equal to its own.
    void attachLabel(const std::shared_ptr<ArcSprite>& label);

private:
    std::shared_ptr<ArcSprite> _spriteLabel;

    void copyScrollFactorToLabel(ArcPoint* scrollFactor);
    void listenToStage();

    int                               _status = NORMAL;
    std::shared_ptr<ArcCallbackPoint> _scrollFactor;
    /// The pointer's world position, reused by every test.
    ArcPoint* _pointerPoint = nullptr;
    /// The stage's mouse-up listener; cut by destroy, or with a button dropped without it.
    lang::Connection _mouseUp;
};

}  // namespace arc

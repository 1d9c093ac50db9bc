#pragma once

#include <memory>

namespace arc {
class ArcGamepad;
}

namespace game::helpers {

/// Direct input questions that bypass the remappable controls: fixed keys, buttons of one chosen gamepad and, for
/// the directions, that pad's left stick. A query is true when its key part is, else (with a pad chosen and still
/// connected) its pad-button part, else its stick part. Pad buttons match their state exactly: "pressed" excludes
/// the step in which the button went down.
class Controller {
public:
    static constexpr const char* CLASS_NAME = "helpers.Controller";
    Controller() = delete;

    /// Start values: no pad chosen, and the key and pad ids of the fire, jump and reset queries.
    static void staticInit();

    // the chosen gamepad
    /// The chosen pad; null when none is chosen or the chosen one is gone. The gamepad manager owns the pads.
    static std::shared_ptr<arc::ArcGamepad> get_gamepad() { return _gamepad.lock(); }
    /// True from `setGamepad` until `removeGamepad`; every gamepad or stick part of a query is skipped while false.
    static bool get_gamepadConnected() { return _gamepadConnected; }
    /// Chooses the first active pad, else the first connected one, unless a pad is chosen and still connected or
    /// choosing is disabled. A chosen pad that has been unplugged is dropped first.
    static void checkForGamepad();
    static void setGamepad(const std::shared_ptr<arc::ArcGamepad>& pad);
    static void removeGamepad();
    static bool get_forceDisableGamepad() { return forceDisableGamepad; }
    /// True drops the chosen pad at once, and `checkForGamepad` chooses nothing while it stays true.
    static bool set_forceDisableGamepad(bool value);

    // the ids of the fire ("Speer"), jump and reset queries; a negative value stores the start value instead
    static int  get_ID_Speer() { return ID_Speer; }
    static int  get_ID_Jump() { return ID_Jump; }
    static int  get_ID_Reset() { return ID_Reset; }
    static int  get_ID_Pad_Speer() { return ID_Pad_Speer; }
    static int  get_ID_Pad_Jump() { return ID_Pad_Jump; }
    static int  get_ID_Pad_Reset() { return ID_Pad_Reset; }
    static int  set_ID_Speer(int value);
    static int  set_ID_Jump(int value);
    static int  set_ID_Reset(int value);
    static int  set_ID_Pad_Speer(int value);
    static int  set_ID_Pad_Jump(int value);
    static int  set_ID_Pad_Reset(int value);
    static void restoreDefaultMappings();
    /// Whether any of the six ids differs from its start value.
    static bool get_buttonsRemapped();

    // queries
    static bool justPressedStart();
    static bool justPressedConfirm();
    static bool justPressedCancel();
    static bool pressedDirection();
    static bool justPressedJump();
    static bool pressedJump();
    static bool justReleasedJump();
    static bool justPressedPush();
    static bool pressedPush();
    static bool justReleasedPush();
    static bool pressedLeft();
    static bool justReleasedLeft();
    static bool pressedRight();
    static bool justReleasedRight();
    static bool justPressedLeft();
    static bool justPressedRight();
    static bool justPressedDown();
    static bool pressedDown();
    static bool justReleasedDown();
    static bool justPressedUp();
    static bool pressedUp();
    static bool justReleasedUp();
    static bool justPressedPull();
    static bool pressedPull();
    static bool justReleasedPull();
    static bool justPressedShoot();
    static bool pressedShoot();
    static bool justReleasedShoot();
    static bool justPressedPause();
    static bool justPressedBack();
    static bool pressedBack();
    static bool justReleasedBack();
    static bool justPressedSpecial();
    static bool pressedReset();
    static bool justReleasedReset();
    static bool stickPushedLeft();
    static bool stickPushedRight();
    static bool stickJustPushedLeft();
    static bool stickJustPushedRight();
    static bool stickJustPushedUp();
    static bool stickJustPushedDown();
    static bool stickJustReleased();

private:
    // The game's one gamepad and its action ids, set when the controls are made.
    // NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
    static inline std::weak_ptr<arc::ArcGamepad> _gamepad;
    static inline bool                           _gamepadConnected = false;
    static inline bool                           forceDisableGamepad = false;
    static inline int                            ID_Speer = 0;
    static inline int                            ID_Jump = 0;
    static inline int                            ID_Reset = 0;
    static inline int                            ID_Pad_Speer = 0;
    static inline int                            ID_Pad_Jump = 0;
    static inline int                            ID_Pad_Reset = 0;
    // NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)
};

}  // namespace game::helpers

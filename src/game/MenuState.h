#pragma once

#include <memory>

#include "arc/ArcState.h"

namespace lang {
class Dynamic;
}  // namespace lang

namespace arc {
class ArcBackdrop;
class ArcSprite;
}  // namespace arc

namespace game {
namespace helpers {
class ControlBox;
namespace gui {
class MenuBox;
class MenuItem;
}  // namespace gui
}  // namespace helpers

/// The title screen: two scrolling star layers, the logo, the six-entry menu and the version. Reads from the save
/// whether the game has been finished, which decides whether "Start Game" opens the character choice. The "Sound"
/// entry shows whether sound is heard, whatever silenced it (the entry itself, the engine's mute or volume keys,
/// their saved settings), and switching it on brings the sound back.
class MenuState : public arc::ArcState {
public:
    static constexpr const char* CLASS_NAME = "MenuState";
    static constexpr const char* VERSION = "v1.0.2";

    void update(double elapsed) override;
    void create() override;
    void onDestroy() override;

    // menu callbacks, each given the entry's current value
    void startGame(const lang::Dynamic& value);
    void showScores(const lang::Dynamic& value);
    /// "OFF" turns the game's sound switch off; "ON" turns it on and takes the engine out of mute and volume 0.
    void toggleSound(const lang::Dynamic& value);
    void toggleFullscreen(const lang::Dynamic& value);
    void remapControls(const lang::Dynamic& value);
    void quitGame(const lang::Dynamic& value);
    /// Shows the game's display filters (scan lines, then a soft blur) for "ON" and hides them for anything else.
    /// No entry of the menu offers it.
    void toggleScanlines(const lang::Dynamic& value);

    /// Sets `Reg::gameBeaten` from the "game" save, writing "beat" = false when it is missing.
    static void readCompletionFlag();
    /// Starts decoding the title's backdrops, so that the title does not wait for them as it opens: asked by the
    /// screens that lead to it.
    static void decodeBackdropsAhead();

    const std::shared_ptr<helpers::gui::MenuBox>& get_menu() const { return _menu; }

private:
    /// The sound entry follows the engine, whose keys may have muted it since the last step.
    void showSoundAsHeard();

    double                                 _inputDelay = 0.2;
    std::shared_ptr<arc::ArcBackdrop>      _background;
    std::shared_ptr<arc::ArcBackdrop>      _background2;
    std::shared_ptr<arc::ArcSprite>        _logo;
    std::shared_ptr<helpers::gui::MenuBox> _menu;
    /// The menu's "Sound" entry.
    std::shared_ptr<helpers::gui::MenuItem> _soundEntry;
    std::shared_ptr<helpers::ControlBox>    _controlBox;
};

}  // namespace game

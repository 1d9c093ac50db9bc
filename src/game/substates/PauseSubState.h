#pragma once

#include <memory>

#include "arc/ArcSubState.h"
#include "lang/Dynamic.h"

namespace arc {
class ArcSignal0;
class ArcSprite;
class ArcText;
}  // namespace arc

namespace game::helpers {
class ControlBox;
namespace gui {
class MenuBox;
}
}  // namespace game::helpers

namespace game::substates {

/// The pause screen of a stage: a framed panel with the title "Pause" and the menu "Resume", "Quit". Holding the
/// fixed shoot control hides panel and title so the stage behind can be seen. Built once per play state and
/// reopened as often as the player pauses.
class PauseSubState : public arc::ArcSubState {
public:
    static constexpr const char* CLASS_NAME = "substates.PauseSubState";

    /// Panel, title and menu; run on the first opening only.
    void create() override;
    /// Every opening: panel and title shown, the menu controls rebuilt.
    void onOpen();
    void update(double elapsed) override;
    void onDestroy() override;

    void showThings();
    /// Panel and title only; the menu stays.
    void hideThings();
    void resumeGame(const lang::Dynamic& label);
    void quitGame(const lang::Dynamic& label);
    /// Stops the music and empties its slot, so the rebuilt stage starts its track from the beginning, then has a
    /// play-state parent build its stage anew. No menu entry offers it.
    void restartStage();

    /// Dispatched when "Quit" is chosen.
    std::shared_ptr<arc::ArcSignal0> sigPickedExit;

    const std::shared_ptr<arc::ArcSprite>&        get_bg() const { return _bg; }
    const std::shared_ptr<arc::ArcText>&          get_title() const { return _title; }
    const std::shared_ptr<helpers::gui::MenuBox>& get_menu() const { return _menu; }

protected:
    friend struct lang::MakeAccess;
    /// Nothing visible is built before the first opening; a parent that no shared owner holds is refused.
    void construct(arc::ArcState* parent);

private:
    void useMenuControls();

    /// Held weakly: the play state owns its substates.
    std::weak_ptr<arc::ArcState>           _parent;
    std::shared_ptr<helpers::ControlBox>   _controlBox;
    std::shared_ptr<arc::ArcSprite>        _bg;
    std::shared_ptr<arc::ArcText>          _title;
    std::shared_ptr<helpers::gui::MenuBox> _menu;
};

}  // namespace game::substates

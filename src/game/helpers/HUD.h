#pragma once

#include <memory>
#include <string>

#include "arc/group/ArcTypedGroup.h"
#include "game/helpers/HUDItem.h"

namespace arc {
class ArcState;
class ArcTimer;
}  // namespace arc

namespace game::helpers {

/// The in-play display: labelled numbers over the stage (score, stage, lives, high score). Items that are not
/// always on screen can slide out of view and back, hiding again `SHOW_DURATION` seconds after showing.
class HUD : public arc::ArcTypedGroup<HUDItem> {
public:
    static constexpr const char* CLASS_NAME = "helpers.HUD";

    void onDestroy() override;

    /// Runs once; hides the hideable items present at once.
    void init(bool autoHideValue = true);
    void addHUDItem(const std::string& name, double x, double y, const std::string& label, int value,
                    bool alwaysOnScreen, int paddingNum = 0, const std::string& paddingChar = "");
    /// Every item of that name shows the value, with flash and dip; an unknown name changes nothing.
    void updateHUDItem(const std::string& name, int value);
    void updateHUD() { showHUD(); }
    /// Slides the hideable items in over 0.6 s and, with `autoHide`, (re)starts the automatic hide.
    void showHUD();
    /// The hideable items to their hidden places, over 0.6 s or at once.
    void hideHUD(bool animate = true);
    void hideCB(arc::ArcTimer* timer);

    /// Seconds hideable items stay after `showHUD`.
    double SHOW_DURATION = 2.5;
    bool   autoHide = true;
    /// The state that owns the HUD, held weakly.
    std::weak_ptr<arc::ArcState> state;

protected:
    friend struct lang::MakeAccess;
    /// The state updates the items' flashers; one that no shared owner holds is refused. With `initNow`, `init` runs
    /// at once with its default.
    void construct(arc::ArcState* owner, bool initNow = true);

private:
    void slide(HUDItem& item, double y);

    std::shared_ptr<arc::ArcTimer> _hideTimer;
    bool                           _initialized = false;
};

}  // namespace game::helpers

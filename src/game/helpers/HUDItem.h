#pragma once

#include <memory>
#include <string>

#include "arc/text/ArcText.h"

namespace arc {
class ArcPoint;
class VarTween;
}  // namespace arc

namespace game::helpers {

class HUD;
namespace effects {
class Flasher;
}

/// One labelled number of the HUD. A new value re-renders the text, flashes it pale yellow and dips it 5 pixels
/// down and back.
class HUDItem : public arc::ArcText {
public:
    static constexpr const char* CLASS_NAME = "helpers.HUDItem";
    static constexpr uint32_t    FLASH_COLOUR = 0xFFFDFFA3;

    void onDestroy() override;

    /// With `flash` the new number shows at once, flashing and dipping; without, only at the next display update.
    void setValue(int newValue, bool flash = true);
    void updateDisplay(bool animate = true);

    const std::string&                       get_fullString() const { return _fullString; }
    const std::shared_ptr<effects::Flasher>& get_flasher() const { return _flasher; }

    /// Held weakly: the HUD holds its items.
    std::weak_ptr<HUD> hud;
    std::string        name;
    /// Where the item stands when shown, and when hidden (above the screen edge).
    arc::ArcPoint* positionInHUD = nullptr;
    arc::ArcPoint* positionWhenHidden = nullptr;
    int            value = 0;
    bool           alwaysOnScreen = false;

protected:
    friend struct lang::MakeAccess;
    /// The flasher joins the HUD's state, which updates it; a HUD that no shared owner holds is refused. `paddingNum`
    /// is the least length of the number, made up with copies of `paddingChar` in front (0: no fill).
    void construct(HUD* hud, const std::string& name = "HUDItem", double x = 0, double y = 0,
                   const std::string& label = "Label:", int value = 0, bool alwaysOnScreen = false, int paddingNum = 0,
                   const std::string& paddingChar = "");

private:
    std::string formatNumber() const;
    void        dip();

    std::string                       _label;
    std::string                       _fullString;
    int                               _paddingNum = 0;
    std::string                       _paddingChar;
    std::shared_ptr<effects::Flasher> _flasher;
    /// The running dip, and the y it started from, where a later dip takes the item back to.
    std::shared_ptr<arc::VarTween> _dip;
    double                         _dipStartY = 0;
};

}  // namespace game::helpers

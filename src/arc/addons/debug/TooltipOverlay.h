#pragma once

#include <memory>
#include <string>

#include "arc/util/IArcDestroyable.h"
#include "dais/display/Sprite.h"
#include "dais/geom/Point.h"
#include "lang/Connection.h"

namespace dais {
class Bitmap;
class Event;
class TextField;
}  // namespace dais

namespace arc {

/// One hint box: text on a dark box with a shadow line under it. With an owner it shows at the pointer plus
/// (10, 10) when the pointer enters the owner and hides when it leaves; without one it is shown, filled and moved by
/// hand. It always stays on the stage.
class TooltipOverlay : public dais::Sprite, public IArcDestroyable {
public:
    static constexpr const char* CLASS_NAME = "arc.system.debug.TooltipOverlay";

    static constexpr uint32_t BG_COLOR = 0xFF3A3A3A;
    static constexpr double   TEXT_ALPHA = 0.8;
    static constexpr int      MARGIN_X = 10;
    static constexpr double   MARGIN_Y = 10.0;

protected:
    friend struct lang::MakeAccess;
    /// Hidden at first; a width or height of 0 or less sizes the box to the text.
    void construct(const std::shared_ptr<dais::Sprite>& owner, const std::string& text, double width = 0,
                   double height = 0);

public:
    /// Takes the children out and stops listening to the owner; the overlay must not be used afterwards.
    void onDestroy() override;

    void resize(double width, double height);
    void reposition(double x, double y);
    void setVisible(bool value);
    void setText(const std::string& text);
    void toggleVisible();
    void putOnTop();
    void update() {}
    void updateSize();
    void ensureOnScreen();
    void handleMouseEvents(dais::Event& event);

    std::shared_ptr<dais::TextField> textField;
    /// What the tooltip describes, held weakly: as a rule a button whose own parent owns it, not the tooltip.
    std::weak_ptr<dais::Sprite> owner;
    /// Fixed content size; a component of 0 or less follows the text.
    dais::Point maxSize;

    int get_boxWidth() const { return _width; }
    int get_boxHeight() const { return _height; }

private:
    void listenToOwner();

    int                           _width = 0;
    int                           _height = 0;
    std::shared_ptr<dais::Bitmap> _background;
    std::shared_ptr<dais::Bitmap> _shadow;
    lang::Connections             _connections;
};

}  // namespace arc

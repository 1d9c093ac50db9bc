#pragma once

#include <memory>

#include "arc/util/IArcDestroyable.h"
#include "dais/display/Sprite.h"
#include "lang/Callback.h"
#include "lang/Connection.h"

namespace dais {
class Bitmap;
class BitmapData;
class Event;
}  // namespace dais

namespace arc {

/// The debugger's icon button: one bitmap that dims by 0.2 while the pointer is over it and calls `upHandler` when
/// pressed and released over it. Every click flips `toggled`; in toggle mode a toggled button shows at alpha 0.3.
class ArcSystemButton : public dais::Sprite, public IArcDestroyable {
public:
    static constexpr const char* CLASS_NAME = "arc.system.ui.ArcSystemButton";
    using Handler = lang::Callback<void()>;

protected:
    friend struct lang::MakeAccess;
    /// A button showing `icon` (none: no child and no size until `changeIcon`).
    void construct(const std::shared_ptr<dais::BitmapData>& icon, const Handler& upHandler = {},
                   bool toggleMode = false);

public:
    /// Called after the toggle state flipped on a click; may be null. A handler bound to an object (a window closing
    /// itself, a tool) holds it for each click and is skipped once it has gone.
    Handler upHandler;
    /// While false the pointer neither dims nor clicks the button; presses are still recorded.
    bool enabled = true;
    /// The toggle state shows in the alpha.
    bool toggleMode = false;

    bool get_toggled() const { return toggled_; }
    /// In toggle mode the alpha becomes 0.3 (toggled) or 1 (not); otherwise only the flag changes.
    bool set_toggled(bool value);

    /// Shows `icon` in place of the current one.
    void changeIcon(const std::shared_ptr<dais::BitmapData>& icon);
    /// Stops listening and drops the icon and the handler; the icon stays among the children.
    void onDestroy() override;

    // the button's own pointer events
    void onMouseDown(dais::Event& event);
    void onMouseUp(dais::Event& event);
    void onMouseOver(dais::Event& event);
    void onMouseOut(dais::Event& event);

    const std::shared_ptr<dais::Bitmap>& get_icon() const { return _icon; }

private:
    bool                          toggled_ = false;
    std::shared_ptr<dais::Bitmap> _icon;
    /// A press on the button waits for its release.
    bool _mouseDown = false;
    /// The button's listeners on its own pointer events, cut by destroy.
    lang::Connections _listening;
};

}  // namespace arc

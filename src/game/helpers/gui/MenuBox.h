#pragma once

#include <memory>
#include <string>
#include <vector>

#include "arc/ArcBasic.h"
#include "arc/group/ArcTypedGroup.h"
#include "arc/util/ArcSignal.h"
#include "game/helpers/gui/MenuItem.h"
#include "lang/Callback.h"
#include "lang/Connection.h"
#include "lang/Dynamic.h"
#include "lang/WalkList.h"

namespace arc {
class ArcSprite;
class ArcTween;
}  // namespace arc

namespace game::helpers::gui {

/// The menu of every screen: entries top to bottom with a cursor left of the selected one, which is outlined in
/// red and sways 6 pixels right and back. Draws nothing itself: its entries and cursor are members of the group
/// given to `construct`, and the screen adds the box too so that it is updated. Up, down and confirm come from
/// the screen's control functions; left and right come from the keyboard and the chosen gamepad.
class MenuBox : public arc::ArcBasic {
public:
    static constexpr const char* CLASS_NAME = "helpers.gui.MenuBox";
    using Control = lang::Callback<bool()>;

    /// Kills the entries and the cursor, then the box.
    void kill() override;
    /// Up (or else down), then left (or else right), then confirm. Stops at once when a control or an entry's
    /// callback destroyed the menu; a menu that its screen drops meanwhile finishes the update.
    void update(double elapsed) override;
    void onDestroy() override;

    void setControls(const Control& up, const Control& down, const Control& confirm, const Control& cancel);
    std::shared_ptr<MenuItem> addItem(const std::string& label, const MenuItem::Callback& callback,
                                      const std::string& prefix = "", const std::string& suffix = "");
    /// The new entry. Throws "DefaultIndex out of bounds!" for an index outside the values; nothing is added then.
    std::shared_ptr<MenuItem> addValueItem(const std::vector<lang::Dynamic>& values, const MenuItem::Callback& callback,
                                           const std::string& prefix = "", const std::string& suffix = "",
                                           int defaultIndex = 0);
    /// The widest entry centred on x, the first entry's top at y; needs an entry.
    void positionBox(double x, double y);
    /// Destroys the previous cursor (once) and shows this one beside the selected entry.
    void setCursor(const std::shared_ptr<arc::ArcSprite>& cursor);
    void setSpacing(double spacing);
    /// Every entry drops one screen height and flies back over 0.5 s, entry i after 0.1 x i s.
    void flyInOptions();
    void hideMenu();
    void showMenu();
    /// The entry at that index gets alpha 0.2, and confirm ignores it.
    void disableIndex(int index);
    /// Null outside 0 .. count - 1.
    std::shared_ptr<MenuItem> getValueAt(int index) const;
    int                       get__numItems() const { return static_cast<int>(_array.size()); }
    /// The entries' heights plus the gaps between them.
    double get_height() const;
    /// Selection down one entry, from the last to the first.
    void inc();
    /// Selection up one entry, from the first to the last.
    void dec();

    // internal steps
    void handleNewItem(const std::shared_ptr<MenuItem>& item);
    void setFieldWidths();
    void updatePositions();
    void updateCursorPosition();

    std::shared_ptr<arc::ArcSignal0>                            sigFlownIn;
    std::shared_ptr<arc::ArcSignal1<std::shared_ptr<MenuItem>>> sigOnSelectionChanged;

    int                                              get__currentIndex() const { return _currentIndex; }
    const std::shared_ptr<arc::ArcSprite>&           get__cursor() const { return _cursor; }
    double                                           get__maxWidth() const { return _maxWidth; }
    double                                           get__leftEdge() const { return _leftEdge; }
    const std::shared_ptr<arc::ArcTween>&            get__highlightTween() const { return _highlightTween; }
    const lang::WalkList<std::shared_ptr<MenuItem>>& get__array() const { return _array; }

protected:
    friend struct lang::MakeAccess;
    /// An empty menu whose entries and cursor go into `state` (held weakly: the state owns its menu; one that no
    /// shared owner holds is refused). The cursor is a ">" text.
    void construct(arc::ArcTypedGroup<arc::ArcBasic>* state);

private:
    void moveSelection(int index);
    void playSound(const std::string& name) const;
    void selectedFlownIn(arc::ArcTween*) { sigFlownIn->dispatch(); }

    std::weak_ptr<arc::ArcTypedGroup<arc::ArcBasic>> _state;
    lang::WalkList<std::shared_ptr<MenuItem>>        _array;
    /// The entries live on in the state: their forced values stop reaching this menu once it is destroyed or gone.
    lang::Connections               _itemListeners;
    double                          _spacing = 4.0;
    int                             _currentIndex = 0;
    std::shared_ptr<arc::ArcSprite> _cursor;
    double                          _maxWidth = 0;
    std::shared_ptr<arc::ArcTween>  _highlightTween;
    /// The fly-in tween that dispatches `sigFlownIn`.
    std::shared_ptr<arc::ArcTween> _lastFlyIn;
    double                         _leftEdge = 0;
    Control                        _pressedUp;
    Control                        _pressedDown;
    Control                        _pressedConfirm;
    Control                        _pressedCancel;
};

}  // namespace game::helpers::gui

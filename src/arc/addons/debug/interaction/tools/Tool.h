#pragma once

#include <memory>
#include <optional>
#include <string>

#include "arc/util/IArcDestroyable.h"
#include "dais/display/Sprite.h"
#include "lang/Object.h"

namespace dais {
class BitmapData;
}

namespace arc {

class ArcSystemButton;
class Interaction;

/// Base of the interaction overlay's tools: a name, an optional shortcut text, an optional toggle button with a
/// tooltip for the "Tools" window, an optional cursor, and the hooks through which the overlay drives the tool.
/// `init` of a tool runs the base `init` first, since the button, the cursor and `isActive` need the overlay.
class Tool : public dais::Sprite, public IArcDestroyable {
public:
    static constexpr const char* CLASS_NAME = "arc.system.debug.interaction.tools.Tool";

    /// Links the tool to the overlay that owns it, held weakly (the overlay owns the tool).
    virtual Tool* init(Interaction* brain);
    /// Every active update of the overlay, in tool order.
    virtual void update() {}
    /// Every frame after the game is drawn, while the overlay is active.
    virtual void draw() {}
    virtual void activate() {}
    virtual void deactivate() {}
    /// Takes the button out of the "Tools" window with its tooltip and the tool's cursor out of the cursor layer,
    /// and drops them; safe to call twice and from the tool's own button click.
    void onDestroy() override;

    const std::string& getName() const { return _name; }
    /// This tool is the overlay's active tool and the overlay window is shown.
    bool isActive() const;
    /// The button's click: makes this tool the active one, or none when it already is.
    void onButtonClicked();
    /// Makes the toggle button (dimmed while the tool is inactive) showing a new `Icon`, with the name (and the
    /// shortcut) as tooltip.
    template <class Icon>
    void setButton() {
        makeButton(lang::make<Icon>(0, 0));
    }
    /// Sets the tool's own cursor and registers it under the tool's name.
    void setCursor(const std::shared_ptr<dais::BitmapData>& icon);
    /// Shows the cursor registered under `name` in place of the tool's own.
    void setCursorInUse(const std::string& name);
    /// Back to the tool's own cursor.
    void useDefaultCursor();

    /// The button in the "Tools" window; null for a tool without one.
    std::shared_ptr<ArcSystemButton>  button;
    std::shared_ptr<dais::BitmapData> cursor;
    /// Name of the cursor shown instead of the tool's own; empty for its own.
    std::string cursorInUse;

protected:
    void makeButton(const std::shared_ptr<dais::BitmapData>& icon);
    /// Set by a tool's `init` before its button and cursor, which show and register it under these.
    void setName(const std::string& name) { _name = name; }
    void setShortcut(const std::string& shortcut) { _shortcut = shortcut; }
    /// The overlay the tool belongs to; null before `init` and once the overlay is gone.
    std::shared_ptr<Interaction> brain() const { return _brain.lock(); }

private:
    std::string                _name = "(Unknown tool)";
    std::optional<std::string> _shortcut;
    std::weak_ptr<Interaction> _brain;
};

}  // namespace arc

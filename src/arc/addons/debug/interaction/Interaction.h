#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "arc/addons/debug/Window.h"
#include "arc/group/ArcTypedGroup.h"
#include "arc/math/ArcPoint.h"
#include "lang/CallOut.h"
#include "lang/Class.h"
#include "lang/Connection.h"
#include "lang/Shared.h"
#include "lang/WalkList.h"

namespace dais {
class BitmapData;
class DisplayObject;
class Event;
class Graphics;
}  // namespace dais

namespace arc {

class ArcObject;
class ArcPointer;
class ArcRect;
class ArcState;
class Tool;

/// The debugger's object-picking overlay: the "Tools" window with the tool buttons in two columns, and what every
/// tool shares: the pointer in world coordinates, its button state, the keys, the selection, the active tool, the
/// custom cursors, and the search for the sprites under a rectangle. It records pointer and keys from the stage's
/// events, updates its tools in `update` and lets them draw after each frame from `ArcG::signals->postDraw`; it acts
/// only while the debugger and the window are visible.
class Interaction : public Window {
public:
    static constexpr const char* CLASS_NAME = "arc.system.debug.interaction.Interaction";

protected:
    friend struct lang::MakeAccess;
    /// The window at (2, 100) with the pointer, mover, eraser and transform tools; the cursor layer goes into
    /// `container`, the debugger's window container.
    void construct(const std::shared_ptr<dais::Sprite>& container);

public:
    /// Stops listening, drops the cursor layer, the tools and the selection, then releases what the window holds.
    void onDestroy() override;
    /// Hiding the window also ends the active tool and puts the system cursor back as saved.
    void toggleVisible() override;
    /// Updates the tools while active, then starts the next turn.
    void update() override;

    // for the tools
    void                  addTool(const std::shared_ptr<Tool>& tool);
    std::shared_ptr<Tool> getTool(const lang::Class& type) const;
    template <class T>
    std::shared_ptr<T> getTool() const {
        return std::dynamic_pointer_cast<T>(getTool(lang::Class::of<T>()));
    }
    /// Makes `tool` the active tool; choosing the active tool again leaves none.
    void setActiveTool(const std::shared_ptr<Tool>& tool);
    void clearSelection();
    /// Appends the sprites of the state's tree, then of its substates, that overlap `area`, topmost first.
    void findItemsWithinState(std::vector<std::shared_ptr<ArcBasic>>& items, ArcState* state, ArcRect* area);
    void findItemsWithinArea(std::vector<std::shared_ptr<ArcBasic>>& items, const ArcGroupBase::MemberList& members,
                             ArcRect* area);
    /// The shared vector canvas, cleared, in blit render mode; null otherwise (nothing can be drawn).
    dais::Graphics* getDebugGraphics();
    bool            keyPressed(int key) const;
    /// True in exactly one active update: the second one after the key's release.
    bool keyJustPressed(int key) const;
    void registerCustomCursor(const std::string& name, const std::shared_ptr<dais::BitmapData>& icon);
    /// Takes the cursors registered under `name` out of the cursor layer; nothing once the overlay is destroyed.
    void unregisterCustomCursor(const std::string& name);
    /// The debugger and this window are visible.
    bool isActive() const;
    bool isInUse() const { return isActive() && activeTool != nullptr; }

    // inside the overlay
    bool belongsToDebugger(const dais::DisplayObject* object) const;
    int  countToolsWithUIButton() const;
    void drawItemsSelection();
    void postDraw();
    void saveSystemCursorInfo();
    void restoreSystemCursor();
    void setSystemCursorVisibility(bool status);
    void setToolsCursorVisibility(bool status);
    void updateCustomCursors();
    void updateMouse(dais::Event& event);
    void handleMouseClick(dais::Event& event);
    void handleKeyEvent(dais::Event& event);
    void handleMouseInDebugger(dais::Event& event);
    void handleDebuggerVisibilityChanged();

    lang::Shared<Tool> activeTool;
    /// The selected game objects; the overlay never destroys them, it only empties the group.
    std::shared_ptr<ArcTypedGroup<ArcObject>> selectedItems;
    /// The pointer's world position (plus half the active cursor's size), read by the tools.
    ArcPoint arcPointer{ArcPoint::InPlace{}, 0, 0};
    bool     pointerJustPressed = false;
    bool     pointerJustReleased = false;
    bool     pointerPressed = false;
    bool     shouldDrawItemsSelection = true;

    const std::shared_ptr<dais::Sprite>&         get_customCursor() const { return _customCursor; }
    const lang::WalkList<std::shared_ptr<Tool>>& get_tools() const { return _tools; }
    bool                                         isOverDebugger() const { return _debuggerInteraction; }

private:
    void listen();
    /// Runs the step on every tool in order, each held for its call: a tool destroyed before its turn is passed
    /// over. False, at once, when a step destroyed the overlay.
    bool forEachTool(void (Tool::*step)(), lang::CallOut<Interaction>& guard);

    /// The debugger's window container, as a rule the overlay's own parent, which owns the overlay.
    std::weak_ptr<dais::Sprite>           _container;
    std::shared_ptr<dais::Sprite>         _customCursor;
    lang::WalkList<std::shared_ptr<Tool>> _tools;
    int                                   _turn = 2;
    std::map<int, bool>                   _keysDown;
    std::map<int, int>                    _keysUp;
    bool                                  _wasMouseVisible = false;
    bool                                  _wasUsingSystemCursor = false;
    bool                                  _debuggerInteraction = false;
    std::shared_ptr<ArcPointer>           _arcPointer;
    std::weak_ptr<dais::Stage>            _stage;
    /// The stage's, the container's and the engine's signals: an overlay dropped without `destroy` is never called.
    lang::Connections _connections;
};

}  // namespace arc

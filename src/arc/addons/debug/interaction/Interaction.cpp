/*
 * Collects pointer and key input from the stage and offers it to the tools as shared state. The
 * event handlers record press flags, key states and the turn of a key's release; `update` runs the
 * tools on them, then clears the one-time flags and raises the turn, so that order matters. After
 * a frame, `postDraw` lets the tools draw and outlines the selection. `setActiveTool` switches the
 * tool and, with it, the cursor and the engine's mouse. Tools may destroy the overlay while they
 * run, so the methods that step or switch them hold a lang::CallOut and stop once the overlay is
 * gone.
 */
#include "arc/addons/debug/interaction/Interaction.h"

#include <cmath>

#include "arc/ArcCamera.h"
#include "arc/ArcG.h"
#include "arc/ArcSprite.h"
#include "arc/ArcState.h"
#include "arc/ArcSubState.h"
#include "arc/BaseScaleMode.h"
#include "arc/SignalFrontEnd.h"
#include "arc/addons/debug/ArcDebugger.h"
#include "arc/addons/debug/ArcSystemButton.h"
#include "arc/addons/debug/DebuggerGraphics.h"
#include "arc/addons/debug/interaction/tools/Eraser.h"
#include "arc/addons/debug/interaction/tools/Mover.h"
#include "arc/addons/debug/interaction/tools/Pointer.h"
#include "arc/addons/debug/interaction/tools/Transform.h"
#include "arc/effects/ArcSpriteUtil.h"
#include "arc/input/ArcPointer.h"
#include "arc/input/mouse/ArcMouse.h"
#include "arc/math/ArcRect.h"
#include "arc/system/frontEnds/DebuggerFrontEnd.h"
#include "dais/Lib.h"
#include "dais/display/Bitmap.h"
#include "dais/display/BitmapData.h"
#include "dais/display/Graphics.h"
#include "dais/display/Stage.h"
#include "dais/events/KeyboardEvent.h"
#include "dais/events/MouseEvent.h"

namespace arc {

void Interaction::construct(const std::shared_ptr<dais::Sprite>& container) {
    _arcPointer = lang::make<ArcPointer>();
    selectedItems = lang::make<ArcTypedGroup<ArcObject>>();
    Window::construct("Tools", lang::make<GraphicInteractive>(0, 0), 40, 25, false, std::nullopt, false, true);
    reposition(2, 100);
    _container = container;
    _customCursor = lang::make<dais::Sprite>();
    _customCursor->mouseEnabled = false;
    // A cursor never takes the pointer from what lies under it.
    _customCursor->mouseChildren = false;
    container->addChild(_customCursor);
    // The tools come after the cursor layer because registerCustomCursor adds to that layer
    // without a null test; a tool registering a cursor from its init needs it to exist.
    addTool(lang::make<Pointer>());
    addTool(lang::make<Mover>());
    addTool(lang::make<Eraser>());
    addTool(lang::make<Transform>());
    dais::Stage* stage = container->get_stage();
    // A container that is not on a stage yet gives null, and the library's stage is used instead.
    _stage = stage ? std::static_pointer_cast<dais::Stage>(stage->shared_from_this()) : dais::Lib::getStage();
    listen();
}

void Interaction::listen() {
    if (ArcG::signals)
        _connections += ArcG::signals->postDraw->connect(ArcSignal0::Listener::bind(this, &Interaction::postDraw));
    if (ArcG::debugger) {
        _connections += ArcG::debugger->visibilityChanged->connect(
            ArcSignal0::Listener::bind(this, &Interaction::handleDebuggerVisibilityChanged));
    }
    // A method listed for two event types tells them apart by the event's type.
    const struct {
        const char* type;
        void (Interaction::*method)(dais::Event&);
    } stageHandlers[] = {{"mouseMove", &Interaction::updateMouse},
                         {"mouseDown", &Interaction::handleMouseClick},
                         {"mouseUp", &Interaction::handleMouseClick},
                         {"keyDown", &Interaction::handleKeyEvent},
                         {"keyUp", &Interaction::handleKeyEvent}};
    if (auto stage = _stage.lock()) {
        for (const auto& h : stageHandlers) _connections += stage->connect(h.type, dais::listener(this, h.method));
    }
    if (auto container = _container.lock()) {
        for (const char* type : {"mouseOver", "mouseOut"})
            _connections += container->connect(type, dais::listener(this, &Interaction::handleMouseInDebugger));
    }
}

void Interaction::onDestroy() {
    // Disconnecting comes first, so no signal or stage event reaches a handler while the fields
    // below are being released.
    _connections.disconnectAll();
    _container.reset();
    if (_customCursor) {
        if (auto* parent = _customCursor->get_parent()) parent->removeChild(_customCursor);
        _customCursor = nullptr;
    }
    // The cursor layer is already null here, so a tool that unregisters its cursors while being
    // destroyed changes nothing.
    for (const auto& tool : _tools) {
        if (tool) tool->destroy();
    }
    _tools.clear();
    if (selectedItems) {
        // The selection holds the game's objects, which are not the overlay's to destroy.
        selectedItems->clear();
        selectedItems->destroy();
    }
    selectedItems = nullptr;
    _keysDown.clear();
    _keysUp.clear();
    // The window's own stage listeners would otherwise call into the destroyed overlay.
    Window::onDestroy();
}

void Interaction::toggleVisible() {
    Window::toggleVisible();
    if (!get_visible()) {
        // The tool has to end first: setActiveTool switches the system cursor on, and
        // restoreSystemCursor then puts the saved settings over that.
        setActiveTool(nullptr);
        restoreSystemCursor();
    }
}

void Interaction::update() {
    // While inactive, the turn stands still and the one-time flags stay set until the next active
    // update.
    if (!isActive()) return;
    // A tool may destroy the overlay from its update, which empties the list, or make its owner drop it.
    lang::CallOut guard(*this);
    updateCustomCursors();
    if (!forEachTool(&Tool::update, guard)) return;
    pointerJustPressed = false;
    pointerJustReleased = false;
    _turn++;
}

bool Interaction::forEachTool(void (Tool::*step)(), lang::CallOut<Interaction>& guard) {
    return guard.each(_tools, [step](Tool& tool) { (tool.*step)(); });
}

void Interaction::addTool(const std::shared_ptr<Tool>& tool) {
    tool->init(this);
    _tools.push_back(tool);
    if (!tool->button) return;
    const int n = countToolsWithUIButton();
    const int lines = static_cast<int>(std::ceil(n * 0.5));
    const int column = n / lines;
    tool->button->set_x(column * 25 - 15);
    tool->button->set_y(lines * 20);
    addChild(tool->button);
    resize(std::min(n, 2) * 25 + 10, lines * 25 + 10);
}

std::shared_ptr<Tool> Interaction::getTool(const lang::Class& type) const {
    for (const auto& tool : _tools) {
        if (type.isInstance(tool.get())) return tool;
    }
    return nullptr;
}

void Interaction::setActiveTool(const std::shared_ptr<Tool>& chosen) {
    // A tool's deactivate or activate may destroy the overlay or make its owner drop it; a destroyed tool takes no
    // further part.
    lang::CallOut guard(*this);
    // Copied because the parameter refers to the caller's pointer, which the calls below may
    // change, and because a repeated choice is turned into null.
    auto          tool = chosen;
    if (const auto leaving = activeTool; leaving && !leaving->isDestroyed()) {
        leaving->deactivate();
        if (guard.destroyed()) return;
        // The toggled state is the reverse of being active: true for the tool that leaves, false
        // for the one chosen.
        if (leaving->button) leaving->button->set_toggled(true);
    }
    if (tool == activeTool || (tool && tool->isDestroyed())) tool = nullptr;
    // Set before activate runs, because activate may call back into this method. Eraser does so
    // with null: the inner call deactivates it and clears activeTool, and the outer call then goes
    // on to the branch that shows the system cursor.
    activeTool = tool;
    if (tool) {
        setToolsCursorVisibility(true);
        if (tool->button) tool->button->set_toggled(false);
        tool->activate();
        if (guard.destroyed()) return;
        // A tool that destroyed itself in activate must not stay active; the comparison spares
        // another tool chosen by a nested call.
        if (tool->isDestroyed() && activeTool == tool) activeTool = nullptr;
    }
    if (activeTool) {
        updateCustomCursors();
    } else {
        setSystemCursorVisibility(true);
    }
    // With a tool in use the engine's mouse is disabled; with none, or with the overlay hidden, it
    // is enabled.
    if (ArcG::mouse) ArcG::mouse->enabled = !isInUse();
}

void Interaction::clearSelection() {
    selectedItems->clear();
}

void Interaction::findItemsWithinState(std::vector<std::shared_ptr<ArcBasic>>& items, ArcState* state, ArcRect* area) {
    if (!state) return;
    if (state->members) findItemsWithinArea(items, *state->members, area);
    if (state->subState) findItemsWithinState(items, state->subState.get(), area);
}

void Interaction::findItemsWithinArea(std::vector<std::shared_ptr<ArcBasic>>& items,
                                      const ArcGroupBase::MemberList& members, ArcRect* area) {
    // Walking backwards puts later members, which are drawn over earlier ones, first in the
    // result. The signed index starts at -1 for an empty list, which skips the loop.
    for (int i = static_cast<int>(members.size()) - 1; i >= 0; --i) {
        const auto& member = members[size_t(i)];
        // This test comes before the descent into groups, so a hidden group is skipped with
        // everything in it.
        if (!member || !member->get_visible() || !member->get_exists()) continue;
        if (ArcGroupBase* group = ArcGroupBase::resolveGroup(member.get())) {
            if (group->members) findItemsWithinArea(items, *group->members, area);
        } else if (auto* sprite = dynamic_cast<ArcSprite*>(member.get())) {
            ArcRect* hitbox = sprite->getHitbox();
            if (area->overlaps(hitbox)) items.push_back(member);
            // The hitbox is given back once the test is done and must not be used after this.
            hitbox->put();
        }
    }
}

// Each successful call wipes the shared canvas, so a drawing has to be copied to the camera's
// buffer before the next call, as drawItemsSelection does.
dais::Graphics* Interaction::getDebugGraphics() {
    if (!ArcG::renderBlit) return nullptr;
    auto& graphics = ArcSpriteUtil::get_flashGfx();
    graphics->clear();
    return graphics.get();
}

bool Interaction::keyPressed(int key) const {
    auto it = _keysDown.find(key);
    return it != _keysDown.end() && it->second;
}

bool Interaction::keyJustPressed(int key) const {
    auto it = _keysUp.find(key);
    // A release in turn 7 gives 0 in that turn's update, 1 in turn 8, the only match, and 2 in
    // turn 9. A key never released counts as turn 0, which cannot match because the turn starts at
    // 2 and only grows.
    return _turn - (it == _keysUp.end() ? 0 : it->second) == 1;
}

void Interaction::registerCustomCursor(const std::string& name, const std::shared_ptr<dais::BitmapData>& icon) {
    if (!icon) return;
    auto sprite = lang::make<dais::Sprite>();
    // Hidden until updateCustomCursors finds that its name is the wanted one.
    sprite->set_visible(false);
    sprite->name = name;
    sprite->addChild(lang::make<dais::Bitmap>(icon));
    _customCursor->addChild(sprite);
}

void Interaction::unregisterCustomCursor(const std::string& name) {
    if (!_customCursor) return;
    // Copied: removing a child changes the list being walked.
    const auto children = _customCursor->children();
    for (const auto& child : children) {
        if (child->name == name) _customCursor->removeChild(child);
    }
}

bool Interaction::isActive() const {
    return ArcG::debugger && ArcG::debugger->get_visible() && get_visible();
}

// Climbs the parent chain from the object itself. Null gives false, so an event target that is no
// display object counts as outside the debugger.
bool Interaction::belongsToDebugger(const dais::DisplayObject* object) const {
    for (; object != nullptr; object = object->get_parent()) {
        if (dynamic_cast<const ArcDebugger*>(object)) return true;
    }
    return false;
}

int Interaction::countToolsWithUIButton() const {
    int count = 0;
    for (const auto& tool : _tools) count += tool->button ? 1 : 0;
    return count;
}

void Interaction::drawItemsSelection() {
    dais::Graphics* g = getDebugGraphics();
    if (!g) return;
    const ArcPoint& scroll = *ArcG::camera->scroll;
    for (auto it = selectedItems->iterator(); it.hasNext();) {
        auto member = it.next();
        if (!member || !member->scrollFactor || !member->isOnScreen()) continue;
        g->lineStyle(0.9, 0xFF0000, 1);
        // The camera's scroll is taken off the world position: an object at x 500 is outlined at
        // 80 when the scroll is 420.
        g->drawRect(member->get_x() - scroll.get_x(), member->get_y() - scroll.get_y(), member->get_width(),
                    member->get_height());
    }
    // Until this draw the outlines exist only on the shared canvas; it copies them into the
    // camera's buffer.
    if (ArcG::renderBlit) ArcG::camera->buffer->draw(*ArcSpriteUtil::get_flashGfxSprite(), nullptr);
}

void Interaction::postDraw() {
    if (!isActive()) return;
    // A tool may destroy the overlay from its draw, or make its owner drop it.
    lang::CallOut guard(*this);
    if (!forEachTool(&Tool::draw, guard)) return;
    if (shouldDrawItemsSelection && selectedItems) drawItemsSelection();
}

// Taken when the debugger becomes visible; restoreSystemCursor puts both values back when the
// debugger or this window is hidden.
void Interaction::saveSystemCursorInfo() {
    if (!ArcG::mouse) return;
    _wasMouseVisible = ArcG::mouse->get_visible();
    _wasUsingSystemCursor = ArcG::mouse->get_useSystemCursor();
}

void Interaction::restoreSystemCursor() {
    if (ArcG::mouse) {
        ArcG::mouse->set_useSystemCursor(_wasUsingSystemCursor);
        ArcG::mouse->set_visible(_wasMouseVisible);
    }
    _customCursor->set_visible(false);
}

void Interaction::setSystemCursorVisibility(bool status) {
    if (ArcG::mouse) ArcG::mouse->set_useSystemCursor(status);
    _customCursor->set_visible(!status);
}

// Unlike setSystemCursorVisibility, this turns the system cursor off for either status. False also
// hides each cursor in the layer, so showing the layer again shows none until updateCustomCursors
// picks one.
void Interaction::setToolsCursorVisibility(bool status) {
    if (ArcG::mouse) ArcG::mouse->set_useSystemCursor(false);
    _customCursor->set_visible(status);
    if (!status) {
        for (const auto& child : _customCursor->children()) child->set_visible(false);
    }
}

void Interaction::updateCustomCursors() {
    if (activeTool && !_debuggerInteraction && activeTool->cursor) {
        // A tool with several cursors names the current one in cursorInUse; when that is empty,
        // the cursor registered under the tool's own name is shown.
        const std::string wanted = activeTool->cursorInUse.empty() ? activeTool->getName() : activeTool->cursorInUse;
        for (const auto& child : _customCursor->children()) child->set_visible(child->name == wanted);
        if (ArcG::mouse && ArcG::mouse->get_visible()) ArcG::mouse->set_visible(false);
    } else if (ArcG::mouse) {
        // Reached without an active tool, with the pointer over the debugger, or with a tool that
        // has no cursor.
        ArcG::mouse->set_useSystemCursor(true);
    }
}

void Interaction::updateMouse(dais::Event& event) {
    auto* mouse = dynamic_cast<dais::MouseEvent*>(&event);
    if (!mouse) return;
    double offsetX = 0, offsetY = 0;
    if (activeTool && activeTool->cursor) {
        // Half the cursor's size with the pointer scale taken out: a width of 32 at scale 2 gives
        // 8.
        offsetX = activeTool->cursor->get_width() / ArcPointer::scaleX() * 0.5;
        offsetY = activeTool->cursor->get_height() / ArcPointer::scaleY() * 0.5;
    }
    _customCursor->set_x(mouse->stageX + offsetX);
    _customCursor->set_y(mouse->stageY + offsetY);
    _arcPointer->setGlobalScreenPositionUnsafe(mouse->stageX, mouse->stageY);
    // The same offset moves the cursor layer above, so the point the tools read stays in step with
    // the drawn cursor.
    arcPointer.set(_arcPointer->x + offsetX, _arcPointer->y + offsetY);
}

void Interaction::handleMouseClick(dais::Event& event) {
    const bool down = event.type == "mouseDown";
    // Only presses are filtered. A release over the debugger still counts, so a drag that began in
    // the game and ends there does not leave pointerPressed set.
    if (down && belongsToDebugger(dynamic_cast<const dais::DisplayObject*>(event.get_target()))) return;
    // Both flags hold until the next active update, so a press and a release between two updates are both seen.
    if (down) {
        pointerJustPressed = true;
        pointerPressed = true;
    } else if (event.type == "mouseUp") {
        pointerJustReleased = true;
        pointerPressed = false;
    }
}

void Interaction::handleKeyEvent(dais::Event& event) {
    auto* key = dynamic_cast<dais::KeyboardEvent*>(&event);
    if (!key) return;
    if (event.type == "keyDown") {
        _keysDown[key->keyCode] = true;
    } else if (event.type == "keyUp") {
        _keysDown[key->keyCode] = false;
        // A later release overwrites the turn, so keyJustPressed sees the latest one.
        _keysUp[key->keyCode] = _turn;
    }
}

void Interaction::handleMouseInDebugger(dais::Event& event) {
    // While inactive, the event travels on and the flag keeps its last value.
    if (!isActive()) return;
    if (event.type == "mouseOver") {
        _debuggerInteraction = true;
    } else if (event.type == "mouseOut") {
        _debuggerInteraction = false;
    }
    event.stopPropagation();
}

void Interaction::handleDebuggerVisibilityChanged() {
    // The signal is connected only when ArcG::debugger is set, hence no null test here.
    if (ArcG::debugger->get_visible()) {
        saveSystemCursorInfo();
    } else {
        restoreSystemCursor();
    }
}

}  // namespace arc

#include "dais/display/PointerTargeting.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "dais/display/DisplayObject.h"
#include "dais/display/DisplayObjectContainer.h"
#include "dais/display/Stage.h"
#include "dais/events/MouseEvent.h"
#include "lang/CallOut.h"

namespace dais {
namespace {

constexpr const char* MOUSE_OVER = "mouseOver";
constexpr const char* MOUSE_OUT = "mouseOut";

std::vector<std::weak_ptr<DisplayObject>>& listenerRegistry() {
    static std::vector<std::weak_ptr<DisplayObject>> list;
    return list;
}

bool listensToPointer(const DisplayObject& object) {
    for (const char* type : {MouseEvent::MOUSE_DOWN, MouseEvent::MOUSE_UP, MouseEvent::MOUSE_MOVE, MOUSE_OVER,
                             MOUSE_OUT, MouseEvent::MOUSE_WHEEL, MouseEvent::CLICK, MouseEvent::MIDDLE_MOUSE_DOWN,
                             MouseEvent::MIDDLE_MOUSE_UP, MouseEvent::RIGHT_MOUSE_DOWN, MouseEvent::RIGHT_MOUSE_UP}) {
        if (object.hasEventListener(type)) return true;
    }
    return false;
}

std::shared_ptr<DisplayObject> holdOf(DisplayObject* object) {
    return object ? std::static_pointer_cast<DisplayObject>(object->shared_from_this()) : nullptr;
}

MouseEvent copyAs(const MouseEvent& cause, const char* type) {
    MouseEvent event(type, true, false, cause.stageX, cause.stageY);
    event.buttonDown = cause.buttonDown;
    event.ctrlKey = cause.ctrlKey;
    event.altKey = cause.altKey;
    event.shiftKey = cause.shiftKey;
    return event;
}

/// A transform of scale 0 along an axis squeezes everything under it to nothing, and there is no way back to
/// its content's coordinates.
bool invertible(const Matrix& m) {
    const double determinant = m.a * m.d - m.b * m.c;
    return determinant != 0 && std::isfinite(determinant);
}

}  // namespace

/// The target with the ancestors it was hit through and the point on it. Taken before the hover events: their
/// listeners may move the target, and the event must still reach what lay above it, the stage above all.
struct PointerTargeting::Route {
    std::shared_ptr<DisplayObject> target;
    DisplayObject::Path            ancestors;
    Point                          local;

    Route(DisplayObject& object, const MouseEvent& event)
        : target(holdOf(&object)),
          ancestors(object.ancestors()),
          local(object.globalToLocal(Point(event.stageX, event.stageY))) {}

    void send(MouseEvent& event) const {
        event.localX = local.x;
        event.localY = local.y;
        target->dispatchThrough(event, ancestors);
    }
};

bool PointerTargeting::isPointerEvent(const std::string& type) {
    return type == MouseEvent::MOUSE_DOWN || type == MouseEvent::MOUSE_UP || type == MouseEvent::MOUSE_MOVE ||
           type == MOUSE_OVER || type == MOUSE_OUT || type == MouseEvent::MOUSE_WHEEL || type == MouseEvent::CLICK ||
           type == MouseEvent::MIDDLE_MOUSE_DOWN || type == MouseEvent::MIDDLE_MOUSE_UP ||
           type == MouseEvent::RIGHT_MOUSE_DOWN || type == MouseEvent::RIGHT_MOUSE_UP;
}

void PointerTargeting::noteListener(DisplayObject& object) {
    // A stage hears every event anyway; only objects that need the search are recorded.
    if (dynamic_cast<Stage*>(&object)) return;
    auto& list = listenerRegistry();
    bool  known = std::any_of(list.begin(), list.end(),
                              [&](const std::weak_ptr<DisplayObject>& weak) { return weak.lock().get() == &object; });
    if (!known) list.push_back(std::static_pointer_cast<DisplayObject>(object.shared_from_this()));
}

bool PointerTargeting::anyListenerOnStage() const {
    auto& list = listenerRegistry();
    bool  found = false;
    std::erase_if(list, [&](const std::weak_ptr<DisplayObject>& weak) {
        auto object = weak.lock();
        if (!object || !listensToPointer(*object)) return true;
        if (object->get_stage() == &stage_) found = true;
        return false;
    });
    return found;
}

void PointerTargeting::dispatch(MouseEvent& event, bool leave) {
    DisplayObject* target = &stage_;
    if (!leave && anyListenerOnStage()) target = targetAt(Point(event.stageX, event.stageY));
    const Route route(*target, event);
    changeOver(leave ? nullptr : &route, event);
    route.send(event);
}

void PointerTargeting::changeOver(const Route* route, const MouseEvent& cause) {
    auto previous = over_.lock();
    if (previous == (route ? route->target : nullptr)) return;
    over_ = route ? route->target : nullptr;
    // An object taken off the stage since it was entered is not told that the pointer left it.
    if (previous && (previous.get() == &stage_ || previous->get_stage() == &stage_)) {
        MouseEvent out = copyAs(cause, MOUSE_OUT);
        Route(*previous, out).send(out);
    }
    if (route) {
        MouseEvent over = copyAs(cause, MOUSE_OVER);
        route->send(over);
    }
}

DisplayObject* PointerTargeting::targetAt(const Point& stagePoint) const {
    Hit hit = search(stage_, stage_.getLocalMatrix(), stagePoint);
    return hit.target ? hit.target : &stage_;
}

PointerTargeting::Hit PointerTargeting::search(DisplayObject& object, const Matrix& toStage,
                                               const Point& stagePoint) const {
    if (!object.get_visible() || !invertible(toStage)) return {};
    Matrix fromStage = toStage;
    fromStage.invert();
    const Point local = fromStage.transformPoint(stagePoint);
    if (auto clip = object.get_scrollRect(); clip && !clip->contains(local.x, local.y)) return {};

    auto* container = dynamic_cast<DisplayObjectContainer*>(&object);
    bool  content = false;
    if (container) {
        // Top first, so a walk down the slots: a contentBounds may change the list, so each slot is read afresh, and
        // the guard's step keeps a child taken out meanwhile valid to the search's end.
        lang::CallOut guard(*container, lang::neverDestroyed);
        const auto&   children = container->childList();
        for (std::size_t slot = children.size(); slot-- > 0;) {
            if (slot >= children.size()) continue;
            DisplayObject& child = *children[slot];
            Matrix         childToStage = child.getLocalMatrix();
            childToStage.concat(toStage);
            Hit hit = search(child, childToStage, stagePoint);
            if (!hit.content) continue;
            if (container->mouseChildren && hit.target) return hit;
            // Content no child claims belongs to this container; a disabled one lets the pointer through.
            content = true;
            if (container->mouseEnabled) return {true, container};
        }
    }
    if (!content) {
        const Rectangle own = object.contentBounds();
        content = !own.isEmpty() && own.contains(local.x, local.y);
    }
    if (!content) return {};
    if (!container) return {true, nullptr};
    return container->mouseEnabled ? Hit{true, container} : Hit{};
}

}  // namespace dais

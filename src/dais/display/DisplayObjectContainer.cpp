/*
 * Keeps the child list and the children's parent links in step, and tells the objects concerned
 * about each change. Adding links the child first and sends the events afterwards, while removing
 * sends the events first and unlinks last, so in both cases the listeners find the child inside
 * the tree. Since listeners may change the tree themselves, positions found before an event are
 * checked again after it. Moving a child within its own container is a plain reordering without
 * events.
 */
#include "dais/display/DisplayObjectContainer.h"

#include "dais/display/Stage.h"
#include "lang/CallOut.h"
#include "lang/Error.h"

namespace dais {
namespace {

constexpr const char* OUT_OF_BOUNDS = "The supplied index is out of bounds.";
constexpr const char* NOT_A_CHILD = "The supplied DisplayObject must be a child of the caller.";

/// Sends a non-bubbling event to an object and everything below it, parents first. The listeners may change any
/// list below: a child taken out before its turn gets no event, and one added meanwhile got its own when it came.
void broadcast(DisplayObject& object, const char* type) {
    Event event(type);
    object.dispatchEvent(event);
    if (auto* container = dynamic_cast<DisplayObjectContainer*>(&object)) {
        // The guard covers the walk over a list that the listeners may change under it.
        lang::CallOut guard(*container, lang::neverDestroyed);
        guard.each(container->childList(), [type](DisplayObject& child) { broadcast(child, type); });
    }
}

}  // namespace

DisplayObjectContainer::~DisplayObjectContainer() {
    for (const auto& child : children_) {
        // The link is cleared only if it still names this container, so a child that belongs
        // elsewhere by now keeps its parent.
        if (child && child->parent_ == this) child->parent_ = nullptr;
    }
}

DisplayObjectContainer::DisplayObjectPtr DisplayObjectContainer::addChild(const DisplayObjectPtr& child) {
    int index = get_numChildren();
    // A child already in the list does not make it longer, so its last place is one lower: with
    // three children the top is index 2, and 3 would be refused.
    if (child && child->parent_ == this) --index;
    return addChildAt(child, index);
}

DisplayObjectContainer::DisplayObjectPtr DisplayObjectContainer::addChildAt(const DisplayObjectPtr& child, int index) {
    if (!child) throw lang::Error("Parameter child must be non-null.");
    if (child.get() == this) throw lang::Error("An object cannot be added as a child of itself.");
    // A container placed below one of its own descendants would close a ring, and every walk along
    // the parents would run forever. This and the checks above come before the first change, so a
    // refused call leaves both lists as they were.
    if (auto* self = dynamic_cast<DisplayObjectContainer*>(child.get()); self && self->contains(this)) {
        throw lang::Error(
            "An object cannot be added as a child to one of it's children (or children's children, etc.).");
    }
    // Stays ahead of the range check below, because a new child may go to index `numChildren` but
    // one already here may not.
    if (child->parent_ == this) {
        setChildIndex(child, index);
        return child;
    }
    if (index < 0 || index > get_numChildren()) throw lang::Error(OUT_OF_BOUNDS);
    if (child->parent_ != nullptr) child->parent_->removeChild(child);
    if (index > get_numChildren()) index = get_numChildren();  // a listener of the removal may have changed us
    attach(child, index);
    return child;
}

// Expects an index within 0..numChildren and a child without a parent. List and parent link are
// set before the events, so the bubbling event passes through this container and its ancestors.
void DisplayObjectContainer::attach(const DisplayObjectPtr& child, int index) {
    children_.insert(children_.begin() + index, child);
    child->parent_ = this;
    Event added(Event::ADDED, true);
    child->dispatchEvent(added);
    // The stage is looked up after the first event, so a listener that took this container off the
    // stage is respected.
    if (get_stage() != nullptr) broadcast(*child, Event::ADDED_TO_STAGE);
}

DisplayObjectContainer::DisplayObjectPtr DisplayObjectContainer::removeChild(const DisplayObjectPtr& child) {
    int index = getChildIndex(child);
    if (index < 0) throw lang::Error(NOT_A_CHILD);
    return removeChildAt(index);
}

DisplayObjectContainer::DisplayObjectPtr DisplayObjectContainer::removeChildAt(int index) {
    if (index < 0 || index >= get_numChildren()) throw lang::Error(OUT_OF_BOUNDS);
    // A reference of our own, since the list may hold the last one and the child is still needed
    // for the events and the return value.
    DisplayObjectPtr child = children_[index];
    // The listeners may let go of this container too: the step keeps it to the end of the removal.
    lang::CallOut guard(*this, lang::neverDestroyed);
    Event         removed(Event::REMOVED, true);
    // Sent while the child is still linked; after `detach` the event would have no ancestors to
    // bubble through.
    child->dispatchEvent(removed);
    if (get_stage() != nullptr) broadcast(*child, Event::REMOVED_FROM_STAGE);
    index = getChildIndex(child);  // the listeners may have moved it already
    // A child that a listener has already taken out gives -1, and there is nothing left to unlink.
    if (index >= 0) detach(index);
    return child;
}

void DisplayObjectContainer::detach(int index) {
    // The link must be cleared before the erase, which shifts the entries and may free the child.
    children_[index]->parent_ = nullptr;
    children_.erase(children_.begin() + index);
}

DisplayObjectContainer::DisplayObjectPtr DisplayObjectContainer::getChildAt(int index) const {
    if (index < 0 || index >= get_numChildren()) return nullptr;
    return children_[index];
}

int DisplayObjectContainer::getChildIndex(const DisplayObject* child) const {
    for (size_t i = 0; i < children_.size(); ++i) {
        if (children_[i].get() == child) return static_cast<int>(i);
    }
    return -1;
}

void DisplayObjectContainer::setChildIndex(const DisplayObjectPtr& child, int index) {
    int current = getChildIndex(child);
    if (current < 0) throw lang::Error(NOT_A_CHILD);
    if (index < 0 || index >= get_numChildren()) throw lang::Error(OUT_OF_BOUNDS);
    // The index counts in the finished list, so the child is taken out first: moving A to 2 in [A,
    // B, C] leaves [B, C] and then gives [B, C, A]. The highest allowed index is then exactly the
    // end of the shortened list.
    children_.erase(children_.begin() + current);
    children_.insert(children_.begin() + index, child);
}

bool DisplayObjectContainer::contains(const DisplayObject* object) const {
    // Climbs from the object instead of searching downwards, so the cost is the depth of the tree
    // and not its size. Null gives false.
    for (const DisplayObject* node = object; node != nullptr; node = node->get_parent()) {
        if (node == this) return true;
    }
    return false;
}

}  // namespace dais

#pragma once

#include <memory>
#include <vector>

#include "dais/display/DisplayObject.h"
#include "lang/WalkList.h"

namespace dais {

/// A display object with an ordered list of children, drawn first to last (the last on top).
class DisplayObjectContainer : public DisplayObject {
public:
    static constexpr const char* CLASS_NAME = "dais.display.DisplayObjectContainer";
    using DisplayObjectPtr = std::shared_ptr<DisplayObject>;

    /// A child that someone else still holds no longer names this container as its parent.
    ~DisplayObjectContainer() override;

    /// Adds on top; a child of another container moves here. Throws lang::Error for null, for the container itself
    /// and for one of its ancestors.
    DisplayObjectPtr addChild(const DisplayObjectPtr& child);
    /// Throws lang::Error when `index` is outside 0..numChildren.
    DisplayObjectPtr addChildAt(const DisplayObjectPtr& child, int index);
    /// Throws lang::Error when `child` is not a child of this container.
    DisplayObjectPtr removeChild(const DisplayObjectPtr& child);
    /// Throws lang::Error when `index` is outside 0..numChildren-1.
    DisplayObjectPtr removeChildAt(int index);
    /// Null when `index` is out of range.
    DisplayObjectPtr getChildAt(int index) const;
    /// -1 when `child` is not a child of this container.
    int getChildIndex(const DisplayObject* child) const;
    int getChildIndex(const DisplayObjectPtr& child) const { return getChildIndex(child.get()); }
    /// Throws lang::Error when `child` is not a child or `index` is outside 0..numChildren-1.
    void setChildIndex(const DisplayObjectPtr& child, int index);
    int  get_numChildren() const { return static_cast<int>(children_.size()); }
    /// True for this container itself and for every object below it.
    bool contains(const DisplayObject* object) const;
    bool contains(const DisplayObjectPtr& object) const { return contains(object.get()); }

    const std::vector<DisplayObjectPtr>& children() const { return children_.items(); }
    /// The children as the list the guarded walks run over (`lang::CallOut::each`).
    const lang::WalkList<DisplayObjectPtr>& childList() const { return children_; }

    /// Whether pointer events may target this object, and its children (see `PointerTargeting`).
    bool mouseEnabled = true;
    bool mouseChildren = true;

private:
    void attach(const DisplayObjectPtr& child, int index);
    void detach(int index);

    lang::WalkList<DisplayObjectPtr> children_;
};

}  // namespace dais

/*
 * Computes where a display object sits, how large it is and how an event travels to it, all by
 * following parent links. Local matrices are joined from the object upwards to give the matrix
 * into stage space, and the conversions between local and global points and `getBounds` build on
 * that matrix. Dispatch first takes shared ownership of the ancestors and then walks this fixed
 * path down and up again, so listeners may rearrange the tree. Objects listening to the frame
 * event are also entered in one list shared by the process, which is tidied whenever it is read.
 */
#include "dais/display/DisplayObject.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "dais/Lib.h"
#include "dais/display/DisplayObjectContainer.h"
#include "dais/display/PointerTargeting.h"
#include "dais/display/Stage.h"
#include "lang/CallOut.h"
#include "lang/PropertyTable.h"

namespace dais {
namespace {

// Holds weak references, so that listening to the frame event does not by itself keep an object
// alive.
std::vector<std::weak_ptr<DisplayObject>>& frameListenerList() {
    static std::vector<std::weak_ptr<DisplayObject>> list;
    return list;
}

/// Where a search for bounds starts, from either side.
constexpr double UNBOUNDED = std::numeric_limits<double>::infinity();

}  // namespace

void DisplayObject::set_rotation(double degrees) {
    // `fmod` keeps the sign and leaves a value between -360 and 360, so one correction by a full
    // turn is enough: 270 becomes -90, and -450 becomes -90 by way of the remainder. Both 180 and
    // -180 stay as they are.
    double r = std::fmod(degrees, 360.0);
    if (r > 180) r -= 360;
    if (r < -180) r += 360;
    rotation_ = r;
}

void DisplayObject::set_alpha(double value) {
    // NaN fails both comparisons below and would be stored as it is, so it is replaced first.
    if (std::isnan(value)) value = 0;
    alpha_ = value < 0 ? 0 : (value > 1 ? 1 : value);
}

// Climbs to the root and tests its type, so an object in a tree that hangs on no stage gets null.
// A stage asked for its own stage returns itself.
Stage* DisplayObject::get_stage() const {
    const DisplayObject* node = this;
    while (node->parent_ != nullptr) node = node->parent_;
    return dynamic_cast<Stage*>(const_cast<DisplayObject*>(node));
}

Matrix DisplayObject::getLocalMatrix() const {
    double radians = rotation_ * M_PI / 180.0;
    double cos = std::cos(radians), sin = std::sin(radians);
    if (rotation_ == 0) cos = 1, sin = 0;
    // The scale is applied before the rotation: with `scaleX` 2 and a rotation of 90 degrees, the
    // point (1, 0) lands at about (0, 2) from the object's position.
    Matrix m(scaleX_ * cos, scaleX_ * sin, -scaleY_ * sin, scaleY_ * cos, x_, y_);
    if (scrollRect_) {
        // The scroll shift comes first, in the object's own units, so scale and rotation act on it
        // too: a `scrollRect` x of 10 under a `scaleX` of 2 moves the content 20 to the left in
        // the parent.
        Matrix scrolled(1, 0, 0, 1, -scrollRect_->x, -scrollRect_->y);
        scrolled.concat(m);
        return scrolled;
    }
    return m;
}

Matrix DisplayObject::getConcatenatedMatrix() const {
    Matrix m = getLocalMatrix();
    // The order matters: each step appends the next outer space, nearest parent first. The root's
    // own matrix is included.
    for (const DisplayObject* p = parent_; p != nullptr; p = p->parent_) m.concat(p->getLocalMatrix());
    return m;
}

Point DisplayObject::localToGlobal(const Point& point) const {
    return getConcatenatedMatrix().transformPoint(point);
}

Point DisplayObject::globalToLocal(const Point& point) const {
    Matrix m = getConcatenatedMatrix();
    m.invert();
    return m.transformPoint(point);
}

Point DisplayObject::pointerPosition() const {
    Stage*                 stage = get_stage();
    // Keeps the application's stage alive while the raw pointer beside it is in use.
    std::shared_ptr<Stage> current;
    if (stage == nullptr) {
        current = Lib::getStage();
        stage = current.get();
    }
    return globalToLocal(stage != nullptr ? stage->get_pointer() : Point());
}

DisplayObject::Path DisplayObject::ancestors() const {
    Path path;
    for (DisplayObject* p = parent_; p != nullptr; p = p->parent_) {
        // Each ancestor must be owned by a shared pointer, or `shared_from_this` throws.
        path.push_back(std::static_pointer_cast<DisplayObject>(p->shared_from_this()));
    }
    return path;
}

bool DisplayObject::dispatchEvent(Event& event) {
    // The way is taken once, before any listener runs: a listener that moves an object changes later events only.
    return dispatchThrough(event, ancestors());
}

bool DisplayObject::dispatchThrough(Event& event, const Path& path) {
    // A listener may drop any object on the path, which stays for the step. Display objects have no destroy.
    lang::CallOut guard(*this, lang::neverDestroyed);
    // The path runs nearest first, so the capturing pass reads it backwards to begin at the root.
    // Capture listeners of the target itself do not run, because the target is called for its
    // non-capture listeners alone. The stop flag is tested before each object, which lets the
    // listeners of the current one finish their call.
    beginDispatch(event, this);
    for (auto it = path.rbegin(); it != path.rend() && !event.propagationStopped_; ++it) {
        setPhase(event, it->get(), EventPhase::CAPTURING_PHASE);
        (*it)->invokeListeners(event, true);
    }
    if (!event.propagationStopped_) {
        setPhase(event, this, EventPhase::AT_TARGET);
        invokeListeners(event, false);
    }
    if (event.bubbles) {
        for (auto it = path.begin(); it != path.end() && !event.propagationStopped_; ++it) {
            setPhase(event, it->get(), EventPhase::BUBBLING_PHASE);
            (*it)->invokeListeners(event, false);
        }
    }
    return !event.isDefaultPrevented();
}

void DisplayObject::addEventListener(const std::string& type, const EventListener& listener, bool useCapture,
                                     int priority) {
    // The test has to come before the base class stores the listener; afterwards it would find the
    // new listener and the object would not be entered in the list.
    if (type == Event::ENTER_FRAME && !hasEventListener(type)) {
        frameListenerList().push_back(std::static_pointer_cast<DisplayObject>(shared_from_this()));
    }
    if (PointerTargeting::isPointerEvent(type)) PointerTargeting::noteListener(*this);
    EventDispatcher::addEventListener(type, listener, useCapture, priority);
}

std::vector<std::shared_ptr<DisplayObject>> DisplayObject::frameListeners() {
    auto&                                       list = frameListenerList();
    std::vector<std::shared_ptr<DisplayObject>> alive;
    // One pass both tidies and collects: entries whose object is gone or no longer listens are
    // erased, the others are locked into the result in their order. The caller gets owning
    // pointers in a separate vector, so listeners may register or release objects while it walks
    // them.
    std::erase_if(list, [&](const std::weak_ptr<DisplayObject>& weak) {
        auto object = weak.lock();
        if (!object || !object->hasEventListener(Event::ENTER_FRAME)) return true;
        alive.push_back(std::move(object));
        return false;
    });
    return alive;
}

void DisplayObject::renderContent(Renderer&, const RenderState&) {}

// The four limits are running totals that this call widens, so the outermost caller must start
// them at plus and minus infinity. The visibility of this object itself is not tested, just that
// of its children.
bool DisplayObject::boundsThrough(const Matrix& toSpace, double& minX, double& minY, double& maxX, double& maxY) {
    bool      found = false;
    Rectangle own = contentBounds();
    if (own.width > 0 || own.height > 0) {
        // All four corners are mapped because rotation can make any of them the outermost.
        for (Point corner : {Point(own.x, own.y), Point(own.right(), own.y), Point(own.x, own.bottom()),
                             Point(own.right(), own.bottom())}) {
            Point p = toSpace.transformPoint(corner);
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        }
        found = true;
    }
    if (auto* container = dynamic_cast<DisplayObjectContainer*>(this)) {
        for (const auto& child : container->children()) {
            if (!child->get_visible()) continue;
            Matrix m = child->getLocalMatrix();
            // The child's matrix leads into this object's space and `toSpace` leads on from there,
            // so the child's corners arrive directly in the target space.
            m.concat(toSpace);
            // The call stands left of `||` so that it runs even when something was found before;
            // the other way round, later children would be skipped.
            found = child->boundsThrough(m, minX, minY, maxX, maxY) || found;
        }
    }
    return found;
}

Rectangle DisplayObject::getBounds(const DisplayObject* targetSpace) {
    Matrix toSpace;
    if (targetSpace && targetSpace != this) {
        // Goes up to the root and down again through the inverse of the target's matrix, so the
        // target need not be an ancestor.
        toSpace = getConcatenatedMatrix();
        Matrix fromTarget = targetSpace->getConcatenatedMatrix();
        fromTarget.invert();
        toSpace.concat(fromTarget);
    }
    double minX = UNBOUNDED, minY = UNBOUNDED, maxX = -UNBOUNDED, maxY = -UNBOUNDED;
    if (!boundsThrough(toSpace, minX, minY, maxX, maxY)) {
        Point origin = toSpace.transformPoint({0, 0});
        return Rectangle(origin.x, origin.y, 0, 0);
    }
    return Rectangle(minX, minY, maxX - minX, maxY - minY);
}

// Measures through the local matrix, so rotation counts: content of 100 by 50 turned by 90 degrees
// reports a width of about 50.
double DisplayObject::get_width() {
    double minX = UNBOUNDED, minY = UNBOUNDED, maxX = -UNBOUNDED, maxY = -UNBOUNDED;
    return boundsThrough(getLocalMatrix(), minX, minY, maxX, maxY) ? maxX - minX : 0;
}

double DisplayObject::get_height() {
    double minX = UNBOUNDED, minY = UNBOUNDED, maxX = -UNBOUNDED, maxY = -UNBOUNDED;
    return boundsThrough(getLocalMatrix(), minX, minY, maxX, maxY) ? maxY - minY : 0;
}

void DisplayObject::set_width(double value) {
    double minX = UNBOUNDED, minY = UNBOUNDED, maxX = -UNBOUNDED, maxY = -UNBOUNDED;
    // Measured without the object's own scale, so the old `scaleX_` has no influence: content 50
    // wide set to 100 gives a scale of 2, however often it is set. Content without width is left
    // alone, which also avoids a division by zero.
    if (boundsThrough(Matrix(), minX, minY, maxX, maxY) && maxX > minX) scaleX_ = value / (maxX - minX);
}

void DisplayObject::set_height(double value) {
    double minX = UNBOUNDED, minY = UNBOUNDED, maxX = -UNBOUNDED, maxY = -UNBOUNDED;
    if (boundsThrough(Matrix(), minX, minY, maxX, maxY) && maxY > minY) scaleY_ = value / (maxY - minY);
}

const lang::PropertyTable& DisplayObject::properties() {
    using lang::PropertyTable;
    // Built once, on the first call, and shared by all objects. Width and height are virtual, so a
    // call through these member pointers reaches the override of the object at hand.
    static const PropertyTable table =
        PropertyTable()
            .property<DisplayObject>("x", &DisplayObject::get_x, &DisplayObject::set_x)
            .property<DisplayObject>("y", &DisplayObject::get_y, &DisplayObject::set_y)
            .property<DisplayObject>("alpha", &DisplayObject::get_alpha, &DisplayObject::set_alpha)
            .property<DisplayObject>("scaleX", &DisplayObject::get_scaleX, &DisplayObject::set_scaleX)
            .property<DisplayObject>("scaleY", &DisplayObject::get_scaleY, &DisplayObject::set_scaleY)
            .property<DisplayObject>("rotation", &DisplayObject::get_rotation, &DisplayObject::set_rotation)
            .property<DisplayObject>("width", &DisplayObject::get_width, &DisplayObject::set_width)
            .property<DisplayObject>("height", &DisplayObject::get_height, &DisplayObject::set_height)
            .property<DisplayObject>("visible", &DisplayObject::get_visible, &DisplayObject::set_visible);
    return table;
}

}  // namespace dais

#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dais/display/BlendMode.h"
#include "dais/events/EventDispatcher.h"
#include "dais/geom/Matrix.h"
#include "dais/geom/Point.h"
#include "dais/geom/Rectangle.h"
#include "dais/geom/Transform.h"

namespace dais {

class BitmapFilter;
class DisplayObjectContainer;
class Renderer;
class Stage;
struct RenderState;

/// A node of the display list: position, scale, rotation (degrees), alpha, visibility, colour transform,
/// clip rectangle (`scrollRect`), filters and blend mode. Events dispatched on it travel through its parents:
/// capture listeners from the stage down, then the target, then (for bubbling events) back up.
class DisplayObject : public EventDispatcher {
public:
    static constexpr const char* CLASS_NAME = "dais.display.DisplayObject";
    using FilterList = std::vector<std::shared_ptr<BitmapFilter>>;

    std::string name;
    Transform   transform;

    // position and look
    double get_x() const { return x_; }
    void   set_x(double value) { x_ = value; }
    double get_y() const { return y_; }
    void   set_y(double value) { y_ = value; }
    double get_scaleX() const { return scaleX_; }
    void   set_scaleX(double value) { scaleX_ = value; }
    double get_scaleY() const { return scaleY_; }
    void   set_scaleY(double value) { scaleY_ = value; }
    /// Degrees, kept in -180..180 like the value read back.
    double get_rotation() const { return rotation_; }
    void   set_rotation(double degrees);
    /// Limited to 0..1 (NaN counts as 0).
    double    get_alpha() const { return alpha_; }
    void      set_alpha(double value);
    bool      get_visible() const { return visible_; }
    void      set_visible(bool value) { visible_ = value; }
    BlendMode get_blendMode() const { return blendMode_; }
    void      set_blendMode(BlendMode mode) { blendMode_ = mode; }

    /// A copy of the clip rectangle: content is shifted by (-x, -y) and cut to (0, 0, width, height). Changing the
    /// copy changes nothing until it is written back.
    std::optional<Rectangle> get_scrollRect() const { return scrollRect_; }
    void                     set_scrollRect(const std::optional<Rectangle>& rect) { scrollRect_ = rect; }
    /// A copy of the filter list; writing a list replaces it.
    FilterList get_filters() const { return filters_; }
    void       set_filters(const FilterList& filters) { filters_ = filters; }

    // the tree
    /// Non-owning: the parent holds its children.
    DisplayObjectContainer* get_parent() const { return parent_; }
    /// The stage this object is shown on, or null.
    Stage* get_stage() const;

    /// Scale, rotation and position (and the scroll offset) as one matrix into the parent's space.
    Matrix getLocalMatrix() const;
    /// From this object's space to the stage's.
    Matrix getConcatenatedMatrix() const;
    Point  localToGlobal(const Point& point) const;
    Point  globalToLocal(const Point& point) const;
    /// The pointer's last position over the window, in this object's own coordinates (the position on the stage
    /// it is shown on; off stage, on the application's stage; (0, 0) in stage space without any).
    double get_mouseX() const { return pointerPosition().x; }
    double get_mouseY() const { return pointerPosition().y; }

    /// Display objects held along an event's way, so that listeners may detach them.
    using Path = std::vector<std::shared_ptr<DisplayObject>>;
    /// This object's ancestors, nearest first: the way an event dispatched on it travels.
    Path ancestors() const;

    bool dispatchEvent(Event& event) override;
    using EventDispatcher::dispatchEvent;
    /// Dispatches on this object through ancestors taken earlier, whatever has since happened to the tree.
    bool dispatchThrough(Event& event, const Path& path);
    /// An "enterFrame" listener on any display object is called every frame, on the stage or not.
    void addEventListener(const std::string& type, const EventListener& listener, bool useCapture = false,
                          int priority = 0) override;

    // size
    /// The area this object and its visible children cover, in the space of `targetSpace` (null: its own space);
    /// an empty rectangle at the object's origin when nothing is drawn.
    Rectangle getBounds(const DisplayObject* targetSpace = nullptr);
    /// The bounds' size in the parent's space (scale and rotation included).
    virtual double get_width();
    virtual double get_height();
    /// Scales the object so that its width (height) in the parent's space becomes the value; nothing for an
    /// object without content.
    virtual void set_width(double value);
    virtual void set_height(double value);
    /// The area this object's own content covers in its own space (children not included); empty for none.
    virtual Rectangle contentBounds() { return {}; }

    /// Draws this object's own content (not its children) with the given state; the renderer calls it.
    virtual void renderContent(Renderer& renderer, const RenderState& state);

    /// Display objects that listen to "enterFrame", in the order they started to (expired ones are skipped).
    static std::vector<std::shared_ptr<DisplayObject>> frameListeners();

    // by-name access
    /// x, y, alpha, scaleX, scaleY, rotation, width, height, visible. Writes run the setters.
    static const lang::PropertyTable& properties();
    const lang::PropertyTable*        propertyTable() const override { return &properties(); }

protected:
    friend class DisplayObjectContainer;
    Point pointerPosition() const;
    /// Bounds of this object and its visible children mapped through `toSpace`; false when there are none.
    bool boundsThrough(const Matrix& toSpace, double& minX, double& minY, double& maxX, double& maxY);

private:
    /// The container holds this object while it is a child, and clears this when it lets it go or is
    /// freed. Written by the container as it adds or removes this object.
    DisplayObjectContainer*  parent_ = nullptr;
    double                   x_ = 0, y_ = 0, scaleX_ = 1, scaleY_ = 1, rotation_ = 0, alpha_ = 1;
    bool                     visible_ = true;
    BlendMode                blendMode_ = BlendMode::NORMAL;
    std::optional<Rectangle> scrollRect_;
    FilterList               filters_;
};

}  // namespace dais

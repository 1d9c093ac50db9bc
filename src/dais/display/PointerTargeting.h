#pragma once

#include <memory>
#include <string>

#include "dais/geom/Matrix.h"
#include "dais/geom/Point.h"

namespace dais {

class DisplayObject;
class MouseEvent;
class Stage;

/// Sends a stage's mouse events to the object under the pointer: the topmost visible object whose content holds
/// the point, honouring `mouseEnabled` and `mouseChildren`; content that cannot take events itself (a shape, a
/// bitmap, a text field, a container's own drawing) makes its nearest container the target, and an object scaled to
/// nothing holds no point. The event travels from the stage down to the target and, bubbling, back up, along the
/// way the target was hit through even when a hover listener moves it, so stage listeners see every event.
/// "mouseOver" and "mouseOut" come first when the object under the pointer changes. While no display object on the
/// stage other than the stage itself listens to pointer events, nothing is searched and the stage is the target.
class PointerTargeting {
public:
    explicit PointerTargeting(Stage& stage) : stage_(stage) {}

    /// Sends `event` (at its stage position) to its target; the pointer leaving the window goes to the stage and
    /// ends the hover.
    void dispatch(MouseEvent& event, bool leave);

    /// The object under the pointer at the last mouse event (the stage when none); null before the first.
    std::shared_ptr<DisplayObject> get_over() const { return over_.lock(); }

    /// The target for a point in stage pixels, whether or not anything listens.
    DisplayObject* targetAt(const Point& stagePoint) const;

    /// Whether `type` is one of the mouse events that targeting sends.
    static bool isPointerEvent(const std::string& type);
    /// Records a display object other than a stage that started to listen to a pointer event; the registry holds
    /// it weakly.
    static void noteListener(DisplayObject& object);

private:
    /// Where an event goes, fixed before any listener runs.
    struct Route;
    struct Hit {
        bool content = false;  ///< something drawn holds the point
        /// A search result, read before the search returns, while the display list holds its objects;
        /// null while no container has claimed the content yet.
        DisplayObject* target = nullptr;
    };
    Hit  search(DisplayObject& object, const Matrix& toStage, const Point& stagePoint) const;
    bool anyListenerOnStage() const;
    /// Null `route`: the pointer is over nothing any more.
    void changeOver(const Route* route, const MouseEvent& cause);

    Stage&                       stage_;
    std::weak_ptr<DisplayObject> over_;
};

}  // namespace dais

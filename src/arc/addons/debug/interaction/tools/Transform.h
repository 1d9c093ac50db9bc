#pragma once

#include <array>
#include <memory>
#include <string>

#include "arc/addons/debug/interaction/tools/Tool.h"
#include "arc/math/ArcPoint.h"
#include "arc/math/ArcRect.h"
#include "lang/Connection.h"
#include "lang/Shared.h"

namespace dais {
class Graphics;
}

namespace arc {

class ArcSprite;
class TooltipOverlay;

/// Scales and rotates one selected sprite by hand: a magenta outline with four markers around it (top-left rotates,
/// top-right scales x, bottom-right both, bottom-left y); pressing a marker starts the action, which follows the
/// pointer until the release while a tooltip shows the new angle or size. Geometry is camera-relative.
class Transform : public Tool {
public:
    static constexpr const char* CLASS_NAME = "arc.system.debug.interaction.tools.Transform";

    static constexpr double      OUTLINE_PADDING = 5.0;
    static constexpr double      MARKER_SIZE = 3.0;
    static constexpr double      MARKER_INTERACTION_DISTANCE = 5.0;
    static constexpr double      RESIZE_STEP = 10.0;
    static constexpr const char* CURSOR_ROTATE = "transformRotate";
    static constexpr const char* CURSOR_SCALE_X = "transformScaleX";
    static constexpr const char* CURSOR_SCALE_Y = "transformScaleY";
    static constexpr const char* CURSOR_SCALE_XY = "transformScaleXY";
    static constexpr int         MARKER_ROTATE = 0;
    static constexpr int         MARKER_SCALE_X = 1;
    static constexpr int         MARKER_SCALE_XY = 2;
    static constexpr int         MARKER_SCALE_Y = 3;

    Tool* init(Interaction* brain) override;
    /// Targets the first on-screen member of the selection, when it is a sprite.
    void activate() override;
    void deactivate() override;
    void update() override;
    void draw() override;
    /// Stops listening to the state switch, drops the target, the tooltip and the extra cursors, then the base's.
    void onDestroy() override;

    void        updateTargetArea();
    void        updateMarkersPosition();
    void        updateMarkersRotation(double width, double height);
    void        handleInteractionsWithMarkersUI();
    std::string getCursorNameByMarker(int marker) const;
    void        startAction(int marker);
    void        stopAction();
    void        updateAction();
    void        updateRotateAction();
    void        updateScaleAction();
    void        updateScaleActionDirection();
    void        showTooltip(const std::string& text);
    std::string formatFloat(double value) const;
    void        drawTargetAreaOutline(dais::Graphics& graphics);
    void        drawMarkers(dais::Graphics& graphics);

    const std::shared_ptr<ArcSprite>&      get_target() const { return _target; }
    const std::shared_ptr<TooltipOverlay>& get_tooltip() const { return _tooltip; }
    const std::array<ArcPoint, 4>&         get_markers() const { return _markers; }
    bool                                   isActing() const { return _actionHappening; }

private:
    void onStateSwitch() { _target = nullptr; }

    ArcPoint _actionTargetStartScale{ArcPoint::InPlace{}, 0, 0};
    double   _actionTargetStartAngle = 0;
    /// The sprite's own angle when the rotation started; the drag turns it from there.
    double                          _actionTargetStartRotation = 0;
    ArcPoint                        _actionStartPoint{ArcPoint::InPlace{}, 0, 0};
    bool                            _actionHappening = false;
    int                             _actionMarker = -1;
    ArcPoint                        _actionScaleDirection{ArcPoint::InPlace{}, 0, 0};
    std::shared_ptr<TooltipOverlay> _tooltip;
    std::array<ArcPoint, 4>         _markers{ArcPoint{ArcPoint::InPlace{}, 0, 0}, ArcPoint{ArcPoint::InPlace{}, 0, 0},
                                     ArcPoint{ArcPoint::InPlace{}, 0, 0}, ArcPoint{ArcPoint::InPlace{}, 0, 0}};
    lang::Shared<ArcSprite>         _target;
    ArcRect                         _targetArea{ArcRect::InPlace{}};
    ArcPoint                        _mouseCursor{ArcPoint::InPlace{}, 0, 0};
    /// The engine's state-switch signal, which outlives the tool.
    lang::Connection _stateSwitch;
};

}  // namespace arc

#pragma once

#include <optional>
#include <string>

#include "arc/ArcSprite.h"
#include "arc/addons/transition/TransitionStatus.h"

namespace arc {

/// One tile of the tile transition: a sprite with the animations "empty", "in", "full" and "out", which takes
/// the status it was started with once its delay has passed and rests at `FULL` after "in", `EMPTY` after "out".
class ArcTransitionSprite : public ArcSprite {
public:
    static constexpr const char* CLASS_NAME = "arc.addons.transition.ArcTransitionSprite";

protected:
    friend struct lang::MakeAccess;
    /// Delay in seconds; a null graphic takes the built-in diamond strip and 32 x 32 tiles whatever size is given.
    void construct(double x = 0, double y = 0, double delay = 0, const ArcGraphicSource& graphic = nullptr,
                   int tileWidth = 32, int tileHeight = 32, int frameRate = 40);

public:
    /// Arms the delay; the shown animation changes only when it has passed.
    void start(int status);
    /// Shows the status's animation at once. A value outside the five counts as `OUT`, as everywhere else in
    /// the transitions, so the tile still comes to rest.
    void setStatus(int status);
    void startStatus(int status) { setStatus(status); }
    void onTime();
    void onFinishAnim(const std::optional<std::string>& name);
    /// Motion and animation, then the delay count.
    void update(double elapsed) override;

    /// The status shown.
    int status = TransitionStatus::IN;

private:
    double _delay = 0;
    double _count = 0;
    bool   _starting = true;
    bool   _finished = false;
    int    _newStatus = TransitionStatus::NONE;
};

}  // namespace arc

#pragma once

#include <vector>

#include "arc/addons/mouse/ArcMouseControl.h"
#include "arc/addons/mouse/ArcMouseSpring.h"

namespace arc {

/// The plugin's shared press as the tests see it, and the reset of what outlives one test.
struct ArcMouseControlTestAccess {
    static const std::vector<std::weak_ptr<ArcExtendedSprite>>& candidates() { return ArcMouseControl::_clickStack; }
    static ArcPoint*                                            clickCoords() { return ArcMouseControl::_clickCoords; }
    static bool hasClickTarget() { return ArcMouseControl::_hasClickTarget; }
    /// The candidates and the last mouse position stay over `clear`, as they do between presses of one program.
    static void forgetCandidatesAndLastPosition() {
        ArcMouseControl::_clickStack.clear();
        ArcMouseControl::_oldX = 0;
        ArcMouseControl::_oldY = 0;
    }
};

/// The spring's motion of its last step.
struct ArcMouseSpringTestAccess {
    static bool   retainVelocity(const ArcMouseSpring& spring) { return spring._retainVelocity; }
    static double vx(const ArcMouseSpring& spring) { return spring._vx; }
    static double vy(const ArcMouseSpring& spring) { return spring._vy; }
    static double dx(const ArcMouseSpring& spring) { return spring._dx; }
    static double dy(const ArcMouseSpring& spring) { return spring._dy; }
    static double ax(const ArcMouseSpring& spring) { return spring._ax; }
};

}  // namespace arc

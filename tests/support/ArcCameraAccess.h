/*
 * Hands tests live references to the effect fields inside a given camera, so a value can be read
 * or overwritten in place without a draw or update, and each reference is valid only while that
 * camera exists.
 */
#pragma once

#include <cstdint>

#include "arc/ArcCamera.h"

namespace arc::test {

/// The camera's private effect state, for tests that check it directly.
struct ArcCameraAccess {
    static uint32_t& flashColor(ArcCamera& camera) { return camera._fxFlashColor; }
    static double&   flashAlpha(ArcCamera& camera) { return camera._fxFlashAlpha; }
    static uint32_t& fadeColor(ArcCamera& camera) { return camera._fxFadeColor; }
    static double&   fadeAlpha(ArcCamera& camera) { return camera._fxFadeAlpha; }
    static double&   shakeIntensity(ArcCamera& camera) { return camera._fxShakeIntensity; }
    static double&   shakeDuration(ArcCamera& camera) { return camera._fxShakeDuration; }
    static ArcAxes&  shakeAxes(ArcCamera& camera) { return camera._fxShakeAxes; }
};

}  // namespace arc::test

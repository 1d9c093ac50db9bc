#pragma once

#include <string>

namespace arc {

/// How an emitter picks a launch velocity: SQUARE draws each coordinate from its own range (`velocity`), CIRCLE
/// draws a direction (`launchAngle`) and a speed (`speed`).
enum class ArcEmitterMode { SQUARE, CIRCLE };

/// "ArcEmitterMode.SQUARE" or "ArcEmitterMode.CIRCLE".
inline std::string toString(ArcEmitterMode mode) {
    return mode == ArcEmitterMode::SQUARE ? "ArcEmitterMode.SQUARE" : "ArcEmitterMode.CIRCLE";
}

}  // namespace arc

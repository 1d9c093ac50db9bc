#pragma once

#include <optional>
#include <string>

namespace arc {

/// The axes an operation acts on. Every value but Y includes x; every value but X includes y.
enum class ArcAxes { X, Y, XY };

inline bool includesX(ArcAxes axes) {
    return axes != ArcAxes::Y;
}
inline bool includesY(ArcAxes axes) {
    return axes != ArcAxes::X;
}

/// "ArcAxes.X", "ArcAxes.Y" or "ArcAxes.XY".
inline std::string toString(ArcAxes axes) {
    switch (axes) {
        case ArcAxes::X:
            return "ArcAxes.X";
        case ArcAxes::Y:
            return "ArcAxes.Y";
        case ArcAxes::XY:
            return "ArcAxes.XY";
    }
    return "ArcAxes.XY";
}

/// Exactly "X", "Y" or "XY"; nothing for any other name.
inline std::optional<ArcAxes> arcAxesFromName(const std::string& name) {
    if (name == "X") return ArcAxes::X;
    if (name == "Y") return ArcAxes::Y;
    if (name == "XY") return ArcAxes::XY;
    return std::nullopt;
}

}  // namespace arc

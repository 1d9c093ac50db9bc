#pragma once

#include <optional>
#include <string>

#include "arc/util/IArcDestroyable.h"
#include "arc/util/helpers/ArcBounds.h"

namespace arc {

class ArcPoint;

/// A start and an end pair of point bounds (min and max points), e.g. an emitter's launch velocity. Owns its four
/// pooled points; `destroy` puts them back and nulls them, after which the object must not be used.
class ArcPointRangeBounds : public IArcDestroyable {
public:
    using Arg = std::optional<double>;

    /// Missing values fall back in order: start min y to start min x, start max to start min, end min to start
    /// min, end max to the given end min, else to start max.
    explicit ArcPointRangeBounds(double startMinX = 0, Arg startMinY = {}, Arg startMaxX = {}, Arg startMaxY = {},
                                 Arg endMinX = {}, Arg endMinY = {}, Arg endMaxX = {}, Arg endMaxY = {});
    ArcPointRangeBounds(const ArcPointRangeBounds&) = delete;
    ArcPointRangeBounds& operator=(const ArcPointRangeBounds&) = delete;

    /// Writes every coordinate through the point setters, in the order of the arguments; returns this object.
    ArcPointRangeBounds* set(double startMinX, Arg startMinY = {}, Arg startMaxX = {}, Arg startMaxY = {},
                             Arg endMinX = {}, Arg endMinY = {}, Arg endMaxX = {}, Arg endMaxY = {});
    /// Points compared within ArcMath::EPSILON per axis, stopping at the first difference; weak points of
    /// `other` are put back as they are compared.
    bool        equals(const ArcPointRangeBounds& other) const;
    std::string toString() const;
    void        onDestroy() override;

    ArcBounds<ArcPoint*> start;
    ArcBounds<ArcPoint*> end;
    bool                 active = true;
};

}  // namespace arc

#pragma once

#include <cstdint>

#include "lang/Object.h"

namespace arc {

/// One decoded cell of a tile layer: the stored id with its flag bits, the plain id, and the flips and rotation
/// those bits encode.
class TiledTile : public lang::Object {
public:
    static constexpr int32_t FLIPPED_HORIZONTAL = INT32_MIN;
    static constexpr int32_t FLIPPED_VERTICAL = 0x40000000;
    static constexpr int32_t FLIPPED_DIAGONAL = 0x20000000;
    /// The bits left of a stored id once its three flag bits are cleared.
    static constexpr int32_t ID_MASK = 0x1FFFFFFF;
    static constexpr int32_t ROTATE_0 = 0;
    static constexpr int32_t ROTATE_90 = 1;
    static constexpr int32_t ROTATE_270 = 2;

    /// The id as stored, flag bits included.
    int32_t tileID = 0;
    /// The plain global id.
    int32_t tilesetID = 0;
    bool    isFlipHorizontally = false;
    bool    isFlipVertically = false;
    int32_t rotate = ROTATE_0;

protected:
    friend struct lang::MakeAccess;
    void construct(int32_t stored);

public:
    /// Sets the flips and `rotate` from the flag bits of `tileID`.
    void    resolveFlipAndRotation();
    int32_t resolveTilesetID() const { return tileID & ID_MASK; }
};

}  // namespace arc

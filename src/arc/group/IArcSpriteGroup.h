#pragma once

namespace arc {

class ArcGroupBase;

/// What the grouping and overlap code needs of a sprite group (`arcType` SPRITEGROUP): the inner group that holds
/// its members.
class IArcSpriteGroup {
public:
    virtual ~IArcSpriteGroup() = default;
    virtual ArcGroupBase* get_innerGroup() = 0;
};

}  // namespace arc

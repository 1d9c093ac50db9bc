#pragma once

#include <string>

#include "arc/ArcSprite.h"
#include "arc/group/ArcTypedGroup.h"
#include "game/helpers/effects/Type.h"

namespace arc {
class ArcPoint;
}

namespace game::helpers::effects {

/// An endless background: copies of one image laid edge to edge along one axis, fixed to the screen, moved at a
/// constant velocity; a copy that has left the screen is put back at the far side.
class BGScroller : public arc::ArcTypedGroup<arc::ArcSprite> {
public:
    static constexpr const char* CLASS_NAME = "helpers.effects.BGScroller";
    static constexpr const char* EMPTY_IMAGE = "BGScroller needs an image at least one pixel high";

    /// Puts the pooled velocity back.
    void onDestroy() override;
    /// The copies side by side from 0 along the axis.
    void initTiles();
    /// Moves and wraps the copies; they are not updated themselves.
    void update(double elapsed) override;
    void updateH(double elapsed);
    void updateV(double elapsed);

    /// Pixels per second; only the scroll axis's component is used. Pooled, owned by the scroller.
    arc::ArcPoint* velocity = nullptr;

    int                get__numTiles() const { return _numTiles; }
    Type               get__type() const { return _type; }
    const std::string& get__asset() const { return _asset; }

protected:
    friend struct lang::MakeAccess;
    /// One copy plus ceil(game height / image height) more. An image less than one pixel high is refused with
    /// `EMPTY_IMAGE`.
    void construct(const std::string& asset, Type type, double velX = 0, double velY = 0);

private:
    std::shared_ptr<arc::ArcSprite> makeCopy() const;
    /// Moves every copy along the axis and wraps it; the same code for both axes.
    void        scrollAlong(bool horizontal, double elapsed);
    static void setAlong(arc::ArcSprite& copy, bool horizontal, double position);

    std::string _asset;
    Type        _type = Type::VERTICAL;
    int         _numTiles = 0;
};

}  // namespace game::helpers::effects

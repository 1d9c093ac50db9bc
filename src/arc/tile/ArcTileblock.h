#pragma once

#include <memory>

#include "arc/ArcSprite.h"

namespace arc {

class ArcFramesCollection;

/// A solid, immovable, inactive sprite whose own bitmap is covered with tiles picked at random from a sheet,
/// leaving a chosen share of the cells empty: a wall with the look of tiles but without a tile map.
class ArcTileblock : public ArcSprite {
public:
    static constexpr const char* CLASS_NAME = "arc.tile.ArcTileblock";

    ArcTileblock() = default;

protected:
    friend struct lang::MakeAccess;
    /// A transparent bitmap of its own of that size.
    void construct(int x, int y, int width, int height);

public:
    /// Cuts the sheet into tiles (sizes of 0 follow the sheet) and fills the block; an unknown sheet does nothing.
    ArcTileblock* loadTiles(const ArcGraphicSource& tileGraphic, int tileWidth = 0, int tileHeight = 0,
                            int empties = 0);
    /// Refills the block with random frames; each cell stays empty with a chance of empties / (frames + empties).
    /// The block grows to whole tiles.
    ArcTileblock* loadFrames(const std::shared_ptr<ArcFramesCollection>& tileFrames, int empties = 0);
    /// Stamps that frame at the tile column and row; needs a previous fill.
    void setTile(int x, int y, int index);
    void onDestroy() override;

    /// The brush stamped into the block; made by the first fill.
    std::shared_ptr<ArcSprite> tileSprite;
};

}  // namespace arc

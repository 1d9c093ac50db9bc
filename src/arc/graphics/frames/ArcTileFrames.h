#pragma once

#include <memory>
#include <string>
#include <vector>

#include "arc/graphics/ArcGraphicSource.h"
#include "arc/graphics/frames/ArcFramesCollection.h"

namespace arc {

class ArcAtlasFrames;

/// A graphic, a region of it or one frame cut into a grid of equal tiles, numbered row by row from the top left:
/// the tile in column c and row r is `frames[r * numCols + c]`. Filed with its graphic under `TILES`; the factories
/// return a filed set with the same description (atlas frame, region, tile size, spacing, border) when there is
/// one. Tile size, region and spacing objects handed to a factory are taken over and rounded down in place.
class ArcTileFrames : public ArcFramesCollection {
public:
    static constexpr const char* CLASS_NAME = "arc.graphics.frames.ArcTileFrames";
    using Ptr = std::shared_ptr<ArcTileFrames>;

protected:
    friend struct lang::MakeAccess;
    void construct(std::shared_ptr<ArcGraphic> parent, ArcPoint* border = nullptr);

public:
    // factories
    static Ptr fromGraphic(const std::shared_ptr<ArcGraphic>& graphic, ArcPoint* tileSize, ArcRect* region = nullptr,
                           ArcPoint* tileSpacing = nullptr);
    /// Null when the cache makes no graphic of the source.
    static Ptr fromRectangle(const ArcGraphicSource& source, ArcPoint* tileSize, ArcRect* region = nullptr,
                             ArcPoint* tileSpacing = nullptr);
    /// Tiles cut in the frame's source space, trimmed and turned as the frame is.
    static Ptr fromFrame(const std::shared_ptr<ArcFrame>& frame, ArcPoint* tileSize, ArcPoint* tileSpacing = nullptr);
    /// One row of the frames themselves (not copies); null when they differ in graphic or size. Never found again.
    static Ptr fromFrames(const std::vector<std::shared_ptr<ArcFrame>>& frames);
    /// The atlas frames whose names start with the prefix, in the order of the numbers after it; null for none.
    static Ptr fromAtlasByPrefix(const std::shared_ptr<ArcAtlasFrames>& atlasFrames, const std::string& prefix);
    /// Tiles of a cached copy of the sheet with a border of repeated edge pixels around every tile.
    static Ptr fromBitmapAddSpacesAndBorders(const ArcGraphicSource& source, ArcPoint* tileSize,
                                             ArcPoint* tileSpacing = nullptr, ArcPoint* border = nullptr,
                                             ArcRect* region = nullptr);
    static Ptr fromFrameAddSpacesAndBorders(const std::shared_ptr<ArcFrame>& frame, ArcPoint* tileSize,
                                            ArcPoint* tileSpacing = nullptr, ArcPoint* border = nullptr);
    /// All tiles of all sources packed onto one new graphic.
    static Ptr combineTileSets(const std::vector<ArcGraphicSource>& sources, ArcPoint* tileSize,
                               ArcPoint* spacing = nullptr, ArcPoint* border = nullptr);
    /// All tiles of all sets packed onto one new graphic, in a near-square grid; null when no tile is given.
    static Ptr combineTileFrames(const std::vector<Ptr>& tileSets, ArcPoint* spacing = nullptr,
                                 ArcPoint* border = nullptr);
    static Ptr findFrame(const std::shared_ptr<ArcGraphic>& graphic, ArcPoint* tileSize, ArcRect* region = nullptr,
                         const std::shared_ptr<ArcFrame>& atlasFrame = nullptr, ArcPoint* tileSpacing = nullptr,
                         ArcPoint* border = nullptr);

    /// Null outside the frame list; a column past the row's end reaches into the next row.
    std::shared_ptr<ArcFrame> getByTilePosition(int column, int row) const;
    bool equals(ArcPoint* tileSize, ArcRect* region = nullptr, const std::shared_ptr<ArcFrame>& atlasFrame = nullptr,
                ArcPoint* tileSpacing = nullptr, ArcPoint* border = nullptr) const;
    std::shared_ptr<ArcFramesCollection> addBorder(ArcPoint* border) override;
    Ptr                                  addTileBorder(ArcPoint* border);
    /// A set made by `fromFrames` holds another collection's frames: it lets go of them without destroying them.
    void onDestroy() override;

    std::shared_ptr<ArcFrame> atlasFrame;
    ArcRect*                  region = nullptr;
    ArcPoint*                 tileSize = nullptr;
    ArcPoint*                 tileSpacing = nullptr;
    int                       numRows = 0;
    int                       numCols = 0;

private:
    bool _borrowsFrames = false;
};

}  // namespace arc

#pragma once

#include <memory>
#include <string>

#include "arc/util/IArcDestroyable.h"
#include "lang/Object.h"

namespace arc {

class ArcAtlas;
class ArcImageFrame;
class ArcPoint;
class ArcRect;
class ArcTileFrames;

/// One rectangle of a run-time atlas's packing tree: a packed bitmap (a filled leaf, its size plus the atlas's
/// border gap), free space (an empty leaf), or a divided area with one or two children.
class ArcNode : public lang::Object, public IArcDestroyable {
public:
    static constexpr const char* CLASS_NAME = "arc.graphics.atlas.ArcNode";

protected:
    friend struct lang::MakeAccess;
    /// Takes the rectangle over; `atlas` owns the tree and outlives the node.
    void construct(ArcRect* rect, ArcAtlas* atlas, bool filled = false, std::string key = {}, bool rotated = false);

public:
    int get_x() const;
    int get_y() const;
    int get_width() const;
    int set_width(int value);
    int get_height() const;
    int set_height(int value);
    /// Not filled and without children.
    bool get_isEmpty() const { return !filled && !left && !right; }
    bool canPlace(int width, int height) const;

    /// The packed bitmap's frame as a single-image collection; null when the atlas has no frame for this node.
    std::shared_ptr<ArcImageFrame> getImageFrame();
    /// Tiles cut from the packed bitmap's frame (the size and spacing points are taken over), each less `border`.
    std::shared_ptr<ArcTileFrames> getTileFrames(ArcPoint* tileSize, ArcPoint* tileSpacing = nullptr,
                                                 ArcPoint* border = nullptr);

    void onDestroy() override;

    std::shared_ptr<ArcNode> left;
    std::shared_ptr<ArcNode> right;
    ArcRect*                 rect = nullptr;
    /// Key of the packed bitmap; empty for free and inner nodes.
    std::string key;
    bool        filled = false;
    /// The atlas that made the node and holds it in its tree, which outlives it.
    ArcAtlas* atlas = nullptr;
    /// The bitmap is stored turned a quarter turn clockwise.
    bool rotated = false;
};

}  // namespace arc

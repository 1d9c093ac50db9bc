#pragma once

#include <memory>
#include <vector>

#include "arc/graphics/tile/ArcDrawBaseItem.h"

namespace arc {

class ArcPoint;
class ArcRect;

/// A batch of textured triangles from one graphic, rendered with one bitmap fill and one `drawTriangles` call
/// (both windings). Whole meshes are added with their own indices, moved by a position and dropped when their box
/// misses the camera; single frames go in as two triangles each.
class ArcDrawTrianglesItem : public ArcDrawBaseItem {
public:
    static constexpr const char* CLASS_NAME = "arc.graphics.tile.ArcDrawTrianglesItem";

protected:
    friend struct lang::MakeAccess;
    void construct();

public:
    /// Appends a mesh moved by `position` ((0, 0) when null) unless its box misses `cameraBounds` (the game's size
    /// when null; the test is strict, so touching an edge misses). Indices are shifted past this item's vertices.
    void addTriangles(const std::vector<double>& vertices, const std::vector<int>& indices,
                      const std::vector<double>& uvtData, const std::vector<int>* colors = nullptr,
                      ArcPoint* position = nullptr, ArcRect* cameraBounds = nullptr);
    /// The frame's rectangle through the matrix as two triangles; on a coloured item one colour per vertex from the
    /// transform's multipliers.
    void addQuad(const std::shared_ptr<ArcFrame>& frame, const ArcMatrix& matrix,
                 const dais::ColorTransform* transform) override;
    /// Nothing on the bitmap path, for an item without a whole triangle, or for a destroyed graphic.
    void render(dais::Graphics& canvas, bool cameraAntialiasing) override;
    void reset() override;
    void dispose() override;
    int  get_numVertices() const override { return static_cast<int>(vertices.size() / 2); }
    int  get_numTriangles() const override { return static_cast<int>(indices.size() / 3); }

    /// Grows the rectangle to include (x, y) and returns it.
    static ArcRect* inflateBounds(ArcRect* bounds, double x, double y);

    std::shared_ptr<ArcDrawTrianglesItem> nextTyped;
    std::vector<double>                   vertices;
    std::vector<int>                      indices;
    std::vector<double>                   uvtData;
    std::vector<int>                      colors;
    int                                   verticesPosition = 0;
    int                                   indicesPosition = 0;
    int                                   colorsPosition = 0;
    /// Box of the vertices of the latest `addTriangles` call; kept until `dispose`.
    ArcRect* bounds = nullptr;
};

}  // namespace arc

/*
 * Collects meshes and frames as indexed triangles and draws them with one bitmap fill. Both ways
 * of adding append positions, texture coordinates and indices to shared lists, with each index
 * shifted past the vertices already there. A mesh is appended first and taken back if its box
 * misses the camera, while a frame from `addQuad` goes in without that test. The lists must grow
 * in step, because one index picks both a position and its texture coordinate.
 */
#include "arc/graphics/tile/ArcDrawTrianglesItem.h"

#include <algorithm>
#include <cmath>

#include "arc/ArcG.h"
#include "arc/graphics/ArcGraphic.h"
#include "arc/graphics/frames/ArcFrame.h"
#include "arc/math/ArcMatrix.h"
#include "arc/math/ArcPoint.h"
#include "arc/math/ArcRect.h"
#include "dais/display/Graphics.h"
#include "dais/geom/ColorTransform.h"

namespace arc {

void ArcDrawTrianglesItem::construct() {
    // `addTriangles` writes through this rectangle without a null check, so it has to exist before
    // the first mesh.
    bounds = ArcRect::get(0, 0, 0, 0);
    type = ArcDrawItemType::TRIANGLES;
}

// Moving the left or top edge widens the box by the same amount, so the opposite edge stays: x 10
// and width 5 with a point at 4 give x 4 and width 11, still ending at 15. The size is changed
// first because it needs the old edge.
ArcRect* ArcDrawTrianglesItem::inflateBounds(ArcRect* bounds, double x, double y) {
    if (x < bounds->x) {
        bounds->width += bounds->x - x;
        bounds->x = x;
    }
    if (y < bounds->y) {
        bounds->height += bounds->y - y;
        bounds->y = y;
    }
    if (x > bounds->x + bounds->width) bounds->width = x - bounds->x;
    if (y > bounds->y + bounds->height) bounds->height = y - bounds->y;
    return bounds;
}

void ArcDrawTrianglesItem::addTriangles(const std::vector<double>& vertices, const std::vector<int>& indices,
                                        const std::vector<double>& uvtData, const std::vector<int>* colors,
                                        ArcPoint* position, ArcRect* cameraBounds) {
    ArcPoint origin;
    ArcRect  game;
    game.set(0, 0, ArcG::width, ArcG::height);
    const ArcPoint* at = position != nullptr ? position : &origin;
    const ArcRect*  camera = cameraBounds != nullptr ? cameraBounds : &game;

    // An odd trailing coordinate has no partner and is dropped: 7 values give 6, which is 3
    // vertices.
    size_t incoming = vertices.size() - vertices.size() % 2;
    size_t oldLength = this->vertices.size();
    int    meshVertices = static_cast<int>(incoming / 2);
    // Read before the loop appends anything. With 4 vertices already in the item, a mesh index 2
    // becomes 6.
    int    firstVertex = get_numVertices();
    for (size_t i = 0; i < incoming; i += 2) {
        double x = at->get_x() + vertices[i], y = at->get_y() + vertices[i + 1];
        this->vertices.insert(this->vertices.end(), {x, y});
        if (i == 0) {
            // The first vertex starts a new box, so the box of the previous mesh does not leak
            // into this visibility test.
            bounds->set(x, y, 0, 0);
        } else {
            inflateBounds(bounds, x, y);
        }
    }
    // For a camera spanning 0 to 640, a box starting at x = 640 is dropped, as 640 > 640 is false.
    bool visible = bounds->x + bounds->width > camera->x && camera->x + camera->width > bounds->x &&
                   bounds->y + bounds->height > camera->y && camera->y + camera->height > bounds->y;
    if (!visible) {
        // Only positions have been appended so far, so cutting them back restores the item
        // completely.
        this->vertices.resize(oldLength);
    } else {
        // Copied without a length check: the caller must supply coordinates for each vertex, or
        // those of later meshes shift.
        this->uvtData.insert(this->uvtData.end(), uvtData.begin(), uvtData.end());
        for (int index : indices) this->indices.push_back(index + firstVertex);
        if (colored && colors != nullptr) {
            // At most one colour per vertex is taken; extra ones are ignored.
            size_t count = std::min(colors->size(), static_cast<size_t>(meshVertices));
            this->colors.insert(this->colors.end(), colors->begin(),
                                colors->begin() + static_cast<std::ptrdiff_t>(count));
            colorsPosition += static_cast<int>(count);
        }
        verticesPosition += static_cast<int>(incoming);
        indicesPosition += static_cast<int>(indices.size());
    }
    // Runs whether or not the mesh was kept, after the last read of both objects, and only on
    // those the caller passed in.
    if (position != nullptr) position->putWeak();
    if (cameraBounds != nullptr) cameraBounds->putWeak();
}

void ArcDrawTrianglesItem::addQuad(const std::shared_ptr<ArcFrame>& frame, const ArcMatrix& matrix,
                                   const dais::ColorTransform* transform) {
    ArcRect* region = frame->get_frame();
    ArcRect* uv = frame->uv;
    double   w = region->width, h = region->height;
    int      firstVertex = get_numVertices();
    double   corners[4][2] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    // `width` and `height` of `uv` are used here as the right and bottom coordinates, not as
    // sizes.
    double   texture[4][2] = {{uv->x, uv->y}, {uv->width, uv->y}, {uv->width, uv->height}, {uv->x, uv->height}};
    for (int k = 0; k < 4; ++k) {
        vertices.insert(vertices.end(), {matrix.transformX(corners[k][0], corners[k][1]),
                                         matrix.transformY(corners[k][0], corners[k][1])});
        uvtData.insert(uvtData.end(), {texture[k][0], texture[k][1]});
    }
    // The triangles share the diagonal from top left to bottom right. After 4 earlier vertices the
    // indices are 4, 5, 6, 6, 7, 4.
    for (int offset : {0, 1, 2, 2, 3, 0}) indices.push_back(firstVertex + offset);
    if (colored) {
        dais::ColorTransform none;
        const auto&          t = transform ? *transform : none;
        // Rounds to the nearest step and clamps: 0.5 gives 128 and 1.5 gives 255. Alpha goes in
        // the top byte, so alpha 0.5 with full colour packs to 0x80FFFFFF. Offsets are not
        // included.
        auto channel = [](double multiplier) { return std::clamp(int(std::floor(multiplier * 255 + 0.5)), 0, 255); };
        uint32_t color = uint32_t(channel(t.alphaMultiplier)) << 24 | uint32_t(channel(t.redMultiplier)) << 16 |
                         uint32_t(channel(t.greenMultiplier)) << 8 | uint32_t(channel(t.blueMultiplier));
        colors.insert(colors.end(), 4, static_cast<int>(color));
        colorsPosition += 4;
    }
    // The counters count list entries, not vertices or triangles: four corners are 8 coordinates.
    verticesPosition += 8;
    indicesPosition += 6;
}

void ArcDrawTrianglesItem::render(dais::Graphics& canvas, bool cameraAntialiasing) {
    if (!ArcG::renderTile || get_numTriangles() <= 0 || !hasDrawableGraphic()) return;
    canvas.beginBitmapFill(graphics->get_bitmap(), nullptr, true, cameraAntialiasing || antialiasing);
    // Only whole triangles: a trailing partial triple is left out.
    std::vector<int> whole(indices.begin(), indices.begin() + static_cast<std::ptrdiff_t>(get_numTriangles()) * 3);
    canvas.drawTriangles(vertices, &whole, &uvtData, dais::TriangleCulling::NONE);
    canvas.endFill();
    ArcDrawBaseItem::render(canvas, cameraAntialiasing);
}

void ArcDrawTrianglesItem::reset() {
    ArcDrawBaseItem::reset();
    nextTyped = nullptr;
    // All lists and counters restart together, so the next mesh gets indices counted from 0.
    vertices.clear();
    indices.clear();
    uvtData.clear();
    colors.clear();
    verticesPosition = indicesPosition = colorsPosition = 0;
}

void ArcDrawTrianglesItem::dispose() {
    ArcDrawBaseItem::dispose();
    nextTyped = nullptr;
    vertices.clear();
    indices.clear();
    uvtData.clear();
    colors.clear();
    // From here on `addTriangles` must not be called, as it writes through `bounds`.
    bounds = nullptr;
}

}  // namespace arc

/*
 * Groups consecutive draws that share a graphic and settings into one batch, then replays the
 * batches in the order they were opened. A drawing call asks startQuadBatch or startTrianglesBatch
 * for an item; these return the current item if it matches, or take another and append it through
 * link. Each queued item sits on two lists: next gives the draw order, nextTyped chains items of
 * one kind. render walks the first list, and clearDrawStack recycles through the second, so it has
 * to run between frames or old batches would be drawn again. With ArcG::renderBlit set,
 * drawPixels, copyPixels and drawTriangles write to the buffer at once and queue nothing.
 */
#include "arc/ArcCamera.h"

#include "arc/ArcG.h"
#include "arc/graphics/ArcGraphic.h"
#include "arc/graphics/frames/ArcFrame.h"
#include "arc/graphics/tile/ArcDrawQuadsItem.h"
#include "arc/graphics/tile/ArcDrawTrianglesItem.h"
#include "arc/math/ArcMatrix.h"
#include "arc/math/ArcPoint.h"
#include "arc/math/ArcRect.h"
#include "arc/util/ArcColorTransformUtil.h"
#include "dais/display/BitmapData.h"
#include "dais/display/Graphics.h"
#include "dais/display/Sprite.h"
#include "lang/Num.h"

// The camera's draw stack: this frame's batches of quads and triangles, the free lists of spent batches that all
// cameras share, and the drawing calls that fill them (or, on the blit method, draw into the buffer).

namespace arc {

ArcDrawQuadsItem* ArcCamera::startQuadBatch(const std::shared_ptr<ArcGraphic>& graphic, bool colored,
                                            bool hasColorOffsets, std::optional<dais::BlendMode> blend, bool smoothing,
                                            const std::shared_ptr<ArcGraphicsShader>& shader) {
    // The newest quad item is the current one exactly when the last draw joined it. Blend codes are all equal, so
    // `blend` alone separates batches by blend mode.
    ArcDrawQuadsItem* head = _headTiles.get();
    // Joining an older quad batch would change what lies on top. Quads, then triangles, then quads
    // of the same graphic give three batches, because the triangles became the current item in
    // between.
    if (head && _currentDrawItem.get() == head && head->graphics == graphic && head->colored == colored &&
        head->hasColorOffsets == hasColorOffsets && head->blend == blend && head->antialiasing == smoothing &&
        head->shader == shader) {
        return head;
    }
    return newQuadBatch(graphic, colored, hasColorOffsets, blend, smoothing, shader);
}

// Opens a batch without looking for a match. The settings stored here are the ones startQuadBatch
// compares on the next draw, so a new setting has to be added in both places.
ArcDrawQuadsItem* ArcCamera::newQuadBatch(const std::shared_ptr<ArcGraphic>& graphic, bool colored,
                                          bool hasColorOffsets, std::optional<dais::BlendMode> blend, bool smoothing,
                                          const std::shared_ptr<ArcGraphicsShader>& shader) {
    int                               code = ArcDrawBaseItem::blendToInt(blend);
    std::shared_ptr<ArcDrawQuadsItem> item;
    if (_storageTilesHead) {
        item = _storageTilesHead;
        // The link is read before reset, so the rest of the free list is kept whatever reset does
        // to the item.
        _storageTilesHead = item->nextTyped;
        item->reset();
    } else {
        item = lang::make<ArcDrawQuadsItem>();
    }
    item->graphics = graphic;
    item->antialiasing = smoothing;
    item->colored = colored;
    item->hasColorOffsets = hasColorOffsets;
    item->blending = code;
    item->blend = blend;
    item->shader = shader;
    // Newest first: _headTiles has to be this item once link makes it current, since
    // startQuadBatch compares the two pointers.
    item->nextTyped = _headTiles;
    _headTiles = item;
    // The stack holds a shared reference from here on, which keeps the raw pointer returned below
    // valid while the item is queued.
    link(item);
    return item.get();
}

std::shared_ptr<ArcDrawTrianglesItem> ArcCamera::startTrianglesBatch(const std::shared_ptr<ArcGraphic>& graphic,
                                                                     bool smoothing, bool colored,
                                                                     std::optional<dais::BlendMode> blend) {
    int code = ArcDrawBaseItem::blendToInt(blend);
    // A current item of the triangles type is also _headTriangles, because getNewDrawTrianglesItem
    // sets both together and clearDrawStack empties both. That is why the head is read without a
    // null check of its own.
    if (_currentDrawItem && _currentDrawItem->type == ArcDrawItemType::TRIANGLES &&
        _headTriangles->graphics == graphic && _headTriangles->antialiasing == smoothing &&
        _headTriangles->colored == colored && _headTriangles->blending == code) {
        return _headTriangles;
    }
    return getNewDrawTrianglesItem(graphic, smoothing, colored, blend);
}

// Takes a spent item from the shared free list if there is one and allocates otherwise, then puts
// it at the front of the triangles list and at the end of the draw stack.
std::shared_ptr<ArcDrawTrianglesItem> ArcCamera::getNewDrawTrianglesItem(const std::shared_ptr<ArcGraphic>& graphic,
                                                                         bool smoothing, bool colored,
                                                                         std::optional<dais::BlendMode> blend) {
    std::shared_ptr<ArcDrawTrianglesItem> item;
    if (_storageTrianglesHead) {
        item = _storageTrianglesHead;
        _storageTrianglesHead = item->nextTyped;
        item->reset();
    } else {
        item = lang::make<ArcDrawTrianglesItem>();
    }
    item->graphics = graphic;
    item->antialiasing = smoothing;
    item->colored = colored;
    item->blending = ArcDrawBaseItem::blendToInt(blend);
    item->nextTyped = _headTriangles;
    _headTriangles = item;
    link(item);
    return item;
}

// Appends to the draw stack. The head is set only when the stack is empty; after that the previous
// current item points to the new one, so batches A, B, C are rendered in that order.
void ArcCamera::link(const std::shared_ptr<ArcDrawBaseItem>& item) {
    if (!_headOfDrawStack) _headOfDrawStack = item;
    if (_currentDrawItem) _currentDrawItem->next = item;
    _currentDrawItem = item;
}

void ArcCamera::drawPixels(const std::shared_ptr<ArcFrame>& frame, const std::shared_ptr<dais::BitmapData>& pixels,
                           const dais::Matrix& matrix, const dais::ColorTransform* transform,
                           std::optional<dais::BlendMode> blend, bool smoothing,
                           const std::shared_ptr<ArcGraphicsShader>& shader) {
    if (ArcG::renderBlit) {
        if (!buffer || !pixels) return;
        // Works on a copy, since the caller's matrix is const and the camera's own placement still
        // has to be added to it.
        _helperMatrix->copyFrom(matrix);
        if (_useBlitMatrix) {
            _helperMatrix->concat(*_blitMatrix);
            buffer->draw(*pixels, &*_helperMatrix, nullptr, nullptr, smoothing || _antialiasing);
        } else {
            // Without a blit matrix the camera adds only a shift: a picture at x 100 with
            // viewOffsetX 20 lands at 80 in the buffer.
            _helperMatrix->translate(-viewOffsetX, -viewOffsetY);
            buffer->draw(*pixels, &*_helperMatrix, nullptr, nullptr, smoothing || _antialiasing);
        }
        return;
    }
    if (!frame) return;
    // A null transform leaves both flags false. The flags are part of the batch match, so a quad
    // that needs colour multipliers or offsets does not join a batch opened without them.
    bool colored = transform && ArcColorTransformUtil::hasRGBMultipliers(*transform);
    bool hasOffsets = transform && ArcColorTransformUtil::hasRGBAOffsets(*transform);
    startQuadBatch(frame->parent, colored, hasOffsets, blend, smoothing, shader)
        ->addQuad(frame, static_cast<const ArcMatrix&>(matrix), transform);
}

// Shortcut for a quad that has scale, position and alpha but no rotation and no colour transform,
// so both colour flags are false. The frame must not be null, as its parent is read at once.
void ArcCamera::drawPlainQuad(const std::shared_ptr<ArcFrame>& frame, double a, double d, double tx, double ty,
                              double alpha, std::optional<dais::BlendMode> blend, bool smoothing,
                              const std::shared_ptr<ArcGraphicsShader>& shader) {
    startQuadBatch(frame->parent, false, false, blend, smoothing, shader)->addPlainQuad(*frame, a, d, tx, ty, alpha);
}

void ArcCamera::copyPixels(const std::shared_ptr<ArcFrame>& frame, const std::shared_ptr<dais::BitmapData>& pixels,
                           const dais::Rectangle* sourceRect, const dais::Point& destPoint,
                           const dais::ColorTransform* transform, std::optional<dais::BlendMode> blend, bool smoothing,
                           const std::shared_ptr<ArcGraphicsShader>& shader) {
    if (ArcG::renderBlit) {
        if (!buffer) return;
        if (pixels) {
            if (_useBlitMatrix) {
                // The helper matrix is shared by the drawing calls and still holds the values of
                // the last one, so it is cleared before the position and then the blit matrix are
                // applied.
                _helperMatrix->identity();
                _helperMatrix->translate(destPoint.x, destPoint.y);
                _helperMatrix->concat(*_blitMatrix);
                buffer->draw(*pixels, &*_helperMatrix, nullptr, nullptr, smoothing || _antialiasing);
            } else {
                // The view offset is turned into an integer before it is subtracted, so a
                // destination on whole pixels stays on whole pixels.
                _helperPoint = dais::Point(destPoint.x - lang::num::toInt(viewOffsetX),
                                           destPoint.y - lang::num::toInt(viewOffsetY));
                buffer->copyPixels(*pixels, sourceRect ? *sourceRect : pixels->get_rect(), *_helperPoint, nullptr,
                                   nullptr, true);
            }
        } else if (frame) {
            frame->paint(buffer, &destPoint, true);
        }
        return;
    }
    if (!frame) return;
    _helperMatrix->identity();
    // The quad goes to the destination plus the frame's own offset: destination (100, 50) with
    // offset (2, 3) gives (102, 53). The view offset is not subtracted here as it is when
    // blitting.
    _helperMatrix->translate(destPoint.x + frame->offset->get_x(), destPoint.y + frame->offset->get_y());
    bool colored = transform && ArcColorTransformUtil::hasRGBMultipliers(*transform);
    bool hasOffsets = transform && ArcColorTransformUtil::hasRGBAOffsets(*transform);
    startQuadBatch(frame->parent, colored, hasOffsets, blend, smoothing, shader)
        ->addQuad(frame, *_helperMatrix, transform);
}

void ArcCamera::drawTriangles(const std::shared_ptr<ArcGraphic>& graphic, const std::vector<double>& vertices,
                              const std::vector<int>& indices, const std::vector<double>& uvtData,
                              const std::vector<int>* colors, ArcPoint* position, std::optional<dais::BlendMode> blend,
                              bool repeat, bool smoothing) {
    if (ArcG::renderBlit) {
        drawTrianglesBlit(graphic, vertices, indices, uvtData, position, repeat, smoothing);
        return;
    }
    // Sets the camera's area, from (0, 0) to its width and height, which addTriangles receives
    // along with the vertices.
    _bounds->set(0, 0, _width, _height);
    // A null and an empty colour list both count as uncoloured, so they can share a batch.
    bool colored = colors && !colors->empty();
    startTrianglesBatch(graphic, smoothing, colored, blend)
        ->addTriangles(vertices, indices, uvtData, colors, position, _bounds);
}

// Moves the vertices to their position, skips the draw if their bounds miss the camera's area, and
// otherwise fills the triangles into a helper sprite that is then drawn into the buffer.
void ArcCamera::drawTrianglesBlit(const std::shared_ptr<ArcGraphic>& graphic, const std::vector<double>& vertices,
                                  const std::vector<int>& indices, const std::vector<double>& uvtData,
                                  ArcPoint* position, bool repeat, bool smoothing) {
    // Scratch objects from the pools, overwritten by each call.
    // NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
    static ArcPoint* renderPoint = ArcPoint::get();
    static ArcRect*  renderRect = ArcRect::get();
    // NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)
    static std::vector<double> drawVertices;
    if (!position) position = renderPoint->set(0, 0);
    _bounds->set(0, 0, _width, _height);
    drawVertices.clear();
    // Vertices are x, y pairs, and an odd value at the end is ignored. With position (10, 20), the
    // vertices 0, 0, 30, 0, 0, 40 become (10, 20), (40, 20) and (10, 60).
    for (size_t i = 0; i + 1 < vertices.size(); i += 2) {
        double vx = position->get_x() + vertices[i];
        double vy = position->get_y() + vertices[i + 1];
        drawVertices.push_back(vx);
        drawVertices.push_back(vy);
        if (i == 0) {
            // The first vertex starts the bounds as an empty rectangle at that point. Starting
            // from (0, 0) instead would draw the origin into the bounds of every shape.
            renderRect->set(vx, vy, 0, 0);
        } else {
            ArcDrawTrianglesItem::inflateBounds(renderRect, vx, vy);
        }
    }
    // Has to come after the loop, which reads the point for each vertex.
    position->putWeak();
    if (!_bounds->overlaps(renderRect) || !graphic || !buffer) {
        drawVertices.clear();
        return;
    }
    if (!_trianglesSprite) _trianglesSprite = lang::make<dais::Sprite>();
    dais::Graphics& g = *_trianglesSprite->get_graphics();
    // The sprite is kept between calls, so the shape of the last call is removed first.
    g.clear();
    g.beginBitmapFill(graphic->get_bitmap(), nullptr, repeat, smoothing);
    g.drawTriangles(drawVertices, &indices, &uvtData);
    g.endFill();
    if (!_helperMatrix || !_blitMatrix) return;
    if (_useBlitMatrix) {
        // Copied rather than concatenated as in drawPixels, because the vertices already include
        // their position and only the camera's part is left to apply.
        _helperMatrix->copyFrom(*_blitMatrix);
    } else {
        _helperMatrix->identity();
        _helperMatrix->translate(-viewOffsetX, -viewOffsetY);
    }
    buffer->draw(*_trianglesSprite, &*_helperMatrix);
}

// Draws the queued batches from oldest to newest, so later ones cover earlier ones. The stack is
// left as it is, and without a canvas nothing happens.
void ArcCamera::render() {
    if (!canvas) return;
    dais::Graphics& graphics = *canvas->get_graphics();
    for (ArcDrawBaseItem* item = _headOfDrawStack.get(); item; item = item->next.get()) {
        item->render(graphics, _antialiasing);
    }
}

// Moves this frame's items to the free lists. Each queued item is on one of the two typed lists,
// so emptying both covers the whole draw stack.
void ArcCamera::clearDrawStack() {
    while (_headTiles) {
        std::shared_ptr<ArcDrawQuadsItem> item = _headTiles;
        _headTiles = item->nextTyped;
        item->reset();
        // Batches opened as A, then B are listed as B, A and stored in that order, which leaves A
        // on top. The next camera to open a quad batch gets A first.
        item->nextTyped = _storageTilesHead;
        _storageTilesHead = item;
    }
    while (_headTriangles) {
        std::shared_ptr<ArcDrawTrianglesItem> item = _headTriangles;
        _headTriangles = item->nextTyped;
        item->reset();
        item->nextTyped = _storageTrianglesHead;
        _storageTrianglesHead = item;
    }
    // Dropped together: a current item left behind would already be on a free list, and the next
    // link call would chain a new batch to it.
    _currentDrawItem = nullptr;
    _headOfDrawStack = nullptr;
    _headTiles = nullptr;
    _headTriangles = nullptr;
}

}  // namespace arc

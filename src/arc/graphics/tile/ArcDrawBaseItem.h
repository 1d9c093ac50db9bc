#pragma once

#include <memory>
#include <optional>

#include "arc/graphics/tile/ArcDrawItemType.h"
#include "dais/display/BlendMode.h"
#include "lang/Object.h"

namespace dais {
class Graphics;
struct ColorTransform;
}  // namespace dais

namespace arc {

class ArcFrame;
class ArcGraphic;
class ArcMatrix;

/// A batch of one camera's drawing, rendered at the end of the frame with one platform draw call. The camera
/// links its items through `next` (drawing order) and each kind's `nextTyped` (its list of this frame's items of
/// that kind, newest first, or the shared list of spent items), takes spent items back after `reset`, and decides
/// which item a draw joins by the batch properties below.
///
/// `render` takes what it needs of the camera: the graphics of the camera's canvas and the camera's smoothing flag.
class ArcDrawBaseItem : public lang::Object {
public:
    static constexpr const char* CLASS_NAME = "arc.graphics.tile.ArcDrawBaseItem";

    /// Items that issued a platform draw since the frame's draw pass set it to 0.
    static int get_drawCalls() { return drawCalls; }
    static int set_drawCalls(int value) { return drawCalls = value; }
    /// 0 for every blend mode: only `blend` itself separates batches by blend mode.
    static int blendToInt(std::optional<dais::BlendMode> blend) {
        (void)blend;
        return 0;
    }

    /// Ready for reuse: no graphic, no smoothing, unlinked. The other batch properties are set again by the taker.
    virtual void reset();
    /// Ends the item's life; it is not filled or rendered again.
    virtual void dispose();
    /// Counts one draw call; each kind calls it after its platform draw.
    virtual void render(dais::Graphics& canvas, bool cameraAntialiasing);
    virtual void addQuad(const std::shared_ptr<ArcFrame>& frame, const ArcMatrix& matrix,
                         const dais::ColorTransform* transform);
    virtual int  get_numVertices() const { return 0; }
    virtual int  get_numTriangles() const { return 0; }

    std::shared_ptr<ArcDrawBaseItem> next;
    std::shared_ptr<ArcGraphic>      graphics;
    bool                             antialiasing = false;
    bool                             colored = false;
    bool                             hasColorOffsets = false;
    int                              blending = 0;
    std::optional<dais::BlendMode>   blend;
    std::optional<ArcDrawItemType>   type;

protected:
    /// Whether a graphic can still be drawn: a destroyed or pixel-less graphic never is.
    bool hasDrawableGraphic() const;

private:
    // Counts the draw calls of a frame; the game root clears it every frame.
    // NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
    static inline int drawCalls = 0;
    // NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)
};

}  // namespace arc

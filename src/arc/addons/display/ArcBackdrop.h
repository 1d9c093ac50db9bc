#pragma once

#include <memory>
#include <vector>

#include "arc/ArcSprite.h"
#include "arc/util/ArcSignal.h"
#include "lang/Connection.h"

namespace arc {

/// A sprite that repeats one image edge to edge on either axis or both, with optional spacing, so that it covers
/// the view however far it moves. On the tile method the copy positions are computed once per load, scale change
/// or game resize and every copy becomes a quad of one batch per camera.
class ArcBackdrop : public ArcSprite {
public:
    static constexpr const char* CLASS_NAME = "arc.addons.display.ArcBackdrop";

    ArcBackdrop() = default;
    ~ArcBackdrop() override;

protected:
    friend struct lang::MakeAccess;
    void construct(const ArcGraphicSource& graphic = nullptr, double scrollX = 1, double scrollY = 1,
                   bool repeatX = true, bool repeatY = true, int spaceX = 0, int spaceY = 0);

public:
    /// Repeats the whole image of the source; the other loading arguments are ignored.
    ArcSprite*                loadGraphic(const ArcGraphicSource& graphic, bool animated = false, int frameWidth = 0,
                                          int frameHeight = 0, bool unique = false, const Key& key = std::nullopt) override;
    ArcBackdrop*              loadFrame(const std::shared_ptr<ArcFrame>& frame);
    std::shared_ptr<ArcFrame> setTileFrame(const std::shared_ptr<ArcFrame>& frame);
    /// Rebuilds the copy list (tile method) or the painted bitmap (blit method).
    void regenGraphic();
    void draw() override;
    /// Listener of the game's resize: rebuilds.
    void onGameResize(int width, int height);
    void onDestroy() override;

    int get_numTiles() const { return _numTiles; }
    /// Copy offsets relative to the pattern's start, x and y per copy.
    const std::vector<double>& get_tileInfo() const { return _tileInfo; }
    /// The start of the pattern in the last camera drawn.
    const dais::Point& get_patternStart() const { return _ppoint; }

    /// Enlarges each copy by one screen pixel so no seams show between copies.
    bool useScaleHack = true;

private:
    void scaleCallback(ArcPoint* point);
    void setSteps(const std::shared_ptr<ArcFrame>& frame);

    dais::Point               _ppoint;
    int                       _scrollW = 0;
    int                       _scrollH = 0;
    bool                      _repeatX = false;
    bool                      _repeatY = false;
    int                       _spaceX = 0;
    int                       _spaceY = 0;
    std::shared_ptr<ArcFrame> _tileFrame;
    std::vector<double>       _tileInfo;
    int                       _numTiles = 0;
    /// The callback point that replaced the sprite's pooled scale point; owned here.
    std::shared_ptr<ArcPoint> _scalePoint;
    /// The game-resized handler; cut by destroy, or with a backdrop dropped without it.
    lang::Connection _gameResized;
};

}  // namespace arc

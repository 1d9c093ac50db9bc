#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "arc/graphics/ArcGraphicSource.h"
#include "arc/math/ArcColor.h"
#include "lang/Object.h"

namespace dais {
class BitmapData;
class Event;
class Sprite;
}  // namespace dais

namespace lang {
class Class;
}  // namespace lang

namespace arc {

class ArcFrame;
class ArcGraphic;
class ArcPoint;
class ArcRect;

/// The graphic cache, `ArcG::bitmap`: the one map from string keys to graphics through which every bitmap the
/// program draws is loaded, shared and freed. Walks over the cache visit the graphics in the order they were
/// filed, over a snapshot of the keys, so graphics may leave the cache during a walk. Nothing here throws.
class BitmapFrontEnd : public lang::Object {
public:
    static constexpr const char* CLASS_NAME = "arc.system.frontEnds.BitmapFrontEnd";
    using Key = std::optional<std::string>;

protected:
    friend struct lang::MakeAccess;
    /// Makes the drawing sprite, which no reset replaces.
    void construct();

public:
    // lookups and keys
    /// The cached graphic of a source: a graphic itself (a copy with `unique`), the graphic of a bitmap, or of an
    /// asset key; null for a null source or an asset that is no image. A bitmap class counts as its name here.
    std::shared_ptr<ArcGraphic> add(const ArcGraphicSource& graphic, bool unique = false,
                                    const Key& key = std::nullopt);
    /// Stores the graphic under its key, replacing whatever was stored there.
    std::shared_ptr<ArcGraphic> addGraphic(const std::shared_ptr<ArcGraphic>& graphic);
    std::shared_ptr<ArcGraphic> get(const std::string& key) const;
    bool                        checkCache(const std::string& key) const { return get(key) != nullptr; }
    /// A graphic of a bitmap of that size filled with the colour (`ArcGraphic::fromRectangle`).
    std::shared_ptr<ArcGraphic> create(int width, int height, ArcColor color, bool unique = false,
                                       const Key& key = std::nullopt);
    /// The user key when given, else the system key; a unique key instead when `unique` or when both are empty.
    std::string generateKey(const Key& systemKey, const Key& userKey, bool unique = false);
    /// `baseKey` (default "pixels") when free, else the base followed by the next number of one counter shared by
    /// all bases that only grows.
    std::string getUniqueKey(const Key& baseKey = std::nullopt);
    /// The key followed by "_Region:x_y_w_h", "_FrameSize:x_y", "_Spaces:x_y" and "_Border:x_y" for the parts given.
    std::string getKeyWithSpacesAndBorders(const std::string& key, const ArcPoint* frameSize = nullptr,
                                           const ArcPoint* frameSpacing = nullptr,
                                           const ArcPoint* frameBorder = nullptr,
                                           const ArcRect*  region = nullptr) const;
    std::string getKeyForClass(const lang::Class* source) const;
    /// The key of a cached graphic holding this very bitmap object, or empty.
    Key findKeyForBitmap(const std::shared_ptr<dais::BitmapData>& bitmap) const;

    // removal
    /// Takes the graphic out under its key (when it has one) and destroys it, `persist` or not.
    void remove(const std::shared_ptr<ArcGraphic>& graphic);
    void removeByKey(const Key& key);
    /// Drops the key from the map and from the platform's asset cache without destroying anything.
    void removeKey(const Key& key);
    /// Frees the graphic when its count is exactly 0 and it is not `persist`.
    void removeIfNoUse(const std::shared_ptr<ArcGraphic>& graphic);

    // clean-ups
    /// At every state switch: frees every graphic that is not `persist` with a count of 0 or below.
    void clearCache();
    /// As `clearCache`, but keeps graphics whose `destroyOnNoUse` is false.
    void clearUnused();
    /// Frees every graphic, `persist` or not, and the white frame; the unique-key counter keeps its value.
    void reset();

    // reloading
    void dumpCache();
    void undumpCache();
    /// At every stage resize: reloads dumped graphics.
    void onContext();
    /// When the asset library changes: every graphic with a reload source takes a freshly loaded bitmap.
    void onAssetsReload(dais::Event* event = nullptr);

    /// The frame of a persistent 10 x 10 opaque white graphic, made on first read.
    std::shared_ptr<ArcFrame> get_whitePixel();
    /// The largest texture side the GL context accepts; 0 without a context.
    int get_maxTextureSize() const;
    /// The off-screen sprite through which vector shapes are drawn into bitmaps (`ArcSpriteUtil`): one for the
    /// cache's whole life, so one for the engine's run; it goes with the cache at the engine's teardown.
    const std::shared_ptr<dais::Sprite>& get_drawingSprite() const { return _drawingSprite; }

private:
    friend struct BitmapFrontEndTestAccess;

    int _lastUniqueKeyIndex = 0;

    struct Entry {
        std::shared_ptr<ArcGraphic> graphic;
        uint64_t                    order;
    };
    std::vector<std::string> keysSnapshot() const;

    std::unordered_map<std::string, Entry> _cache;
    std::map<uint64_t, std::string>        _order;
    uint64_t                               _nextOrder = 0;
    std::shared_ptr<ArcFrame>              _whitePixel;
    std::shared_ptr<dais::Sprite>          _drawingSprite;
};
}  // namespace arc

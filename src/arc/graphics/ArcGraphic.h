#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "arc/graphics/frames/ArcFrameCollectionType.h"
#include "arc/math/ArcColor.h"
#include "arc/util/IArcDestroyable.h"
#include "lang/Object.h"

namespace dais {
class BitmapData;
}

namespace lang {
class Class;
}  // namespace lang

namespace arc {

class ArcAtlasFrames;
class ArcFrame;
class ArcFramesCollection;
class ArcGraphicsShader;
class ArcImageFrame;
class ArcPoint;

/// One bitmap as the engine shares it: the pixels, the key the graphic cache (`ArcG::bitmap`) holds it under, a
/// count of its users, the rules that free it, its reload source, its default shader and the frame collections
/// cut from it, filed by kind. Users raise `useCount` while they hold it and lower it when they let go.
///
/// Factories take, after the source, Unique (a key no cached graphic holds and a private copy of the bitmap),
/// Key (replaces the built key) and Cache (false: an unfiled graphic with no key). Nothing here throws or logs.
class ArcGraphic : public lang::Object, public IArcDestroyable {
public:
    static constexpr const char* CLASS_NAME = "arc.graphics.ArcGraphic";
    using Key = std::optional<std::string>;
    using Collections = std::vector<std::shared_ptr<ArcFramesCollection>>;

    // A setting a program may change; read when a graphic is made.
    // NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
    /// `persist` of every graphic whose construction is not given one (all factory-made graphics); false at start-up.
    static inline bool defaultPersist = false;
    // NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

    // factories
    /// The graphic of an image asset; null when the asset cannot be loaded (nothing is filed then).
    static std::shared_ptr<ArcGraphic> fromAssetKey(const std::string& source, bool unique = false,
                                                    const Key& key = std::nullopt, bool cache = true);
    /// The graphic of a bitmap class, keyed by its full name; the class is instantiated only on a cache miss.
    static std::shared_ptr<ArcGraphic> fromClass(const lang::Class* source, bool unique = false,
                                                 const Key& key = std::nullopt, bool cache = true);
    /// The same bitmap object handed in again finds the graphic that holds it; a bitmap of no graphic gets a
    /// unique key from "pixels".
    static std::shared_ptr<ArcGraphic> fromBitmapData(const std::shared_ptr<dais::BitmapData>& bitmap,
                                                      bool unique = false, const Key& key = std::nullopt,
                                                      bool cache = true);
    /// The source itself, or with `unique` a new cached graphic on a copy of its bitmap.
    static std::shared_ptr<ArcGraphic> fromGraphic(const std::shared_ptr<ArcGraphic>& source, bool unique = false,
                                                   const Key& key = std::nullopt);
    static std::shared_ptr<ArcGraphic> fromFrames(const std::shared_ptr<ArcFramesCollection>& source,
                                                  bool unique = false, const Key& key = std::nullopt);
    /// A graphic of the frame's pixels as shown, keyed "<graphic key>:<frame name>".
    static std::shared_ptr<ArcGraphic> fromFrame(const std::shared_ptr<ArcFrame>& source, bool unique = false,
                                                 const Key& key = std::nullopt, bool cache = true);
    /// A bitmap of the size filled with the colour, keyed "16x16:-1" (width, height, signed colour).
    static std::shared_ptr<ArcGraphic> fromRectangle(int width, int height, ArcColor color, bool unique = false,
                                                     const Key& key = std::nullopt);
    /// A new graphic on the bitmap (a copy with `unique`), filed under `key` when `cache`.
    static std::shared_ptr<ArcGraphic> createGraphic(const std::shared_ptr<dais::BitmapData>& bitmap, const Key& key,
                                                     bool unique = false, bool cache = true);
    /// A copy of the bitmap when `unique`, else the bitmap itself.
    static std::shared_ptr<dais::BitmapData> getBitmap(const std::shared_ptr<dais::BitmapData>& bitmap,
                                                       bool                                     unique = false);
    /// A new instance of a bitmap class, or null when it is not a bitmap.
    static std::shared_ptr<dais::BitmapData> bitmapOfClass(const lang::Class* type);
    /// The image asset loaded past the platform's asset cache; null when the asset is missing or no image.
    static std::shared_ptr<dais::BitmapData> bitmapOfAsset(const std::string& key);

protected:
    friend struct lang::MakeAccess;
    /// Not filed in the cache (the factories file it). `persist` defaults to `defaultPersist`.
    void construct(const Key& key, std::shared_ptr<dais::BitmapData> bitmap,
                   std::optional<bool> persist = std::nullopt);

public:
    // pixels
    const std::shared_ptr<dais::BitmapData>& get_bitmap() const { return _bitmap; }
    /// A null bitmap is refused (nothing changes); otherwise it becomes the bitmap and its size is copied.
    std::shared_ptr<dais::BitmapData> set_bitmap(std::shared_ptr<dais::BitmapData> value);

    // use and freeing
    int get_useCount() const { return _useCount; }
    /// At 0 or below, with `destroyOnNoUse` and not `persist`, the graphic leaves the cache and is destroyed.
    int  set_useCount(int value);
    bool get_destroyOnNoUse() const { return _destroyOnNoUse; }
    /// Turning it on for a cached, unused graphic that is not `persist` frees it at once.
    bool set_destroyOnNoUse(bool value);
    /// Whether the graphic has a reload source.
    bool get_canBeDumped() const { return assetsClass != nullptr || assetsKey.has_value(); }
    /// Whether `destroy` has run: such a graphic has no bitmap and must not be drawn.
    bool isDestroyed() const { return _destroyed; }

    // frames
    /// The single-image collection of the whole bitmap, made on first read.
    std::shared_ptr<ArcImageFrame> get_imageFrame();
    /// The first filed atlas collection with border (0, 0), or null.
    std::shared_ptr<ArcAtlasFrames> get_atlasFrames();
    /// This graphic's collections of that kind in filing order; an empty list is made and filed when there is none.
    Collections& getFramesCollections(const ArcFrameCollectionType& type);
    /// Files the collection under its kind; a collection without a kind is not filed.
    void addFrameCollection(const std::shared_ptr<ArcFramesCollection>& collection);
    /// A new empty frame of this graphic with that source size, filed nowhere; a weak size is put back.
    std::shared_ptr<ArcFrame> getEmptyFrame(ArcPoint* size);

    // reloading
    /// A freshly loaded bitmap from `assetsClass`, else `assetsKey` (a copy when `unique`); null without one.
    std::shared_ptr<dais::BitmapData> getBitmapFromSystem() const;
    /// Does nothing: bitmaps are never released to be reloaded later.
    void dump() {}
    void undump();
    void onContext();
    void onAssetsReload();

    void onDestroy() override;

    /// Key in the graphic cache; empty for a graphic made outside the cache.
    Key                                           key;
    int                                           width = 0;
    int                                           height = 0;
    Key                                           assetsKey;
    const lang::Class*                            assetsClass = nullptr;
    bool                                          persist = false;
    bool                                          isDumped = false;
    std::shared_ptr<ArcGraphicsShader>            shader;
    std::map<ArcFrameCollectionType, Collections> frameCollections;
    std::vector<ArcFrameCollectionType>           frameCollectionTypes;
    /// The bitmap is a private copy; reloads hand it a fresh copy as well.
    bool unique = false;

private:
    std::shared_ptr<dais::BitmapData> _bitmap;
    std::shared_ptr<ArcImageFrame>    _imageFrame;
    int                               _useCount = 0;
    bool                              _destroyOnNoUse = true;
    bool                              _destroyed = false;
};
}  // namespace arc

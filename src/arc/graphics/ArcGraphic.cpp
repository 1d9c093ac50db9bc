/*
 * Builds graphics from assets, classes, bitmaps, frames and plain colours, and manages their
 * sharing, reloading and destruction. A cached factory typically works out a key through
 * ArcG::bitmap, returns the graphic already filed under it, and otherwise obtains pixels and
 * passes them to createGraphic. ArcG::bitmap therefore has to exist before these paths run.
 * Graphics made from an asset or class remember that origin, from which their pixels can be
 * fetched again. Use counts and the destroy-on-no-use flag decide when the cache is asked to
 * remove a graphic, and onDestroy releases its pixels and frame collections.
 */
#include "arc/graphics/ArcGraphic.h"

#include "arc/ArcG.h"
#include "arc/graphics/BitmapFrontEnd.h"
#include "arc/graphics/frames/ArcAtlasFrames.h"
#include "arc/graphics/frames/ArcFrame.h"
#include "arc/graphics/frames/ArcFramesCollection.h"
#include "arc/graphics/frames/ArcImageFrame.h"
#include "arc/graphics/tile/ArcGraphicsShader.h"
#include "arc/math/ArcPoint.h"
#include "arc/math/ArcRect.h"
#include "arc/util/ArcDestroyUtil.h"
#include "dais/display/BitmapData.h"
#include "dais/utils/Assets.h"
#include "lang/Class.h"
#include "lang/Num.h"

namespace arc {

// factories

std::shared_ptr<dais::BitmapData> ArcGraphic::bitmapOfAsset(const std::string& key) {
    if (!dais::Assets::exists(key)) return nullptr;
    return dais::Assets::getBitmapData(key, false);
}

std::shared_ptr<dais::BitmapData> ArcGraphic::bitmapOfClass(const lang::Class* type) {
    if (type == nullptr) return nullptr;
    return type->createAs<dais::BitmapData>();
}

// A unique graphic gets its own clone, so drawing into it leaves the source bitmap alone.
// Otherwise the same bitmap object is shared. Null stays null either way.
std::shared_ptr<dais::BitmapData> ArcGraphic::getBitmap(const std::shared_ptr<dais::BitmapData>& bitmap, bool unique) {
    if (unique && bitmap) return bitmap->clone();
    return bitmap;
}

std::shared_ptr<ArcGraphic> ArcGraphic::createGraphic(const std::shared_ptr<dais::BitmapData>& bitmap, const Key& key,
                                                      bool unique, bool cache) {
    // A graphic without pixels could only fail later, when it is cut or drawn: refuse it here.
    if (!bitmap) return nullptr;
    auto pixels = getBitmap(bitmap, unique);
    // An uncached graphic carries no key, even when the caller passed one, and is not registered
    // with the cache.
    if (!cache) return lang::make<ArcGraphic>(std::nullopt, pixels);
    auto graphic = lang::make<ArcGraphic>(key, pixels);
    graphic->unique = unique;
    ArcG::bitmap->addGraphic(graphic);
    return graphic;
}

std::shared_ptr<ArcGraphic> ArcGraphic::fromAssetKey(const std::string& source, bool unique, const Key& key,
                                                     bool cache) {
    if (!cache) return createGraphic(bitmapOfAsset(source), key, unique, false);
    std::string builtKey = ArcG::bitmap->generateKey(source, key, unique);
    // Looking the key up first avoids loading the asset again when a graphic for it is already
    // filed.
    if (auto found = ArcG::bitmap->get(builtKey)) return found;
    auto bitmap = bitmapOfAsset(source);
    if (!bitmap) return nullptr;
    auto graphic = createGraphic(bitmap, builtKey, unique);
    // The asset id is kept so that getBitmapFromSystem can fetch the pixels again later.
    graphic->assetsKey = source;
    return graphic;
}

std::shared_ptr<ArcGraphic> ArcGraphic::fromClass(const lang::Class* source, bool unique, const Key& key, bool cache) {
    if (!cache) return createGraphic(bitmapOfClass(source), key, unique, false);
    std::string builtKey = ArcG::bitmap->generateKey(ArcG::bitmap->getKeyForClass(source), key, unique);
    if (auto found = ArcG::bitmap->get(builtKey)) return found;
    auto graphic = createGraphic(bitmapOfClass(source), builtKey, unique);
    // createGraphic returns null when the class yields no bitmap, so the origin is recorded only
    // on success.
    if (graphic) graphic->assetsClass = source;
    return graphic;
}

std::shared_ptr<ArcGraphic> ArcGraphic::fromBitmapData(const std::shared_ptr<dais::BitmapData>& bitmap, bool unique,
                                                       const Key& key, bool cache) {
    if (!cache) return createGraphic(bitmap, key, unique, false);
    // When the bitmap already belongs to a cached graphic, that graphic's key is the starting
    // point for the new one. Its asset id and class are carried over as well, so a unique copy can
    // still be reloaded from the same origin.
    Key                bitmapKey = ArcG::bitmap->findKeyForBitmap(bitmap);
    Key                assetsKey;
    const lang::Class* assetsClass = nullptr;
    if (bitmapKey) {
        // The holder is used without a null check: a key reported by findKeyForBitmap must lead to
        // a graphic in the cache.
        auto holder = ArcG::bitmap->get(*bitmapKey);
        assetsKey = holder->assetsKey;
        assetsClass = holder->assetsClass;
    }
    std::string builtKey = ArcG::bitmap->generateKey(bitmapKey, key, unique);
    if (auto found = ArcG::bitmap->get(builtKey)) return found;
    auto graphic = createGraphic(bitmap, builtKey, unique);
    if (graphic) {
        graphic->assetsKey = assetsKey;
        graphic->assetsClass = assetsClass;
    }
    return graphic;
}

std::shared_ptr<ArcGraphic> ArcGraphic::fromGraphic(const std::shared_ptr<ArcGraphic>& source, bool unique,
                                                    const Key& key) {
    // Without the unique flag the source itself is returned and the key is ignored. A null source
    // comes back as null.
    if (!unique || !source) return source;
    std::string builtKey = ArcG::bitmap->generateKey(source->key, key, true);
    auto        graphic = createGraphic(source->_bitmap, builtKey, true);
    if (!graphic) return nullptr;
    graphic->assetsClass = source->assetsClass;
    graphic->assetsKey = source->assetsKey;
    ArcG::bitmap->addGraphic(graphic);
    return graphic;
}

std::shared_ptr<ArcGraphic> ArcGraphic::fromFrames(const std::shared_ptr<ArcFramesCollection>& source, bool unique,
                                                   const Key& key) {
    return fromGraphic(source ? source->parent : nullptr, unique, key);
}

std::shared_ptr<ArcGraphic> ArcGraphic::fromFrame(const std::shared_ptr<ArcFrame>& source, bool unique, const Key& key,
                                                  bool cache) {
    // The frame must not be null. An unnamed frame is identified by its rectangle instead, and a
    // parent without a key counts as "null". Frame "walk1" of a parent keyed "sheet" gives
    // "sheet:walk1" as the base for generateKey.
    std::string name = source->name ? *source->name : source->get_frame()->toString();
    std::string parentKey = source->parent && source->parent->key ? *source->parent->key : "null";
    std::string builtKey = ArcG::bitmap->generateKey(parentKey + ":" + name, key, unique);
    // This lookup runs even with caching off, so a graphic filed earlier under the key may be
    // returned.
    if (auto found = ArcG::bitmap->get(builtKey)) return found;
    auto graphic = createGraphic(source->paint(), builtKey, unique, cache);
    if (!graphic) return nullptr;
    // The new graphic's whole-image frame takes over the name, so the painted copy can still be
    // identified by it.
    ArcImageFrame::fromGraphic(graphic)->get_frame()->name = source->name;
    return graphic;
}

std::shared_ptr<ArcGraphic> ArcGraphic::fromRectangle(int width, int height, ArcColor color, bool unique,
                                                      const Key& key) {
    // Size and colour form the key, so equal rectangles share one graphic unless a unique one is
    // asked for. A 10 by 20 rectangle of colour 0x000000FF gives "10x20:255".
    std::string systemKey =
        lang::num::formatInt(width) + "x" + lang::num::formatInt(height) + ":" + lang::num::formatInt(color);
    std::string builtKey = ArcG::bitmap->generateKey(systemKey, key, unique);
    if (auto found = ArcG::bitmap->get(builtKey)) return found;
    auto bitmap = lang::make<dais::BitmapData>(width, height, true, static_cast<uint32_t>(static_cast<int>(color)));
    // The bitmap was made just now and has no other user, so the unique flag matters for the key
    // alone and no clone is requested.
    return createGraphic(bitmap, builtKey);
}

// construction and pixels

void ArcGraphic::construct(const Key& key, std::shared_ptr<dais::BitmapData> bitmap, std::optional<bool> persist) {
    this->key = key;
    // Without an explicit choice the graphic takes the value defaultPersist has at this moment;
    // changing that default later does not affect it.
    this->persist = persist.value_or(defaultPersist);
    set_bitmap(std::move(bitmap));
    shader = lang::make<ArcGraphicsShader>();
}

std::shared_ptr<dais::BitmapData> ArcGraphic::set_bitmap(std::shared_ptr<dais::BitmapData> value) {
    // A null value leaves the current bitmap and sizes in place, though null is still what the
    // call returns. Width and height must change together with the bitmap. The old bitmap is let
    // go here, not disposed of.
    if (value) {
        _bitmap = value;
        width = value->get_width();
        height = value->get_height();
    }
    return value;
}

// use and freeing

int ArcGraphic::set_useCount(int value) {
    // Reaching zero is not enough for removal: the graphic must also be marked for destruction
    // when unused and must not be persistent.
    if (value <= 0 && _destroyOnNoUse && !persist) ArcG::bitmap->remove(self<ArcGraphic>());
    _useCount = value;
    return value;
}

bool ArcGraphic::set_destroyOnNoUse(bool value) {
    // Switching the flag on for a graphic that is already unused removes it at once, without
    // waiting for another count change. The key is required because uncached graphics have none
    // and are not in the cache.
    if (value && _useCount <= 0 && key && !persist) ArcG::bitmap->remove(self<ArcGraphic>());
    _destroyOnNoUse = value;
    return value;
}

// frames

std::shared_ptr<ArcImageFrame> ArcGraphic::get_imageFrame() {
    // The frame is built on first use and then kept. Without a bitmap it covers an empty 0 by 0
    // rectangle.
    if (!_imageFrame) {
        int w = _bitmap ? _bitmap->get_width() : 0, h = _bitmap ? _bitmap->get_height() : 0;
        _imageFrame = ArcImageFrame::fromRectangle(self<ArcGraphic>(), ArcRect::get(0, 0, w, h));
    }
    return _imageFrame;
}

std::shared_ptr<ArcAtlasFrames> ArcGraphic::get_atlasFrames() {
    return ArcAtlasFrames::findFrame(self<ArcGraphic>());
}

ArcGraphic::Collections& ArcGraphic::getFramesCollections(const ArcFrameCollectionType& type) {
    // A destroyed graphic files nothing again: its collections would outlive it undestroyed.
    if (_destroyed) {
        static Collections none;
        // The list is shared by all destroyed graphics, so whatever an earlier caller pushed into
        // it is dropped first.
        none.clear();
        return none;
    }
    auto found = frameCollections.find(type);
    if (found != frameCollections.end()) return found->second;
    // A type is recorded only when it has no entry yet, so it appears once here. onDestroy walks
    // this list to find the collections it must destroy.
    frameCollectionTypes.push_back(type);
    return frameCollections[type];
}

void ArcGraphic::addFrameCollection(const std::shared_ptr<ArcFramesCollection>& collection) {
    // A collection without a type is not filed, so onDestroy will not destroy it.
    if (collection->type) getFramesCollections(*collection->type).push_back(collection);
}

std::shared_ptr<ArcFrame> ArcGraphic::getEmptyFrame(ArcPoint* size) {
    auto frame = lang::make<ArcFrame>(self<ArcGraphic>());
    frame->type = ArcFrame::EMPTY;
    frame->set_frame(ArcRect::get(0, 0, 0, 0));
    // The rectangle is empty while the source size keeps the requested dimensions, so the frame
    // shows nothing but still reports its size. Both coordinates are read before putWeak is called
    // on the point.
    frame->sourceSize->set(size->get_x(), size->get_y());
    size->putWeak();
    return frame;
}

// reloading

std::shared_ptr<dais::BitmapData> ArcGraphic::getBitmapFromSystem() const {
    std::shared_ptr<dais::BitmapData> bitmap;
    // The class takes precedence over the asset id. With neither, the result is null. A unique
    // graphic again gets a clone, as it did when it was created.
    if (assetsClass != nullptr) {
        bitmap = bitmapOfClass(assetsClass);
    } else if (assetsKey) {
        bitmap = bitmapOfAsset(*assetsKey);
    }
    return getBitmap(bitmap, unique);
}

void ArcGraphic::undump() {
    // If the origin yields nothing, the present bitmap stays, but the graphic counts as no longer
    // dumped either way.
    if (auto bitmap = getBitmapFromSystem()) set_bitmap(bitmap);
    isDumped = false;
}

void ArcGraphic::onContext() {
    if (isDumped) {
        // The pixels are fetched again before dumping, and undump clears the flag, so dump starts
        // from an undumped graphic.
        undump();
        dump();
    }
}

void ArcGraphic::onAssetsReload() {
    if (!get_canBeDumped()) return;
    // The flag has to be saved first because undump clears it. A graphic that was dumped before
    // the reload is dumped again afterwards with the new pixels.
    bool dumped = isDumped;
    undump();
    if (dumped) dump();
}

void ArcGraphic::onDestroy() {
    _bitmap = ArcDestroyUtil::dispose(_bitmap);
    shader = nullptr;
    key.reset();
    assetsKey.reset();
    assetsClass = nullptr;
    _imageFrame = nullptr;
    // The steps above can be repeated, but the collections are destroyed just once. The flag is
    // set before the loop so that a collection calling getFramesCollections while being destroyed
    // gets the empty list and cannot alter the containers being walked.
    if (_destroyed) return;
    _destroyed = true;
    for (const auto& type : frameCollectionTypes) ArcDestroyUtil::destroyArray(&frameCollections[type]);
    frameCollections.clear();
    frameCollectionTypes.clear();
}

}  // namespace arc

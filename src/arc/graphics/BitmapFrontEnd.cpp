/*
 * Keeps graphics in a hash map by key, with a second map from a growing filing number to the key
 * that gives walks their order. The two maps change together in addGraphic and removeKey, and the
 * other methods alter them through those two. Images enter through add or create, which hand over
 * to the ArcGraphic factories. Removal takes the key out first and destroys the graphic
 * afterwards, while clean-ups and reloads walk a copy of the keys.
 */
#include "arc/graphics/BitmapFrontEnd.h"

#include "arc/graphics/ArcGraphic.h"
#include "arc/graphics/frames/ArcImageFrame.h"
#include "arc/math/ArcPoint.h"
#include "arc/math/ArcRect.h"
#include "dais/display/BitmapData.h"
#include "dais/display/Sprite.h"
#include "dais/utils/Assets.h"
#include "keel/Window.h"
#include "lang/Class.h"
#include "lang/Num.h"

namespace arc {

using lang::num::formatFloat;

// lookups and keys

std::shared_ptr<ArcGraphic> BitmapFrontEnd::add(const ArcGraphicSource& graphic, bool unique, const Key& key) {
    if (auto source = graphic.graphic()) return ArcGraphic::fromGraphic(source, unique, key);
    if (auto bitmap = graphic.bitmap()) return ArcGraphic::fromBitmapData(bitmap, unique, key);
    if (auto text = graphic.text()) return ArcGraphic::fromAssetKey(*text, unique, key);
    return nullptr;
}

// A graphic without a key is handed back unfiled. Replacing keeps the old filing number, so the
// newcomer takes the earlier graphic's place in walks, and the graphic it pushes out is not
// destroyed here.
std::shared_ptr<ArcGraphic> BitmapFrontEnd::addGraphic(const std::shared_ptr<ArcGraphic>& graphic) {
    if (!graphic || !graphic->key) return graphic;
    auto found = _cache.find(*graphic->key);
    if (found != _cache.end()) {
        found->second.graphic = graphic;
    } else {
        // The entry and _order must carry the same number, since removeKey uses it to find the row
        // to erase in _order.
        _cache[*graphic->key] = {graphic, _nextOrder};
        _order[_nextOrder++] = *graphic->key;
    }
    return graphic;
}

std::shared_ptr<ArcGraphic> BitmapFrontEnd::get(const std::string& key) const {
    auto found = _cache.find(key);
    return found != _cache.end() ? found->second.graphic : nullptr;
}

std::shared_ptr<ArcGraphic> BitmapFrontEnd::create(int width, int height, ArcColor color, bool unique, const Key& key) {
    return ArcGraphic::fromRectangle(width, height, color, unique, key);
}

std::string BitmapFrontEnd::generateKey(const Key& systemKey, const Key& userKey, bool unique) {
    Key key = userKey ? userKey : systemKey;
    // With unique, a chosen key still serves as the base: "hero" comes back as it is while free,
    // and as "hero1" if it is taken and the counter stands at 0.
    if (unique || !key) return getUniqueKey(key);
    return *key;
}

std::string BitmapFrontEnd::getUniqueKey(const Key& baseKey) {
    std::string base = baseKey.value_or("pixels");
    if (!checkCache(base)) return base;
    // The counter is shared, so numbers need not be consecutive for one base: from 0, a taken
    // "pixels" gives "pixels1", and a taken "hero" next gives "hero2". The loop skips numbers
    // whose key is already cached.
    int         n = _lastUniqueKeyIndex;
    std::string candidate;
    do {
        n = lang::num::addWrap(n, 1);
        candidate = base + lang::num::formatInt(n);
    } while (checkCache(candidate));
    _lastUniqueKeyIndex = n;
    return candidate;
}

std::string BitmapFrontEnd::getKeyWithSpacesAndBorders(const std::string& key, const ArcPoint* frameSize,
                                                       const ArcPoint* frameSpacing, const ArcPoint* frameBorder,
                                                       const ArcRect* region) const {
    std::string result = key;
    auto        pair = [](const ArcPoint* p) { return formatFloat(p->get_x()) + "_" + formatFloat(p->get_y()); };
    // The parts are appended in a fixed order, so equal arguments build equal keys and a later
    // lookup finds the sheet made earlier.
    if (region) {
        result += "_Region:" + formatFloat(region->x) + "_" + formatFloat(region->y) + "_" +
                  formatFloat(region->width) + "_" + formatFloat(region->height);
    }
    if (frameSize) result += "_FrameSize:" + pair(frameSize);
    if (frameSpacing) result += "_Spaces:" + pair(frameSpacing);
    if (frameBorder) result += "_Border:" + pair(frameBorder);
    return result;
}

std::string BitmapFrontEnd::getKeyForClass(const lang::Class* source) const {
    return source ? source->name() : "null";
}

BitmapFrontEnd::Key BitmapFrontEnd::findKeyForBitmap(const std::shared_ptr<dais::BitmapData>& bitmap) const {
    for (const auto& key : keysSnapshot()) {
        auto graphic = get(key);
        // Compares addresses, not pixels; of several graphics on one bitmap, the one filed first
        // wins.
        if (graphic && graphic->get_bitmap() == bitmap) return key;
    }
    return std::nullopt;
}

std::vector<std::string> BitmapFrontEnd::keysSnapshot() const {
    std::vector<std::string> keys;
    keys.reserve(_order.size());
    // Filing numbers grow, so the ordered map yields the keys oldest first. The copy stays valid
    // while a walk erases entries.
    for (const auto& [order, key] : _order) keys.push_back(key);
    return keys;
}

// removal

void BitmapFrontEnd::removeKey(const Key& key) {
    if (!key) return;
    // Done before the lookup, so the platform's copy goes even when no graphic is cached under the
    // key.
    dais::Assets::cache.removeBitmapData(*key);
    auto found = _cache.find(*key);
    if (found == _cache.end()) return;
    _order.erase(found->second.order);
    _cache.erase(found);
}

void BitmapFrontEnd::removeByKey(const Key& key) {
    if (!key) return;
    // Fetched before the key is dropped: this pointer keeps the graphic alive until destroy has
    // run.
    auto graphic = get(*key);
    removeKey(key);
    if (graphic) graphic->destroy();
}

void BitmapFrontEnd::remove(const std::shared_ptr<ArcGraphic>& graphic) {
    if (!graphic) return;
    if (graphic->key) removeKey(graphic->key);
    graphic->destroy();
}

void BitmapFrontEnd::removeIfNoUse(const std::shared_ptr<ArcGraphic>& graphic) {
    if (graphic && graphic->get_useCount() == 0 && !graphic->persist) remove(graphic);
}

// clean-ups

void BitmapFrontEnd::clearCache() {
    for (const auto& key : keysSnapshot()) {
        auto graphic = get(key);
        if (graphic && !graphic->persist && graphic->get_useCount() <= 0) {
            removeKey(key);
            graphic->destroy();
        }
    }
}

void BitmapFrontEnd::clearUnused() {
    for (const auto& key : keysSnapshot()) {
        auto graphic = get(key);
        if (graphic && graphic->get_useCount() <= 0 && !graphic->persist && graphic->get_destroyOnNoUse()) {
            removeByKey(key);
        }
    }
}

void BitmapFrontEnd::construct() {
    _drawingSprite = lang::make<dais::Sprite>();
    reset();
}

void BitmapFrontEnd::reset() {
    for (const auto& key : keysSnapshot()) {
        auto graphic = get(key);
        removeKey(key);
        if (graphic) graphic->destroy();
    }
    // The frame belongs to a graphic destroyed above, so it is dropped and get_whitePixel builds a
    // new one when next asked.
    _whitePixel = nullptr;
}

// reloading

void BitmapFrontEnd::dumpCache() {
    for (const auto& key : keysSnapshot()) {
        if (auto graphic = get(key); graphic && graphic->get_canBeDumped()) graphic->dump();
    }
}

void BitmapFrontEnd::undumpCache() {
    for (const auto& key : keysSnapshot()) {
        if (auto graphic = get(key); graphic && graphic->isDumped) graphic->undump();
    }
}

void BitmapFrontEnd::onContext() {
    for (const auto& key : keysSnapshot()) {
        if (auto graphic = get(key); graphic && graphic->isDumped) graphic->onContext();
    }
}

void BitmapFrontEnd::onAssetsReload(dais::Event*) {
    for (const auto& key : keysSnapshot()) {
        if (auto graphic = get(key); graphic && graphic->get_canBeDumped()) graphic->onAssetsReload();
    }
}

std::shared_ptr<ArcFrame> BitmapFrontEnd::get_whitePixel() {
    if (!_whitePixel) {
        auto bitmap = lang::make<dais::BitmapData>(10, 10, true, 0xFFFFFFFFu);
        auto graphic = add(bitmap, true, "whitePixels");
        // This method does not raise the use count, so without persist a clearCache could free the
        // graphic while _whitePixel still held its frame.
        graphic->persist = true;
        _whitePixel = graphic->get_imageFrame()->get_frame();
    }
    return _whitePixel;
}

int BitmapFrontEnd::get_maxTextureSize() const {
    return keel::Window::maxTextureSize();
}

}  // namespace arc

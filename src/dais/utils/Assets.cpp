/*
 * Resolves asset ids to a registered library and a path within it, then turns the bytes found
 * there into bitmaps, text, byte arrays, fonts or sounds. Bitmaps and sounds go through the shared
 * cache unless the caller declines it. A large built-in PNG becomes a bitmap made from its size
 * and a decoding function; decodeAhead can start that work on another thread, and the decoding
 * function collects the result from a mutex-guarded table keyed by the address of the bytes.
 */
#include "dais/utils/Assets.h"

#include <future>
#include <map>
#include <mutex>
#include <system_error>

#include "dais/display/BitmapData.h"
#include "dais/media/Sound.h"
#include "dais/text/Font.h"
#include "dais/utils/AssetLibrary.h"
#include "dais/utils/ByteArray.h"
#include "dais/utils/EmbeddedResources.h"
#include "dais/utils/PngDecoder.h"
#include "keel/audio/StreamedSound.h"

namespace dais {
namespace {

struct Registry {
    std::map<std::string, std::shared_ptr<AssetLibrary>> libraries;
    std::shared_ptr<EventDispatcher>                     events = lang::make<EventDispatcher>();
};

Registry& registry() {
    static Registry instance;
    return instance;
}

/// The library and the path within it of an id ("name:path", or a path of "default").
std::pair<std::shared_ptr<AssetLibrary>, std::string> resolve(const std::string& id) {
    auto colon = id.find(':');
    if (colon != std::string::npos) {
        // With a library "ui" registered, "ui:a/b.png" gives that library and "a/b.png". If the
        // prefix names no library, the whole id, colon included, is looked up in the default one.
        if (auto library = Assets::getLibrary(id.substr(0, colon))) return {library, id.substr(colon + 1)};
    }
    return {Assets::getLibrary("default"), id};
}

std::shared_ptr<BitmapData> decodePng(std::string_view bytes) {
    auto image = PngDecoder::decode(bytes);
    if (!image) return nullptr;
    return lang::make<BitmapData>(image->width, image->height, std::move(image->pixels));
}

/// Whether the bytes are those of a file built into the program, which live as long as the program.
bool isBuiltIn(const std::string& path, std::string_view bytes) {
    // The address is compared as well as the name, because a library may hold bytes of its own
    // under the id of a built-in file.
    const auto* embedded = EmbeddedResources::find(path);
    return embedded && reinterpret_cast<const char*>(embedded->data) == bytes.data();
}

// Pictures of at least this many bytes of pixels are decoded only when needed, and need not keep their CPU copy
// once drawn.
constexpr size_t RESTORABLE_PICTURE_BYTES = size_t{256} * 1024;

/// A large picture of a file built into the program (whose bytes live as long as the program) is decoded when it
/// is first drawn or read, and again whenever it is needed after the GPU took it: most pictures are only ever drawn,
/// and some never.
std::vector<uint32_t> decodePixels(std::string_view bytes) {
    auto image = PngDecoder::decode(bytes);
    return image ? std::move(image->pixels) : std::vector<uint32_t>();
}

/// The built-in pictures `decodeAhead` is decoding, by the address of their bytes; each is taken by its first use.
struct DecodedAhead {
    std::mutex                                                lock;
    std::map<const char*, std::future<std::vector<uint32_t>>> pictures;
};

DecodedAhead& decodedAhead() {
    static DecodedAhead ahead;
    return ahead;
}

// The future is moved out and its entry erased under the lock, but the wait in get() comes after
// the release, so other pictures can be queued or taken meanwhile. A later decode of the same
// picture finds no entry and runs on the calling thread.
std::vector<uint32_t> takeOrDecodePixels(std::string_view bytes) {
    std::future<std::vector<uint32_t>> ahead;
    {
        std::lock_guard<std::mutex> hold(decodedAhead().lock);
        auto                        found = decodedAhead().pictures.find(bytes.data());
        if (found != decodedAhead().pictures.end()) {
            ahead = std::move(found->second);
            decodedAhead().pictures.erase(found);
        }
    }
    return ahead.valid() ? ahead.get() : decodePixels(bytes);
}

bool restorable(std::pair<int, int> size) {
    // At four bytes per pixel, 256 x 256 gives 262144, exactly the threshold and so restorable,
    // while 256 x 255 gives 261120 and is not. Casting first makes the product a size_t instead of
    // an int.
    return static_cast<size_t>(size.first) * size.second * 4 >= RESTORABLE_PICTURE_BYTES;
}

std::shared_ptr<BitmapData> decodeBuiltInPng(std::string_view bytes) {
    auto size = PngDecoder::size(bytes);
    if (!size) return nullptr;
    if (!restorable(*size)) return decodePng(bytes);
    // The lambda captures a view, not a copy, so this path is only for bytes that outlive the
    // bitmap.
    return lang::make<BitmapData>(size->first, size->second, std::function<std::vector<uint32_t>()>([bytes] {
                                      return takeOrDecodePixels(bytes);
                                  }));
}

}  // namespace

// The program-wide asset cache.
// NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
AssetCache Assets::cache;
// NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

bool Assets::exists(const std::string& id, std::optional<AssetType> type) {
    auto [library, path] = resolve(id);
    return library && library->exists(path, type);
}

std::shared_ptr<BitmapData> Assets::getBitmapData(const std::string& id, bool useCache) {
    if (useCache) {
        if (auto cached = cache.getBitmapData(id)) return cached;
    }
    auto [library, path] = resolve(id);
    if (!library || !library->exists(path, AssetType::IMAGE)) return nullptr;
    auto bytes = library->getBytes(path);
    if (!bytes) return nullptr;
    auto bitmap = isBuiltIn(path, *bytes) ? decodeBuiltInPng(*bytes) : decodePng(*bytes);
    // A null result is not cached, so the next call tries again. The key is the full id, with any
    // library prefix.
    if (bitmap && useCache) cache.setBitmapData(id, bitmap);
    return bitmap;
}

std::shared_ptr<BitmapData> Assets::decodeImage(std::string_view bytes) {
    return decodePng(bytes);
}

std::optional<std::string> Assets::getText(const std::string& id) {
    auto [library, path] = resolve(id);
    if (!library || !library->exists(path, AssetType::TEXT)) return std::nullopt;
    auto bytes = library->getBytes(path);
    if (!bytes) return std::nullopt;
    return std::string(*bytes);
}

std::shared_ptr<ByteArray> Assets::getBytes(const std::string& id) {
    auto [library, path] = resolve(id);
    if (!library) return nullptr;
    // There is no type check here, so an asset of any type can be read raw; the caller gets a copy
    // of the bytes.
    auto bytes = library->getBytes(path);
    if (!bytes) return nullptr;
    return lang::make<ByteArray>(std::vector<uint8_t>(bytes->begin(), bytes->end()));
}

std::shared_ptr<Font> Assets::getFont(const std::string& id) {
    if (auto font = Font::fromAssetId(id)) return font;
    auto [library, path] = resolve(id);
    if (!library || !library->exists(path, AssetType::FONT)) return nullptr;
    auto bytes = library->getBytes(path);
    if (!bytes) return nullptr;
    return Font::registerFont(id, std::vector<uint8_t>(bytes->begin(), bytes->end()), FontStyle::REGULAR, id);
}

std::shared_ptr<Sound> Assets::getSound(const std::string& id, bool useCache) {
    if (useCache) {
        if (auto cached = cache.getSound(id)) return cached;
    }
    auto [library, path] = resolve(id);
    if (!library || !(library->exists(path, AssetType::SOUND) || library->exists(path, AssetType::MUSIC))) {
        return nullptr;
    }
    auto bytes = library->getBytes(path);
    if (!bytes) return nullptr;
    // The second argument tells whether the bytes belong to a built-in file and so last as long as
    // the program.
    auto sound = Sound::fromBytes(*bytes, isBuiltIn(path, *bytes));
    if (sound && useCache) cache.setSound(id, sound);
    return sound;
}

void Assets::decodeAhead(const std::vector<std::string>& ids) {
    for (const std::string& id : ids) {
        auto [library, path] = resolve(id);
        auto bytes = library && library->exists(path, AssetType::IMAGE) ? library->getBytes(path) : std::nullopt;
        // Bytes a library owns are skipped: they could be freed while a thread reads them, and
        // getBitmapData decodes such pictures directly without looking in the table.
        if (!bytes || !isBuiltIn(path, *bytes)) continue;
        auto size = PngDecoder::size(*bytes);
        if (!size || !restorable(*size)) continue;
        std::lock_guard<std::mutex> hold(decodedAhead().lock);
        // Indexing creates an empty future for a new key. A valid one means this picture is
        // already being decoded or waits to be taken, so a second decode is not started.
        auto&                       picture = decodedAhead().pictures[bytes->data()];
        if (picture.valid()) continue;
        try {
            picture = std::async(std::launch::async, decodePixels, *bytes);
        } catch (const std::system_error&) {
            // No thread to be had (a memory or process limit): the first use decodes it, as for any other picture.
            decodedAhead().pictures.erase(bytes->data());
            return;
        }
    }
}

// Gathers the built-in music that is worth streaming and hands it over in one call. Views are
// enough, because those bytes last as long as the program.
void Assets::measureMusicAhead() {
    std::vector<std::string_view> music;
    for (const std::string& id : list(AssetType::MUSIC)) {
        auto [library, path] = resolve(id);
        auto bytes = library ? library->getBytes(path) : std::nullopt;
        if (bytes && isBuiltIn(path, *bytes) && keel::StreamedSound::worthStreaming(*bytes)) music.push_back(*bytes);
    }
    keel::StreamedSound::measureAhead(music);
}

std::vector<std::string> Assets::list(std::optional<AssetType> type) {
    std::vector<std::string> ids;
    auto                     addFrom = [&](const std::string& name, const AssetLibrary& library) {
        for (const auto& [path, assetType] : library.assets()) {
            if (type && assetType != *type) continue;
            // The ids can be passed back to resolve: "a.png" for the default library, "ui:a.png"
            // for one named "ui".
            ids.push_back(name == "default" ? path : name + ":" + path);
        }
    };
    // The default library comes first and is created here if nobody has asked for it yet; the loop
    // below skips it so that its ids appear once.
    addFrom("default", *getLibrary("default"));
    for (const auto& [name, library] : registry().libraries) {
        if (name != "default" && library) addFrom(name, *library);
    }
    return ids;
}

void Assets::registerLibrary(const std::string& name, std::shared_ptr<AssetLibrary> library) {
    auto& libraries = registry().libraries;
    // Presence is checked before the assignment, which would itself add the name. A first
    // registration is silent; CHANGE is sent only for a replacement, once the new library is in
    // place for listeners to find.
    bool  replaced = libraries.count(name) != 0;
    libraries[name] = std::move(library);
    if (replaced) registry().events->dispatchEvent(Event(Event::CHANGE));
}

std::shared_ptr<AssetLibrary> Assets::getLibrary(const std::string& name) {
    auto& libraries = registry().libraries;
    auto  found = libraries.find(name);
    if (found != libraries.end()) return found->second;
    // Only "default" is made on demand, and it is stored so that later calls return the same
    // object. Registering a library under that name beforehand takes its place.
    if (name != "default") return nullptr;
    return libraries[name] = AssetLibrary::fromEmbedded();
}

void Assets::addEventListener(const std::string& type, const EventListener& listener) {
    registry().events->addEventListener(type, listener);
}

void Assets::removeEventListener(const std::string& type, const EventListener& listener) {
    registry().events->removeEventListener(type, listener);
}

lang::Connection Assets::connect(const std::string& type, const EventListener& listener) {
    return registry().events->connect(type, listener);
}

}  // namespace dais

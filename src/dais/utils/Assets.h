#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dais/events/EventDispatcher.h"
#include "dais/utils/AssetCache.h"
#include "dais/utils/AssetType.h"

namespace dais {

class AssetLibrary;
class BitmapData;
class ByteArray;
class Font;
class Sound;

/// The asset functions: every id is a path ("assets/images/bg.png", case-sensitive) in the library "default"
/// (all built-in files until another is registered under that name), or "name:path" for another library.
/// Unknown ids and undecodable data give null or false and log nothing.
class Assets {
public:
    static bool exists(const std::string& id, std::optional<AssetType> type = std::nullopt);
    /// The decoded PNG image; null for an unknown id or data that is not a valid PNG. With `useCache` the bitmap
    /// is kept in (and served from) `cache`.
    static std::shared_ptr<BitmapData> getBitmapData(const std::string& id, bool useCache = true);
    static std::optional<std::string>  getText(const std::string& id);
    /// A PNG image from its bytes; null for data that is not a valid PNG or is too large (PngDecoder).
    static std::shared_ptr<BitmapData> decodeImage(std::string_view bytes);
    static std::shared_ptr<ByteArray>  getBytes(const std::string& id);
    /// The font of a FONT asset: the registered font of that asset id (the embedded fonts are registered at
    /// start-up under their family names), else the file registered now under its id as family name. Null for an
    /// id that is no font asset or data that is no font.
    static std::shared_ptr<Font> getFont(const std::string& id);
    /// The decoded sound of a SOUND or MUSIC asset (Ogg Vorbis or WAVE); null for another id or data that does not
    /// decode. With `useCache` the sound is kept in (and served from) `cache`.
    static std::shared_ptr<Sound> getSound(const std::string& id, bool useCache = true);
    /// Starts decoding, each on a thread of its own, the built-in pictures of these ids that are decoded when first
    /// drawn (the large ones), so that the screen that draws them first does not wait for their decode. The pixels
    /// are taken by the first decode of each picture; other ids are skipped. Where no thread can start (a memory or
    /// process limit), the pictures left are decoded when first drawn, as without this call.
    static void decodeAhead(const std::vector<std::string>& ids);
    /// Starts counting, on a thread of its own, the length of every built-in MUSIC asset of the libraries that
    /// `getSound` streams, so that starting one later does not decode it whole while a frame waits.
    static void measureMusicAhead();
    /// The ids of every asset (of that type when given): the default library's as they are, those of other
    /// libraries as "name:path"; each library in id order.
    static std::vector<std::string> list(std::optional<AssetType> type = std::nullopt);

    static void registerLibrary(const std::string& name, std::shared_ptr<AssetLibrary> library);
    /// Null when no library has that name ("default" always has one).
    static std::shared_ptr<AssetLibrary> getLibrary(const std::string& name);

    // The program-wide asset root and cache, set at start-up.
    // NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
    /// Base directory of assets that are files on disk (the built-in ones ignore it); set at start-up.
    static inline std::string defaultRootPath;

    /// Bitmaps kept by `getBitmapData`, sounds kept by `getSound`.
    static AssetCache cache;
    // NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

    /// Listeners of "change", sent when a library is registered over one of the same name.
    static void addEventListener(const std::string& type, const EventListener& listener);
    static void removeEventListener(const std::string& type, const EventListener& listener);
    /// addEventListener, held by the returned connection.
    [[nodiscard]] static lang::Connection connect(const std::string& type, const EventListener& listener);
};

}  // namespace dais

/*
 * Fetches the bytes of each listed font asset and hands them to the font registry, skipping a font
 * whose bytes cannot be had.
 */
#include "dais/text/EmbeddedFonts.h"

#include <string>

#include "dais/text/Font.h"
#include "dais/utils/Assets.h"
#include "dais/utils/ByteArray.h"
#include "keel/Log.h"

namespace dais {

int EmbeddedFonts::registerAll() {
    int registered = 0;
    for (const Entry& entry : FONTS) {
        auto bytes = Assets::exists(entry.assetId, AssetType::FONT) ? Assets::getBytes(entry.assetId) : nullptr;
        if (!bytes) {
            keel::log("fonts", "the font \"" + std::string(entry.assetId) + "\" is not embedded");
            continue;
        }
        // registerFont gives null for data it cannot use, so the comparison adds 0 then and 1
        // otherwise.
        registered +=
            Font::registerFont(entry.fontName, std::move(bytes->data), FontStyle::REGULAR, entry.assetId) != nullptr;
    }
    return registered;
}

}  // namespace dais

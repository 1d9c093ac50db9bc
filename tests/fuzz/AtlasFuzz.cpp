// libFuzzer target for the texture-atlas description readers. The first byte chooses the format, the rest is the
// description. Any text either fails with lang::Error or gives entries that, once checked against a 64 x 64 graphic,
// are finite and within it; any other exception escapes and fails the run.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "arc/graphics/frames/ArcAtlasDescription.h"
#include "lang/Error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using arc::ArcAtlasDescription;
    if (size == 0) return 0;
    static ArcAtlasDescription (*const readers[])(const std::string&) = {
        ArcAtlasDescription::readSparrow, ArcAtlasDescription::readTexturePackerJson,
        ArcAtlasDescription::readTexturePackerXml, ArcAtlasDescription::readLibGdx,
        ArcAtlasDescription::readSpriteSheetPacker};
    auto        read = readers[data[0] % (sizeof readers / sizeof readers[0])];
    std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    try {
        ArcAtlasDescription description = read(text);
        description.check(64, 64);
        for (const auto& e : description.entries) {
            bool inside = std::isfinite(e.x + e.y + e.width + e.height + e.sourceWidth + e.sourceHeight + e.offsetX +
                                        e.offsetY) &&
                          e.width >= 0 && e.height >= 0 && e.width <= 64 && e.height <= 64;
            if (!inside) std::abort();
        }
    } catch (const lang::Error&) {
    }
    return 0;
}

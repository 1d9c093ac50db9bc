/*
 * Turns an image built into the program into a bitmap, viewing the resource's bytes where they lie
 * rather than copying them first.
 */
#include "arc/graphics/EmbeddedBitmaps.h"

#include "dais/utils/Assets.h"
#include "dais/utils/EmbeddedResources.h"

namespace arc {

std::shared_ptr<dais::BitmapData> decodeEmbedded(const char* resource) {
    const auto* entry = dais::EmbeddedResources::find(resource);
    if (!entry) return nullptr;
    return dais::Assets::decodeImage(std::string_view(reinterpret_cast<const char*>(entry->data), entry->size));
}

}  // namespace arc

#include "arc/graphics/EmbeddedBitmaps.h"

#include "dais/utils/Assets.h"
#include "dais/utils/EmbeddedResources.h"

namespace arc {

void loadEmbedded(dais::BitmapData& target, const char* resource) {
    const auto* entry = dais::EmbeddedResources::find(resource);
    auto        image =
        entry ? dais::Assets::decodeImage(std::string_view(reinterpret_cast<const char*>(entry->data), entry->size))
                     : nullptr;
    if (!image) {
        target.construct(1, 1, true, 0);
        return;
    }
    target.construct(image->get_width(), image->get_height(), true, 0);
    target.setVector(target.get_rect(), image->pixels());
}

}  // namespace arc

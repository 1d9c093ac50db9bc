#include "dais/text/EmbeddedFonts.h"

#include <cstdint>
#include <cstring>
#include <iostream>
#include <vector>

#include "dais/text/Font.h"

namespace {

/// One row of the resource table the build embeds into the executable.
struct EmbeddedResource {
    const char*    id;
    const uint8_t* data;
    uint64_t       size;
};

}  // namespace

extern "C" const EmbeddedResource veltrane_resource_table[];
extern "C" const uint64_t         veltrane_resource_count;

namespace dais {

namespace {

const EmbeddedResource* findResource(const char* id) {
    for (uint64_t i = 0; i < veltrane_resource_count; ++i) {
        if (std::strcmp(veltrane_resource_table[i].id, id) == 0) return &veltrane_resource_table[i];
    }
    return nullptr;
}

}  // namespace

int EmbeddedFonts::registerAll() {
    int registered = 0;
    for (const Entry& entry : FONTS) {
        const EmbeddedResource* resource = findResource(entry.assetId);
        if (!resource) {
            std::cerr << "dais: the font \"" << entry.assetId << "\" is not embedded\n";
            continue;
        }
        std::vector<uint8_t> bytes(resource->data, resource->data + resource->size);
        registered +=
            Font::registerFont(entry.fontName, std::move(bytes), FontStyle::REGULAR, entry.assetId) != nullptr;
    }
    return registered;
}

}  // namespace dais

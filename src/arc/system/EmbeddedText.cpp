/*
 * Copies a built-in resource, found by name, into a string.
 */
#include "arc/system/EmbeddedText.h"

#include "dais/utils/EmbeddedResources.h"

namespace arc {

std::string embeddedText(const char* resource) {
    const auto* entry = dais::EmbeddedResources::find(resource);
    // The explicit size keeps zero bytes inside the text.
    return entry ? std::string(reinterpret_cast<const char*>(entry->data), entry->size) : std::string();
}

}  // namespace arc

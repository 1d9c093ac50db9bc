/*
 * Finds built-in files by binary search over a sorted table linked in under C names, and gives
 * indexed access for walking it.
 */
#include "dais/utils/EmbeddedResources.h"

#include <algorithm>

extern "C" {
extern const dais::EmbeddedResources::Entry veltrane_resource_table[];
extern const uint64_t                       veltrane_resource_count;
}

namespace dais {

const EmbeddedResources::Entry* EmbeddedResources::find(std::string_view id) {
    const Entry* begin = veltrane_resource_table;
    const Entry* end = begin + veltrane_resource_count;
    // The table is sorted by the ids' bytes.
    const Entry* found = std::lower_bound(
        begin, end, id, [](const Entry& e, std::string_view key) { return std::string_view(e.id) < key; });
    // The search stops at the first id not below the key, which may be another id or end, so both
    // are tested.
    return found != end && std::string_view(found->id) == id ? found : nullptr;
}

uint64_t EmbeddedResources::count() {
    return veltrane_resource_count;
}

// The index is not checked: it must be below count().
const EmbeddedResources::Entry& EmbeddedResources::at(uint64_t index) {
    return veltrane_resource_table[index];
}

}  // namespace dais

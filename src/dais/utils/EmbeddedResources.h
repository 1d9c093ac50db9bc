#pragma once

#include <cstdint>
#include <string_view>

namespace dais {

/// The files built into the executable (everything under assets/ and resources/), by id.
class EmbeddedResources {
public:
    struct Entry {
        const char*          id;
        const unsigned char* data;  ///< followed by a NUL byte, so text can be read in place
        uint64_t             size;
    };

    /// Null when no file has exactly this id (ids are case-sensitive).
    static const Entry* find(std::string_view id);
    static uint64_t     count();
    static const Entry& at(uint64_t index);
};

}  // namespace dais

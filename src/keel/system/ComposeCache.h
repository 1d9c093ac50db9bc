#pragma once

#include <string>

namespace keel {

/// Where the X input method keeps the key-composition table of the user's locale between runs. Opening the
/// window's input method otherwise parses the locale's whole table, several thousand lines, on every start before
/// the first frame; with a cache it maps the table it parsed the first time. The X library keeps no such cache for
/// the superuser.
class ComposeCache {
public:
    /// The environment variable the X library reads the cache folder from.
    static constexpr const char* VARIABLE = "XCOMPOSECACHE";

    /// Keeps the table in `directory` (made, readable by the user alone, cleared of anything but files and
    /// folders) unless the user has chosen a folder of their own. Call before the window opens. True when the
    /// folder is in use; false for an empty path, one the X library would misread (it holds "="), or one that
    /// cannot be made.
    static bool use(const std::string& directory);
};

}  // namespace keel

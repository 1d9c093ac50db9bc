#pragma once

#include <string>

namespace keel {

/// The per-user directory of the application's data (save files): on Linux
/// $XDG_DATA_HOME/<company>/<file>/, or ~/.local/share/<company>/<file>/ when that variable is unset.
/// The same in every run for the same metadata. Tests point it at a temporary directory with setOverride.
/// ~ is HOME when it names an existing folder, else the account's home from the system; when neither exists there
/// is no such directory.
class StorageDirectory {
public:
    static constexpr const char* DEFAULT_COMPANY = "MyCompany";
    static constexpr const char* DEFAULT_FILE = "MyApplication";

    /// The application metadata "company" and "file"; an empty text counts as missing and takes the default.
    static void setMetadata(const std::string& company, const std::string& file);
    /// Every later path() is this directory instead; the empty text goes back to the per-user directory.
    static void setOverride(const std::string& directory);
    /// The directory text, ending with "/"; empty when there is no home folder (nothing can be stored). Not
    /// created here; writers create it when they first write.
    static std::string path();
    /// The per-user directory of what the application can make again (kept only to save time): on Linux
    /// $XDG_CACHE_HOME/<company>/<file>/, or ~/.cache/<company>/<file>/; empty as path() is. The override does not
    /// move it.
    static std::string cachePath();
    /// The account's home folder as the system records it, whatever HOME says; empty when it has none.
    static std::string accountHome();
};

}  // namespace keel

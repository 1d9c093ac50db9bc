#include "keel/system/ComposeCache.h"

#include <cstdlib>
#include <filesystem>

namespace keel {

bool ComposeCache::use(const std::string& directory) {
    if (std::getenv(VARIABLE)) return false;
    // The X library reads "folder=name", so an "=" in the path would change which folder it writes to.
    if (directory.empty() || directory.find('=') != std::string::npos) return false;
    namespace fs = std::filesystem;
    std::error_code error;
    fs::create_directories(directory, error);
    // The X library refuses cache files that others could change; the folder is the user's alone.
    fs::permissions(directory, fs::perms::owner_all, fs::perm_options::replace, error);
    if (error || !fs::is_directory(directory, error)) return false;
    return setenv(VARIABLE, directory.c_str(), 0) == 0;
}

}  // namespace keel

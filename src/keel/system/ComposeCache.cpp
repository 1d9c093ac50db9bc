#include "keel/system/ComposeCache.h"

#include <cstdlib>
#include <filesystem>

namespace keel {
namespace {

/// The X library opens a cache file the blocking way before it looks at what it is, so a FIFO there (or a link to
/// one) would keep the window from ever opening. It skips folders and checks regular files itself; anything else
/// is removed, a link itself and never what it names.
void removeAllButFilesAndFolders(const std::string& directory) {
    namespace fs = std::filesystem;
    std::error_code error, ignored;
    for (fs::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
        fs::file_status status = it->symlink_status(ignored);
        if (!fs::is_regular_file(status) && !fs::is_directory(status)) fs::remove(it->path(), ignored);
    }
}

}  // namespace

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
    removeAllButFilesAndFolders(directory);
    return setenv(VARIABLE, directory.c_str(), 0) == 0;
}

}  // namespace keel

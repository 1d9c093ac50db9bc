#include "keel/gl/DriverShaderCache.h"

#include <sys/statvfs.h>

#include <cstdlib>
#include <filesystem>

#include "keel/Log.h"
#include "keel/system/StorageDirectory.h"

namespace keel::gl {
namespace {

/// The driver's variable of that name, or of its earlier name, which it still reads; null when neither is set.
const char* driverVariable(const char* name, const char* earlierName) {
    const char* value = std::getenv(name);
    return value ? value : std::getenv(earlierName);
}

/// The folder itself or, where the driver would still make it, the nearest one above it that exists.
std::filesystem::path nearestExisting(const std::string& folder) {
    std::filesystem::path path(folder);
    std::error_code       error;
    while (!path.empty() && !std::filesystem::exists(path, error) && path != path.parent_path()) {
        path = path.parent_path();
    }
    return path.empty() ? "." : path;
}

/// Where the driver writes: its sub-folder once made, which may be a file system of its own or a link to one, else
/// the folder it would make it in; empty when there is no folder.
std::string driversFolder() {
    const std::string where = DriverShaderCache::folder();
    if (where.empty()) return where;
    const std::string own = where + "/" + DriverShaderCache::SUBFOLDER;
    std::error_code   error;
    return std::filesystem::exists(own, error) ? own : where;
}

}  // namespace

std::string DriverShaderCache::folder() {
    if (const char* own = driverVariable("MESA_SHADER_CACHE_DIR", "MESA_GLSL_CACHE_DIR")) return own;
    if (const char* cache = std::getenv("XDG_CACHE_HOME")) return cache;
    std::string home = StorageDirectory::accountHome();
    return home.empty() ? "" : home + "/.cache";
}

bool DriverShaderCache::keepOffAFullDisk() {
    if (driverVariable(DISABLE_VARIABLE, "MESA_GLSL_CACHE_DISABLE")) return false;
    const std::string where = driversFolder();
    struct statvfs    room {};
    if (where.empty() || ::statvfs(nearestExisting(where).c_str(), &room) != 0) return false;
    // The room any writer may use: what is kept for the superuser alone does not count.
    if (uint64_t(room.f_bavail) * room.f_frsize >= LEAST_ROOM) return false;
    if (::setenv(DISABLE_VARIABLE, "true", 1) != 0) return false;
    log("gl", "less than " + std::to_string(LEAST_ROOM >> 20) + " MiB free for the graphics driver's shader cache in " +
                  where + "; it stays off for this run");
    return true;
}

}  // namespace keel::gl

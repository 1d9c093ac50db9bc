#pragma once

#include <cstdint>
#include <string>

namespace keel::gl {

/// The graphics driver's own cache of compiled shaders, kept below the user's cache folder. The driver maps an index
/// file there and writes into it, so on a file system without room its first shader compile ends the process with a
/// bus error, before anything can be said; with too little room the cache stays off for the process, and the
/// programs are compiled at each start (the driver may then offer no binaries to ProgramCache either, which handles
/// a full disk by itself).
class DriverShaderCache {
public:
    DriverShaderCache() = delete;

    /// The variable that turns the driver's cache off ("true") or on ("false"); one the user set is left as it is.
    static constexpr const char* DISABLE_VARIABLE = "MESA_SHADER_CACHE_DISABLE";
    /// The free room in bytes below which the cache stays off: the driver's index (about a megabyte) and what one
    /// run compiles, with a wide margin.
    static constexpr uint64_t LEAST_ROOM = uint64_t(64) << 20;

    /// The sub-folder of folder() that the driver keeps its files and maps its index in.
    static constexpr const char* SUBFOLDER = "mesa_shader_cache";

    /// The folder the driver keeps its cache in, or makes it below: the one its own variable names, else
    /// $XDG_CACHE_HOME, else .cache in the account's home as the system records it; empty when there is none.
    static std::string folder();
    /// Turns the cache off for this process when the file system the driver would map its index on has less than
    /// LEAST_ROOM free, and says so on one line of the log naming the folder it measured. That is the file system of
    /// SUBFOLDER where it exists, after links (it may be a file system of its own, or a link to one), else that of
    /// folder() or of its nearest existing parent, where the driver would make it. Nothing changes when it has room,
    /// when its room cannot be read, or when the user has set DISABLE_VARIABLE. Call before the driver starts, which
    /// may be when the first window is made. True when it turned the cache off.
    static bool keepOffAFullDisk();
};

}  // namespace keel::gl

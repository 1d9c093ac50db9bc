#pragma once

#include <string>

#include "keel/gl/GL.h"

namespace keel::gl {

/// Linked GL programs kept on disk between runs, as the driver's own binaries. A program loaded from here skips the
/// GLSL compiler, whose first use costs the driver several megabytes it keeps for good and some milliseconds before
/// the first frame. Off until a directory is set; a stored binary counts only for the same sources and the same
/// driver (vendor, renderer and version), and only as it was stored (a digest of the sources and the binary). One
/// that fails those checks or that the driver refuses, and anything but a regular file of a binary's size in its
/// place, is compiled again and replaced.
class ProgramCache {
public:
    ProgramCache() = delete;

    /// The folder of the stored programs, created when the first is stored; empty turns the cache off.
    static void        setDirectory(const std::string& directory);
    static std::string directory();

    /// Makes `program` (created, nothing attached) the stored binary of `sources`; false when the cache is off,
    /// nothing is stored for them under this driver, or the driver refuses what is. Needs the GL context.
    static bool load(GLuint program, const std::string& sources);
    /// Stores the binary of `program`, linked from `sources`; quietly nothing when the cache is off, the driver
    /// offers no binaries or the folder cannot be written.
    static void store(GLuint program, const std::string& sources);
    /// Asks the driver to keep `program`'s binary retrievable; call before linking one that will be stored.
    static void prepare(GLuint program);
};

}  // namespace keel::gl

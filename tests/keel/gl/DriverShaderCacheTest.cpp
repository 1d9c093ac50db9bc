#include "keel/gl/DriverShaderCache.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/ChildProcess.h"
#include "support/PrivateMounts.h"
#include "support/TempFolder.h"

using keel::gl::DriverShaderCache;

namespace {

/// The exit code of a copy that could not make its file systems, which it says why in the file "skipped".
constexpr int CANNOT_MOUNT = 77;

/// What a test makes below its fresh folder besides "full" and "roomy": a file system of either kind mounted at a
/// folder, or a link to a folder (`to`, below the fresh folder too).
struct Made {
    enum Kind { FULL, ROOMY, LINK } kind;
    std::string at;
    std::string to;
};

/// Makes it in a copy whose file systems are its own; why it could not, or an empty text.
std::string make(const TempFolder& place, const Made& made) {
    const std::string at = place.file(made.at);
    if (made.kind == Made::LINK) {
        std::error_code error;
        std::filesystem::create_directory_symlink(place.file(made.to), at, error);
        return error ? "no link: " + error.message() : "";
    }
    if (mkdir(at.c_str(), 0700) != 0) return private_mounts::failed("no folder to mount at");
    std::string problem = private_mounts::mountMemory(at, made.kind == Made::FULL ? "4k" : "128m");
    return problem.empty() && made.kind == Made::FULL ? private_mounts::fill(at) : problem;
}

/// What the driver's cache became in a forked copy whose file systems "full" (no free byte) and "roomy" (more than
/// the least room) were mounted in a fresh folder with what `made` lists, with the driver's variables unset but for
/// `folders` ("NAME=path", the path below that folder) and `switches` ("NAME=value").
struct Outcome {
    bool        turnedOff = false;
    std::string disable;  ///< the driver's switch afterwards; "(unset)" when it is not set
    std::string errors;   ///< what the copy wrote to standard error
    std::string skipped;  ///< why the file systems could not be made; empty when they were
};

Outcome outcomeWith(const std::vector<std::string>& folders, const std::vector<std::string>& switches = {},
                    const std::vector<Made>& made = {}) {
    TempFolder place;
    std::filesystem::create_directories(place.file("full"));
    std::filesystem::create_directories(place.file("roomy"));
    const int code = exitCodeOfChild([&] {
        std::string problem = private_mounts::mountFull(place.file("full"));
        if (problem.empty()) problem = private_mounts::mountMemory(place.file("roomy"), "128m");
        for (const Made& each : made) {
            if (problem.empty()) problem = make(place, each);
        }
        if (!problem.empty()) {
            place.write("skipped", problem);
            _exit(CANNOT_MOUNT);
        }
        for (const char* name : {"MESA_SHADER_CACHE_DIR", "MESA_GLSL_CACHE_DIR", "MESA_SHADER_CACHE_DISABLE",
                                 "MESA_GLSL_CACHE_DISABLE", "XDG_CACHE_HOME"}) {
            unsetenv(name);
        }
        auto set = [](const std::string& setting, const std::string& value) {
            setenv(setting.substr(0, setting.find('=')).c_str(), value.c_str(), 1);
        };
        for (const std::string& setting : folders) set(setting, place.file(setting.substr(setting.find('=') + 1)));
        for (const std::string& setting : switches) set(setting, setting.substr(setting.find('=') + 1));
        if (!freopen(place.file("errors").c_str(), "w", stderr)) _exit(2);
        const bool  off = DriverShaderCache::keepOffAFullDisk();
        const char* disable = std::getenv(DriverShaderCache::DISABLE_VARIABLE);
        place.write("disable", disable ? disable : "(unset)");
        std::fflush(stderr);
        _exit(off ? 1 : 0);
    });
    Outcome   outcome;
    if (code == CANNOT_MOUNT) {
        outcome.skipped = place.read("skipped");
        return outcome;
    }
    EXPECT_TRUE(code == 0 || code == 1) << "the copy ended with " << code;
    outcome.turnedOff = code == 1;
    outcome.disable = place.read("disable");
    outcome.errors = place.read("errors");
    return outcome;
}

TEST(DriverShaderCache, StaysOffWhereItsFolderHasNoRoomAndIsLeftAloneElsewhere) {
    // A full disk under the cache folder, with no index of the driver's there yet: its first shader compile would
    // end the process with a bus error. The driver maps its index in its sub-folder, which may be a file system of
    // its own, or a link to one.
    const std::string line = "veltrane: gl: less than 64 MiB free for the graphics driver's shader cache in ";
    const struct {
        const char*              what;
        std::vector<std::string> folders;
        const char*              lookedAt;  ///< the folder the line names, below the test's place; null: no line
        std::vector<Made>        made = {};
    } cases[] = {
        {"the cache home full", {"XDG_CACHE_HOME=full"}, "full"},
        {"the cache home not made yet, on a full disk", {"XDG_CACHE_HOME=full/a/b"}, "full/a/b"},
        {"the cache home with room", {"XDG_CACHE_HOME=roomy"}, nullptr},
        {"the cache home not made yet, on a disk with room", {"XDG_CACHE_HOME=roomy/a/b"}, nullptr},
        {"the driver's own folder full", {"XDG_CACHE_HOME=roomy", "MESA_SHADER_CACHE_DIR=full"}, "full"},
        {"the driver's own folder with room", {"XDG_CACHE_HOME=full", "MESA_SHADER_CACHE_DIR=roomy"}, nullptr},
        {"the driver's own folder by its earlier name", {"XDG_CACHE_HOME=roomy", "MESA_GLSL_CACHE_DIR=full"}, "full"},
        {"the sub-folder a full file system of its own",
         {"XDG_CACHE_HOME=roomy"},
         "roomy/mesa_shader_cache",
         {{Made::FULL, "roomy/mesa_shader_cache", ""}}},
        {"the sub-folder a link to a full disk",
         {"XDG_CACHE_HOME=roomy"},
         "roomy/mesa_shader_cache",
         {{Made::LINK, "roomy/mesa_shader_cache", "full"}}},
        {"the driver's own folder with room, its sub-folder full",
         {"XDG_CACHE_HOME=roomy", "MESA_SHADER_CACHE_DIR=roomy/own"},
         "roomy/own/mesa_shader_cache",
         {{Made::ROOMY, "roomy/own", ""}, {Made::FULL, "roomy/own/mesa_shader_cache", ""}}},
        {"the cache home full, its sub-folder a file system with room",
         {"XDG_CACHE_HOME=full"},
         nullptr,
         {{Made::ROOMY, "full/mesa_shader_cache", ""}}},
        {"the cache home full, its sub-folder a link to a disk with room",
         {"XDG_CACHE_HOME=full"},
         nullptr,
         {{Made::LINK, "full/mesa_shader_cache", "roomy"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome outcome = outcomeWith(c.folders, {}, c.made);
        if (!outcome.skipped.empty()) GTEST_SKIP() << "no private file system to fill: " << outcome.skipped;
        EXPECT_EQ(outcome.turnedOff, c.lookedAt != nullptr);
        EXPECT_EQ(outcome.disable, c.lookedAt ? "true" : "(unset)");
        if (c.lookedAt) {
            EXPECT_EQ(outcome.errors.rfind(line, 0), 0u) << outcome.errors;
            EXPECT_TRUE(outcome.errors.ends_with(std::string("/") + c.lookedAt + "; it stays off for this run\n"))
                << outcome.errors;
        } else {
            EXPECT_EQ(outcome.errors, "");
        }
    }
}

TEST(DriverShaderCache, ASwitchTheUserSetIsKeptEvenOnAFullDisk) {
    for (const std::string setting : {"MESA_SHADER_CACHE_DISABLE=false", "MESA_GLSL_CACHE_DISABLE=false"}) {
        SCOPED_TRACE(setting);
        const Outcome outcome = outcomeWith({"XDG_CACHE_HOME=full"}, {setting});
        if (!outcome.skipped.empty()) GTEST_SKIP() << "no private file system to fill: " << outcome.skipped;
        EXPECT_FALSE(outcome.turnedOff);
        EXPECT_EQ(outcome.disable, setting.rfind("MESA_SHADER", 0) == 0 ? "false" : "(unset)");
        EXPECT_EQ(outcome.errors, "");
    }
}

}  // namespace

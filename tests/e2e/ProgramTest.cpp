#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/FatalError.h"
#include "arc/input/keyboard/ArcKey.h"
#include "game/Reg.h"
#include "game/helpers/ControlBox.h"
#include "game/helpers/SaveBox.h"
#include "game/helpers/SaveSlots.h"
#include "keel/system/StorageDirectory.h"
#include "support/PrivateMounts.h"
#include "support/TempStorage.h"

namespace {

/// Runs the game's executable with the test's environment, less the variables that `settings` names and plus
/// those of them that have a value ("NAME=value"; a bare "NAME" only removes it). Its output goes to the file
/// `output` unless that is empty, its standard error to the file `errors`, or with the output when that is empty.
/// `beforeStart`, when given, runs in the new process before the program starts there. Returns its exit code, or -1
/// when a signal ended it.
int runProgram(const std::vector<std::string>& settings, const std::string& output = "", const std::string& errors = "",
               const std::function<void()>& beforeStart = nullptr) {
    auto replaced = [&](const std::string& entry) {
        for (const std::string& setting : settings) {
            std::string name = setting.substr(0, setting.find('=')) + "=";
            if (entry.rfind(name, 0) == 0) return true;
        }
        return false;
    };
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        if (!replaced(*entry)) environment.push_back(*entry);
    }
    for (const std::string& setting : settings) {
        if (setting.find('=') != std::string::npos) environment.push_back(setting);
    }
    std::vector<char*> envp;
    for (auto& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string        program = VELTRANE_EXECUTABLE;
    std::string        hidden = "--window-hidden=true";
    std::vector<char*> argv = {program.data(), hidden.data(), nullptr};

    const pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
        if (!output.empty()) {
            int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (fd < 0 || dup2(fd, STDOUT_FILENO) < 0 || dup2(fd, STDERR_FILENO) < 0) _exit(126);
        }
        if (!errors.empty()) {
            int fd = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (fd < 0 || dup2(fd, STDERR_FILENO) < 0) _exit(126);
        }
        if (beforeStart) beforeStart();
        execve(program.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

/// The settings that hand the keys of `script` to the program at the frames named there (see
/// tests/support/ScriptedInput.cpp).
std::vector<std::string> scripted(const std::string& script) {
    const char* asan = std::getenv("ASAN_OPTIONS");
    return {
        std::string("LD_PRELOAD=") + VELTRANE_SCRIPTED_INPUT,
        // The input library is loaded ahead of the sanitizer's runtime, which otherwise refuses to start.
        std::string("ASAN_OPTIONS=") + (asan ? std::string(asan) + ":" : "") + "verify_asan_link_order=0",
        "VELTRANE_INPUT_SCRIPT=" + script,
    };
}

/// Runs the game headless with its saves in `dataHome` (and its caches below it) and the keys of `script`.
int runScripted(const std::string& dataHome, const std::string& script) {
    std::vector<std::string> settings = scripted(script);
    settings.insert(settings.end(), {"XDG_DATA_HOME=" + dataHome,
                                     "XDG_CACHE_HOME=" + dataHome + "/cache",  // the linked programs it keeps
                                     "SDL_VIDEODRIVER=offscreen"});
    return runProgram(settings);
}

/// A display number no X server listens on here, by file or by abstract name.
std::string unservedDisplay() {
    std::ifstream     sockets("/proc/net/unix");
    std::stringstream listed;
    listed << sockets.rdbuf();
    for (int number = 6000;; ++number) {
        if (listed.str().find("/tmp/.X11-unix/X" + std::to_string(number)) == std::string::npos &&
            !std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(number))) {
            return ":" + std::to_string(number);
        }
    }
}

/// A key held for four frames from `frame`.
std::string press(int frame, const std::string& key) {
    return std::to_string(frame) + ":down:" + key + " " + std::to_string(frame + 4) + ":up:" + key + " ";
}

TEST(TheProgram, QuitGameEndsItWithCodeZeroAndWhatItSavedOnDisk) {
    TempStorage data;  // the child's data home; this process reads the game's folder below it afterwards
    // Frames are at least a 60th of a second of game time each: the title menu takes input from about frame 320
    // on, so every step below comes late enough, whatever the machine's speed.
    std::string script;
    for (int i = 0; i < 4; ++i) script += press(420 + 20 * i, "Down");  // to "Remap Controls"
    script += press(500, "C");
    for (int i = 0; i < 4; ++i) script += press(540 + 20 * i, "Down");  // to "jump"
    script += press(620, "C");
    script += press(680, "Z");                                          // bound to jump
    for (int i = 0; i < 4; ++i) script += press(720 + 20 * i, "Down");  // to "Save and Exit"
    script += press(800, "C");
    script += press(860, "Up");  // back on the title menu: up from "Start Game" wraps to "Quit Game"
    script += press(880, "C");
    script += "1200:end";
    ASSERT_EQ(runScripted(data.dir, script), 0) << "75: the program did not end by itself";
    // The real program keeps its caches in the cache home: the compose table's folder, the user's alone, is made
    // before the window opens (headless it stays empty).
    const std::filesystem::path compose = data.dir + "/cache/Corbelle Games/veltrane/compose";
    ASSERT_TRUE(std::filesystem::is_directory(compose));
    EXPECT_EQ(std::filesystem::status(compose).permissions(), std::filesystem::perms::owner_all);

    // What the run saved is in the files, read as a new start reads them.
    keel::StorageDirectory::setOverride(data.dir + "/Corbelle Games/veltrane");
    dais::SharedObject::unloadAll();
    game::Reg::staticInit();
    auto saves = game::helpers::SaveBox::get_instance();
    saves->setSaveSlot(game::helpers::SaveSlots::game);
    ASSERT_TRUE(saves->load());
    EXPECT_EQ(saves->getSaveObject("beat").toString(), "false");
    saves->setSaveSlot(game::helpers::SaveSlots::controls);
    ASSERT_TRUE(saves->load());
    auto map = game::helpers::ControlBox::actionMapFromDynamic(saves->getSaveObject("actionMap"));
    ASSERT_TRUE(map);
    bool zOnJump = false;
    for (const auto& [action, inputs] : *map) {
        for (const auto& thing : inputs) zOnJump |= action == "jump" && thing.inputID == arc::ArcKey::Z;
    }
    EXPECT_TRUE(zOnJump) << "the binding made before quitting";
    game::Reg::staticInit();
}

TEST(TheProgram, QuitGameOnTheTitleMenuFreesEverythingBeforeTheProcessEnds) {
    TempFolder data;
    // Up from "Start Game" wraps to "Quit Game"; the title menu takes input from about frame 320 on.
    std::vector<std::string> settings = scripted(press(420, "Up") + press(460, "C") + "1200:end");
    for (std::string& setting : settings) {
        // A sanitized program checks at its end that everything it made was freed.
        if (setting.rfind("ASAN_OPTIONS=", 0) == 0) setting += ":detect_leaks=1";
    }
    settings.insert(settings.end(), {"XDG_DATA_HOME=" + data.dir, "XDG_CACHE_HOME=" + data.dir + "/cache",
                                     "SDL_VIDEODRIVER=offscreen"});
    EXPECT_EQ(runProgram(settings, data.file("output"), data.file("errors")), 0)
        << "75: the program did not end by itself\n"
        << data.read("errors");
    const std::string errors = data.read("errors");
    EXPECT_EQ(errors.find("LeakSanitizer"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("AddressSanitizer"), std::string::npos) << errors;
}

TEST(TheProgram, StartsOnAFullDiskUnderItsCacheFolderAndSaysSoOnOneLine) {
    // A first start, or a cache folder emptied to free room: nothing of the driver's is there yet, or its sub-folder
    // only, a file system of its own or a link to one. The driver's shader cache would map an index there and end
    // the process with a bus error at the first shader compile.
    const struct {
        const char* what;
        const char* fullAt;    ///< where the full file system is mounted, below the test's folder
        const char* linked;    ///< a link to it made there, below the test's folder; null: none
        const char* lookedAt;  ///< the folder the line names, below the test's folder
    } cases[] = {
        {"the cache folder full", "cache", nullptr, "cache"},
        {"the driver's sub-folder a full file system", "cache/mesa_shader_cache", nullptr, "cache/mesa_shader_cache"},
        {"the driver's sub-folder a link to a full disk", "full", "cache/mesa_shader_cache", "cache/mesa_shader_cache"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder data;
        std::filesystem::create_directories(data.file(c.fullAt));
        std::filesystem::create_directories(data.file("cache"));
        if (c.linked) std::filesystem::create_directory_symlink(data.file(c.fullAt), data.file(c.linked));
        // Up from "Start Game" wraps to "Quit Game"; the title menu takes input from about frame 320 on.
        std::vector<std::string> settings = scripted(press(420, "Up") + press(460, "C") + "1200:end");
        settings.insert(settings.end(), {"MESA_SHADER_CACHE_DIR", "MESA_GLSL_CACHE_DIR", "MESA_SHADER_CACHE_DISABLE",
                                         "MESA_GLSL_CACHE_DISABLE", "XDG_DATA_HOME=" + data.dir,
                                         "XDG_CACHE_HOME=" + data.file("cache"), "SDL_VIDEODRIVER=offscreen"});
        constexpr int cannotMount = 77;
        const int     code = runProgram(settings, data.file("output"), data.file("errors"), [&] {
            std::string problem = private_mounts::mountFull(data.file(c.fullAt));
            if (problem.empty()) return;
            data.write("skipped", problem);
            _exit(cannotMount);
        });
        if (code == cannotMount) GTEST_SKIP() << "no private file system to fill: " << data.read("skipped");
        EXPECT_EQ(code, 0) << "75: the program did not end by itself\n" << data.read("errors");
        EXPECT_EQ(data.read("errors"),
                  "veltrane: gl: less than 64 MiB free for the graphics driver's shader cache in " +
                      data.file(c.lookedAt) + "; it stays off for this run\n");
        EXPECT_TRUE(data.exists("Corbelle Games/veltrane/game.sol")) << "the saves are on a disk with room";
    }
}

TEST(TheProgram, WhatTheSoundLibrariesSayReachesThePlayerOnlyWhenThePlayerAskedForIt) {
    // A player without a sound card reads the game's one line about it, not the sound libraries' own lines before
    // it; a device that opened is closed before the process ends, where the audio library would complain of it.
    const std::string silentLine = "veltrane: audio: no sound device; sound stays silent\n";
    const struct {
        const char*              what;
        std::vector<std::string> settings;
        bool                     opens;          ///< a device opens and plays
        bool                     libraryErrors;  ///< the sound libraries' own lines come before the game's
        std::string              errors;
    } cases[] = {
        // The audio library's errors shown, as a player who asks for them sees them.
        {"a device that writes to a file", {"ALSOFT_DRIVERS=wave", "ALSOFT_LOGLEVEL=1"}, true, false, ""},
        // The sound system finds no device in a configuration without any.
        {"no sound card", {"ALSOFT_DRIVERS=alsa", "ALSOFT_LOGLEVEL"}, false, false, silentLine},
        {"no sound card, the library's errors asked for",
         {"ALSOFT_DRIVERS=alsa", "ALSOFT_LOGLEVEL=1"},
         false,
         true,
         silentLine},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder data;
        data.write("openal.conf", "[wave]\nfile=" + data.file("sound.wav") + "\n");
        data.write("alsa.conf", "");
        // Up from "Start Game" wraps to "Quit Game"; the title menu takes input from about frame 320 on.
        std::vector<std::string> settings = scripted(press(420, "Up") + press(460, "C") + "1200:end");
        settings.insert(settings.end(), c.settings.begin(), c.settings.end());
        settings.insert(settings.end(), {"SDL_AUDIODRIVER", "ALSOFT_CONF=" + data.file("openal.conf"),
                                         "ALSA_CONFIG_PATH=" + data.file("alsa.conf"), "XDG_DATA_HOME=" + data.dir,
                                         "XDG_CACHE_HOME=" + data.dir + "/cache", "SDL_VIDEODRIVER=offscreen"});
        EXPECT_EQ(runProgram(settings, data.file("output"), data.file("errors")), 0)
            << "75: the program did not end by itself\n"
            << data.read("errors");
        const std::string errors = data.read("errors");
        if (c.libraryErrors) {
            EXPECT_NE(errors.find("AL lib: (EE) "), std::string::npos) << errors;
            EXPECT_TRUE(errors.ends_with("\n" + c.errors)) << errors;
        } else {
            EXPECT_EQ(errors, c.errors);
        }
        if (c.opens) {
            EXPECT_GT(data.read("sound.wav").size(), 44u) << "a header and no sound: the device did not play";
        }
    }
}

}  // namespace

TEST(TheProgram, WithoutADisplayOrOpenGL33ItSaysSoOnOneLineOfStandardErrorAndEndsWithAnError) {
    // The off-screen driver is only for runs that ask for it: a player without a display gets a message, not a game
    // that runs on where nobody can see it, and not a call stack either: nothing is wrong with the program.
    const std::string unserved = "DISPLAY=" + unservedDisplay();
    const struct {
        std::vector<std::string> settings;
        std::string              begins;
        std::string              ends;
    } cases[] = {
        {{"DISPLAY", "SDL_VIDEODRIVER"},
         "veltrane: Could not open the window: no display server was found (",
         "(DISPLAY is not set)\n"},
        {{unserved, "SDL_VIDEODRIVER"},
         "veltrane: Could not open the window: no display server was found (",
         "(" + unserved + ")\n"},
        {{"DISPLAY", "SDL_VIDEODRIVER=x11"}, "veltrane: Could not initialise video: ", "(DISPLAY is not set)\n"},
        // Wayland's server is looked for in the session's own folder, which a session started by hand may lack.
        {{"DISPLAY", "SDL_VIDEODRIVER", "WAYLAND_DISPLAY=wayland-0"},
         "veltrane: Could not open the window: no display server was found (",
         "(WAYLAND_DISPLAY=wayland-0 without a valid XDG_RUNTIME_DIR)\n"},
        // Mesa then offers no more than OpenGL 3.0.
        {{"SDL_VIDEODRIVER=offscreen", "MESA_GL_VERSION_OVERRIDE=3.0"},
         "veltrane: Could not create an OpenGL 3.3 core context: ",
         "\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings[0] + " " + c.settings[1]);
        TempFolder data;
        // A program that runs on anyway is ended at its 60th frame, with code 75.
        std::vector<std::string> settings = scripted("60:end");
        settings.insert(settings.end(), c.settings.begin(), c.settings.end());
        // Without a session's own folder (started by hand, or as another user), where the display libraries would
        // complain before the program could say anything.
        settings.insert(settings.end(), {"WAYLAND_DISPLAY", "XDG_RUNTIME_DIR", "XDG_DATA_HOME=" + data.dir,
                                         "XDG_CACHE_HOME=" + data.dir + "/cache"});
        EXPECT_EQ(runProgram(settings, data.file("output"), data.file("errors")),
                  game::FatalError::ENVIRONMENT_EXIT_CODE);
        const std::string errors = data.read("errors");
        EXPECT_EQ(errors.rfind(c.begins, 0), 0u) << errors;
        EXPECT_TRUE(errors.ends_with(c.ends)) << errors;
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
        const std::string output = data.read("output");
        EXPECT_EQ(output.find("Called from"), std::string::npos) << output;
    }
}

#include "app/FatalError.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "keel/EnvironmentError.h"
#include "lang/Error.h"
#include "support/ChildProcess.h"
#include "support/TempFolder.h"

namespace {

[[noreturn, gnu::noinline]] void failUnexpectedly() {
    throw lang::Error("No Save Slot specified!");
}

[[noreturn, gnu::noinline]] void failForWantOfADisplay() {
    throw keel::EnvironmentError("Could not open the window: no display server was found (DISPLAY is not set)");
}

struct Ending {
    int         code;
    std::string out;
    std::string err;
};

/// Runs the failure where nothing catches what it throws: the test runner catches what a test throws.
void* runUncaught(void* failure) {
    reinterpret_cast<void (*)()>(failure)();
    return nullptr;
}

/// How a copy of this process, with the game's handler installed, ends when `failure` throws and nothing catches.
Ending endingOf(void (*failure)()) {
    TempFolder        folder;
    const std::string out = folder.file("out"), err = folder.file("err");
    const int         code = exitCodeOfChild([&] {
        // The box has no display to show on.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        const int outFd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int errFd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (outFd < 0 || errFd < 0 || dup2(outFd, STDOUT_FILENO) < 0 || dup2(errFd, STDERR_FILENO) < 0) _exit(126);
        game::FatalError::install();
        pthread_t thread;
        if (pthread_create(&thread, nullptr, runUncaught, reinterpret_cast<void*>(failure)) != 0) _exit(125);
        pthread_join(thread, nullptr);
    });
    return {code, folder.read("out"), folder.read("err")};
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream       in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(FatalFailureOfAProcess, AnUnexpectedFaultPrintsItsStackWithReadableNamesAndExitsWithMinusOne) {
    const Ending ending = endingOf(failUnexpectedly);
    EXPECT_EQ(ending.code, 255);
    const auto lines = linesOf(ending.out);
    ASSERT_GE(lines.size(), 2u) << ending.out;
    EXPECT_EQ(lines.back(), "Error: No Save Slot specified!");
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        EXPECT_EQ(lines[i].rfind("Called from ", 0), 0u) << lines[i];
        EXPECT_EQ(lines[i].find("(_Z"), std::string::npos) << "a name as the linker writes it: " << lines[i];
    }
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [](const std::string& line) {
                                return line.find("(anonymous namespace)::failUnexpectedly()+0x") != std::string::npos;
                            }))
        << "the thrower is not named in the stack:\n"
        << ending.out;
    EXPECT_EQ(ending.err, "");
}

TEST(FatalFailureOfAProcess, AKnownFailureOfTheEnvironmentIsOneLineOnStandardErrorWithoutTheStack) {
    const Ending ending = endingOf(failForWantOfADisplay);
    EXPECT_EQ(ending.code, game::FatalError::ENVIRONMENT_EXIT_CODE);
    EXPECT_NE(ending.code, 0);
    EXPECT_EQ(ending.err, "veltrane: Could not open the window: no display server was found (DISPLAY is not set)\n");
    EXPECT_EQ(ending.out, "");
}

}  // namespace

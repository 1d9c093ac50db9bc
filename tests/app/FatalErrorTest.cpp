/*
 * Runs failures in child processes and checks how each ends: by its exit code or signal and by
 * what it wrote. endingOf sends both output streams into files of a temporary folder, installs the
 * handler and lets the failure escape from a separate thread; the parent then reads the files
 * back. The crash test forks by itself, since it needs the raw wait status and a memory limit.
 * Faults of the program are expected on standard output, shortages of the environment as one line
 * on standard error.
 */
#include "app/FatalError.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <new>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "keel/EnvironmentError.h"
#include "lang/Error.h"
#include "support/ChildProcess.h"
#include "support/TempFolder.h"

namespace {

// Not inlined, so that the function keeps a frame of its own, which the stack test looks for by
// name.
[[noreturn, gnu::noinline]] void failUnexpectedly() {
    throw lang::Error("No Save Slot specified!");
}

[[noreturn, gnu::noinline]] void failForWantOfADisplay() {
    throw keel::EnvironmentError("Could not open the window: no display server was found (DISPLAY is not set)");
}

[[noreturn, gnu::noinline]] void failForWantOfMemory() {
    throw std::bad_alloc();
}

[[noreturn, gnu::noinline]] void failForWantOfAThread() {
    // As std::async and std::thread throw when the system gives no thread.
    throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
}

// ENOMEM in the system category, where the thread case uses the generic one: an error of either
// category has to be recognised as a shortage.
[[noreturn, gnu::noinline]] void failForWantOfPages() {
    throw std::system_error(ENOMEM, std::system_category());
}

[[noreturn, gnu::noinline]] void failWithAnotherSystemError() {
    throw std::system_error(std::make_error_code(std::errc::invalid_argument));
}

struct Ending {
    int         code;
    std::string out;
    std::string err;
};

/// Runs the failure where nothing catches what it throws: the test runner catches what a test throws.
void* runUncaught(void* failure) {
    // pthread_create hands over only a void*, so the function pointer travels as one and is cast
    // back here.
    reinterpret_cast<void (*)()>(failure)();
    return nullptr;
}

/// How a copy of this process, with the game's handler installed, ends when `failure` throws and nothing catches.
Ending endingOf(void (*failure)()) {
    // Made before the child starts and destroyed after the files are read, so it outlives both
    // uses.
    TempFolder        folder;
    const std::string out = folder.file("out"), err = folder.file("err");
    const int         code = exitCodeOfChild([&] {
        // The box has no display to show on.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        const int outFd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int errFd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // 126 and 125 mark a failed setup, which then differs from the 255 of a program fault. The
        // streams are redirected before the handler is installed, so what it prints lands in the
        // files.
        if (outFd < 0 || errFd < 0 || dup2(outFd, STDOUT_FILENO) < 0 || dup2(errFd, STDERR_FILENO) < 0) _exit(126);
        game::FatalError::install();
        pthread_t thread;
        if (pthread_create(&thread, nullptr, runUncaught, reinterpret_cast<void*>(failure)) != 0) _exit(125);
        // The join keeps the child waiting until the uncaught exception ends the whole process
        // from the other thread.
        pthread_join(thread, nullptr);
    });
    return {code, folder.read("out"), folder.read("err")};
}

/// The size of this process's address space, in bytes.
rlim_t readMappedBytes() {
    std::ifstream pages("/proc/self/statm");
    rlim_t        count = 0;
    // The first number in statm is the total mapped size, counted in pages.
    pages >> count;
    return count * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream       in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(FatalFailureOfAProcess, AnUnexpectedFaultPrintsItsStackWithReadableNamesAndExitsWithMinusOne) {
    const Ending ending = endingOf(failUnexpectedly);
    // An exit status keeps eight bits, so -1 arrives as 255.
    EXPECT_EQ(ending.code, 255);
    const auto lines = linesOf(ending.out);
    ASSERT_GE(lines.size(), 2u) << ending.out;
    EXPECT_EQ(lines.back(), "Error: No Save Slot specified!");
    // The last line is the message, so the loop stops before it and takes the rest as stack
    // frames.
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        EXPECT_EQ(lines[i].rfind("Called from ", 0), 0u) << lines[i];
        EXPECT_EQ(lines[i].find("(_Z"), std::string::npos) << "a name as the linker writes it: " << lines[i];
    }
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [](const std::string& line) {
                                // The digits after +0x vary with the build, so the match ends
                                // there.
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

TEST(FatalFailureOfAProcess, MemoryThatRunsOutIsOneLineOnStandardErrorWithoutTheStack) {
    // The two system errors add their own text in parentheses. It is asked of the library here,
    // since its wording depends on the platform.
    const struct {
        const char* what;
        void (*failure)();
        std::string line;
    } cases[] = {
        {"an allocation", failForWantOfMemory, "veltrane: Not enough memory to run the game\n"},
        {"a thread", failForWantOfAThread,
         "veltrane: Not enough memory to run the game (" +
             std::make_error_code(std::errc::resource_unavailable_try_again).message() + ")\n"},
        {"pages", failForWantOfPages,
         "veltrane: Not enough memory to run the game (" + std::error_code(ENOMEM, std::system_category()).message() +
             ")\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Ending ending = endingOf(c.failure);
        EXPECT_EQ(ending.code, game::FatalError::ENVIRONMENT_EXIT_CODE);
        EXPECT_EQ(ending.err, c.line);
        EXPECT_EQ(ending.out, "");
    }
}

TEST(FatalFailureOfAProcess, ACrashUnderAMemoryLimitSaysOnOneLineThatMemoryIsLikelyShort) {
    // The graphics driver's compiler aborts where an allocation fails, and the driver crashes where it does not look.
    // The limit lies 64 MiB above what the process has mapped (the sanitizer maps terabytes): only that there is
    // one matters here, not that memory runs out.
    const rlim_t limit = (readMappedBytes() >> 20 << 20) + (rlim_t{64} << 20);
    const struct {
        const char* what;
        rlim_t      limit;
        std::string line;
    } cases[] = {
        {"limited", limit,
         "veltrane: Crashed (Aborted) with the address space limited to " + std::to_string(limit >> 20) +
             " MiB (ulimit -v): most likely not enough memory to run the game\n"},
        {"unlimited", RLIM_INFINITY, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder        folder;
        const std::string err = folder.file("err");
        int               status = 0;
        const pid_t       child = fork();
        if (child == 0) {
            // Soft and hard limit are set alike, and only in the child, so the test process keeps
            // its own.
            const rlimit limit{c.limit, c.limit};
            const int    errFd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (errFd < 0 || dup2(errFd, STDERR_FILENO) < 0 || setrlimit(RLIMIT_AS, &limit) != 0) _exit(126);
            game::FatalError::install();
            std::abort();
        }
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // The handler may add its line but must still let SIGABRT end the process, so that a
        // parent sees a crash and not an exit code.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT) << "ended by the signal as without the line";
        EXPECT_EQ(folder.read("err"), c.line);
    }
}

TEST(FatalFailureOfAProcess, AnotherSystemErrorIsAFaultOfTheProgram) {
    // The exception type is the same as for the thread and page shortages; the error code alone
    // makes this a fault of the program.
    const Ending ending = endingOf(failWithAnotherSystemError);
    EXPECT_EQ(ending.code, 255);
    EXPECT_EQ(linesOf(ending.out).back(), "Error: " + std::make_error_code(std::errc::invalid_argument).message());
    EXPECT_EQ(ending.err, "");
}

}  // namespace

#include "app/FatalError.h"

#include <cxxabi.h>
#include <execinfo.h>
#include <sys/resource.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <optional>
#include <system_error>

#include "keel/EnvironmentError.h"
#include "keel/Log.h"
#include "keel/System.h"
#include "keel/system/ProgramSymbols.h"

namespace game {
namespace {

constexpr int MAX_FRAMES = 128;

[[noreturn]] void onTerminate() {
    FatalError::report(std::current_exception());
}

/// What to tell the player of a failure of the machine rather than of the program; nothing for any other.
std::optional<std::string> environmentFailure(const std::exception_ptr& error) {
    if (!error) return std::nullopt;
    try {
        std::rethrow_exception(error);
    } catch (const keel::EnvironmentError& e) {
        return e.what();
    } catch (const std::bad_alloc&) {
        return "Not enough memory to run the game";
    } catch (const std::system_error& e) {
        // A thread that cannot start (EAGAIN) is short of memory for its stack, or of processes under a limit.
        if (e.code() == std::errc::not_enough_memory || e.code() == std::errc::resource_unavailable_try_again) {
            return std::string("Not enough memory to run the game (") + e.what() + ")";
        }
        return std::nullopt;
    } catch (...) {
        return std::nullopt;
    }
}

/// A memory limit of the process: what it bounds, in bytes, and the shell's option that sets it.
struct MemoryLimit {
    const char* what;
    rlim_t      bytes;
    const char* option;
};

std::optional<MemoryLimit> memoryLimit() {
    const struct {
        decltype(RLIMIT_AS) resource;
        const char*         what;
        const char*         option;
    } kinds[] = {{RLIMIT_AS, "the address space", "ulimit -v"}, {RLIMIT_DATA, "the data", "ulimit -d"}};
    for (const auto& kind : kinds) {
        rlimit limit{};
        if (getrlimit(kind.resource, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
            return MemoryLimit{kind.what, limit.rlim_cur, kind.option};
        }
    }
    return std::nullopt;
}

struct CrashSignal {
    int         number;
    const char* name;
};
constexpr CrashSignal CRASH_SIGNALS[] = {{SIGSEGV, "Segmentation fault"},
                                         {SIGBUS, "Bus error"},
                                         {SIGILL, "Illegal instruction"},
                                         {SIGFPE, "Floating point exception"},
                                         {SIGABRT, "Aborted"}};
constexpr size_t      CRASH_SIGNAL_COUNT = std::size(CRASH_SIGNALS);

/// The line of each crash signal, made before any crash (the handler may only write it), and the handlers before.
struct CrashLines {
    std::array<std::string, CRASH_SIGNAL_COUNT>      lines;
    std::array<struct sigaction, CRASH_SIGNAL_COUNT> previous{};
};

CrashLines& crashLines() {
    // Never destroyed: a crash may come while the process ends.
    // NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
    static auto* lines = new CrashLines();
    // NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)
    return *lines;
}

void onCrash(int number) {
    CrashLines& crash = crashLines();
    for (size_t i = 0; i < CRASH_SIGNAL_COUNT; ++i) {
        if (CRASH_SIGNALS[i].number != number) continue;
        const std::string& line = crash.lines[i];
        // Nothing more to do when standard error is gone.
        [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, line.data(), line.size());
        // The process ends by the signal as it would have, or the handler before this one takes it: raised again,
        // the signal comes once this returns.
        sigaction(number, &crash.previous[i], nullptr);
    }
    raise(number);
}

/// Under a memory limit, the graphics driver crashes where it runs out rather than fail: a crash then says so.
void sayWhenACrashIsLikelyForWantOfMemory() {
    const auto limit = memoryLimit();
    if (!limit) return;
    CrashLines& crash = crashLines();
    for (size_t i = 0; i < CRASH_SIGNAL_COUNT; ++i) {
        crash.lines[i] = std::string("veltrane: Crashed (") + CRASH_SIGNALS[i].name + ") with " + limit->what +
                         " limited to " + std::to_string(limit->bytes >> 20) + " MiB (" + limit->option +
                         "): most likely not enough memory to run the game\n";
        struct sigaction action = {};
        action.sa_handler = onCrash;
        sigemptyset(&action.sa_mask);
        sigaction(CRASH_SIGNALS[i].number, &action, &crash.previous[i]);
    }
}

/// "name+0xoffset" with the name as the source writes it; the text as it was when the name is not a C++ one.
std::string readable(const std::string& located) {
    const size_t      plus = located.rfind('+');
    const std::string name = located.substr(0, plus);
    if (name.empty()) return located;
    int                                         status = -1;
    std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status),
                                                          &std::free);
    if (status != 0 || !demangled) return located;
    return demangled.get() + (plus == std::string::npos ? std::string() : located.substr(plus));
}

}  // namespace

void FatalError::install() {
    std::set_terminate(onTerminate);
    sayWhenACrashIsLikelyForWantOfMemory();
}

std::string FatalError::messageOf(const std::exception_ptr& error) {
    if (!error) return "null";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "null";
    }
}

std::vector<std::string> FatalError::stackLines() {
    void*                                        frames[MAX_FRAMES];
    int                                          count = backtrace(frames, MAX_FRAMES);
    std::unique_ptr<char*, decltype(&std::free)> symbols(backtrace_symbols(frames, count), &std::free);
    std::vector<std::string>                     lines;
    for (int i = 0; i < count; ++i) {
        std::string entry = symbols ? symbols.get()[i] : "?";
        // "path(name+0x...) [address]"; the program exports no names, so an entry inside it reads
        // "path(+0x...) [address]" until it is named from its file.
        size_t open = entry.find('('), close = entry.find(')', open);
        if (open != std::string::npos && close != std::string::npos) {
            std::string located = keel::ProgramSymbols::nameAt(frames[i]);
            if (located.empty()) located = entry.substr(open + 1, close - open - 1);
            entry.replace(open + 1, close - open - 1, readable(located));
        }
        lines.push_back("Called from " + entry);
    }
    return lines;
}

void FatalError::report(const std::exception_ptr& error) {
    if (auto failure = environmentFailure(error)) {
        keel::logFailure(*failure);
        keel::System::exit(ENVIRONMENT_EXIT_CODE);
    }
    std::string message = messageOf(error);
    for (const auto& line : stackLines()) std::printf("%s\n", line.c_str());
    std::printf("Error: %s\n", message.c_str());
    std::fflush(stdout);
    keel::System::showMessageBox("Error", message);
    keel::System::exit(-1);
}

}  // namespace game

#include "app/FatalError.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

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

bool isEnvironmentFailure(const std::exception_ptr& error) {
    if (!error) return false;
    try {
        std::rethrow_exception(error);
    } catch (const keel::EnvironmentError&) {
        return true;
    } catch (...) {
        return false;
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
    std::string message = messageOf(error);
    if (isEnvironmentFailure(error)) {
        keel::logFailure(message);
        keel::System::exit(ENVIRONMENT_EXIT_CODE);
    }
    for (const auto& line : stackLines()) std::printf("%s\n", line.c_str());
    std::printf("Error: %s\n", message.c_str());
    std::fflush(stdout);
    keel::System::showMessageBox("Error", message);
    keel::System::exit(-1);
}

}  // namespace game

#include "app/FatalError.h"

#include <execinfo.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "keel/System.h"
#include "keel/system/ProgramSymbols.h"

namespace game {
namespace {

constexpr int MAX_FRAMES = 128;

[[noreturn]] void onTerminate() {
    FatalError::report(std::current_exception());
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
        // The program exports no names: an entry inside it reads "path(+0x...) [address]" until it is named.
        size_t      open = entry.find('('), close = entry.find(')', open);
        std::string name = keel::ProgramSymbols::nameAt(frames[i]);
        if (!name.empty() && open != std::string::npos && close != std::string::npos) {
            entry.replace(open + 1, close - open - 1, name);
        }
        lines.push_back("Called from " + entry);
    }
    return lines;
}

void FatalError::report(const std::exception_ptr& error) {
    for (const auto& line : stackLines()) std::printf("%s\n", line.c_str());
    std::string message = messageOf(error);
    std::printf("Error: %s\n", message.c_str());
    std::fflush(stdout);
    keel::System::showMessageBox("Error", message);
    keel::System::exit(-1);
}

}  // namespace game

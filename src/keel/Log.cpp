#include "keel/Log.h"

#include <cstdio>
#include <string>

namespace keel {
namespace {

/// One write per line, so lines of the program and of the libraries it calls do not interleave within a line.
void writeLine(std::string_view text) {
    std::string line = "veltrane: " + std::string(text) + "\n";
    std::fputs(line.c_str(), stderr);
}

}  // namespace

void log(std::string_view area, std::string_view message) {
    writeLine(std::string(area) + ": " + std::string(message));
}

void logFailure(std::string_view message) {
    writeLine(message);
}

}  // namespace keel

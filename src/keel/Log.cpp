#include "keel/Log.h"

#include <cstdio>
#include <string>

namespace keel {

void log(std::string_view area, std::string_view message) {
    std::string line = "veltrane: " + std::string(area) + ": " + std::string(message) + "\n";
    std::fputs(line.c_str(), stderr);
}

}  // namespace keel

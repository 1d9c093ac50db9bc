/*
 * Stores three version numbers and joins them with dots into a display text.
 */
#include "arc/system/ArcVersion.h"

namespace arc {

void ArcVersion::construct(int major, int minor, int patch) {
    this->major = major;
    this->minor = minor;
    this->patch = patch;
}

std::string ArcVersion::toString() const {
    std::string text = "Ostrel " + std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
    // Copies at most seven characters; a shorter `sha` is appended whole.
    if (!sha.empty()) text.append("@").append(sha, 0, 7);
    return text;
}

}  // namespace arc

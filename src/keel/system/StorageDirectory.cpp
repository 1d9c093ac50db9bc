#include "keel/system/StorageDirectory.h"

#include <cstdlib>

namespace keel {
namespace {

struct Settings {
    std::string company;
    std::string file;
    std::string override;
};

Settings& settings() {
    static Settings instance;
    return instance;
}

/// One path component: separators and the dot names would leave the intended folder.
std::string component(const std::string& name, const char* fallback) {
    if (name.empty()) return fallback;
    if (name == "." || name == "..") return "_";
    std::string safe = name;
    for (char& c : safe) {
        if (c == '/' || c == '\\' || c == '\0') c = '_';
    }
    return safe;
}

std::string dataHome() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return xdg;
    const char* home = std::getenv("HOME");
    return std::string(home && home[0] ? home : ".") + "/.local/share";
}

std::string withSlash(std::string directory) {
    if (directory.empty() || directory.back() != '/') directory += '/';
    return directory;
}

}  // namespace

void StorageDirectory::setMetadata(const std::string& company, const std::string& file) {
    settings().company = company;
    settings().file = file;
}

void StorageDirectory::setOverride(const std::string& directory) {
    settings().override = directory;
}

std::string StorageDirectory::path() {
    const Settings& s = settings();
    if (!s.override.empty()) return withSlash(s.override);
    return withSlash(dataHome()) + component(s.company, DEFAULT_COMPANY) + "/" + component(s.file, DEFAULT_FILE) + "/";
}

}  // namespace keel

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

/// The folder an XDG variable names when it holds an absolute path, else `fallback` below the home folder.
std::string xdgHome(const char* variable, const char* fallback) {
    const char* xdg = std::getenv(variable);
    if (xdg && xdg[0] == '/') return xdg;
    const char* home = std::getenv("HOME");
    return std::string(home && home[0] ? home : ".") + fallback;
}

std::string withSlash(std::string directory) {
    if (directory.empty() || directory.back() != '/') directory += '/';
    return directory;
}

/// The application's own folder below a per-user folder.
std::string below(const std::string& home) {
    const Settings& s = settings();
    return withSlash(home) + component(s.company, StorageDirectory::DEFAULT_COMPANY) + "/" +
           component(s.file, StorageDirectory::DEFAULT_FILE) + "/";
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
    return below(xdgHome("XDG_DATA_HOME", "/.local/share"));
}

std::string StorageDirectory::cachePath() {
    return below(xdgHome("XDG_CACHE_HOME", "/.cache"));
}

}  // namespace keel

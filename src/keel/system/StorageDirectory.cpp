#include "keel/system/StorageDirectory.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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

bool isFolder(const char* path) {
    struct stat info {};
    return path && path[0] == '/' && ::stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

/// HOME when it names an existing folder, else the account's home; empty when neither does. A HOME that is unset,
/// empty or relative would put the files in the current folder, and one that is missing would be made with all its
/// parents on the first write: the home folder is never made here.
std::string homeFolder() {
    const char* home = std::getenv("HOME");
    if (isFolder(home)) return home;
    std::string account = StorageDirectory::accountHome();
    return isFolder(account.c_str()) ? account : "";
}

/// The folder an XDG variable names when it holds an absolute path, else `fallback` below the home folder; empty
/// when there is no home folder.
std::string xdgHome(const char* variable, const char* fallback) {
    const char* xdg = std::getenv(variable);
    if (xdg && xdg[0] == '/') return xdg;
    std::string home = homeFolder();
    return home.empty() ? "" : home + fallback;
}

std::string withSlash(std::string directory) {
    if (directory.empty() || directory.back() != '/') directory += '/';
    return directory;
}

/// The application's own folder below a per-user folder; empty without one.
std::string below(const std::string& home) {
    if (home.empty()) return "";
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

std::string StorageDirectory::accountHome() {
    long           suggested = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::string    buffer(size_t(suggested > 0 ? suggested : 1024), '\0');
    struct passwd  entry {};
    struct passwd* found = nullptr;
    int            error = 0;
    while ((error = ::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found)) == ERANGE &&
           buffer.size() < (size_t(1) << 20)) {
        buffer.resize(buffer.size() * 2);
    }
    return error == 0 && found && found->pw_dir ? found->pw_dir : "";
}

std::string StorageDirectory::cachePath() {
    return below(xdgHome("XDG_CACHE_HOME", "/.cache"));
}

}  // namespace keel

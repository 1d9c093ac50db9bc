#include "keel/system/BrowserOpener.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "keel/Log.h"

// The process environment, which the system owns.
// NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
extern char** environ;
// NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

namespace keel {

namespace {

constexpr const char* AREA = "browser";

std::string& programSetting() {
    static std::string program = BrowserOpener::DEFAULT_PROGRAM;
    return program;
}

bool isControl(char c) {
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
}

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

/// The address as a log line may show it: control characters would break the line or forge another.
std::string printable(std::string text) {
    for (char& c : text) {
        if (isControl(c)) c = '?';
    }
    return text;
}

/// 0 when the opener started, else the errno of the failed start. The opener is the child of a short-lived
/// intermediate process that ends at once, so this process reaps only that one and the opener is adopted by the
/// system, which reaps it whenever it ends; nothing here waits for the browser.
int startDetached(const std::string& program, const std::string& url) {
    const pid_t intermediate = fork();
    if (intermediate < 0) return errno;
    if (intermediate == 0) {
        char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(url.c_str()), nullptr};
        pid_t opener = 0;
        // The start's error (a missing program) comes back as the exit code, which errno values fit.
        _exit(posix_spawnp(&opener, program.c_str(), nullptr, nullptr, argv, environ));
    }
    int status = 0;
    while (waitpid(intermediate, &status, 0) < 0) {
        if (errno != EINTR) return errno;
    }
    if (!WIFEXITED(status)) return ECANCELED;
    return WEXITSTATUS(status);
}

}  // namespace

void BrowserOpener::setProgram(const std::string& program) {
    programSetting() = program.empty() ? DEFAULT_PROGRAM : program;
}

const std::string& BrowserOpener::program() {
    return programSetting();
}

bool BrowserOpener::isWebAddress(const std::string& url) {
    for (char c : url) {
        if (isControl(c)) return false;
    }
    for (std::string_view scheme : {"http://", "https://"}) {
        if (startsWithIgnoringCase(url, scheme) && url.size() > scheme.size()) return true;
    }
    return false;
}

bool BrowserOpener::open(const std::string& url) {
    if (!isWebAddress(url)) {
        log(AREA, "not opened, not an http or https address: " + printable(url));
        return false;
    }
    const std::string& opener = program();
    if (const int error = startDetached(opener, url); error != 0) {
        log(AREA, "cannot start " + opener + ": " + std::strerror(error));
        return false;
    }
    return true;
}

}  // namespace keel

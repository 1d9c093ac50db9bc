#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

/// An X server of the test's own that draws into memory (Xvfb, installed by scripts/deps), for the runs that need
/// a real X server rather than the off-screen driver. It picks a free display number itself and tells it once it
/// takes connections, so nothing waits for it by the clock. Ended with the object.
class VirtualXServer {
public:
    VirtualXServer() {
        int ready[2];
        if (pipe2(ready, O_CLOEXEC) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            // The write end stays open across exec: the server writes the number into it. What it says of the
            // display numbers it tries before a free one is not the test's.
            const int told = dup(ready[1]);
            const int quiet = open("/dev/null", O_WRONLY);
            if (told < 0 || quiet < 0 || dup2(quiet, STDOUT_FILENO) < 0 || dup2(quiet, STDERR_FILENO) < 0) _exit(126);
            const std::string fd = std::to_string(told);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0", "1024x768x24",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(ready[1]);
        std::string number;
        char        c = 0;
        while (pid_ > 0 && read(ready[0], &c, 1) == 1 && c != '\n') number += c;
        close(ready[0]);
        if (!number.empty()) display = ":" + number;
    }
    ~VirtualXServer() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    VirtualXServer(const VirtualXServer&) = delete;
    VirtualXServer& operator=(const VirtualXServer&) = delete;

    /// ":N" once the server takes connections; empty when it could not start (no Xvfb).
    std::string display;

private:
    pid_t pid_ = -1;
};

#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <functional>

/// Runs `body` in a forked copy of the test process and returns the copy's exit code (-1 when a signal ended it,
/// or when no copy could be made). The body ends the copy itself, the normal way or with _exit; returning from it
/// ends the copy with code 0 without running exit handlers.
inline int exitCodeOfChild(const std::function<void()>& body) {
    pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
        body();
        _exit(0);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

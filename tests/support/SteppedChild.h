#pragma once

#include <sys/socket.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <vector>

/// A forked copy of the test process that runs its steps one at a time, each only when the test calls `next`, and
/// reports each step's result (0 to 255). Several of them stand for several programs on the same files, and the test
/// orders their work by the calls it makes, never by time. The copy waits for its next step while the test does
/// other work, so until its last step has run its PID names a live process. It ends after its last step, or when
/// the test drops it, with _exit: no exit handler of the test process runs in it.
class SteppedChild {
public:
    explicit SteppedChild(std::vector<std::function<int()>> steps) {
        int ends[2] = {-1, -1};
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return;
        child = ::fork();
        if (child == 0) {
            // The copy holds no end of another copy's line, so each copy sees its own line close.
            for (int other : openLines()) ::close(other);
            ::close(ends[0]);
            runSteps(steps, ends[1]);
        }
        ::close(ends[1]);
        line = ends[0];
        if (child < 0) {
            ::close(line);
            line = -1;
        } else {
            openLines().push_back(line);
        }
    }
    ~SteppedChild() { finish(); }
    SteppedChild(const SteppedChild&) = delete;
    SteppedChild& operator=(const SteppedChild&) = delete;

    /// Runs the copy's next step there and returns its result; -1 when the copy has ended or could not be made.
    int next() {
        unsigned char byte = 0;
        if (line < 0 || !transfer(line, &byte, false)) return -1;
        return transfer(line, &byte, true) ? byte : -1;
    }
    pid_t pid() const { return child; }
    /// Lets the copy end without its remaining steps and waits for it; afterwards its PID names no process.
    void finish() {
        if (line >= 0) {
            std::erase(openLines(), line);
            ::close(line);
            line = -1;
        }
        if (child > 0) {
            while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
            }
            child = -1;
        }
    }

private:
    static std::vector<int>& openLines() {
        static std::vector<int> lines;
        return lines;
    }
    /// One byte over the line; false when the other side has gone (never a signal for it).
    static bool transfer(int fd, unsigned char* byte, bool receiving) {
        for (;;) {
            ssize_t n = receiving ? ::recv(fd, byte, 1, 0) : ::send(fd, byte, 1, MSG_NOSIGNAL);
            if (n == 1) return true;
            if (n < 0 && errno == EINTR) continue;
            return false;
        }
    }
    [[noreturn]] static void runSteps(const std::vector<std::function<int()>>& steps, int fd) {
        for (const auto& step : steps) {
            unsigned char byte = 0;
            if (!transfer(fd, &byte, true)) break;
            byte = static_cast<unsigned char>(step());
            if (!transfer(fd, &byte, false)) break;
        }
        ::_exit(0);
    }

    pid_t child = -1;
    int   line = -1;
};

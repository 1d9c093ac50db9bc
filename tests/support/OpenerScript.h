#pragma once

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "keel/system/BrowserOpener.h"
#include "support/TempFolder.h"

/// Points the browser opener at a script of the test's own, which writes the number of its arguments and then each
/// argument, one a line, into a named pipe that the test reads. The opener is set back to its default when done.
class OpenerScript {
public:
    OpenerScript() {
        if (mkfifo(pipePath.c_str(), 0600) == 0) openPipe();
        folder.write("opener.sh", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" + pipePath + "'\n");
        chmod(folder.file("opener.sh").c_str(), 0700);
        keel::BrowserOpener::setProgram(folder.file("opener.sh"));
    }
    ~OpenerScript() {
        keel::BrowserOpener::setProgram("");
        if (pipe >= 0) close(pipe);
    }
    OpenerScript(const OpenerScript&) = delete;
    OpenerScript& operator=(const OpenerScript&) = delete;

    bool ready() const { return pipe >= 0; }

    /// What the script wrote, once it has closed the pipe; empty when it did not write within ten seconds. The
    /// pipe is opened again for the next start.
    std::string output() {
        std::string text;
        for (;;) {
            pollfd     waiting{pipe, POLLIN, 0};
            const auto ready = poll(&waiting, 1, 10000);
            if (ready < 0 && errno == EINTR) continue;
            if (ready <= 0) break;
            char       buffer[256];
            const auto count = read(pipe, buffer, sizeof buffer);
            if (count > 0) {
                text.append(buffer, static_cast<size_t>(count));
            } else if (count == 0 || (errno != EAGAIN && errno != EINTR)) {
                break;
            }
        }
        openPipe();
        return text;
    }

    TempFolder folder;

private:
    /// Opens the pipe without waiting for a writer; poll then waits for the script. A read end that has seen a
    /// writer come and go reports a hang-up at once from then on, so each start of the script needs a new one.
    void openPipe() {
        if (pipe >= 0) close(pipe);
        pipe = open(pipePath.c_str(), O_RDONLY | O_NONBLOCK);
    }

    std::string pipePath = folder.file("arguments");
    int         pipe = -1;
};

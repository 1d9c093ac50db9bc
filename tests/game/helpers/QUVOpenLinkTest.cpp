#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "game/helpers/QUV.h"
#include "keel/system/BrowserOpener.h"
#include "support/TempFolder.h"

using game::helpers::QUV;

namespace {

/// The browser opener pointed at a script of the test's own, which writes the number of its arguments and then
/// each argument, one a line, into a named pipe that the test reads.
class OpenLink : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(mkfifo(pipePath.c_str(), 0600), 0);
        openPipe();
        ASSERT_GE(pipe, 0);
        folder.write("opener.sh", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" + pipePath + "'\n");
        ASSERT_EQ(chmod(folder.file("opener.sh").c_str(), 0700), 0);
        keel::BrowserOpener::setProgram(folder.file("opener.sh"));
    }
    void TearDown() override {
        keel::BrowserOpener::setProgram("");
        if (pipe >= 0) close(pipe);
    }

    /// Opens the pipe without waiting for a writer; poll then waits for the script. A read end that has seen a
    /// writer come and go reports a hang-up at once from then on, so each start of the script needs a new one.
    void openPipe() {
        if (pipe >= 0) close(pipe);
        pipe = open(pipePath.c_str(), O_RDONLY | O_NONBLOCK);
    }

    /// What the script wrote, once it has closed the pipe; empty when it did not write within ten seconds. The
    /// pipe is opened again for the next start.
    std::string openerOutput() {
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

    TempFolder  folder;
    std::string pipePath = folder.file("arguments");
    int         pipe = -1;
};

TEST_F(OpenLink, StartsTheOpenerWithTheAddressAsItsOneArgumentWithoutAShell) {
    const std::string cases[] = {
        "https://example.com/",
        "http://example.com/a page?q=1&r=$(touch pwned);echo `id` | cat > x",
        "HTTPS://example.com/'quoted'\"twice\"",
    };
    for (const std::string& url : cases) {
        SCOPED_TRACE(url);
        QUV::openLink(url);
        EXPECT_EQ(openerOutput(), "1\n" + url + "\n");
    }
    EXPECT_FALSE(folder.exists("pwned"));
}

TEST_F(OpenLink, LeavesNoChildProcessBehind) {
    QUV::openLink("https://example.com/", "_self");
    ASSERT_EQ(openerOutput(), "1\nhttps://example.com/\n");
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1) << "a child of the test is left to reap";
    EXPECT_EQ(errno, ECHILD);
}

TEST_F(OpenLink, AnAddressThatIsNotHttpOrHttpsIsALoggedLineAndStartsNothing) {
    keel::BrowserOpener::setProgram("veltrane-no-such-opener");
    const std::string refused[] = {
        "file:///etc/passwd",
        "javascript:alert(1)",
        "ftp://example.com/",
        "example.com",
        "https://",
        "",
        "-https://example.com",
        "https://example.com/\nveltrane: forged line",
    };
    for (const std::string& url : refused) {
        SCOPED_TRACE(url);
        testing::internal::CaptureStderr();
        QUV::openLink(url);
        const std::string logged = testing::internal::GetCapturedStderr();
        EXPECT_NE(logged.find("veltrane: browser: not opened, not an http or https address"), std::string::npos)
            << logged;
        EXPECT_EQ(logged.find("cannot start"), std::string::npos) << "no start was tried: " << logged;
        EXPECT_EQ(std::count(logged.begin(), logged.end(), '\n'), 1) << "one line: " << logged;
    }
}

TEST_F(OpenLink, AMissingOpenerIsALoggedLineNotAFailure) {
    keel::BrowserOpener::setProgram("veltrane-no-such-opener");
    testing::internal::CaptureStderr();
    EXPECT_NO_THROW(QUV::openLink("https://example.com/"));
    const std::string logged = testing::internal::GetCapturedStderr();
    EXPECT_EQ(logged, "veltrane: browser: cannot start veltrane-no-such-opener: No such file or directory\n");
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1) << "the failed start leaves no child either";
}

}  // namespace

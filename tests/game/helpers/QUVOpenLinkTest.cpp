#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "game/helpers/QUV.h"
#include "keel/system/BrowserOpener.h"
#include "support/OpenerScript.h"

using game::helpers::QUV;

namespace {

/// The browser opener pointed at a script of the test's own (see `OpenerScript`).
class OpenLink : public testing::Test {
protected:
    // A fatal check, so that no test body runs without a working script.
    void SetUp() override { ASSERT_TRUE(opener.ready()); }

    std::string openerOutput() { return opener.output(); }

    OpenerScript opener;
    // Refers into `opener` and must stay declared after it, because members are initialised in the
    // order of declaration.
    TempFolder&  folder = opener.folder;
};

TEST_F(OpenLink, StartsTheOpenerWithTheAddressAsItsOneArgumentWithoutAShell) {
    // Spaces, quotes, pipes and substitutions must arrive untouched. A shell would run the `touch`
    // in the second address and leave a file named pwned.
    const std::string cases[] = {
        "https://example.com/",
        "http://example.com/a page?q=1&r=$(touch pwned);echo `id` | cat > x",
        "HTTPS://example.com/'quoted'\"twice\"",
    };
    for (const std::string& url : cases) {
        SCOPED_TRACE(url);
        QUV::openLink(url);
        // The script prints the number of its arguments and then the argument, so an address split
        // at its space would not give 1.
        EXPECT_EQ(openerOutput(), "1\n" + url + "\n");
    }
    EXPECT_FALSE(folder.exists("pwned"));
}

TEST_F(OpenLink, LeavesNoChildProcessBehind) {
    QUV::openLink("https://example.com/", "_self");
    ASSERT_EQ(openerOutput(), "1\nhttps://example.com/\n");
    // With WNOHANG, waitpid gives 0 for a running child and its id for a finished one; -1 with
    // ECHILD means that there is none.
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1) << "a child of the test is left to reap";
    EXPECT_EQ(errno, ECHILD);
}

TEST_F(OpenLink, AnAddressThatIsNotHttpOrHttpsIsALoggedLineAndStartsNothing) {
    // With a program that does not exist, an attempted start would show up as "cannot start" in
    // the log.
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
        // The last address contains a line break, which must not produce a second log line.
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

/*
 * Checks where saves and caches are placed, as worked out from environment variables, the company
 * and application names, and an explicit override. The names and the override are static settings
 * and the environment is shared by the process, so the fixture puts both back after each test.
 * Tests set those inputs and then compare the whole path, including its closing slash. The data
 * path and the cache path follow the same fallbacks, but only the data path obeys the override.
 */
#include "keel/system/StorageDirectory.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "support/TempFolder.h"

using keel::StorageDirectory;

namespace {

/// Restores an environment variable and the directory settings after each test.
struct Environment : testing::Test {
    // An empty optional records that the variable was unset, which differs from set but empty and
    // is restored by unsetting it.
    std::optional<std::string> xdg, cache, home;
    void                       SetUp() override {
        if (const char* v = std::getenv("XDG_DATA_HOME")) xdg = v;
        if (const char* v = std::getenv("XDG_CACHE_HOME")) cache = v;
        if (const char* v = std::getenv("HOME")) home = v;
    }
    void TearDown() override {
        xdg ? setenv("XDG_DATA_HOME", xdg->c_str(), 1) : unsetenv("XDG_DATA_HOME");
        cache ? setenv("XDG_CACHE_HOME", cache->c_str(), 1) : unsetenv("XDG_CACHE_HOME");
        home ? setenv("HOME", home->c_str(), 1) : unsetenv("HOME");
        StorageDirectory::setMetadata("", "");
        StorageDirectory::setOverride("");
    }
};

}  // namespace

using StorageDirectoryTest = Environment;

namespace {

/// The home folder the system records for the account running the tests.
std::string accountHome() {
    // getpwuid returns null when the account has no entry, and its result sits in storage later
    // calls may overwrite, so the folder is copied out as a string at once.
    const passwd* entry = getpwuid(getuid());
    return entry && entry->pw_dir ? entry->pw_dir : "";
}

}  // namespace

TEST_F(StorageDirectoryTest, FollowsTheDataHomeAndTheMetadata) {
    setenv("XDG_DATA_HOME", "/data/home", 1);
    StorageDirectory::setMetadata("Corbelle Games", "veltrane");
    EXPECT_EQ(StorageDirectory::path(), "/data/home/Corbelle Games/veltrane/");
    // Empty names bring back the defaults, MyCompany and MyApplication, instead of leaving empty
    // path parts.
    StorageDirectory::setMetadata("", "");
    EXPECT_EQ(StorageDirectory::path(), "/data/home/MyCompany/MyApplication/");
}

TEST_F(StorageDirectoryTest, FallsBackToTheHomeFolder) {
    TempFolder home;
    unsetenv("XDG_DATA_HOME");
    setenv("HOME", home.dir.c_str(), 1);
    EXPECT_EQ(StorageDirectory::path(), home.dir + "/.local/share/MyCompany/MyApplication/");
    // A relative data home counts as unset, so the path is the same as before.
    setenv("XDG_DATA_HOME", "relative/ignored", 1);
    EXPECT_EQ(StorageDirectory::path(), home.dir + "/.local/share/MyCompany/MyApplication/");
}

TEST_F(StorageDirectoryTest, AnUnusableHomeGivesWayToTheAccountsHomeAndIsNeverMade) {
    TempFolder  scratch;
    std::string account = accountHome();
    ASSERT_TRUE(std::filesystem::is_directory(account)) << "the account running the tests has a home folder";
    unsetenv("XDG_DATA_HOME");
    unsetenv("XDG_CACHE_HOME");
    const struct {
        const char*                what;
        std::optional<std::string> home;
    } cases[] = {
        {"unset", std::nullopt},
        {"empty", ""},  // both would put the saves and the caches in the current folder
        {"relative", "player"},
        {"missing", scratch.file("missing/home")},  // the first save would make it, with its parents
    };
    // Neither XDG variable is set here, so HOME alone decides and both paths must fall back to the
    // account's folder in each case.
    for (const auto& c : cases) {
        c.home ? setenv("HOME", c.home->c_str(), 1) : unsetenv("HOME");
        EXPECT_EQ(StorageDirectory::path(), account + "/.local/share/MyCompany/MyApplication/") << c.what;
        EXPECT_EQ(StorageDirectory::cachePath(), account + "/.cache/MyCompany/MyApplication/") << c.what;
    }
    // Asking for a path must not create anything: even the parent of the missing home stays
    // absent.
    EXPECT_FALSE(scratch.exists("missing"));
}

TEST_F(StorageDirectoryTest, MetadataCannotClimbOutOfTheDataHome) {
    setenv("XDG_DATA_HOME", "/data", 1);
    StorageDirectory::setMetadata("..", "../../etc");
    // A name that is just ".." becomes "_", and the slashes in "../../etc" become underscores,
    // giving ".._.._etc". Each name thus stays a single folder below /data.
    EXPECT_EQ(StorageDirectory::path(), "/data/_/.._.._etc/");
}

TEST_F(StorageDirectoryTest, AnOverrideWinsAndEndsWithASlash) {
    StorageDirectory::setOverride("/tmp/saves");
    EXPECT_EQ(StorageDirectory::path(), "/tmp/saves/");
    // An empty override switches it off, and the environment decides again.
    StorageDirectory::setOverride("");
    setenv("XDG_DATA_HOME", "/d", 1);
    EXPECT_EQ(StorageDirectory::path(), "/d/MyCompany/MyApplication/");
}

TEST_F(StorageDirectoryTest, TheCacheFollowsTheCacheHomeAndNotTheOverride) {
    TempFolder home;
    // The closing slash here must not be doubled in the result.
    setenv("XDG_CACHE_HOME", "/cache/home/", 1);
    setenv("HOME", home.dir.c_str(), 1);
    StorageDirectory::setMetadata("Corbelle Games", "veltrane");
    StorageDirectory::setOverride("/tmp/saves");
    EXPECT_EQ(StorageDirectory::cachePath(), "/cache/home/Corbelle Games/veltrane/");
    // A relative cache home is passed over in favour of .cache below HOME, while the override
    // still rules the data path.
    setenv("XDG_CACHE_HOME", "relative", 1);
    EXPECT_EQ(StorageDirectory::cachePath(), home.dir + "/.cache/Corbelle Games/veltrane/");
    EXPECT_EQ(StorageDirectory::path(), "/tmp/saves/");
}

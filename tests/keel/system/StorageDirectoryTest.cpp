#include "keel/system/StorageDirectory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

using keel::StorageDirectory;

namespace {

/// Restores an environment variable and the directory settings after each test.
struct Environment : testing::Test {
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

TEST_F(StorageDirectoryTest, FollowsTheDataHomeAndTheMetadata) {
    setenv("XDG_DATA_HOME", "/data/home", 1);
    StorageDirectory::setMetadata("Corbelle Games", "veltrane");
    EXPECT_EQ(StorageDirectory::path(), "/data/home/Corbelle Games/veltrane/");
    StorageDirectory::setMetadata("", "");
    EXPECT_EQ(StorageDirectory::path(), "/data/home/MyCompany/MyApplication/");
}

TEST_F(StorageDirectoryTest, FallsBackToTheHomeFolder) {
    unsetenv("XDG_DATA_HOME");
    setenv("HOME", "/home/player", 1);
    EXPECT_EQ(StorageDirectory::path(), "/home/player/.local/share/MyCompany/MyApplication/");
    setenv("XDG_DATA_HOME", "relative/ignored", 1);
    EXPECT_EQ(StorageDirectory::path(), "/home/player/.local/share/MyCompany/MyApplication/");
}

TEST_F(StorageDirectoryTest, MetadataCannotClimbOutOfTheDataHome) {
    setenv("XDG_DATA_HOME", "/data", 1);
    StorageDirectory::setMetadata("..", "../../etc");
    EXPECT_EQ(StorageDirectory::path(), "/data/_/.._.._etc/");
}

TEST_F(StorageDirectoryTest, AnOverrideWinsAndEndsWithASlash) {
    StorageDirectory::setOverride("/tmp/saves");
    EXPECT_EQ(StorageDirectory::path(), "/tmp/saves/");
    StorageDirectory::setOverride("");
    setenv("XDG_DATA_HOME", "/d", 1);
    EXPECT_EQ(StorageDirectory::path(), "/d/MyCompany/MyApplication/");
}

TEST_F(StorageDirectoryTest, TheCacheFollowsTheCacheHomeAndNotTheOverride) {
    setenv("XDG_CACHE_HOME", "/cache/home/", 1);
    setenv("HOME", "/home/player", 1);
    StorageDirectory::setMetadata("Corbelle Games", "veltrane");
    StorageDirectory::setOverride("/tmp/saves");
    EXPECT_EQ(StorageDirectory::cachePath(), "/cache/home/Corbelle Games/veltrane/");
    setenv("XDG_CACHE_HOME", "relative", 1);
    EXPECT_EQ(StorageDirectory::cachePath(), "/home/player/.cache/Corbelle Games/veltrane/");
    EXPECT_EQ(StorageDirectory::path(), "/tmp/saves/");
}

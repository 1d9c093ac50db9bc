/*
 * Exercises the call that points the X library's compose cache at a private folder through an
 * environment variable. Each case gets a fresh scratch folder and starts with the variable unset,
 * then calls use() and checks three things together: the returned flag, the variable and what is
 * left on disk. Success sets the variable and leaves a folder only its owner can enter, while a
 * refusal leaves the variable as it was. The variable belongs to the whole process, so the fixture
 * saves and restores it around each case.
 */
#include "keel/system/ComposeCache.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include "support/TempFolder.h"

using keel::ComposeCache;
namespace fs = std::filesystem;

namespace {

/// Starts each case without the variable and puts back what the environment held.
struct ComposeCacheTest : testing::Test {
    std::optional<std::string> before;
    TempFolder                 folder;
    void                       SetUp() override {
        // The value is copied into a string because the pointer from getenv may not outlive the
        // unsetenv that follows.
        if (const char* value = std::getenv(ComposeCache::VARIABLE)) before = value;
        unsetenv(ComposeCache::VARIABLE);
    }
    void TearDown() override {
        before ? setenv(ComposeCache::VARIABLE, before->c_str(), 1) : unsetenv(ComposeCache::VARIABLE);
    }
    static std::optional<std::string> variable() {
        const char* value = std::getenv(ComposeCache::VARIABLE);
        return value ? std::optional<std::string>(value) : std::nullopt;
    }
};

}  // namespace

TEST_F(ComposeCacheTest, MakesThePrivateFolderAndNamesIt) {
    // The application's cache folder has a blank in it, and an existing folder open to others is closed.
    for (const std::string relative : {"Corbelle Games/veltrane/compose/", "open"}) {
        const std::string directory = folder.file(relative);
        if (relative == "open") {
            fs::create_directories(directory);
            // Starting from access for everyone makes the later permission check prove that use()
            // narrows a folder it did not create.
            fs::permissions(directory, fs::perms::all);
        }
        // The first round leaves the variable set, and the second call would take that for the
        // user's own choice and return false.
        unsetenv(ComposeCache::VARIABLE);
        EXPECT_TRUE(ComposeCache::use(directory)) << relative;
        EXPECT_EQ(variable(), directory) << relative;
        ASSERT_TRUE(fs::is_directory(directory)) << relative;
        EXPECT_EQ(fs::status(directory).permissions(), fs::perms::owner_all) << relative;
    }
}

TEST_F(ComposeCacheTest, KeepsTheUsersOwnChoice) {
    setenv(ComposeCache::VARIABLE, "/home/player/.compose-cache", 1);
    EXPECT_FALSE(ComposeCache::use(folder.file("compose")));
    EXPECT_EQ(variable(), "/home/player/.compose-cache");
    EXPECT_FALSE(folder.exists("compose"));
}

TEST_F(ComposeCacheTest, RefusesFoldersItCannotUse) {
    folder.write("file", "not a folder");
    const struct {
        const char* name;
        std::string directory;
    } cases[] = {
        {"empty", ""},
        // The X library would read the part after "=" as a file name.
        {"equals sign", folder.file("a=b/compose")},
        {"below a file", folder.file("file/compose")},
    };
    // No reset is needed between rounds, since each refusal must leave the variable unset for the
    // next.
    for (const auto& c : cases) {
        EXPECT_FALSE(ComposeCache::use(c.directory)) << c.name;
        EXPECT_EQ(variable(), std::nullopt) << c.name;
    }
    // The refusal has to come before any folder is made, so not even the parent of the refused
    // path may appear.
    EXPECT_FALSE(folder.exists("a=b"));
}

TEST_F(ComposeCacheTest, LeavesOnlyFilesAndFoldersForTheXLibraryToOpen) {
    const std::string directory = folder.file("compose");
    folder.write("compose/table", "a cache file the X library wrote");
    folder.write("compose/folder/inside", "kept");
    folder.write("elsewhere", "not in the cache folder");
    // Opened the blocking way, as the X library opens its cache file, each would keep the window from opening.
    ASSERT_EQ(mkfifo(folder.file("compose/fifo").c_str(), 0600), 0);
    fs::create_symlink(folder.file("compose/fifo"), folder.file("compose/link to a fifo"));
    fs::create_symlink("/dev/zero", folder.file("compose/link to a device"));
    fs::create_symlink(folder.file("elsewhere"), folder.file("compose/link to a file"));

    EXPECT_TRUE(ComposeCache::use(directory));
    // Directory iteration has no fixed order, so the names go into a sorted set before they are
    // compared.
    std::set<std::string> left;
    for (const auto& entry : fs::directory_iterator(directory)) left.insert(entry.path().filename().string());
    EXPECT_EQ(left, (std::set<std::string>{"folder", "table"}));
    EXPECT_EQ(folder.read("compose/table"), "a cache file the X library wrote");
    EXPECT_EQ(folder.read("compose/folder/inside"), "kept");
    EXPECT_EQ(folder.read("elsewhere"), "not in the cache folder") << "a link goes, never what it names";
}

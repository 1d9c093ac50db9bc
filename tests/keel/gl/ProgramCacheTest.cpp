/*
 * Checks that a linked GL program can be stored in a folder and loaded back, and that an entry
 * which is damaged, swapped or not a plain file is refused without a GL error. The fixture
 * supplies a GL context from a hidden window and a fresh folder, and most tests follow one path:
 * link, store, tamper with the single file this leaves, load, then link the refused program from
 * its sources. The order inside that path matters: prepare comes before the link, and store after
 * it. ProgramCache's folder is static state, so each test sets it and clears it again.
 */
#include "keel/gl/ProgramCache.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "keel/Application.h"
#include "keel/gl/GLHandles.h"
#include "lang/Object.h"
#include "support/TempFolder.h"

using keel::gl::ProgramCache;

namespace {

// Only FRAGMENT has the uniform "tint". Looking it up therefore tells whether a program came from
// these sources or from OTHER_FRAGMENT.
const char* const VERTEX = "#version 330 core\nin vec4 position;\nvoid main() { gl_Position = position; }\n";
const char* const FRAGMENT = "#version 330 core\nout vec4 color;\nuniform vec4 tint;\nvoid main() { color = tint; }\n";
const char* const OTHER_FRAGMENT = "#version 330 core\nout vec4 color;\nvoid main() { color = vec4(1.0); }\n";

/// A hidden window for the GL context and a fresh cache folder, turned off again afterwards.
struct ProgramCacheTest : testing::Test {
    std::shared_ptr<keel::Application> application = lang::make<keel::Application>();
    TempFolder                         cache;

    void SetUp() override {
        keel::WindowAttributes attributes;
        // Nothing is drawn into the window, so its size doesn't matter.
        attributes.width = attributes.height = 8;
        attributes.hidden = true;
        application->createWindow(attributes);
        ProgramCache::setDirectory(cache.dir);
    }
    void TearDown() override {
        // The setting outlives the fixture, so it is cleared before the temporary folder goes
        // away.
        ProgramCache::setDirectory("");
        application->closeWindow();
    }

    // Where a test writes load(newProgram().get().id, ...), the temporary handle lives until the
    // whole expression ends, so the id stays valid during the call. A program needed afterwards
    // must be kept in a variable.
    static keel::gl::Program newProgram() { return keel::gl::Program{keel::gl::Name(glCreateProgram())}; }

    /// Compiles and links the test's sources (or those with `fragment`) into `program`, made ready for the cache.
    static void link(GLuint program, const char* fragment = FRAGMENT) {
        for (auto [stage, source] : {std::pair{GL_VERTEX_SHADER, VERTEX}, std::pair{GL_FRAGMENT_SHADER, fragment}}) {
            // The handle goes out of scope each round. GL keeps a deleted shader for as long as it
            // is attached, so the link below still has both stages.
            keel::gl::Shader shader{keel::gl::Name(glCreateShader(stage))};
            glShaderSource(shader.get().id, 1, &source, nullptr);
            glCompileShader(shader.get().id);
            glAttachShader(program, shader.get().id);
        }
        // Before the link, because GL's hint that a program's binary will be fetched takes effect
        // only at the next link.
        ProgramCache::prepare(program);
        glLinkProgram(program);
    }

    // The zero byte marks where one stage ends. Without it, "ab" with "c" and "a" with "bc" would
    // give the same text for different programs.
    static std::string sources() { return std::string(VERTEX) + '\0' + FRAGMENT; }

    /// The driver's binary of a linked program.
    static std::string binaryOf(GLuint program) {
        GLint length = 0;
        glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
        std::string binary(size_t(length), '\0');
        GLenum      format = 0;
        // `length` goes in as the room available and comes back as the bytes written, to which the
        // string is then cut.
        glGetProgramBinary(program, length, &length, &format, binary.data());
        binary.resize(size_t(length));
        return binary;
    }

    static bool isLinked(GLuint program) {
        GLint linked = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
        return linked == GL_TRUE;
    }

    /// Links the test's sources into `program` and stores it; the name of its entry, the folder's one file.
    std::string storedEntry(GLuint program) const {
        link(program);
        ProgramCache::store(program, sources());
        std::vector<std::string> stored = files();
        // EXPECT, since a fatal ASSERT can't be used in a function that returns a value. An empty
        // name tells the caller that nothing was stored.
        EXPECT_EQ(stored.size(), 1u);
        return stored.empty() ? "" : stored[0];
    }

    /// The names of the files in the cache folder.
    std::vector<std::string> files() const {
        // Folders and links count too, so a size of 1 also shows that a store left no temporary
        // file beside the entry.
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(cache.dir)) {
            found.push_back(entry.path().filename().string());
        }
        return found;
    }
};

}  // namespace

TEST_F(ProgramCacheTest, AStoredProgramLoadsLinkedWithItsUniformsForTheSameSourcesOnly) {
    auto compiled = newProgram();
    link(compiled.get().id);
    EXPECT_FALSE(ProgramCache::load(newProgram().get().id, sources())) << "nothing stored yet";
    ProgramCache::store(compiled.get().id, sources());
    ASSERT_EQ(files().size(), 1u);

    auto loaded = newProgram();
    // Taken before the loads, so the comparison at the end covers both the one that succeeds and
    // the one refused for a single added space.
    int  errors = keel::gl::errorCount();
    ASSERT_TRUE(ProgramCache::load(loaded.get().id, sources()));
    EXPECT_GE(glGetUniformLocation(loaded.get().id, "tint"), 0);
    EXPECT_EQ(glGetAttribLocation(loaded.get().id, "position"), glGetAttribLocation(compiled.get().id, "position"));
    EXPECT_FALSE(ProgramCache::load(newProgram().get().id, sources() + " "));
    EXPECT_EQ(keel::gl::errorCount(), errors);
}

TEST_F(ProgramCacheTest, ADamagedFileIsRefusedWithoutAGlErrorAndAStoreReplacesIt) {
    auto              compiled = newProgram();
    const std::string name = storedEntry(compiled.get().id), good = cache.read(name);
    struct Case {
        const char* what;
        std::string data;
    };
    std::string flipped = good;
    // The entry ends with the binary, so this byte lies inside it; XOR with a value other than
    // zero is sure to change it.
    flipped[flipped.size() - 8] ^= 0x5A;
    for (const Case& c : {Case{"empty", ""}, Case{"another magic", "XXXXXXXX" + good.substr(8)},
                          Case{"cut in the key", good.substr(0, 40)},
                          Case{"no binary", good.substr(0, good.size() / 2)}, Case{"a changed binary", flipped}}) {
        // Written under the entry's own name, so load finds the file for these sources and has to
        // judge it by its content.
        cache.write(name, c.data);
        int  errors = keel::gl::errorCount();
        auto refused = newProgram();
        EXPECT_FALSE(ProgramCache::load(refused.get().id, sources())) << c.what;
        EXPECT_EQ(keel::gl::errorCount(), errors) << c.what;
        // The same program object is then linked from the sources, as a shader does.
        link(refused.get().id);
        EXPECT_TRUE(isLinked(refused.get().id)) << c.what;
    }
    ProgramCache::store(compiled.get().id, sources());
    EXPECT_EQ(cache.read(name), good);
    EXPECT_TRUE(ProgramCache::load(newProgram().get().id, sources()));
    EXPECT_EQ(files().size(), 1u) << "no partial file is left behind";
}

TEST_F(ProgramCacheTest, TheBinaryOfAnotherProgramUnderTheRightKeyIsRefusedAndReplaced) {
    auto              compiled = newProgram(), other = newProgram();
    const std::string name = storedEntry(compiled.get().id), good = cache.read(name);
    const std::string own = binaryOf(compiled.get().id);
    link(other.get().id, OTHER_FRAGMENT);
    ASSERT_FALSE(own.empty());
    ASSERT_EQ(good.compare(good.size() - own.size(), own.size(), own), 0) << "the entry ends with the binary";
    // Everything before the binary kept, the binary swapped: the driver itself would take it, and draw the other
    // program's colour with no "tint" to set.
    cache.write(name, good.substr(0, good.size() - own.size()) + binaryOf(other.get().id));

    auto refused = newProgram();
    // The key is right and the binary is one the driver itself made, so neither gives a reason to
    // refuse. The mismatch shows only between the binary and what the entry holds before it.
    EXPECT_FALSE(ProgramCache::load(refused.get().id, sources()));
    link(refused.get().id);
    EXPECT_GE(glGetUniformLocation(refused.get().id, "tint"), 0) << "linked from its own sources";
    ProgramCache::store(refused.get().id, sources());
    EXPECT_TRUE(ProgramCache::load(newProgram().get().id, sources()));
}

TEST_F(ProgramCacheTest, AnythingButARegularFileOfABinarysSizeIsSkippedWithoutWaitingAndReplaced) {
    auto              compiled = newProgram();
    const std::string name = storedEntry(compiled.get().id), path = cache.file(name);
    ASSERT_FALSE(name.empty());
    namespace fs = std::filesystem;
    // `make` puts the obstacle at the entry's path; it runs after the path has been cleared.
    struct Case {
        const char*           what;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"a folder", [&] { cache.write(name + "/inside", "a file in it"); }},
        // Opened the blocking way, it would wait for a writer for good.
        {"a FIFO", [&] { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }},
        // Read to its end, it would never end.
        {"a link to /dev/zero", [&] { fs::create_symlink("/dev/zero", path); }},
        // Sparse, so the case costs nothing here; read whole, it would take a gigabyte.
        {"a huge file",
         [&] {
             cache.write(name, "");
             fs::resize_file(path, uintmax_t(1) << 30);
         }},
    };
    for (const Case& c : cases) {
        // Clears the entry left by the previous round, a folder with its contents included. On a
        // link it removes the link and not its target.
        fs::remove_all(path);
        c.make();
        int  errors = keel::gl::errorCount();
        auto refused = newProgram();
        EXPECT_FALSE(ProgramCache::load(refused.get().id, sources())) << c.what;
        EXPECT_EQ(keel::gl::errorCount(), errors) << c.what;
        link(refused.get().id);
        ProgramCache::store(refused.get().id, sources());
        // symlink_status doesn't follow links, so a link still in place would fail here.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path))) << c.what;
        // A binary written into the huge file in place would keep its size of 1 GiB; staying below
        // 1 MiB shows that the file was replaced.
        EXPECT_LT(fs::file_size(path), uintmax_t(1) << 20) << c.what;
        EXPECT_TRUE(ProgramCache::load(newProgram().get().id, sources())) << c.what;
        EXPECT_EQ(files().size(), 1u) << c.what;
    }
    EXPECT_TRUE(fs::exists("/dev/zero")) << "the link was replaced, not what it named";
}

TEST_F(ProgramCacheTest, OffItNeitherStoresNorLoads) {
    auto compiled = newProgram();
    link(compiled.get().id);
    ProgramCache::store(compiled.get().id, sources());
    ProgramCache::setDirectory("");
    // Other sources mean another key, so a store that still worked would leave a second file. The
    // first entry is still on disk, yet load must not use it.
    ProgramCache::store(compiled.get().id, sources() + "x");
    EXPECT_FALSE(ProgramCache::load(newProgram().get().id, sources()));
    EXPECT_EQ(files().size(), 1u);
}

TEST_F(ProgramCacheTest, AFolderThatCannotBeMadeLeavesTheProgramUncached) {
    // A path below a regular file can't be created whatever the user's rights, so this fails even
    // for root, unlike a folder without write permission.
    cache.write("file", "not a folder");
    ProgramCache::setDirectory(cache.file("file/programs"));
    auto compiled = newProgram();
    link(compiled.get().id);
    ProgramCache::store(compiled.get().id, sources());
    EXPECT_FALSE(ProgramCache::load(newProgram().get().id, sources()));
}

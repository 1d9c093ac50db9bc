#include "keel/gl/ProgramCache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "keel/Application.h"
#include "keel/gl/GLHandles.h"
#include "lang/Object.h"
#include "support/TempFolder.h"

using keel::gl::ProgramCache;

namespace {

const char* const VERTEX = "#version 330 core\nin vec4 position;\nvoid main() { gl_Position = position; }\n";
const char* const FRAGMENT = "#version 330 core\nout vec4 color;\nuniform vec4 tint;\nvoid main() { color = tint; }\n";

/// A hidden window for the GL context and a fresh cache folder, turned off again afterwards.
struct ProgramCacheTest : testing::Test {
    std::shared_ptr<keel::Application> application = arc::make<keel::Application>();
    TempFolder                         cache;

    void SetUp() override {
        keel::WindowAttributes attributes;
        attributes.width = attributes.height = 8;
        attributes.hidden = true;
        application->createWindow(attributes);
        ProgramCache::setDirectory(cache.dir);
    }
    void TearDown() override {
        ProgramCache::setDirectory("");
        application->closeWindow();
    }

    static keel::gl::Program newProgram() { return keel::gl::Program{keel::gl::Name(glCreateProgram())}; }

    /// Compiles and links the test's sources into `program`, made ready for the cache.
    static void link(GLuint program) {
        for (auto [stage, source] : {std::pair{GL_VERTEX_SHADER, VERTEX}, std::pair{GL_FRAGMENT_SHADER, FRAGMENT}}) {
            keel::gl::Shader shader{keel::gl::Name(glCreateShader(stage))};
            glShaderSource(shader.get().id, 1, &source, nullptr);
            glCompileShader(shader.get().id);
            glAttachShader(program, shader.get().id);
        }
        ProgramCache::prepare(program);
        glLinkProgram(program);
    }

    static std::string sources() { return std::string(VERTEX) + '\0' + FRAGMENT; }

    /// The names of the files in the cache folder.
    std::vector<std::string> files() const {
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
    int  errors = keel::gl::errorCount();
    ASSERT_TRUE(ProgramCache::load(loaded.get().id, sources()));
    EXPECT_GE(glGetUniformLocation(loaded.get().id, "tint"), 0);
    EXPECT_EQ(glGetAttribLocation(loaded.get().id, "position"), glGetAttribLocation(compiled.get().id, "position"));
    EXPECT_FALSE(ProgramCache::load(newProgram().get().id, sources() + " "));
    EXPECT_EQ(keel::gl::errorCount(), errors);
}

TEST_F(ProgramCacheTest, ADamagedFileIsRefusedWithoutAGlErrorAndAStoreReplacesIt) {
    auto compiled = newProgram();
    link(compiled.get().id);
    ProgramCache::store(compiled.get().id, sources());
    ASSERT_EQ(files().size(), 1u);
    const std::string name = files()[0], good = cache.read(name);
    struct Case {
        const char* what;
        std::string data;
    };
    std::string flipped = good;
    flipped[flipped.size() - 8] ^= 0x5A;
    for (const Case& c : {Case{"empty", ""}, Case{"another magic", "XXXXXXXX" + good.substr(8)},
                          Case{"cut in the key", good.substr(0, 40)},
                          Case{"no binary", good.substr(0, good.size() / 2)}, Case{"a changed binary", flipped}}) {
        cache.write(name, c.data);
        int  errors = keel::gl::errorCount();
        auto refused = newProgram();
        EXPECT_FALSE(ProgramCache::load(refused.get().id, sources())) << c.what;
        EXPECT_EQ(keel::gl::errorCount(), errors) << c.what;
        // The same program object is then linked from the sources, as a shader does.
        link(refused.get().id);
        GLint linked = GL_FALSE;
        glGetProgramiv(refused.get().id, GL_LINK_STATUS, &linked);
        EXPECT_EQ(linked, GL_TRUE) << c.what;
    }
    ProgramCache::store(compiled.get().id, sources());
    EXPECT_EQ(cache.read(name), good);
    EXPECT_TRUE(ProgramCache::load(newProgram().get().id, sources()));
    EXPECT_EQ(files().size(), 1u) << "no partial file is left behind";
}

TEST_F(ProgramCacheTest, OffItNeitherStoresNorLoads) {
    auto compiled = newProgram();
    link(compiled.get().id);
    ProgramCache::store(compiled.get().id, sources());
    ProgramCache::setDirectory("");
    ProgramCache::store(compiled.get().id, sources() + "x");
    EXPECT_FALSE(ProgramCache::load(newProgram().get().id, sources()));
    EXPECT_EQ(files().size(), 1u);
}

TEST_F(ProgramCacheTest, AFolderThatCannotBeMadeLeavesTheProgramUncached) {
    cache.write("file", "not a folder");
    ProgramCache::setDirectory(cache.file("file/programs"));
    auto compiled = newProgram();
    link(compiled.get().id);
    ProgramCache::store(compiled.get().id, sources());
    EXPECT_FALSE(ProgramCache::load(newProgram().get().id, sources()));
}

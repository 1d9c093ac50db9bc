/*
 * Draws shader fills on a headless stage and compares single pixels, program ids and counters with
 * known values; parsing is checked on a shader alone, without a stage. drawBatch puts one batch's
 * values into the shader's parameters and issues one drawQuads, and addSpriteScene calls it twice
 * on the same shader object. The pixel test and the cache test share that scene. The GL error
 * count, the linked programs and the cache directory are reached through static calls and outlast
 * a stage, so error counts are compared before and after drawing.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "HeadlessStage.h"
#include "ShaderFixture.h"
#include "dais/display/BitmapData.h"
#include "dais/display/GraphicsShader.h"
#include "dais/display/Shape.h"
#include "keel/gl/GL.h"
#include "keel/gl/ProgramCache.h"
#include "lang/Error.h"
#include "support/TempFolder.h"

using namespace dais;

namespace {

/// The sprite shader with its own parameters bound after parsing, as the engine's subclass does.
class SpriteShader : public GraphicsShader {
public:
    std::shared_ptr<ShaderParameter<double>> alpha, colorMultiplier, colorOffset;
    std::shared_ptr<ShaderParameter<bool>>   hasColorTransform, hasTransform;

    // The sources must be set before the base construct, which parses them, and the lookups must
    // follow it, as the parameters do not exist earlier.
    void construct() {
        glVertexSource = SPRITE_VERTEX_SOURCE;
        glFragmentSource = SPRITE_FRAGMENT_SOURCE;
        GraphicsShader::construct();
        alpha = getParameter<double>("alpha");
        colorMultiplier = getParameter<double>("colorMultiplier");
        colorOffset = getParameter<double>("colorOffset");
        hasColorTransform = getParameter<bool>("hasColorTransform");
        hasTransform = getParameter<bool>("hasTransform");
    }
};

struct Quad {
    double rx, ry;          // texel of the 2 x 2 texture
    double x, y;            // where the 8 x 8 quad goes
    double alpha;           // per-quad alpha
    // Offsets count in 0..255 steps, so 51 adds 0x33; mul has no alpha entry because drawBatch
    // supplies 1.0 for it.
    double mul[3], off[4];  // colour transform
};

/// One batch the way the engine's quad batch renders it: 4 values per quad for alpha, 16 for the colours.
void drawBatch(Graphics& g, const std::shared_ptr<SpriteShader>& shader, const std::vector<Quad>& quads, bool colored) {
    std::vector<double> rects, transforms;
    // New vectors for each call: the second batch then replaces the parameters' pointers and
    // leaves the first batch's numbers as they were.
    auto                alphas = std::make_shared<std::vector<double>>();
    auto                multipliers = std::make_shared<std::vector<double>>();
    auto                offsets = std::make_shared<std::vector<double>>();
    for (const Quad& q : quads) {
        rects.insert(rects.end(), {q.rx, q.ry, 1, 1});
        transforms.insert(transforms.end(), {8, 0, 0, 8, q.x, q.y});
        // The values are per vertex, so one quad's entry is repeated for its four corners: five
        // quads give 20 alphas and 80 multipliers.
        for (int v = 0; v < 4; ++v) {
            alphas->push_back(q.alpha);
            multipliers->insert(multipliers->end(), {q.mul[0], q.mul[1], q.mul[2], 1.0});
            offsets->insert(offsets->end(), {q.off[0], q.off[1], q.off[2], q.off[3]});
        }
    }
    shader->alpha->value = alphas;
    // An uncoloured batch leaves the last colour arrays in the shader; hasColorTransform set to
    // false has to keep them out of the result.
    if (colored) {
        shader->colorMultiplier->value = multipliers;
        shader->colorOffset->value = offsets;
    }
    shader->hasTransform->value = std::make_shared<std::vector<bool>>(std::vector<bool>{true});
    shader->hasColorTransform->value = std::make_shared<std::vector<bool>>(std::vector<bool>{colored});
    g.overrideBlendMode(std::nullopt);
    g.beginShaderFill(shader);
    g.drawQuads(rects, nullptr, &transforms);
}

// Red and green above, blue and white below. The white texel is half transparent, and the bitmap
// is made with alpha so that this survives.
std::shared_ptr<BitmapData> fourTexels() {
    auto texture = lang::make<BitmapData>(2, 2, true, 0);
    texture->setPixel32(0, 0, 0xFFFF0000);
    texture->setPixel32(1, 0, 0xFF00FF00);
    texture->setPixel32(0, 1, 0xFF0000FF);
    texture->setPixel32(1, 1, 0x80FFFFFF);
    return texture;
}

/// Two batches of the sprite shader on a 32 x 32 stage: a coloured one, then an uncoloured one with the same shader
/// object, each keeping the values it began with.
void addSpriteScene(HeadlessStage& headless) {
    auto shader = lang::make<SpriteShader>();
    // A failed ASSERT returns from this helper alone, which must be void for it; the calling test
    // goes on with an empty stage.
    ASSERT_TRUE(shader->alpha && shader->colorMultiplier && shader->colorOffset && shader->hasColorTransform &&
                shader->hasTransform && shader->bitmap);
    shader->bitmap->input = fourTexels();
    shader->bitmap->filter = Context3DTextureFilter::NEAREST;

    auto shape = lang::make<Shape>();
    headless.stage->addChild(shape);
    Graphics& g = *shape->get_graphics();
    drawBatch(g, shader,
              {{0, 0, 0, 0, 1.0, {1, 1, 1}, {0, 0, 0, 0}},      // red as it is
               {1, 0, 8, 0, 0.6, {1, 1, 1}, {0, 0, 0, 0}},      // green at alpha 0.6
               {0, 1, 16, 0, 1.0, {1, 1, 0.2}, {51, 0, 0, 0}},  // blue x 0.2 plus red 51
               {1, 1, 24, 0, 1.0, {1, 1, 1}, {0, 0, 0, 0}},     // half-transparent white
               {0, 0, 0, 8, 1.0, {1, 1, 1}, {0, 0, 0, -255}}},  // alpha offset to nothing
              true);
    drawBatch(g, shader, {{1, 0, 8, 8, 0.2, {0, 0, 0}, {0, 0, 0, 0}}}, false);  // green x 0.2, multipliers unused
}

}  // namespace

// Samples the middle of each 8 x 8 quad: 255 x 0.6 is 0x99, 255 x 0.2 is 0x33, and white with
// alpha 0x80 over the black stage is 0x80. At (4, 12) the offset of -255 takes the alpha to zero,
// and no quad reaches (20, 12), so both show the stage.
TEST(ShaderFill, SpriteShaderDrawsQuadsWithPerQuadAlphaAndColourTransforms) {
    HeadlessStage headless(32, 32);
    addSpriteScene(headless);

    int  errors = keel::gl::errorCount();
    auto px = headless.frame();
    EXPECT_EQ(keel::gl::errorCount(), errors);
    struct Expected {
        int      x, y;
        uint32_t color;
    };
    for (const Expected& e : {Expected{4, 4, 0xFFFF0000u}, Expected{12, 4, 0xFF009900u}, Expected{20, 4, 0xFF330033u},
                              Expected{28, 4, 0xFF808080u}, Expected{4, 12, 0xFF000000u}, Expected{12, 12, 0xFF003300u},
                              Expected{20, 12, 0xFF000000u}}) {
        EXPECT_EQ(headless.at(px, e.x, e.y), e.color) << "at " << e.x << "," << e.y;
    }
    // Nearest filtering: the texel edges are sharp.
    EXPECT_EQ(headless.at(px, 7, 4), 0xFFFF0000u);
    EXPECT_EQ(headless.at(px, 8, 4), 0xFF009900u);
    EXPECT_EQ(headless.stage->drawCalls(), 2);
}

TEST(ShaderFill, AProgramFromTheCacheDrawsExactlyWhatTheCompiledOneDrew) {
    TempFolder cache;
    keel::gl::ProgramCache::setDirectory(cache.dir);
    auto draw = [] {
        // Without this the second draw could take the linked program from memory and never read
        // the cache folder.
        GraphicsShader::forgetPrograms();  // as a new run of the program starts
        HeadlessStage headless(32, 32);
        addSpriteScene(headless);
        return headless.frame();  // the scene's shader goes with it, and its program once no shader holds it
    };
    auto compiled = draw();
    auto stored = std::filesystem::directory_iterator(cache.dir);
    ASSERT_NE(stored, std::filesystem::directory_iterator());
    struct stat before {};
    ASSERT_EQ(stat(stored->path().c_str(), &before), 0);

    int  errors = keel::gl::errorCount();
    auto cached = draw();
    // The directory is a static setting and would go on naming this test's temporary folder in
    // later tests.
    keel::gl::ProgramCache::setDirectory("");
    EXPECT_EQ(keel::gl::errorCount(), errors);
    EXPECT_EQ(cached, compiled);
    struct stat after {};
    ASSERT_EQ(stat(stored->path().c_str(), &after), 0);
    // A new file renamed over the old one exists beside it first and so has another inode; an
    // unchanged number speaks for a program that was loaded.
    EXPECT_EQ(after.st_ino, before.st_ino) << "the program was linked and stored again instead of loaded";
}

TEST(ShaderFill, ParsesDeclarationsIntoTypedParametersAndInputs) {
    // The sources mix cases that a plain text search gets wrong: declarations inside both kinds of
    // comment, a precision qualifier, arrays and several declarations on one line.
    auto shader = lang::make<GraphicsShader>(
        "attribute vec4 dais_Position; // uniform float commented;\n"
        "uniform mediump float weights[3];\n/* attribute vec2 gone; */ attribute vec2 uv;\n"
        "uniform ivec2 cells; void main() { gl_Position = dais_Position; }",
        "uniform sampler2D mask; uniform bool on; uniform float weights[3];\n"
        "void main() { gl_FragColor = vec4(0.0); }");
    ASSERT_TRUE(shader->getParameter<double>("weights"));
    EXPECT_EQ(shader->getParameter<double>("weights")->arrayLength, 3);
    EXPECT_TRUE(shader->getParameter<double>("weights")->isUniform);
    EXPECT_EQ(shader->getParameter<double>("uv")->components, 2);
    EXPECT_FALSE(shader->getParameter<double>("uv")->isUniform);
    EXPECT_TRUE(shader->getParameter<double>("dais_Position")->isStandard);
    EXPECT_TRUE(shader->getParameter<int>("cells"));
    EXPECT_TRUE(shader->getParameter<bool>("on"));
    EXPECT_FALSE(shader->getParameter<double>("on"));  // a bool is not a float
    EXPECT_FALSE(shader->findParameter("commented"));
    EXPECT_FALSE(shader->findParameter("gone"));
    EXPECT_TRUE(shader->getInput("mask"));
    EXPECT_FALSE(shader->bitmap);
    // dais_Position, weights, uv, cells and on make five; the sampler mask is an input and is not
    // counted.
    EXPECT_EQ(shader->parameters().size(), 5u);  // weights once, though both sources declare it
    EXPECT_TRUE(shader->setParameter("weights", std::vector<double>{1, 2, 3}));
    EXPECT_FALSE(shader->setParameter("weights", std::vector<int>{1}));
}

// In GL a uniform's value belongs to the program object, so with a shared program the red set for
// one shader stays there unless it is overwritten before the other one draws.
TEST(ShaderFill, ShadersOfTheSameSourcesShareAProgramButNotTheirValues) {
    HeadlessStage headless(4, 1);
    auto          make = [] {
        return lang::make<GraphicsShader>(GraphicsShader::defaultVertexSource(),
                                          "uniform vec4 tint; void main(void) { gl_FragColor = tint; }");
    };
    auto red = make(), unset = make();
    red->setParameter("tint", std::vector<double>{1, 0, 0, 1});
    auto left = lang::make<Shape>(), right = lang::make<Shape>();
    left->get_graphics()->beginShaderFill(red);
    left->get_graphics()->drawRect(0, 0, 2, 1);
    right->get_graphics()->beginShaderFill(unset);
    right->get_graphics()->drawRect(2, 0, 2, 1);
    // A zero tint is fully transparent, so the green stage shows where the unset shader draws.
    headless.stage->set_color(0x00FF00);
    headless.stage->addChild(left);
    headless.stage->addChild(right);
    auto pixels = headless.frame();
    EXPECT_EQ(red->programId(), unset->programId());
    // Two ids of 0 would also be equal, so this gives the check above its meaning.
    EXPECT_NE(red->programId(), 0u);
    EXPECT_EQ(headless.at(pixels, 0, 0), 0xFFFF0000u);
    EXPECT_EQ(headless.at(pixels, 3, 0), 0xFF00FF00u) << "a uniform without a value reads zero, not the other's red";
}

TEST(ShaderFill, AProgramOutlivesItsLastShaderSoAScreenComingBackDoesNotLinkItAgain) {
    HeadlessStage headless(4, 4);
    auto          make = [] {
        auto shader = lang::make<GraphicsShader>("", "void main() { gl_FragColor = vec4(0.25, 0.5, 0.75, 1.0); }");
        shader->compile();
        return shader;
    };
    auto   first = make();
    GLuint id = first->programId();
    first.reset();  // the screen that drew with it is gone
    // Starts at the failing value, so a query that writes nothing does not pass.
    GLint deleted = GL_TRUE;
    // glIsProgram stays true for a program that is marked for deletion but still current, hence
    // the second question.
    glGetProgramiv(id, GL_DELETE_STATUS, &deleted);
    EXPECT_EQ(glIsProgram(id), GL_TRUE);
    EXPECT_EQ(deleted, GL_FALSE);
    EXPECT_EQ(make()->programId(), id);
}

TEST(ShaderFill, CompileAndLinkFailuresThrowWithTheDriversLog) {
    HeadlessStage headless(8, 8);
    struct Case {
        const char* vertex;
        const char* fragment;
        const char* message;
    };
    // The first two break a single stage. In the third each stage compiles by itself, and the
    // clash of vec4 and vec3 for shade appears when they are linked.
    for (const Case& c :
         {Case{"attribute vec4 dais_Position; void main() { gl_Position = dais_Position + ; }", nullptr,
               "Vertex shader did not compile: "},
          Case{nullptr, "void main() { gl_FragColor = undefinedThing; }", "Fragment shader did not compile: "},
          Case{"attribute vec4 dais_Position; varying vec4 shade; void main() { gl_Position = dais_Position; }",
               "varying vec3 shade; void main() { gl_FragColor = vec4(shade, 1.0); }",
               "Shader program did not link: "}}) {
        auto shader = lang::make<GraphicsShader>(c.vertex ? c.vertex : "", c.fragment ? c.fragment : "");
        try {
            shader->compile();
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const lang::Error& error) {
            std::string text = error.what();
            // rfind from position 0 is a test for a prefix; the log after it depends on the
            // driver, so just its presence is checked.
            EXPECT_EQ(text.rfind(c.message, 0), 0u) << text;
            EXPECT_GT(text.size(), std::string(c.message).size()) << "the driver's log is missing";
        }
        EXPECT_FALSE(shader->isCompiled());
    }
}

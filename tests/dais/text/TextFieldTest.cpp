/*
 * Checks a text field as a display object by drawing it along two paths, onto a headless stage and
 * into a bitmap, and examining the pixels each gives back. The fixture refills the font registry
 * for each test and offers a helper that builds a white field sized to its text. Both paths yield
 * the same picture type over an opaque black ground, so one set of checks can serve both. Other
 * tests look at wrapping, automatic sizing, font lookup and errors through the field's own
 * methods. As in the engine, a 2-pixel gutter surrounds the text.
 */
#include "dais/text/TextField.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "dais/HeadlessStage.h"
#include "dais/display/BitmapData.h"
#include "dais/text/EmbeddedFonts.h"
#include "dais/text/Font.h"
#include "dais/utils/Assets.h"
#include "lang/Error.h"

namespace dais {
namespace {

constexpr const char* ARCADE_FONT = "Arcade N";
constexpr const char* DEFAULT_FONT = "Nokia Cellphone FC Small";
constexpr const char* DEBUGGER_FONT = "Monsterrat";

class TextFieldTest : public ::testing::Test {
protected:
    // The registry is shared by the whole process, so each test starts from a cleared one with the
    // three embedded fonts and empties it again afterwards.
    void SetUp() override {
        Font::clearRegistry();
        ASSERT_EQ(EmbeddedFonts::registerAll(), 3);
    }
    void TearDown() override { Font::clearRegistry(); }

    /// A white single-line field sized to its text.
    static std::shared_ptr<TextField> field(const std::string& font, double size, const std::string& text) {
        auto       tf = lang::make<TextField>();
        TextFormat format;
        format.font = font;
        format.size = size;
        format.color = 0xFFFFFF;
        // The default format comes before the text, because a text takes it when it is set.
        tf->set_defaultTextFormat(format);
        tf->set_autoSize(TextFieldAutoSize::LEFT);
        tf->set_text(text);
        return tf;
    }
};

/// A picture read back from the stage or a bitmap, 0xAARRGGBB rows from the top.
struct Picture {
    int                   width, height;
    std::vector<uint32_t> pixels;

    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    // The ground is opaque, so alpha says nothing about ink here and any colour other than black
    // counts instead. Black text would go unnoticed.
    bool     inked(int x, int y) const { return (at(x, y) & 0xFFFFFF) != 0; }
    /// Columns with any non-black pixel in rows top..bottom-1.
    std::set<int> inkedColumns(int top = 0, int bottom = -1) const {
        std::set<int> columns;
        // A negative bottom stands for the full height, so the defaults scan the whole picture.
        for (int y = top; y < (bottom < 0 ? height : bottom); ++y) {
            for (int x = 0; x < width; ++x) {
                if (inked(x, y)) columns.insert(x);
            }
        }
        return columns;
    }
};

Picture onStage(HeadlessStage& headless) {
    return {headless.width, headless.height, headless.frame()};
}

/// The field drawn into an opaque black bitmap of the stage's size, at its position.
Picture intoBitmap(TextField& tf, int width, int height) {
    auto   bitmap = lang::make<BitmapData>(width, height, false, 0xFF000000);
    // The matrix is a plain shift by the field's position, so the text lands on the same pixels as
    // on the stage and the two pictures can be compared one to one.
    Matrix at(1, 0, 0, 1, tf.get_x(), tf.get_y());
    bitmap->draw(tf, &at);
    return {width, height, bitmap->pixels()};
}

TEST_F(TextFieldTest, EveryEmbeddedFontDrawsTheSameOnTheStageAndIntoABitmap) {
    for (const char* font : {ARCADE_FONT, DEFAULT_FONT, DEBUGGER_FONT}) {
        for (double size : {8.0, 16.0}) {
            SCOPED_TRACE(std::string(font) + " at " + std::to_string(size));
            HeadlessStage headless(96, 32);
            auto          tf = field(font, size, "Hi 42");
            tf->set_x(3);
            tf->set_y(2);
            headless.stage->addChild(tf);
            Picture stage = onStage(headless);
            Picture bitmap = intoBitmap(*tf, 96, 32);
            // Without this check, two blank pictures would agree and the test would pass with
            // nothing drawn.
            EXPECT_FALSE(stage.inkedColumns().empty());
            // Pixel fonts are drawn without antialiasing, so both paths agree exactly; the outline font's edge
            // pixels may differ by the rounding of premultiplied alpha on the GPU.
            int tolerance = Font::find(font)->isPixelFont() ? 0 : 2;
            for (int y = 0; y < 32; ++y) {
                for (int x = 0; x < 96; ++x) {
                    // Red, green and blue are compared separately, so the tolerance applies to
                    // each channel and a difference cannot carry into the next one.
                    for (int shift : {16, 8, 0}) {
                        int a = (stage.at(x, y) >> shift) & 0xFF, b = (bitmap.at(x, y) >> shift) & 0xFF;
                        ASSERT_LE(std::abs(a - b), tolerance) << "at " << x << "," << y;
                    }
                }
            }
        }
    }
}

TEST_F(TextFieldTest, MonospacedGlyphsSitOnAnExactGrid) {
    for (double size : {8.0, 16.0}) {
        SCOPED_TRACE(size);
        int           advance = static_cast<int>(size);  // one em per character in the arcade font
        HeadlessStage headless(128, 32);
        auto          tf = field(ARCADE_FONT, size, "HHHH");
        tf->set_x(5);
        headless.stage->addChild(tf);
        // At size 8 this is 4 * 8 = 32 for the text and 36 for the field; at size 16 it is 64 and
        // 68.
        EXPECT_EQ(tf->get_textWidth(), 4 * advance);
        EXPECT_EQ(tf->get_width(), 4 * advance + 4);  // 2-pixel gutter on both sides
        for (const Picture& picture : {onStage(headless), intoBitmap(*tf, 128, 32)}) {
            std::set<int> columns = picture.inkedColumns();
            ASSERT_FALSE(columns.empty());
            // The first glyph starts after the field's position and gutter; the others repeat it one advance on.
            int first = *columns.begin();
            EXPECT_GE(first, 5 + 2);
            EXPECT_LT(first, 5 + 2 + advance / 2);
            // The first cell begins at 5 + 2 = 7 and ends one advance later, before column 15 at
            // size 8. Its inked columns, repeated at one, two and three advances, must give
            // exactly the columns found, so a glyph off by one pixel fails.
            std::set<int> glyph;
            for (int c : columns) {
                if (c < 5 + 2 + advance) glyph.insert(c);
            }
            std::set<int> expected;
            for (int k = 0; k < 4; ++k) {
                for (int c : glyph) expected.insert(c + k * advance);
            }
            EXPECT_EQ(columns, expected);
            // Every glyph has exactly the same pixels as the first.
            for (int k = 1; k < 4; ++k) {
                for (int y = 0; y < picture.height; ++y) {
                    for (int c : glyph) {
                        ASSERT_EQ(picture.at(c, y), picture.at(c + k * advance, y)) << "glyph " << k << " row " << y;
                    }
                }
            }
        }
    }
}

TEST_F(TextFieldTest, WordWrapBreaksAtSpacesAndAlignsRightAndCentre) {
    struct Case {
        TextFormatAlign align;
        double          firstLineX;
    };
    // 50 wide: 46 pixels for text, so each 3-letter word (24 pixels) gets a line of its own; the slack is 22.
    for (const Case& c :
         {Case{TextFormatAlign::LEFT, 2}, Case{TextFormatAlign::RIGHT, 24}, Case{TextFormatAlign::CENTER, 13}}) {
        HeadlessStage headless(64, 40);
        auto          tf = lang::make<TextField>();
        TextFormat    format;
        format.font = ARCADE_FONT;
        format.size = 8;
        format.color = 0xFFFFFF;
        format.align = c.align;
        tf->set_defaultTextFormat(format);
        tf->set_wordWrap(true);
        tf->set_multiline(true);
        tf->set_width(50);
        tf->set_height(40);
        tf->set_text("AAA BBB CCC");
        headless.stage->addChild(tf);
        ASSERT_EQ(tf->get_numLines(), 3);
        // Each line consumes its word and the space after it, four characters, although the space
        // is not part of the measured 24 pixels.
        EXPECT_EQ(tf->getLineOffset(1), 4);
        EXPECT_EQ(tf->getLineOffset(2), 8);
        for (int line = 0; line < 3; ++line) {
            TextLineMetrics m = tf->getLineMetrics(line);
            EXPECT_EQ(m.x, c.firstLineX);
            EXPECT_EQ(m.width, 24);
        }
        TextLineMetrics m = tf->getLineMetrics(0);
        Picture         picture = onStage(headless);
        // Only the rows of the first line are read, from below the gutter for the height of that
        // line, so the other words cannot affect the result.
        std::set<int>   columns = picture.inkedColumns(2, 2 + static_cast<int>(m.height));
        ASSERT_FALSE(columns.empty());
        EXPECT_GE(*columns.begin(), c.firstLineX);
        EXPECT_LT(*columns.rbegin(), c.firstLineX + 24);
    }
}

TEST_F(TextFieldTest, TwoFormatRangesColourTheirOwnCharacters) {
    HeadlessStage headless(96, 16);
    auto          tf = field(ARCADE_FONT, 8, "REDBLUE");
    TextFormat    red, blue;
    red.color = 0xFF0000;
    blue.color = 0x0000FF;
    // The end is exclusive: characters 0 to 2 turn red and 3 to 6 blue.
    tf->setTextFormat(red, 0, 3);
    tf->setTextFormat(blue, 3, 7);
    EXPECT_EQ(tf->getTextFormat(0, 3).color, 0xFF0000u);
    EXPECT_FALSE(tf->getTextFormat(2, 4).color.has_value());  // mixed
    headless.stage->addChild(tf);
    for (const Picture& picture : {onStage(headless), intoBitmap(*tf, 96, 16)}) {
        int reds = 0, blues = 0;
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                uint32_t p = picture.at(x, y);
                if (!picture.inked(x, y)) continue;
                // Three cells after the gutter end at 2 + 3 * 8 = 26, where the first blue
                // character begins.
                bool firstWord = x < 2 + 3 * 8;
                EXPECT_EQ(p, firstWord ? 0xFFFF0000u : 0xFF0000FFu) << "at " << x << "," << y;
                (firstWord ? reds : blues)++;
            }
        }
        // The colour check above looks only at inked pixels, so the counts make sure that both
        // words were really drawn.
        EXPECT_GT(reds, 0);
        EXPECT_GT(blues, 0);
    }
}

TEST_F(TextFieldTest, BackgroundAndBorderFillTheBox) {
    HeadlessStage headless(32, 32);
    auto          tf = lang::make<TextField>();
    tf->set_width(10);
    tf->set_height(8);
    tf->set_x(4);
    tf->set_y(4);
    tf->set_background(true);
    tf->set_backgroundColor(0x00FF00);
    tf->set_border(true);
    tf->set_borderColor(0xFF0000);
    headless.stage->addChild(tf);
    Picture picture = onStage(headless);
    // The box is 10 by 8 at (4, 4), so it covers columns 4 to 13 and rows 4 to 11. The border lies
    // inside it: its corners are (4, 4) and (13, 11), and column 14 is still the black stage.
    EXPECT_EQ(picture.at(4, 4), 0xFFFF0000u);
    EXPECT_EQ(picture.at(13, 11), 0xFFFF0000u);
    EXPECT_EQ(picture.at(8, 8), 0xFF00FF00u);
    EXPECT_EQ(picture.at(14, 8), 0xFF000000u);
    tf->set_background(false);  // a change of look alone redraws
    EXPECT_EQ(onStage(headless).at(8, 8), 0xFF000000u);
}

TEST_F(TextFieldTest, AutoSizeRightKeepsTheRightEdgeAndMovesX) {
    auto tf = field(ARCADE_FONT, 8, "AB");
    tf->set_autoSize(TextFieldAutoSize::NONE);
    tf->set_width(100);
    tf->set_x(10);
    tf->set_autoSize(TextFieldAutoSize::RIGHT);
    EXPECT_EQ(tf->get_width(), 20);
    EXPECT_EQ(tf->get_x(), 90);  // the right edge stays at 110
    // Four characters need 4 * 8 + 4 = 36 pixels, and 110 - 36 = 74.
    tf->set_text("ABCD");
    EXPECT_EQ(tf->get_x(), 74);
    // The mode takes its anchor from the current box, 74 to 110, whose middle is 92. With the
    // width back at 20, x becomes 92 - 10 = 82.
    tf->set_autoSize(TextFieldAutoSize::CENTER);
    tf->set_text("AB");
    EXPECT_EQ(tf->get_x(), 82);  // the middle stays at 92
}

TEST_F(TextFieldTest, FontsAreFoundByAssetIdAndUnknownNamesFallBackToTheDefault) {
    EXPECT_TRUE(Assets::exists("assets/fonts/ARCADE_N.TTF", AssetType::FONT));
    auto arcade = Assets::getFont("assets/fonts/ARCADE_N.TTF");
    ASSERT_NE(arcade, nullptr);
    EXPECT_EQ(arcade->get_fontName(), ARCADE_FONT);
    EXPECT_EQ(Assets::getFont("arc/fonts/nokiafc22.ttf")->get_fontName(), DEFAULT_FONT);
    // Lookup by asset id reports an unknown id with null. The fallback to the default font applies
    // to a field's font name, as shown below.
    EXPECT_EQ(Assets::getFont("assets/images/none.ttf"), nullptr);

    auto unknown = field("No Such Font", 8, "Fallback");
    auto fallback = field(DEFAULT_FONT, 8, "Fallback");
    EXPECT_GT(unknown->get_textWidth(), 0);
    EXPECT_EQ(unknown->get_textWidth(), fallback->get_textWidth());
    EXPECT_EQ(intoBitmap(*unknown, 64, 16).pixels, intoBitmap(*fallback, 64, 16).pixels);
}

TEST_F(TextFieldTest, EmptyTextMeasuresNothing) {
    auto tf = field(ARCADE_FONT, 8, "");
    EXPECT_EQ(tf->get_textWidth(), 0);
    EXPECT_EQ(tf->get_textHeight(), 0);
    // An empty text still counts as one line, although its measured height is 0.
    EXPECT_EQ(tf->get_numLines(), 1);
    EXPECT_EQ(tf->get_width(), 4);  // the gutters only
    // The bitmap starts transparent, so a single stray pixel from the empty field would show as a
    // nonzero value.
    auto bitmap = lang::make<BitmapData>(8, 8, true, 0);
    bitmap->draw(*tf, nullptr);
    for (uint32_t p : bitmap->pixels()) EXPECT_EQ(p, 0u);
}

TEST_F(TextFieldTest, DrawingIntoABitmapWithoutPixelsIsRefused) {
    auto tf = field(ARCADE_FONT, 8, "X");
    auto empty = lang::make<BitmapData>(0, 0, true, 0);
    // EXPECT_THROW checks only the type, so the error is caught by hand to compare its message,
    // which must name the size of the refused buffer.
    try {
        empty->draw(*tf, nullptr);
        FAIL() << "no error";
    } catch (const lang::Error& e) {
        EXPECT_STREQ(e.what(), "Cannot draw into a pixel buffer of 0 x 0 pixels");
    }
}

}  // namespace
}  // namespace dais

/*
 * Checks text layout and software drawing down to single pixels: a text is set in a known font,
 * then its measurements and drawn pixels are compared with numbers worked out by hand. The fixture
 * fills the shared font registry once for the suite, and its helpers configure an engine and draw
 * it into an in-memory canvas of the engine's own size. Many expected values rest on two facts: a
 * 2-pixel gutter surrounds the text, and the arcade font at size 8 gives each character an 8 by 8
 * cell. Character n of a left-aligned line therefore starts at column 2 + 8n.
 */
#include "dais/text/TextEngine.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "dais/text/EmbeddedFonts.h"
#include "dais/text/Font.h"
#include "lang/Error.h"

namespace dais {
namespace {

constexpr const char* ARCADE = "Arcade N";
constexpr const char* DEFAULT = "Nokia Cellphone FC Small";
constexpr const char* DEBUGGER = "Monsterrat";

// Owns the pixels an engine draws into. They start fully transparent, so a nonzero alpha
// afterwards marks a pixel that the engine drew.
struct Canvas {
    int                   width, height;
    std::vector<uint32_t> pixels;

    // The cast makes the multiplication run in size_t, so a large canvas does not overflow int.
    Canvas(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h, 0) {}
    // The fourth value repeats the width because rows follow each other without padding. The span
    // points into `pixels`, so the canvas must outlive its use.
    PixelSpan span() { return {pixels.data(), width, height, width}; }
    // There is no bounds check: an x at or past the width reads from a following row, or past the
    // end of the vector on the last one.
    uint32_t  at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    // Looks at alpha alone, so black text would count as ink too.
    bool      columnInked(int x) const {
             for (int y = 0; y < height; ++y) {
                 if (at(x, y) >> 24) return true;
        }
             return false;
    }
    std::set<int> inkedColumns() const {
        std::set<int> columns;
        for (int x = 0; x < width; ++x) {
            if (columnInked(x)) columns.insert(x);
        }
        return columns;
    }
    int inkCount() const {
        int n = 0;
        for (uint32_t p : pixels) n += (p >> 24) != 0;
        return n;
    }
};

class TextEngineTest : public ::testing::Test {
protected:
    // Runs once before the suite's first test, so the tests share one registry and must leave it
    // as they found it. Clearing it first means that fonts registered by another suite cannot
    // disturb the counts and the order checked below.
    static void SetUpTestSuite() {
        Font::clearRegistry();
        ASSERT_EQ(EmbeddedFonts::registerAll(), 3);
    }
    static void TearDownTestSuite() { Font::clearRegistry(); }

    /// A field showing `text` in white, sized to its text.
    static void setUp(TextEngine& engine, const std::string& font, double size, const std::string& text) {
        // This helper is called by the tests and is not GoogleTest's SetUp hook. The format must
        // be in place before the text, because a text takes the default format at the moment it is
        // set.
        TextFormat format;
        format.font = font;
        format.size = size;
        format.color = 0xFFFFFF;
        engine.set_defaultTextFormat(format);
        engine.set_autoSize(TextFieldAutoSize::LEFT);
        engine.set_text(text);
    }
    static Canvas rendered(TextEngine& engine) {
        // Rounding up keeps the last column and row when a size is fractional. The size is read
        // here, so text and formats must be final before this call.
        Canvas canvas(static_cast<int>(std::ceil(engine.get_width())),
                      static_cast<int>(std::ceil(engine.get_height())));
        engine.render(canvas.span());
        return canvas;
    }
};

TEST_F(TextEngineTest, EmbeddedFontsAreRegisteredUnderTheirFamilyNames) {
    auto fonts = Font::enumerateFonts();
    ASSERT_EQ(fonts.size(), 3u);
    EXPECT_EQ(fonts[0]->get_fontName(), ARCADE);
    EXPECT_EQ(fonts[1]->get_fontName(), DEFAULT);
    EXPECT_EQ(fonts[2]->get_fontName(), DEBUGGER);
    // The asset id must lead to the very same font object as the enumeration, not merely to one
    // with an equal name.
    EXPECT_EQ(Font::fromAssetId("assets/fonts/ARCADE_N.TTF"), fonts[0]);
    EXPECT_EQ(Font::fromAssetId("arc/fonts/nokiafc22.ttf"), fonts[1]);
    EXPECT_EQ(Font::fromAssetId("arc/fonts/monsterrat.ttf"), fonts[2]);
    EXPECT_EQ(Font::fromAssetId("assets/fonts/arcade_n.ttf"), nullptr) << "ids are case-sensitive";
    EXPECT_EQ(fonts[0]->get_pixelGrid(), 8);
    EXPECT_EQ(fonts[1]->get_pixelGrid(), 8);
    EXPECT_FALSE(fonts[2]->isPixelFont());
}

// Refused data yields null instead of an exception, and the count of 3 shows that no half-made
// entry stays in the registry.
TEST_F(TextEngineTest, UnreadableFontDataIsRefused) {
    EXPECT_EQ(Font::registerFont("Broken", {1, 2, 3, 4}), nullptr);
    EXPECT_EQ(Font::registerFont("Empty", {}), nullptr);
    EXPECT_EQ(Font::enumerateFonts().size(), 3u);
}

TEST_F(TextEngineTest, UnknownFontFallsBackToTheDefault) {
    EXPECT_EQ(Font::find("No Such Font")->get_fontName(), DEFAULT);
    EXPECT_EQ(Font::find("assets/fonts/ARCADE_N.TTF")->get_fontName(), ARCADE) << "an asset id finds its font";
    // Equal widths alone could be a coincidence, so the drawn pixels are compared as well. Both
    // canvases take their size from their engine, so a difference in height would also show up as
    // pixel vectors of unequal length.
    TextEngine unknown, fallback;
    setUp(unknown, "No Such Font", 8, "Hello");
    setUp(fallback, DEFAULT, 8, "Hello");
    EXPECT_EQ(unknown.get_textWidth(), fallback.get_textWidth());
    EXPECT_EQ(rendered(unknown).pixels, rendered(fallback).pixels);
}

struct FontSize {
    const char* font;
    double      size;
    bool        pixel;
};

TEST_F(TextEngineTest, EveryFontRendersAtEightAndSixteen) {
    for (const FontSize& c :
         {FontSize{ARCADE, 8, true}, FontSize{ARCADE, 16, true}, FontSize{DEFAULT, 8, true},
          FontSize{DEFAULT, 16, true}, FontSize{DEBUGGER, 8, false}, FontSize{DEBUGGER, 16, false}}) {
        SCOPED_TRACE(std::string(c.font) + " " + std::to_string(c.size));
        TextEngine engine;
        // The sample mixes a capital, letters with descenders and a digit, so the height check
        // covers strokes below the baseline too.
        setUp(engine, c.font, c.size, "Hgy9");
        EXPECT_GT(engine.get_textWidth(), c.size);
        EXPECT_GE(engine.get_textHeight(), c.size);
        // The 4 is the 2-pixel gutter counted on both sides.
        EXPECT_EQ(engine.get_width(), engine.get_textWidth() + 4);
        EXPECT_EQ(engine.get_height(), engine.get_textHeight() + 4);
        Canvas canvas = rendered(engine);
        EXPECT_GT(canvas.inkCount(), 0);
        // Nothing is drawn in the gutter's outer pixel.
        for (int x = 0; x < canvas.width; ++x) EXPECT_EQ(canvas.at(x, 0), 0u);
        EXPECT_FALSE(canvas.columnInked(0));
    }
}

TEST_F(TextEngineTest, PixelFontsAreCrispAtWholeMultiplesOfTheirDesignSize) {
    for (const FontSize& c : {FontSize{ARCADE, 8, true}, FontSize{ARCADE, 16, true}, FontSize{DEFAULT, 8, true},
                              FontSize{DEFAULT, 16, true}}) {
        SCOPED_TRACE(std::string(c.font) + " " + std::to_string(c.size));
        TextEngine engine;
        setUp(engine, c.font, c.size, "The quick brown fox, 0123!");
        Canvas canvas = rendered(engine);
        EXPECT_GT(canvas.inkCount(), 0);
        // With white text, a pixel without antialiasing is either untouched (0) or opaque white.
        // ASSERT stops at the first bad pixel, where EXPECT would print one message for each.
        for (uint32_t p : canvas.pixels) ASSERT_TRUE(p == 0 || p == 0xFFFFFFFFu) << std::hex << p;
    }
    // An outline font is antialiased.
    TextEngine smooth;
    setUp(smooth, DEBUGGER, 16, "Round");
    Canvas canvas = rendered(smooth);
    EXPECT_TRUE(std::any_of(canvas.pixels.begin(), canvas.pixels.end(),
                            [](uint32_t p) { return (p >> 24) != 0 && (p >> 24) != 0xFF; }));
}

TEST_F(TextEngineTest, MonospacedGlyphsSitOnEightPixelCells) {
    TextEngine engine;
    // Three cells give a text width of 3 * 8 = 24. With the gutters the canvas is 24 + 4 = 28 wide
    // and 8 + 4 = 12 high.
    setUp(engine, ARCADE, 8, "HIH");
    EXPECT_EQ(engine.get_textWidth(), 24);
    EXPECT_EQ(engine.get_textHeight(), 8);
    Canvas canvas = rendered(engine);
    ASSERT_EQ(canvas.width, 28);
    ASSERT_EQ(canvas.height, 12);
    // H fills the first seven columns of its 8-pixel cell, I the middle of the next, then H again.
    std::set<int> expected{2, 3, 4, 5, 6, 7, 8, 18, 19, 20, 21, 22, 23, 24};
    std::set<int> columns = canvas.inkedColumns();
    std::set<int> firstAndLast;
    for (int x : columns) {
        if (x < 10 || x >= 18) firstAndLast.insert(x);
    }
    EXPECT_EQ(firstAndLast, expected);
    for (int x : columns) {
        if (x >= 10 && x < 18) {
            EXPECT_TRUE(x > 10 && x < 17) << x;
        }
    }
    // The same H twice: the first and third cells hold the same pixels.
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 8; ++x) EXPECT_EQ(canvas.at(2 + x, y), canvas.at(18 + x, y));
    }
    // Rows: the glyphs' 7 rows start in the gutter's next row.
    EXPECT_EQ(canvas.at(2, 1), 0u);
    EXPECT_EQ(canvas.at(2, 2), 0xFFFFFFFFu);
}

TEST_F(TextEngineTest, MeasurementsOfEmptyAndSingleCharacterTexts) {
    TextEngine engine;
    setUp(engine, ARCADE, 8, "");
    EXPECT_EQ(engine.get_textWidth(), 0);
    EXPECT_EQ(engine.get_textHeight(), 0);
    EXPECT_EQ(engine.get_width(), 4);
    // The text height is 0 here, so the 12 is one line of 8 pixels plus the gutters of 4.
    EXPECT_EQ(engine.get_height(), 12) << "an empty field keeps the room of one line";
    engine.set_text("W");
    EXPECT_EQ(engine.get_textWidth(), 8);
    EXPECT_EQ(engine.get_width(), 12);
    TextEngine small;
    setUp(small, DEFAULT, 8, "W");
    EXPECT_EQ(small.get_textWidth(), 6);
    EXPECT_EQ(small.get_textHeight(), 9);
    // A line of this font is 9 pixels high at size 8, so two lines measure 18 with no extra gap
    // between them.
    small.set_text("W\nW");
    EXPECT_EQ(small.get_numLines(), 2);
    EXPECT_EQ(small.get_textHeight(), 18);
}

TEST_F(TextEngineTest, WordWrapBreaksBetweenWords) {
    TextEngine engine;
    setUp(engine, ARCADE, 8, "AB CD EFGHIJKLMNOP");
    // The helper leaves the field sized to its text, so that must be switched off before the fixed
    // width of 60 is tested.
    engine.set_autoSize(TextFieldAutoSize::NONE);
    engine.set_wordWrap(true);
    engine.set_width(60);  // 56 pixels of text: 7 cells
    ASSERT_EQ(engine.get_numLines(), 3);
    EXPECT_EQ(engine.getLineOffset(0), 0);
    EXPECT_EQ(engine.getLineOffset(1), 6) << "AB CD fits with its space; the long word goes down";
    EXPECT_EQ(engine.getLineOffset(2), 13) << "a word wider than the line breaks inside";
    EXPECT_EQ(engine.getLineMetrics(0).width, 40) << "the space at the end of a line takes no room";
    EXPECT_EQ(engine.getLineMetrics(1).width, 56);
    EXPECT_EQ(engine.get_textHeight(), 24);
    EXPECT_EQ(engine.get_textWidth(), 56);
    // With wrapping on, only the height follows the text: 3 lines of 8 plus 4 make 28.
    engine.set_autoSize(TextFieldAutoSize::LEFT);
    EXPECT_EQ(engine.get_width(), 60) << "a wrapping field keeps its width";
    EXPECT_EQ(engine.get_height(), 28);
    engine.set_wordWrap(false);
    EXPECT_EQ(engine.get_numLines(), 1);
}

TEST_F(TextEngineTest, AlignmentPlacesLinesInTheBox) {
    struct Case {
        TextFormatAlign align;
        int             firstColumn;
    };
    // The text area is 100 - 4 = 96 wide and "HH" takes 16, which leaves 80 free. Right alignment
    // adds all of it to the gutter, 2 + 80 = 82, and centring adds half, 2 + 40 = 42.
    for (const Case& c :
         {Case{TextFormatAlign::LEFT, 2}, Case{TextFormatAlign::RIGHT, 82}, Case{TextFormatAlign::CENTER, 42}}) {
        TextEngine engine;
        setUp(engine, ARCADE, 8, "HH");
        engine.set_autoSize(TextFieldAutoSize::NONE);
        engine.set_width(100);
        engine.set_height(12);
        // Only the alignment is set, so font, size and colour of the text stay as they were.
        TextFormat align;
        align.align = c.align;
        engine.setTextFormat(align);
        EXPECT_EQ(engine.getLineMetrics(0).x, c.firstColumn);
        Canvas        canvas = rendered(engine);
        std::set<int> columns = canvas.inkedColumns();
        ASSERT_FALSE(columns.empty());
        EXPECT_EQ(*columns.begin(), c.firstColumn);
        // The second H starts 8 columns after the first and its last inked column is 6 further on,
        // which makes 14.
        EXPECT_EQ(*columns.rbegin(), c.firstColumn + 14);
    }
}

TEST_F(TextEngineTest, JustifiedLinesFillTheWidthExceptTheLast) {
    TextEngine engine;
    setUp(engine, ARCADE, 8, "A B CC D");
    engine.set_autoSize(TextFieldAutoSize::NONE);
    engine.set_wordWrap(true);
    engine.set_width(60);  // 56 pixels: "A B CC" (48) on the first line
    TextFormat justify;
    justify.align = TextFormatAlign::JUSTIFY;
    engine.setTextFormat(justify);
    // The free 56 - 48 = 8 pixels are shared by the two spaces of the first line. The last line is
    // not stretched, so "D" keeps its single cell of 8.
    ASSERT_EQ(engine.get_numLines(), 2);
    EXPECT_EQ(engine.getLineMetrics(0).width, 56);
    EXPECT_EQ(engine.getLineMetrics(1).width, 8);
    // Two lines need 2 * 8 + 4 = 20 pixels, so a height of 30 keeps both inside the fixed box.
    engine.set_height(30);
    Canvas        canvas = rendered(engine);
    std::set<int> columns = canvas.inkedColumns();
    EXPECT_EQ(*columns.rbegin(), 56) << "the last C ends at the right edge";
    // Each of the two spaces grew by 4 pixels: B moved from the cell at 18 to 22.
    EXPECT_FALSE(canvas.columnInked(18));
    EXPECT_TRUE(canvas.columnInked(22));
}

TEST_F(TextEngineTest, RangesGetTheirOwnColours) {
    TextEngine engine;
    setUp(engine, ARCADE, 8, "HHHH");
    TextFormat red, blue;
    red.color = 0xFF0000;
    blue.color = 0x0000FF;
    // The end index is exclusive, so the two ranges meet at 2 without sharing a character.
    engine.setTextFormat(red, 0, 2);
    engine.setTextFormat(blue, 2, 4);
    EXPECT_EQ(engine.getTextFormat(0, 2).color, 0xFF0000u);
    EXPECT_FALSE(engine.getTextFormat(1, 3).color.has_value()) << "a range of two colours has none in common";
    EXPECT_EQ(engine.getTextFormat(1, 3).size, 8);
    Canvas             canvas = rendered(engine);
    std::set<uint32_t> left, right;
    for (int y = 0; y < canvas.height; ++y) {
        for (int x = 0; x < canvas.width; ++x) {
            // The boundary between the colours lies after two cells, at 2 + 2 * 8 = 18. Untouched
            // pixels are skipped so that 0 does not enter either set.
            if (!canvas.at(x, y)) continue;
            (x < 18 ? left : right).insert(canvas.at(x, y));
        }
    }
    EXPECT_EQ(left, std::set<uint32_t>{0xFFFF0000u});
    EXPECT_EQ(right, std::set<uint32_t>{0xFF0000FFu});
}

TEST_F(TextEngineTest, FormatIndexRules) {
    TextEngine engine;
    setUp(engine, ARCADE, 8, "abcdef");
    TextFormat big;
    big.size = 16;
    engine.setTextFormat(big, 3, 0);
    EXPECT_EQ(engine.getTextFormat(3, 4).size, 16) << "end 0 formats the one character at begin";
    EXPECT_EQ(engine.getTextFormat(2, 3).size, 8);
    EXPECT_EQ(engine.getTextFormat(4, 5).size, 8);
    // One character at size 16 is 16 wide, and the other five keep their 8.
    EXPECT_EQ(engine.get_textWidth(), 5 * 8 + 16);
    TextFormat bold;
    bold.bold = true;
    engine.setTextFormat(bold, -5, -1);
    EXPECT_EQ(engine.getTextFormat().bold, true) << "negative indices format the whole text";
    EXPECT_EQ(engine.getTextFormat().font, ARCADE) << "unset attributes are kept";
    engine.setTextFormat(big, 4, 100);
    EXPECT_EQ(engine.getTextFormat(4, 6).size, 16) << "the end is limited to the text";
    // The formats set on ranges above belong to the old text and go with it, whereas the default
    // format survives.
    engine.set_text("new");
    EXPECT_EQ(engine.getTextFormat().size, 8) << "new text takes the default format";
    EXPECT_EQ(engine.getTextFormat().bold, false);
}

TEST_F(TextEngineTest, SyntheticBoldAndUnderline) {
    TextEngine plain, bold;
    setUp(plain, ARCADE, 8, "I");
    setUp(bold, ARCADE, 8, "I");
    TextFormat format;
    format.bold = true;
    bold.setTextFormat(format);
    // Synthetic bold widens the single character by one pixel, and the ink count shows that the
    // glyph itself became heavier.
    EXPECT_EQ(bold.get_textWidth(), plain.get_textWidth() + 1);
    EXPECT_GT(rendered(bold).inkCount(), rendered(plain).inkCount());
    TextEngine underlined;
    // Spaces have no ink of their own, so whatever is counted below comes from the underline: 2 *
    // 8 = 16 pixels in one row.
    setUp(underlined, ARCADE, 8, "  ");
    TextFormat under;
    under.underline = true;
    underlined.setTextFormat(under);
    Canvas canvas = rendered(underlined);
    EXPECT_EQ(underlined.get_textWidth(), 16) << "spaces at the end of a text take room";
    EXPECT_EQ(canvas.inkCount(), 16) << "a line under two spaces, one below the baseline";
    // The text's 8 rows are 2 to 9, so row 11 lies in the bottom gutter and drawing must not stop
    // at the text's height.
    EXPECT_EQ(canvas.at(2, 11), 0xFFFFFFFFu);
}

TEST_F(TextEngineTest, AutoSizeKeepsTheChosenEdge) {
    struct Case {
        TextFieldAutoSize mode;
        double            x;
    };
    for (const Case& c : {Case{TextFieldAutoSize::LEFT, 10}, Case{TextFieldAutoSize::RIGHT, 10 + 100 - 20},
                          Case{TextFieldAutoSize::CENTER, 10 + 40}}) {
        TextEngine engine;
        setUp(engine, ARCADE, 8, "");
        // Position and width are set while the size is fixed, which makes the box 10 to 110 the
        // anchor for the mode chosen next. "HH" needs 20 pixels: the right edge at 110 gives x =
        // 90, and the middle at 60 gives x = 50.
        engine.set_autoSize(TextFieldAutoSize::NONE);
        engine.set_x(10);
        engine.set_width(100);
        engine.set_autoSize(c.mode);
        engine.set_text("HH");
        EXPECT_EQ(engine.get_width(), 20);
        EXPECT_EQ(engine.get_x(), c.x);
    }
}

TEST_F(TextEngineTest, RenderThroughMatrixAndClip) {
    TextEngine engine;
    setUp(engine, ARCADE, 8, "H");
    Canvas       plain = rendered(engine);
    DrawSettings doubled;
    doubled.matrix.scale(2, 2);
    // The plain picture is 12 by 12, so doubling fills 24 by 24 and each source pixel must become
    // an unblended 2 by 2 block.
    Canvas big(24, 24);
    engine.render(big.span(), doubled);
    for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < 24; ++x) ASSERT_EQ(big.at(x, y), plain.at(x / 2, y / 2)) << x << "," << y;
    }
    DrawSettings clipped;
    clipped.matrix.translate(5, 0);
    // The clip is in target coordinates. Shifted by 5, the H would cover columns 7 to 13, but the
    // clip ends before column 9, so only 7 and 8 remain.
    clipped.clipRect = Rectangle(0, 0, 9, 12);
    Canvas cut(20, 12);
    engine.render(cut.span(), clipped);
    EXPECT_TRUE(cut.columnInked(8));
    for (int x = 9; x < 20; ++x) EXPECT_FALSE(cut.columnInked(x));
}

TEST_F(TextEngineTest, TextOutsideAFixedBoxIsCut) {
    TextEngine engine;
    setUp(engine, ARCADE, 8, "HHHH");
    engine.set_autoSize(TextFieldAutoSize::NONE);
    // The second H covers columns 10 to 16. The cut comes at the box edge, not at the gutter, so
    // columns 12 and 13 may still be drawn. The canvas is wider than the box so that any spill
    // would be visible.
    engine.set_width(14);
    engine.set_height(12);
    Canvas canvas(40, 12);
    engine.render(canvas.span());
    EXPECT_TRUE(canvas.columnInked(13));
    for (int x = 14; x < 40; ++x) EXPECT_FALSE(canvas.columnInked(x));
}

TEST_F(TextEngineTest, BadTargetsAndLineIndicesAreRefused) {
    TextEngine engine;
    setUp(engine, ARCADE, 8, "H");
    EXPECT_THROW(engine.render(PixelSpan{}), lang::Error);
    // One line has the single valid index 0, so 1 is just past the end and -1 just before the
    // start.
    EXPECT_THROW(engine.getLineMetrics(1), lang::Error);
    EXPECT_THROW(engine.getLineOffset(-1), lang::Error);
}

TEST_F(TextEngineTest, CodePointsCountNotBytes) {
    TextEngine engine;
    // The three letters take two bytes each in UTF-8, so a count of bytes would give 6 and the
    // range 1 to 2 would cut a letter in half.
    setUp(engine, DEBUGGER, 8, "äöü");
    EXPECT_EQ(engine.get_length(), 3);
    TextFormat red;
    red.color = 0xFF0000;
    engine.setTextFormat(red, 1, 2);
    EXPECT_EQ(engine.getTextFormat(1, 2).color, 0xFF0000u);
    EXPECT_EQ(engine.getTextFormat(2, 3).color, 0xFFFFFFu);
    // The literal is split because a hex escape takes as many hex digits as follow it, and "b"
    // would be read as one of them.
    engine.set_text(
        "a\xFF"
        "b");
    EXPECT_EQ(engine.get_length(), 3) << "a broken byte becomes one replacement character";
}

}  // namespace
}  // namespace dais

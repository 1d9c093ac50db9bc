/*
 * Checks a text's properties and when its bitmap is rebuilt. Setters that change the picture only
 * mark the text; the next draw or measurement rebuilds the bitmap and clears the mark, so
 * `isMarked` and the bitmap's version show whether work is pending or was done. The tests cover
 * defaults, width and wrapping, fonts, alignment and borders, then the marking rules, the release
 * of resources and recovery from a rebuild that throws.
 */
#include "arc/text/ArcText.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "TextFixture.h"
#include "arc/math/ArcPoint.h"
#include "arc/text/ArcTextAlign.h"
#include "dais/text/TextField.h"
#include "lang/Error.h"

namespace arc::test {
namespace {

using ArcTextTest = TextFixture;

TEST_F(ArcTextTest, ANewTextWithoutTextIsOneLineOfTheDefaultFontInWhite) {
    auto t = text();
    EXPECT_EQ(t->get_text(), "");
    // An empty text puts a single space into its field, so that there is still one line to
    // measure, while `get_text` keeps returning the empty string.
    EXPECT_EQ(t->textField->get_text(), " ");
    EXPECT_EQ(t->get_size(), 8);
    EXPECT_EQ(t->get_font(), "Nokia Cellphone FC Small");
    EXPECT_EQ(t->textField->get_defaultTextFormat().color, 0xFFFFFFu);
    EXPECT_EQ(t->get_color(), 0xFFFFFFu);
    EXPECT_TRUE(t->get_embedded());
    EXPECT_FALSE(t->isMarked());
    // One line of the default font at 8 px is 9 high; the bitmap adds the 4-pixel gutter.
    EXPECT_EQ(t->textField->get_textHeight(), 9);
    EXPECT_EQ(t->get_height(), 13);
    EXPECT_EQ(t->get_graphic()->height, 13);
    EXPECT_EQ(t->get_allowCollisions(), ArcObject::NONE);
    EXPECT_FALSE(t->get_moves());
    ASSERT_NE(t->shadowOffset, nullptr);
    EXPECT_EQ(t->shadowOffset->get_x(), 1);
    EXPECT_EQ(t->shadowOffset->get_y(), 1);
}

TEST_F(ArcTextTest, FieldWidthChoosesBetweenAutomaticWidthAndWordWrap) {
    // A field width of 0 means automatic: the field grows with its text and does not wrap.
    auto automatic = text(0, 0, 0, std::string("HI"));
    EXPECT_TRUE(automatic->get_autoSize());
    EXPECT_FALSE(automatic->get_wordWrap());

    auto fixed = text(0, 0, 100, std::string("HI"));
    EXPECT_FALSE(fixed->get_autoSize());
    EXPECT_TRUE(fixed->get_wordWrap());
    EXPECT_EQ(fixed->get_fieldWidth(), 100);
    EXPECT_EQ(fixed->get_width(), 100);
    EXPECT_EQ(fixed->get_graphic()->width, 100);
    // A fixed-width field is 1.2 times as high as the bitmap, so the last line is never cut off.
    EXPECT_DOUBLE_EQ(fixed->textField->get_height(), 1.2 * fixed->get_height());

    // Going back to 0 reverses both switches, and the width shrinks to that of the text.
    fixed->set_fieldWidth(0);
    EXPECT_FALSE(fixed->get_wordWrap());
    EXPECT_TRUE(fixed->get_autoSize());
    EXPECT_LT(fixed->get_width(), 100);
}

TEST_F(ArcTextTest, ArcadeTextIsAsWideAsItsFieldAndAsHighAsItsLinesPlusTheGutter) {
    // In this font a letter is as wide and as high as the size, and the gutter adds 4 each way:
    // "HI" at 8 px is 2 * 8 + 4 = 20 wide and 8 + 4 = 12 high.
    struct Case {
        int    size;
        double width, height;
    } cases[] = {{8, 2 * 8 + 4, 8 + 4}, {16, 2 * 16 + 4, 16 + 4}};
    for (const Case& c : cases) {
        auto t = arcade("HI", c.size);
        EXPECT_EQ(t->get_width(), c.width) << c.size;
        EXPECT_EQ(t->get_height(), c.height) << c.size;
        EXPECT_EQ(t->frameHeight, c.height) << c.size;
    }
}

TEST_F(ArcTextTest, ColourComesFromTheFormatAndIgnoresAlpha) {
    auto t = text(0, 0, 0, std::string("A"));
    // The format holds the plain 0x00FF00, while the getter returns the colour with full alpha.
    t->set_color(0xFF00FF00);
    EXPECT_EQ(t->textField->get_defaultTextFormat().color, 0x00FF00u);
    EXPECT_EQ(t->get_color(), 0xFF00FF00u);
    EXPECT_FALSE(t->useColorTransform);
    // Drawing clears the mark, so the next check can show that the following setter does not set
    // it again.
    t->draw();

    // The alpha of 0x80 is ignored, which makes this the same colour as before: no mark, and the
    // getter still returns full alpha.
    t->set_color(0x8000FF00);
    EXPECT_FALSE(t->isMarked());
    EXPECT_EQ(t->get_color(), 0xFF00FF00u);

    // Opacity goes through the colour transform instead of the text format. Only the alpha
    // multiplier changes, and at 1 the transform is switched off again.
    t->set_alpha(0.5);
    EXPECT_TRUE(t->useColorTransform);
    EXPECT_EQ(t->get_colorTransform().alphaMultiplier, 0.5);
    EXPECT_EQ(t->get_colorTransform().greenMultiplier, 1);
    t->set_alpha(1);
    EXPECT_FALSE(t->useColorTransform);
}

TEST_F(ArcTextTest, FontsAreNamedByAssetPathOrByName) {
    auto t = text(0, 0, 0, std::string("A"));
    // An asset path is resolved to the name of the registered font, and the setter returns that
    // name.
    EXPECT_EQ(t->set_font(std::string(ARCADE_N)), "Arcade N");
    EXPECT_EQ(t->get_font(), "Arcade N");
    EXPECT_EQ(t->get_systemFont(), "Arcade N");
    t->set_font(std::string("Monsterrat"));
    EXPECT_EQ(t->get_font(), "Monsterrat");
    // A null font restores the default one.
    t->set_font(std::nullopt);
    EXPECT_EQ(t->get_font(), "Nokia Cellphone FC Small");

    // A system font turns embedding off in the text and in its field; `get_font` goes on returning
    // the earlier name, and only `get_systemFont` gives the new one.
    t->set_systemFont("DejaVu Sans");
    EXPECT_EQ(t->get_font(), "Nokia Cellphone FC Small");
    EXPECT_EQ(t->get_systemFont(), "DejaVu Sans");
    EXPECT_FALSE(t->get_embedded());
    EXPECT_FALSE(t->get_embedded());
    EXPECT_FALSE(t->textField->embedFonts);
}

TEST_F(ArcTextTest, AlignmentNamesAreExactAndUnknownOnesMeanLeft) {
    auto t = text(0, 0, 100, std::string("A"));
    EXPECT_EQ(t->get_alignment(), "left");
    for (const char* name : {"center", "right", "justify", "left"}) {
        t->set_alignment(name);
        EXPECT_EQ(t->get_alignment(), name);
    }
    // Names are matched with their case, so "CENTER" counts as unknown and reads back as left.
    t->set_alignment("CENTER");
    EXPECT_EQ(t->get_alignment(), "left");
    EXPECT_EQ(t->textField->get_defaultTextFormat().align, dais::TextFormatAlign::LEFT);
    EXPECT_EQ(ArcTextAlign::fromDais(std::nullopt), "left");
}

TEST_F(ArcTextTest, BorderQualityIsClampedToZeroToOne) {
    auto t = text();
    // The setter returns the stored value, not its argument: 1.5 gives 1 and -0.5 gives 0.
    EXPECT_EQ(t->set_borderQuality(1.5), 1);
    EXPECT_EQ(t->get_borderQuality(), 1);
    EXPECT_EQ(t->set_borderQuality(-0.5), 0);
    EXPECT_EQ(t->get_borderQuality(), 0);
}

TEST_F(ArcTextTest, SetFormatResetsBorderSizeAndQuality) {
    auto t = text(0, 0, 0, std::string("A"));
    // Size 3 and quality 0.5 differ from the defaults. `setFormat` below takes neither, and both
    // must be back at 1 afterwards.
    t->setBorderStyle(ArcTextBorderStyle::OUTLINE, 0xFFFF0000, 3, 0.5);
    t->setFormat(ARCADE_N, 16, 0xFF00FF00, std::string("right"), ArcTextBorderStyle::SHADOW, 0xFF0000FF);
    EXPECT_EQ(t->get_font(), "Arcade N");
    EXPECT_EQ(t->get_size(), 16);
    EXPECT_EQ(t->get_alignment(), "right");
    EXPECT_EQ(t->get_borderStyle(), ArcTextBorderStyle::SHADOW);
    EXPECT_EQ(t->get_borderColor(), 0xFF0000FFu);
    EXPECT_EQ(t->get_borderSize(), 1);
    EXPECT_EQ(t->get_borderQuality(), 1);

    // Without embedded fonts a null font keeps the current one.
    t->setFormat(std::nullopt, 8, 0xFFFFFFFF, std::nullopt, std::nullopt, 0, false);
    EXPECT_EQ(t->get_font(), "Arcade N");
    // Unlike the font, a null border style does not keep the current one: SHADOW becomes NONE.
    EXPECT_EQ(t->get_borderStyle(), ArcTextBorderStyle::NONE);
}

/// Which setters mark the text for a new bitmap, starting from an up-to-date OUTLINE text "A", white, 8 px, bold
/// off, word wrap off.
TEST_F(ArcTextTest, OnlyChangesThatAlterThePictureMarkTheText) {
    // Setters for text, bold, word wrap, colour and border style compare with the current value
    // and skip the mark when nothing changes. Size, alignment and automatic width mark even when
    // given the value they already have. A quality of 7 is clamped to 1 first, which is the
    // current value, so it does not mark. Moving the text or its shadow offset leaves the bitmap
    // as it is.
    struct Case {
        const char*                   what;
        std::function<void(ArcText&)> change;
        bool                          marks;
    } cases[] = {
        {"same text", [](ArcText& t) { t.set_text("A"); }, false},
        {"new text", [](ArcText& t) { t.set_text("B"); }, true},
        {"same size", [](ArcText& t) { t.set_size(8); }, true},
        {"font", [](ArcText& t) { t.set_font(std::string("Arcade N")); }, true},
        {"bold unchanged", [](ArcText& t) { t.set_bold(false); }, false},
        {"bold", [](ArcText& t) { t.set_bold(true); }, true},
        {"italic", [](ArcText& t) { t.set_italic(true); }, true},
        {"word wrap unchanged", [](ArcText& t) { t.set_wordWrap(false); }, false},
        {"word wrap", [](ArcText& t) { t.set_wordWrap(true); }, true},
        {"alignment", [](ArcText& t) { t.set_alignment("left"); }, true},
        {"auto size", [](ArcText& t) { t.set_autoSize(true); }, true},
        {"same colour", [](ArcText& t) { t.set_color(0xFFFFFFFF); }, false},
        {"colour", [](ArcText& t) { t.set_color(0xFF00FF00); }, true},
        {"same border style", [](ArcText& t) { t.set_borderStyle(ArcTextBorderStyle::OUTLINE); }, false},
        {"border style", [](ArcText& t) { t.set_borderStyle(ArcTextBorderStyle::SHADOW); }, true},
        {"border colour", [](ArcText& t) { t.set_borderColor(0xFFFF0000); }, true},
        {"border size", [](ArcText& t) { t.set_borderSize(2); }, true},
        {"same clamped quality", [](ArcText& t) { t.set_borderQuality(7); }, false},
        {"border quality", [](ArcText& t) { t.set_borderQuality(0.5); }, true},
        {"shadow offset", [](ArcText& t) { t.shadowOffset->set(3, 3); }, false},
        {"position", [](ArcText& t) { t.set_x(40); }, false},
    };
    for (const Case& c : cases) {
        auto t = text(0, 0, 0, std::string("A"));
        t->set_bold(false);
        t->set_borderStyle(ArcTextBorderStyle::OUTLINE);
        // The set-up calls above mark the text themselves; drawing clears that, so the mark
        // checked after the change comes from the change alone.
        t->draw();
        ASSERT_FALSE(t->isMarked()) << c.what;
        c.change(*t);
        EXPECT_EQ(t->isMarked(), c.marks) << c.what;
    }
}

TEST_F(ArcTextTest, BorderSettingsWithoutABorderStyleDoNotMarkTheText) {
    auto t = text(0, 0, 0, std::string("A"));
    // With style NONE there is no border in the picture, so none of these settings calls for a new
    // bitmap.
    t->set_borderColor(0xFFFF0000);
    t->set_borderSize(4);
    t->set_borderQuality(0.25);
    EXPECT_FALSE(t->isMarked());
}

TEST_F(ArcTextTest, ManyChangesBetweenTwoDrawsCostOneRebuild) {
    auto t = text(0, 0, 0, std::string("A"));
    auto graphic = t->get_graphic();
    // The version rises when the bitmap's pixels are rewritten, which makes it a witness of
    // rebuilds.
    auto version = graphic->get_bitmap()->version();
    t->draw();
    EXPECT_EQ(graphic->get_bitmap()->version(), version);
    t->set_text("B");
    t->set_color(0xFF00FF00);
    t->set_alignment("center");
    EXPECT_TRUE(t->isMarked());
    t->draw();
    EXPECT_FALSE(t->isMarked());
    // The rebuild writes into the existing graphic rather than replacing it, so holders of the
    // graphic see the new picture.
    EXPECT_EQ(t->get_graphic(), graphic);
    auto rebuilt = graphic->get_bitmap()->version();
    EXPECT_GT(rebuilt, version);
    // Nothing has changed since the rebuild, so further draws must leave the version alone.
    t->draw();
    t->draw();
    EXPECT_EQ(graphic->get_bitmap()->version(), rebuilt);
}

TEST_F(ArcTextTest, DestroyLetsTheBitmapLeaveTheCacheAndReturnsTheShadowOffset) {
    auto t = text(0, 0, 0, std::string("A"));
    // The key is copied because the text gives up its graphic in `destroy`, and the cache is asked
    // for it afterwards.
    auto key = t->get_graphic()->key;
    ASSERT_TRUE(key.has_value());
    ASSERT_NE(ArcG::bitmap->get(*key), nullptr);
    // The pointer is kept because `destroy` nulls the member. The point itself goes back to its
    // pool, where it can still be asked about its state.
    ArcPoint* offset = t->shadowOffset;
    t->destroy();
    EXPECT_EQ(t->textField, nullptr);
    EXPECT_EQ(t->shadowOffset, nullptr);
    EXPECT_TRUE(offset->isInPool());
    EXPECT_EQ(ArcG::bitmap->get(*key), nullptr);
    // A second call must do no harm: the fixture's TearDown destroys this text once more.
    t->destroy();
}

/// A text whose height setter, which its rebuild calls, throws once when armed, as a subclass's override may.
class FailingText : public ArcText {
public:
    bool   failNextHeight = false;
    double set_height(double value) override {
        // `exchange` reads and clears the flag in one step, so just one call throws and the next
        // reaches the real setter.
        if (std::exchange(failNextHeight, false)) throw lang::Error("the height was refused");
        return ArcText::set_height(value);
    }
};

TEST_F(ArcTextTest, ARebuildThatThrowsLeavesTheNextMeasureToRebuild) {
    // This text is not made through `text`, so the fixture does not know it and the test destroys
    // it itself at the end.
    auto         t = lang::make<FailingText>(0, 0, 0, std::string("A"));
    const double small = t->get_height();
    t->set_size(16);
    t->failNextHeight = true;
    // Measuring starts the rebuild for size 16, which fails inside `set_height`. The text must
    // still count as out of date after that; otherwise the next measure would return the old
    // height.
    EXPECT_THROW(t->get_height(), lang::Error);
    EXPECT_GT(t->get_height(), small) << "the next measure rebuilt the bitmap at the new size";
    EXPECT_FALSE(t->isMarked());
    t->destroy();
}

}  // namespace
}  // namespace arc::test

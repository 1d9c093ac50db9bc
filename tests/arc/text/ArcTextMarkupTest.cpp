/*
 * Exercises marker parsing and format ranges on texts: how they are created, ordered, replaced,
 * removed and finally painted. Each test makes texts through the fixture's `text`, changes them,
 * and then looks at one of two views. `spans` reads the ranges as the text stores them, while
 * `colourAt` rebuilds the bitmap and asks the field what it shows. The two can differ, because a
 * range may be stored beyond the end of the text and then colours nothing.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "TextFixture.h"
#include "arc/text/ArcTextFormatMarkerPair.h"
#include "dais/text/TextField.h"

namespace arc::test {
namespace {

using Span = std::pair<int, int>;

class ArcTextMarkupTest : public TextFixture {
protected:
    // Only the colour is set; the other attributes stay empty, so a span in this format takes them
    // from the text's default format.
    static std::shared_ptr<ArcTextFormat> colour(uint32_t color) { return lang::make<ArcTextFormat>(color); }
    // The pairs are half-open and come in stored order, so comparing them also checks the order of
    // the ranges.
    static std::vector<Span>              spans(const ArcText& t) {
                     std::vector<Span> out;
                     for (const auto& r : t.get_formatRanges()) out.emplace_back(r.range.start, r.range.end);
        return out;
    }
    /// The colour the field gives the character at `index` after the text's last drawing pass.
    static uint32_t colourAt(ArcText& t, int index) {
        // Changed ranges show up in the field only once the bitmap is rebuilt, so this has to come
        // before the query.
        t.regenGraphic();
        // A format without a colour gives 0xDEAD, which no test expects, so an unset colour fails
        // rather than passing for black.
        return t.textField->getTextFormat(index, index + 1).color.value_or(0xDEAD);
    }
};

TEST_F(ArcTextMarkupTest, MarkersBecomeRangesOverTheTextBetweenThem) {
    auto dollar = colour(0xFF0000), percent = colour(0x00FF00);
    // Markers of one rule pair up in turn: in "a$b$c$d$e" the first two enclose b (1 to 2), the
    // next two d (3 to 4). A marker without a partner, as in "ab$cd", runs to the end of the text.
    // Rules pair independently, so spans may overlap: in the last case "<<" covers "ab" and ">>"
    // covers "bc", counted after all markers are gone.
    struct Case {
        const char*                          input;
        std::vector<ArcTextFormatMarkerPair> rules;
        const char*                          text;
        std::vector<Span>                    ranges;
    } cases[] = {
        {"x$ab$y", {{dollar, "$"}}, "xaby", {{1, 3}}},
        {"a$b$c$d$e", {{dollar, "$"}}, "abcde", {{1, 2}, {3, 4}}},
        {"$ab$ %cd%", {{dollar, "$"}, {percent, "%"}}, "ab cd", {{0, 2}, {3, 5}}},
        {"ab$cd", {{dollar, "$"}}, "abcd", {{2, 4}}},
        {"no markers", {{dollar, "$"}}, "no markers", {}},
        // Positions are code points: the letters before the span are two bytes each, the marker too.
        {"ÄÖ§§üß§§x", {{dollar, "§§"}}, "ÄÖüßx", {{2, 4}}},
        {"<<a>>b<<c>>", {{dollar, "<<"}, {percent, ">>"}}, "abc", {{0, 2}, {1, 3}}},
    };
    for (const Case& c : cases) {
        // The text starts as "old" to show that the stripped input replaces it.
        auto t = text(0, 0, 0, std::string("old"));
        t->applyMarkup(c.input, c.rules);
        EXPECT_EQ(t->get_text(), c.text) << c.input;
        EXPECT_EQ(spans(*t), c.ranges) << c.input;
    }
}

TEST_F(ArcTextMarkupTest, MarkedSpansAreDrawnInTheirRulesColours) {
    auto t = text(0, 0, 0, std::string("x"));
    t->applyMarkup("w$rr$w%g%", {{colour(0xFF0000), "$"}, {colour(0x00FF00), "%"}});
    ASSERT_EQ(t->get_text(), "wrrwg");
    uint32_t expected[] = {0xFFFFFF, 0xFF0000, 0xFF0000, 0xFFFFFF, 0x00FF00};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(colourAt(*t, i), expected[i]) << i;
}

TEST_F(ArcTextMarkupTest, AnEmptyRuleListChangesNothing) {
    auto t = text(0, 0, 0, std::string("keep"));
    t->addFormat(colour(0xFF0000), 1, 2);
    // With no rules the call leaves everything alone: the input does not even become the text, and
    // the earlier range survives.
    t->applyMarkup("x$y$", {});
    EXPECT_EQ(t->get_text(), "keep");
    EXPECT_EQ(spans(*t), (std::vector<Span>{{1, 2}}));
}

TEST_F(ArcTextMarkupTest, MarkupReplacesEarlierRanges) {
    auto t = text(0, 0, 0, std::string("abc"));
    t->addFormat(colour(0xFF0000), 0, 1);
    t->applyMarkup("$a$bc", {{colour(0x00FF00), "$"}});
    // The old and the new range cover the same span, so only the colour check below tells a
    // replaced range from a kept one.
    EXPECT_EQ(spans(*t), (std::vector<Span>{{0, 1}}));
    EXPECT_EQ(t->get_formatRanges()[0].format->format.color, 0x00FF00u);
}

TEST_F(ArcTextMarkupTest, ARuleWithoutFormatStillLosesItsMarkers) {
    auto t = text();
    // The "#" markers vanish without leaving a range. In the remaining "abcd" the "$" pair
    // encloses d, hence 3 to 4.
    t->applyMarkup("a#b#c$d$", {{nullptr, "#"}, {colour(0xFF0000), "$"}});
    EXPECT_EQ(t->get_text(), "abcd");
    EXPECT_EQ(spans(*t), (std::vector<Span>{{3, 4}}));
}

TEST_F(ArcTextMarkupTest, AddFormatPositionsFollowThePlatformsIndexRule) {
    auto red = colour(0xFF0000);
    auto whole = text(0, 0, 0, std::string("abcdef"));
    // Without positions the format covers the whole text.
    whole->addFormat(red);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(colourAt(*whole, i), 0xFF0000u) << i;

    auto one = text(0, 0, 0, std::string("abcdef"));
    // A start without an end means that single character.
    one->addFormat(red, 3);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(colourAt(*one, i), i == 3 ? 0xFF0000u : 0xFFFFFFu) << i;

    auto past = text(0, 0, 0, std::string("abcdef"));
    // An end beyond the text is cut off at its last character, so 4 to 99 colours e and f.
    past->addFormat(red, 4, 99);
    EXPECT_EQ(colourAt(*past, 3), 0xFFFFFFu);
    EXPECT_EQ(colourAt(*past, 5), 0xFF0000u);
}

TEST_F(ArcTextMarkupTest, RangesWithTheSameStartKeepTheirOrderAndTheLaterWins) {
    auto t = text(0, 0, 0, std::string("abcdef"));
    auto red = colour(0xFF0000), green = colour(0x00FF00), blue = colour(0x0000FF);
    t->addFormat(blue, 4, 5);
    t->addFormat(red, 1, 3);
    t->addFormat(green, 1, 2);
    // Ranges are sorted by start, which puts blue last although it was added first; equal starts
    // keep the order of their adding. The field receives them in this order, so at index 1 green
    // covers red, while at index 2 only red applies.
    ASSERT_EQ(spans(*t), (std::vector<Span>{{1, 3}, {1, 2}, {4, 5}}));
    EXPECT_EQ(t->get_formatRanges()[0].format, red);
    EXPECT_EQ(colourAt(*t, 1), 0x00FF00u);
    EXPECT_EQ(colourAt(*t, 2), 0xFF0000u);
    EXPECT_EQ(colourAt(*t, 4), 0x0000FFu);
}

TEST_F(ArcTextMarkupTest, RemoveFormatDropsRangesOfThatFormatThatOverlapOrTouch) {
    auto t = text(0, 0, 0, std::string("0123456789abcdef"));
    // `other` has the same colour but is a separate object: removal goes by identity, not by equal
    // contents.
    auto red = colour(0xFF0000), other = colour(0xFF0000);
    t->addFormat(red, 8, 10);
    t->addFormat(red, 9, 12);
    t->addFormat(other, 6, 8);
    t->removeFormat(red, 5, 8);
    // Removing red from 5 to 8 drops 8 to 10 as a whole, since it touches the end at 8. The range
    // 9 to 12 lies clear of it, and 6 to 8 overlaps but belongs to `other`.
    EXPECT_EQ(spans(*t), (std::vector<Span>{{6, 8}, {9, 12}}));

    t->addFormat(red, 0, 1);
    t->addFormat(red, 1, 2);
    // Without positions, each range of that format goes, wherever it lies.
    t->removeFormat(red);
    EXPECT_EQ(spans(*t), (std::vector<Span>{{6, 8}}));
    EXPECT_TRUE(t->isMarked());
}

TEST_F(ArcTextMarkupTest, AColourOnlyFormatKeepsTheWholeTextsOtherAttributes) {
    auto t = text(0, 0, 0, std::string("abc"));
    t->setFormat(ARCADE_N, 16);
    t->set_bold(true);
    t->addFormat(colour(0xFF0000), 1, 2);
    t->regenGraphic();
    dais::TextFormat span = t->textField->getTextFormat(1, 2);
    EXPECT_EQ(span.font, "Arcade N");
    EXPECT_EQ(span.size, 16);
    EXPECT_EQ(span.bold, true);
    EXPECT_EQ(span.italic, false);
    EXPECT_EQ(span.color, 0xFF0000u);
}

TEST_F(ArcTextMarkupTest, ARemovedBoldSpanIsNoLongerBold) {
    auto t = text(0, 0, 0, std::string("abc"));
    auto bold = lang::make<ArcTextFormat>(std::nullopt, true);
    t->addFormat(bold, 0, 1);
    t->regenGraphic();
    ASSERT_EQ(t->textField->getTextFormat(0, 1).bold, true);
    t->removeFormat(bold);
    t->regenGraphic();
    // The rebuild has to put the former span back to the default format; applying just the
    // remaining ranges would leave it bold.
    EXPECT_EQ(t->textField->getTextFormat(0, 1).bold, false);
}

TEST_F(ArcTextMarkupTest, ClearFormatsDropsEveryRange) {
    auto t = text(0, 0, 0, std::string("abc"));
    t->addFormat(colour(0xFF0000), 0, 2);
    // Drawing first brings the red into the field, so clearing has something to undo there.
    t->draw();
    t->clearFormats();
    EXPECT_TRUE(t->get_formatRanges().empty());
    EXPECT_EQ(colourAt(*t, 0), 0xFFFFFFu);
}

TEST_F(ArcTextMarkupTest, RangesStayWhereTheyAreWhenTheTextChanges) {
    auto t = text(0, 0, 0, std::string("abcdef"));
    t->addFormat(colour(0xFF0000), 4, 6);
    t->addFormat(colour(0x00FF00), 6, 8);
    t->set_text("abcde");
    // The stored ranges are not clipped to the new text. In "abcde" the first one still colours
    // index 4 and the second lies outside; in "ab" both do. They would apply again if the text
    // grew.
    EXPECT_EQ(spans(*t), (std::vector<Span>{{4, 6}, {6, 8}}));
    EXPECT_EQ(colourAt(*t, 4), 0xFF0000u);
    t->set_text("ab");
    EXPECT_EQ(colourAt(*t, 1), 0xFFFFFFu);
}

TEST_F(ArcTextMarkupTest, DtfCopyCopiesTheDefaultFormatWithoutItsMargins) {
    auto t = text(0, 0, 0, std::string("abc"));
    t->setFormat(ARCADE_N, 16, 0xFF123456, std::string("center"));
    dais::TextFormat copy = t->dtfCopy();
    EXPECT_EQ(copy.font, "Arcade N");
    EXPECT_EQ(copy.size, 16);
    // The alpha byte is dropped: 0xFF123456 becomes 0x123456.
    EXPECT_EQ(copy.color, 0x123456u);
    EXPECT_EQ(copy.align, dais::TextFormatAlign::CENTER);
    EXPECT_FALSE(copy.leftMargin.has_value());
    EXPECT_FALSE(copy.leading.has_value());
}

}  // namespace
}  // namespace arc::test

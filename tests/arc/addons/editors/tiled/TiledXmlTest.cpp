/*
 * Checks the number readers and node access helpers of TiledXml. The readers treat bad text
 * differently: parseInt gives 0 or the nearest limit, parseNumber gives NaN and parseInt64 throws.
 * The access helpers throw a text telling what is missing or of the wrong kind.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "arc/addons/editors/tiled/TiledFixtures.h"
#include "arc/addons/editors/tiled/TiledXml.h"

using arc::TiledXml;

using tiledtest::failureOf;

TEST(TiledXmlTest, IntegerParseReadsTheLeadingIntegerAndClamps) {
    // Decimal values stop at the 32-bit limits, but hexadecimal ones keep their low 32 bits, so
    // 0x1FFFFFFFF is -1. The 0x prefix counts only at the very start: after a blank or a minus the
    // leading 0 is read as decimal and the x ends it.
    const std::pair<const char*, int32_t> cases[] = {
        {"0x10", 16},
        {"0X1f", 31},
        {"-7", -7},
        {"+7", 7},
        {"12.5", 12},
        {"26px", 26},
        {"  42", 42},
        {"3000000000", 2147483647},
        {"-3000000000", INT32_MIN},
        {"0xFFFFFFFF", -1},
        {"0x1FFFFFFFF", -1},
        {"0x", 0},
        {"", 0},
        {"abc", 0},
        {" 0x10", 0},
        {"-0x10", 0},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(TiledXml::parseInt(text), expected) << text;
}

TEST(TiledXmlTest, NumberParseReadsTheLeadingNumberOrNaN) {
    EXPECT_EQ(TiledXml::parseNumber("0.5"), 0.5);
    EXPECT_EQ(TiledXml::parseNumber(".5e1"), 5.0);
    EXPECT_EQ(TiledXml::parseNumber("16.5px"), 16.5);
    // NaN does not equal itself, so isnan is needed. inf must count as no number, not as infinity.
    for (const char* text : {"abc", "", "inf", "nan"}) EXPECT_TRUE(std::isnan(TiledXml::parseNumber(text))) << text;
}

TEST(TiledXmlTest, SixtyFourBitParseIsStrict) {
    EXPECT_EQ(TiledXml::parseInt64(" 13 "), 13);
    EXPECT_EQ(TiledXml::parseInt64("-5"), -5);
    EXPECT_EQ(TiledXml::parseInt64("9223372036854775807"), INT64_MAX);
    EXPECT_EQ(TiledXml::parseInt64("-9223372036854775808"), INT64_MIN);
    // Blanks around a number are allowed, but a plus sign, a fraction or a blank inside is
    // refused. The limits themselves pass, and one step beyond fails.
    const std::pair<const char*, const char*> failures[] = {
        {"1.5", "NumberFormatError"},
        {"+5", "NumberFormatError"},
        {"-", "NumberFormatError"},
        {"1 2", "NumberFormatError"},
        {"9223372036854775808", "NumberFormatError: Overflow"},
        {"99999999999999999999", "NumberFormatError: Overflow"},
        {"-9223372036854775809", "NumberFormatError: Underflow"},
    };
    for (const auto& [text, message] : failures) {
        EXPECT_EQ(failureOf([&] { TiledXml::parseInt64(text); }), message) << text;
    }
}

TEST(TiledXmlTest, AccessFormsFailWithTheirTexts) {
    // An element, a text and a CDATA section stand in a row, so the sibling steps below reach each
    // kind.
    auto doc = TiledXml::parse("<map a='1'><layer/>text<![CDATA[c]]></map>");
    auto map = doc->child("map");
    EXPECT_EQ(TiledXml::attribute(map, "a"), "1");
    EXPECT_EQ(failureOf([&] { TiledXml::attribute(map, "width"); }), "map is missing attribute width");
    EXPECT_EQ(failureOf([&] { TiledXml::attribute(*doc, "width"); }), "Cannot access document attribute width");
    EXPECT_EQ(failureOf([&] { TiledXml::child(*doc, "tileset"); }), "Document is missing element tileset");
    EXPECT_EQ(failureOf([&] { TiledXml::child(map, "data"); }), "map is missing element data");
    EXPECT_EQ(failureOf([&] { TiledXml::innerText(map.child("layer")); }), "layer does not have data");
    EXPECT_EQ(failureOf([&] { TiledXml::innerText(map); }), "map does not only have data");
    auto text = map.child("layer").next_sibling();
    EXPECT_EQ(failureOf([&] { TiledXml::name(text); }), "Bad node type, expected Element but found PCData");
    EXPECT_EQ(failureOf([&] { TiledXml::requireContainer(text.next_sibling()); }), "Invalid nodeType CData");
    EXPECT_EQ(TiledXml::name(*doc), "Document");
    EXPECT_EQ(failureOf([] { TiledXml::parse("<map><layer></map>"); }).rfind("Invalid XML: ", 0), 0u);
}

TEST(TiledXmlTest, InnerTextAllowsWhiteSpaceAroundOneCdataSection) {
    auto doc = TiledXml::parse("<a> <![CDATA[1,2]]>\n </a><b>\n 1,2\n</b><c><![CDATA[1]]>x</c>");
    // A section comes back without the blanks around it, while plain text keeps its own, as in b.
    // The x beside the section in c is refused.
    EXPECT_EQ(TiledXml::innerText(doc->child("a")), "1,2");
    EXPECT_EQ(TiledXml::innerText(doc->child("b")), "\n 1,2\n");
    EXPECT_EQ(failureOf([&] { TiledXml::innerText(doc->child("c")); }), "c does not only have data");
}

/*
 * Checks the string helpers against worked results: formatting times, money, sizes and names,
 * reading hosts and number lists, and turning arrays, pixels and bitmaps into CSV text. Most tests
 * compare the result of a plain call with an expected string. The debug string test also watches
 * pooled pairs go back to their pool, and one image check needs an asset file. The last test
 * covers the alignment enums.
 */
#include "arc/util/ArcStringUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "arc/util/ArcHorizontalAlign.h"
#include "arc/util/ArcVerticalAlign.h"
#include "arc/util/LabelValuePair.h"
#include "dais/display/Bitmap.h"
#include "dais/display/BitmapData.h"
#include "lang/Class.h"
#include "lang/Enum.h"

using namespace arc;
using S = ArcStringUtil;

namespace {
// The declared class name differs from the C++ type name, so the name test shows which of the two
// is reported.
struct Point : lang::Object {
    static constexpr const char* CLASS_NAME = "arc.math.ArcPoint";
};
}  // namespace

TEST(ArcStringUtil, WorkedResults) {
    // Some rows pin down edge cases. Time is cut, not rounded, so 59.999 gives 0:59.99, and
    // minutes do not turn into hours, so 3725 gives 62:05. Sizes stop at PB, which leaves 1024 to
    // the sixth as 1024PB. Inverting CSV swaps 0 and 1 but keeps 2. A list shorter than one row,
    // {0, 1} at width 3, gives empty text. Removing "an" from "banana" takes out both occurrences
    // and leaves "ba".
    const std::pair<std::string, std::string> cases[] = {
        {S::formatTicks(0, 1500), "1.5s"},
        {S::formatTicks(2000, 0), "2s"},
        {S::formatTime(75.5), "1:15"},
        {S::formatTime(75.5, true), "1:15.50"},
        {S::formatTime(5), "0:05"},
        {S::formatTime(3725), "62:05"},
        {S::formatTime(59.999, true), "0:59.99"},
        {S::formatMoney(1234567.891), "1,234,567.89"},
        {S::formatMoney(1005), "1,005.00"},
        {S::formatMoney(1000000), "1,000,000.00"},
        {S::formatMoney(0.5), "0.50"},
        {S::formatMoney(0.07), "0.07"},
        {S::formatMoney(-12), "-12.00"},
        {S::formatMoney(-0.001), "-0.00"},
        {S::formatMoney(999, false), "999"},
        {S::formatMoney(1234.5, true, false), "1.234,50"},
        {S::formatBytes(1536), "1.5kB"},
        {S::formatBytes(100), "100Bytes"},
        {S::formatBytes(1023), "1023Bytes"},
        {S::formatBytes(1048576), "1MB"},
        {S::formatBytes(std::pow(1024.0, 6)), "1024PB"},
        {S::filterDigits("a1b22c"), "122"},
        {S::arrayToCSV({0, 1, 2, 3, 4, 5}, 3), "0, 1, 2\n3, 4, 5"},
        {S::arrayToCSV({0, 1, 2}, 3, true), "1, 0, 2"},
        {S::arrayToCSV({0, 1}, 3), ""},
        {S::remove("banana", "an"), "ba"},
        {S::insert("abc", 1, "X"), "aXbc"},
        {S::formatArray(nullptr), ""},
    };
    for (const auto& [got, expected] : cases) EXPECT_EQ(got, expected);
    lang::Dynamic list = lang::Dynamic::makeArray({1, "a", 2.5});
    EXPECT_EQ(S::formatArray(&list.array()), "1, a, 2.5");
    // Only the key is listed, not its value.
    EXPECT_EQ(S::formatStringMap(lang::Dynamic::makeStringMap({{"a", 1}}).stringMap()), "a");
}

TEST(ArcStringUtil, HtmlTagsNestBoldInsideItalicInsideUnderline) {
    EXPECT_EQ(S::htmlFormat("hi", 10, std::nullopt), "<font size='10' color='#FFFFFF'>hi</font>");
    EXPECT_EQ(S::htmlFormat("hi", 12, std::string("FF0000"), true, true, true),
              "<u><i><b><font size='12' color='#FF0000'>hi</font></b></i></u>");
}

TEST(ArcStringUtil, ClassAndEnumNames) {
    auto point = lang::make<Point>();
    lang::Class::of<Point>();
    EXPECT_EQ(S::getClassName(point.get(), true), "ArcPoint");
    EXPECT_EQ(S::getClassName(point.get()), "arc.math.ArcPoint");
    EXPECT_EQ(S::formatPackage(std::string("a::b::C")), "a.b.C");
    // A null object yields no name at all rather than an empty one. The cast gives the null
    // pointer a type to choose the overload by.
    EXPECT_EQ(S::getClassName(static_cast<const lang::Object*>(nullptr)), std::nullopt);
    EXPECT_TRUE(S::sameClassName(point.get(), lang::make<Point>().get()));
    EXPECT_EQ(S::getEnumName(lang::Dynamic::makeEnumValue(enumType(ArcVerticalAlign::TOP), 0), true),
              "ArcVerticalAlign");
}

TEST(ArcStringUtil, HostsAndDomains) {
    // User, port and path are cut away and the host is put in lower case.
    EXPECT_EQ(S::getHost("https://user@WWW.Example.COM:8080/path"), "www.example.com");
    EXPECT_EQ(S::getDomain("http://a.b.example.org/x"), "example.org");
    // A single label and a numeric address have no domain, so both give empty text, whereas
    // a.b.example.org above is reduced to example.org.
    EXPECT_EQ(S::getDomain("http://localhost:80"), "");
    EXPECT_EQ(S::getDomain("http://192.168.0.1/"), "");
    EXPECT_EQ(S::getHost("::"), "");
}

TEST(ArcStringUtil, NumberLists) {
    // A bad entry becomes 0 here but NaN in the float list below. The 0x prefix is read as
    // hexadecimal, so 0x1F is 31.
    EXPECT_EQ(S::toIntArray(std::string("1, 2,x,0x1F")), (std::vector<int>{1, 2, 0, 31}));
    // Empty text gives no list at all, not a list of length 0.
    EXPECT_EQ(S::toIntArray(std::string("")), std::nullopt);
    EXPECT_EQ(S::toIntArray(std::string("7")), std::vector<int>{7});
    auto floats = S::toFloatArray(std::string(" 1.5e1,abc,-2,1e309,-1e99999,1e-400,inf"));
    // These two checks stop the test on failure, because the lines after them dereference the
    // optional and index up to 6.
    ASSERT_TRUE(floats);
    ASSERT_EQ(floats->size(), 7u);
    EXPECT_EQ((*floats)[0], 15);
    EXPECT_TRUE(std::isnan((*floats)[1]));
    EXPECT_EQ((*floats)[2], -2);
    // Overflow becomes an infinity that keeps its sign, and 1e-400 underflows to 0.
    EXPECT_EQ((*floats)[3], INFINITY);
    EXPECT_EQ((*floats)[4], -INFINITY);
    EXPECT_EQ((*floats)[5], 0);
    EXPECT_TRUE(std::isnan((*floats)[6])) << "only digits make a number";
}

TEST(ArcStringUtil, PixelsToCSV) {
    // The colour depends on the column only: black at 0, white at 1. Without a colour list black
    // is written as 1 and white as 0.
    auto blackThenWhite = [](int x, int) -> uint32_t { return x == 0 ? 0xFF000000 : 0xFFFFFFFF; };
    EXPECT_EQ(S::pixelsToCSV(2, 1, blackThenWhite), "1, 0");
    // A scale of 2 repeats each pixel across and down, so the 2 by 1 picture becomes two rows of
    // four.
    EXPECT_EQ(S::pixelsToCSV(2, 1, blackThenWhite, false, 2), "1, 1, 0, 0\n1, 1, 0, 0");
    // With a list, a pixel is written as the position of its colour: white is at 0 and black at 1.
    // The call also strips the alpha byte from the caller's own vector, as the last check shows.
    std::vector<uint32_t> colors{0xFFFFFFFF, 0xFF000000};
    EXPECT_EQ(S::pixelsToCSV(2, 1, blackThenWhite, false, 1, &colors), "1, 0");
    EXPECT_EQ(colors, (std::vector<uint32_t>{0xFFFFFF, 0}));
}

namespace {
// Builds its own pixels in construct, so imageToCSV can be given just the class and still find one
// black and one white pixel.
struct CheckerImage : dais::Bitmap {
    static constexpr const char* CLASS_NAME = "test.CheckerImage";
    void                         construct() {
                                auto data = lang::make<dais::BitmapData>(2, 1, false, 0xFFFFFFFF);
                                data->setPixel32(0, 0, 0xFF000000);
                                dais::Bitmap::construct(data);
    }
};
}  // namespace

TEST(ArcStringUtil, BitmapsAndImagesBecomeCSV) {
    auto bitmap = lang::make<dais::BitmapData>(2, 1, false, 0xFFFFFFFF);
    bitmap->setPixel32(0, 0, 0xFF000000);
    EXPECT_EQ(S::bitmapToCSV(bitmap), "1, 0");
    EXPECT_EQ(S::bitmapToCSV(bitmap, true), "0, 1");
    EXPECT_EQ(S::bitmapToCSV(nullptr), "");
    EXPECT_EQ(S::imageToCSV(lang::Class::of<CheckerImage>()), "1, 0");
    // A file that does not exist gives empty text, not an exception.
    EXPECT_EQ(S::imageToCSV("assets/images/no-such-image.png"), "");
    std::string level = S::imageToCSV("assets/images/bigbox.png");
    // No line break follows the last row, hence one fewer than the rows.
    EXPECT_EQ(std::count(level.begin(), level.end(), '\n'), 31);  // 32 rows
}

TEST(ArcStringUtil, DebugStringsReturnTheirPairsToThePool) {
    auto x = LabelValuePair::weak("x", 1.23456);
    auto y = LabelValuePair::weak("y", 2);
    EXPECT_EQ(S::getDebugString({x, y}), "(x: 1.235 | y: 2)");
    auto reused = LabelValuePair::weak("z", true);
    // getDebugString has put both pairs back, so the next request reuses one of them. Which one
    // comes first is left open, but it must carry the new label.
    EXPECT_TRUE(reused == x || reused == y);
    EXPECT_EQ(reused->label, "z");
}

TEST(ArcStringUtil, Edits) {
    std::vector<std::string> names{"beta", "Alpha", "gamma"};
    EXPECT_EQ(S::sortAlphabetically(names), (std::vector<std::string>{"Alpha", "beta", "gamma"}));
    EXPECT_TRUE(S::contains("abc", ""));
    EXPECT_FALSE(S::contains("abc", "d"));
    EXPECT_TRUE(S::isNullOrEmpty(std::nullopt));
    EXPECT_TRUE(S::isNullOrEmpty(std::string()));
}

TEST(AlignmentKinds, IndicesNamesAndLookup) {
    EXPECT_EQ(static_cast<int>(ArcHorizontalAlign::CENTER), 1);
    EXPECT_EQ(static_cast<int>(ArcVerticalAlign::BOTTOM), 2);
    EXPECT_EQ(toString(ArcVerticalAlign::TOP), "ArcVerticalAlign.TOP");
    EXPECT_EQ(horizontalAlignFromName("RIGHT"), ArcHorizontalAlign::RIGHT);
    // A name from the other alignment enum is not found and gives nullopt.
    EXPECT_EQ(horizontalAlignFromName("TOP"), std::nullopt);
    EXPECT_EQ(enumType(ArcHorizontalAlign::LEFT).name(), "arc.util.ArcHorizontalAlign");
}

/*
 * Pins down how command-line arguments and a configuration record turn into window attributes.
 * Most tests pass key=value strings through withArguments and compare fields of the result; the
 * number rules are checked directly on parseInteger. After the first test, an expected 832 or 480
 * means that a value was refused, so a new default size has to be changed in several tests.
 */
#include <gtest/gtest.h>

#include "app/ApplicationMain.h"
#include "keel/WindowAttributes.h"

using game::ApplicationMain;

namespace {

// With a null configuration, whatever differs from the defaults comes from the arguments.
keel::WindowAttributes withArguments(const std::vector<std::string>& arguments) {
    return ApplicationMain::windowAttributes(nullptr, arguments);
}

TEST(CommandLine, NoArgumentsOpenTheGamesWindow) {
    auto a = withArguments({});
    EXPECT_EQ(a.width, 832);
    EXPECT_EQ(a.height, 480);
    EXPECT_EQ(a.title, "Veltrane");
    EXPECT_FALSE(a.resizable);
    EXPECT_EQ(a.frameRate, 60);
    EXPECT_TRUE(a.context.vsync);
    EXPECT_TRUE(a.context.hardware);
    EXPECT_TRUE(a.context.depth);
    EXPECT_TRUE(a.context.stencil);
    EXPECT_EQ(a.context.antialiasing, 0);
    EXPECT_TRUE(a.parameters.empty());
}

TEST(CommandLine, NumbersAreReadAsTheRulesSay) {
    struct Case {
        const char*        text;
        std::optional<int> value;
    };
    // Hexadecimal may fill all 32 bits and is taken as their signed pattern, so 0xFFFFFFFF is -1,
    // while 0x100000000 needs a 33rd bit and gives no value. Decimal has to fit the signed range,
    // whose lower end is written -2147483647 - 1 because 2147483648 does not fit an int.
    const Case cases[] = {
        {"1024", 1024},
        {"0x400", 1024},
        {"0X1f", 31},
        {"  -12 ", -12},
        {"+7", 7},
        {"0xFFFFFFFF", -1},
        // Only a whole number counts.
        {"800px", std::nullopt},
        {"1024px", std::nullopt},
        {"1e9", std::nullopt},
        {"12 34", std::nullopt},
        {"0x1g", std::nullopt},
        {"abc", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"0x", std::nullopt},
        {"0xg", std::nullopt},
        {"0x100000000", std::nullopt},
        {"99999999999", std::nullopt},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
    };
    for (const auto& c : cases) EXPECT_EQ(ApplicationMain::parseInteger(c.text), c.value) << c.text;
}

TEST(CommandLine, WindowOptionsSetTheirAttributes) {
    // An unknown window option, here --window-colour, must not end up among the parameters, which
    // are checked to be empty below.
    auto a = withArguments({"--window-width=0x400", "--window-height=600", "--window-fullscreen=true",
                            "--window-vsync='false'", "--window-resizable=TRUE", "--window-borderless=1",
                            "--window-background=16711680", "--window-renderer=opengl", "--window-render-version=3.3",
                            "--window-x=10", "--window-y=-20", "--window-antialiasing=4", "--window-colorDepth=16",
                            "--window-stencil-buffer=false", "--window-hidden=true", "--window-title=X",
                            "--window-colour=1"});
    EXPECT_EQ(a.width, 1024);
    EXPECT_EQ(a.height, 600);
    EXPECT_TRUE(a.fullscreen);
    EXPECT_FALSE(a.context.vsync) << "quotes are removed before the comparison";
    EXPECT_FALSE(a.resizable) << "only the exact text true counts";
    EXPECT_FALSE(a.borderless);
    // 16711680 is 255 * 65536.
    EXPECT_EQ(a.context.background, 0xFF0000);
    EXPECT_EQ(a.context.type, "opengl");
    EXPECT_EQ(a.context.version, "3.3");
    EXPECT_EQ(a.x, 10);
    EXPECT_EQ(a.y, -20);
    EXPECT_EQ(a.context.antialiasing, 4);
    EXPECT_EQ(a.context.colorDepth, 16);
    EXPECT_FALSE(a.context.stencil);
    EXPECT_TRUE(a.hidden);
    EXPECT_EQ(a.title, "Veltrane") << "the title is not an option";
    EXPECT_TRUE(a.parameters.empty());
}

TEST(CommandLine, InvalidOrOutOfRangeValuesKeepTheDefaults) {
    // The width comes twice and neither text is a whole number, so neither may replace 832.
    // 0x1000000 is one more than 0xFFFFFF.
    auto a = withArguments({"--window-width=abc", "--window-height=-5", "--window-antialiasing=99",
                            "--window-width=1024px", "--window-height=1e9", "--window-colorDepth=7",
                            "--window-x=99999999", "--window-background=0x1000000"});
    EXPECT_EQ(a.width, 832);
    EXPECT_EQ(a.height, 480);
    EXPECT_EQ(a.context.antialiasing, 0);
    EXPECT_EQ(a.context.colorDepth, 32);
    EXPECT_EQ(a.x, std::nullopt) << "centred";
    EXPECT_EQ(a.context.background, 0);
    // 100000 is a whole number, so here the range refuses it.
    auto tooWide = withArguments({"--window-width=100000"});
    EXPECT_EQ(tooWide.width, 832);
}

TEST(CommandLine, BackgroundCanBeCleared) {
    // No colour differs from the default 0.
    EXPECT_EQ(withArguments({"--window-background="}).context.background, std::nullopt);
    EXPECT_EQ(withArguments({"--window-background=null"}).context.background, std::nullopt);
}

TEST(CommandLine, OtherPairsBecomeParametersAndMalformedArgumentsAreIgnored) {
    auto a = withArguments({"=x", "foo", "foo=bar", "--foo=bar", "k=\"quoted\"", "k2=a=b"});
    // Only the first "=" splits, so k2 keeps a=b, and --foo keeps its dashes. An empty key or a
    // missing "=" drops the argument.
    EXPECT_EQ(a.parameters,
              (std::map<std::string, std::string>{{"--foo", "bar"}, {"foo", "bar"}, {"k", "quoted"}, {"k2", "a=b"}}));
}

TEST(CommandLine, TheLaterOfTwoEqualKeysWins) {
    auto a = withArguments({"--window-width=900", "--window-width=1000"});
    EXPECT_EQ(a.width, 1000);
}

TEST(CommandLine, TheCommandLineWinsOverTheConfigurationWhichWinsOverTheDefaults) {
    // The width is in both sources and the argument's 700 wins; vsync and title come from the
    // record alone.
    auto config = lang::Dynamic::makeRecord(
        {{"width", 640}, {"vsync", false}, {"title", "Config"}, {"unknown", 1}, {"height", "wrong kind"}});
    auto a = ApplicationMain::windowAttributes(config, {"--window-width=700"});
    EXPECT_EQ(a.width, 700);
    EXPECT_FALSE(a.context.vsync) << "a context field found by name";
    EXPECT_EQ(a.title, "Config");
    EXPECT_EQ(a.height, 480) << "a value of the wrong kind is ignored";
}

}  // namespace

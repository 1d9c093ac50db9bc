/*
 * Checks the log styles: the values of the built-in ones, the defaults of the constructor and the
 * replacement of a built-in style by another. The built-in styles are shared pointers that can be
 * assigned, so the replacement test puts each original back before it goes on to the next.
 */
#include "arc/addons/debug/log/LogStyle.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace arc {
namespace {

// Size 12, the three plain font flags and the null callback are fixed here, so this fits only
// styles that leave them at their defaults.
void expectStyle(const LogStyle& style, const std::string& prefix, const std::string& color,
                 const std::optional<std::string>& sound, bool openConsole) {
    EXPECT_EQ(style.prefix, prefix);
    EXPECT_EQ(style.color, color);
    EXPECT_EQ(style.size, 12);
    EXPECT_FALSE(style.bold);
    EXPECT_FALSE(style.italic);
    EXPECT_FALSE(style.underlined);
    EXPECT_EQ(style.errorSound, sound);
    EXPECT_EQ(style.openConsole, openConsole);
    EXPECT_TRUE(style.callbackFunction.isNull());
}

TEST(LogStyle, BuiltInStylesCarryTheirPrefixColourSoundAndConsoleFlag) {
    const std::optional<std::string> beep = "arc/sounds/beep";
    expectStyle(*LogStyle::NORMAL, "", "FFFFFF", std::nullopt, false);
    expectStyle(*LogStyle::WARNING, "[WARNING] ", "D9F85C", beep, true);
    expectStyle(*LogStyle::ERROR, "[ERROR] ", "FF8888", beep, true);
    expectStyle(*LogStyle::NOTICE, "[NOTICE] ", "5CF878", std::nullopt, false);
    expectStyle(*LogStyle::CONSOLE, "> ", "5A96FA", std::nullopt, false);
}

TEST(LogStyle, AProgramMayPutItsOwnStylesInPlaceOfTheBuiltInOnes) {
    // Pointers to the shared pointers themselves, so that assigning through `slot` changes the
    // class's own variable and not a copy.
    std::shared_ptr<LogStyle>* const builtIn[] = {&LogStyle::NORMAL, &LogStyle::WARNING, &LogStyle::ERROR,
                                                  &LogStyle::NOTICE, &LogStyle::CONSOLE};
    for (std::shared_ptr<LogStyle>* slot : builtIn) {
        // Holds the built-in style while it is out of its place; it would otherwise have to be
        // rebuilt for the tests that run later.
        const std::shared_ptr<LogStyle> original = *slot;
        auto                            own = std::make_shared<LogStyle>("# ", "000000", 9);
        std::weak_ptr<LogStyle>         ownSeen = own;
        *slot = own;
        EXPECT_EQ(*slot, own);
        EXPECT_EQ((*slot)->prefix, "# ");
        // Drops the test's reference, which leaves the slot as the owner that keeps the style
        // alive.
        own = nullptr;
        EXPECT_FALSE(ownSeen.expired()) << "held by the class while it is in place";
        *slot = original;
        EXPECT_TRUE(ownSeen.expired()) << "let go when replaced";
    }
    expectStyle(*LogStyle::CONSOLE, "> ", "5A96FA", std::nullopt, false);
}

TEST(LogStyle, OmittedAndNullArgumentsGiveTheDefaults) {
    expectStyle(LogStyle(), "", "FFFFFF", std::nullopt, false);
    expectStyle(LogStyle(std::nullopt, std::nullopt), "", "FFFFFF", std::nullopt, false);

    lang::Dynamic callback = lang::Dynamic::makeFunction([](const lang::DynamicArray&) { return lang::Dynamic(); });
    // From the size onwards each argument differs from its default, so one that was dropped or
    // swapped for the default would show.
    LogStyle      custom("! ", "123456", 20, true, true, true, "assets/sounds/x", true, callback);
    EXPECT_EQ(custom.size, 20);
    EXPECT_TRUE(custom.bold && custom.italic && custom.underlined && custom.openConsole);
    EXPECT_EQ(custom.errorSound, std::optional<std::string>("assets/sounds/x"));
    EXPECT_TRUE(custom.callbackFunction.same(callback));
}

}  // namespace
}  // namespace arc

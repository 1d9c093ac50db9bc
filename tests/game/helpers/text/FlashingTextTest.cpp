/*
 * Drives the blinking and colour-switching texts with a fixed 60 Hz step and pins the exact
 * updates at which they change. Texts are built through one helper that keeps them for the
 * fixture's teardown, and a sampling loop turns a yes/no check after each update into a list of
 * update numbers. The last test leaves time out and calls the colour switch directly, to show
 * which colour follows which.
 */
#include "game/helpers/text/FlashingText.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/PresentationFixture.h"
#include "game/helpers/effects/FlashingColorText.h"
#include "game/helpers/text/FlashingColorText.h"

namespace gametest {
namespace {

constexpr double FLASH_FRAME = 1 / 60.0;

class FlashingTextTest : public PresentationFixture {
protected:
    // The texts are destroyed while the base fixture is still up, so this loop has to stay ahead
    // of the base call.
    void TearDown() override {
        for (auto& t : texts) t->destroy();
        PresentationFixture::TearDown();
    }
    template <class T, class... A>
    std::shared_ptr<T> text(A&&... args) {
        auto t = lang::make<T>(std::forward<A>(args)...);
        texts.push_back(t);
        return t;
    }
    /// The updates (1-based) at which `changed` turned true, over `updates` updates.
    template <class T, class F>
    static std::vector<int> toggles(T& t, int updates, F changed) {
        // The check runs once after each update and keeps its own last value, so two changes
        // within one update would go unseen.
        std::vector<int> at;
        for (int i = 1; i <= updates; ++i) {
            t.update(FLASH_FRAME);
            if (changed()) at.push_back(i);
        }
        return at;
    }

    std::vector<std::shared_ptr<arc::ArcText>> texts;
};

TEST_F(FlashingTextTest, ABlinkingTextTogglesEveryThirtyFirstUpdateAtHalfASecond) {
    auto blink = text<game::helpers::text::FlashingText>(0, 0, 0, std::string("PRESS START"), 8, true, 0.5);
    bool last = blink->get_visible();
    auto at = toggles(*blink, 93, [&] {
        bool now = blink->get_visible();
        bool changed = now != last;
        last = now;
        return changed;
    });
    // Half a second is 30 steps, yet the change is expected one update later, and the next count
    // starts from there: 31, 62, 93. Three toggles leave a text that began visible hidden.
    EXPECT_EQ(at, (std::vector<int>{31, 62, 93}));
    EXPECT_FALSE(blink->get_visible());
}

struct ColourCase {
    const char* what;
    double      interval;
    int         everyNth;
};

TEST_F(FlashingTextTest, ColourTextsSwitchBetweenTheirColourAndWhiteOnTheRightUpdates) {
    // At 60 updates a second 0.04 s is 2.4 steps, so the third update switches; 0.08 s is 4.8, so
    // the fifth; 0.3 s is 18 and switches on the 18th itself.
    for (ColourCase c : {ColourCase{"default", 0.04, 3}, ColourCase{"score", 0.08, 5}, ColourCase{"slow", 0.3, 18}}) {
        SCOPED_TRACE(c.what);
        auto t =
            text<game::helpers::effects::FlashingColorText>(0, 0, 0, std::string("X"), 8, true, 0xFFFFA500, c.interval);
        uint32_t last = t->get_color();
        auto     at = toggles(*t, 2 * c.everyNth, [&] {
            bool changed = t->get_color() != last;
            last = t->get_color();
            return changed;
        });
        EXPECT_EQ(at, (std::vector<int>{c.everyNth, 2 * c.everyNth}));
        EXPECT_EQ(t->get_color(), 0xFFFFFFFFu);
    }
}

TEST_F(FlashingTextTest, TheFirstSwitchGoesToTheFlashingColourFromAnyOtherColour) {
    auto pink = text<game::helpers::effects::FlashingColorText>();
    // Green is neither white nor the flashing colour, so this tells a switch based on the current
    // colour from a plain swap of two.
    pink->set_color(0xFF00FF00);
    pink->_switchColor();
    EXPECT_EQ(pink->get_color(), 0xFFFFC0CBu) << "pink is the default flashing colour";
    pink->_switchColor();
    EXPECT_EQ(pink->get_color(), 0xFFFFFFFFu);

    auto red = text<game::helpers::text::FlashingColorText>(0, 0, 0, std::string("X"), 8, true, 0xFFFF0000);
    red->_switchColor();
    EXPECT_EQ(red->get_color(), 0xFFFF0000u);

    // White's channels with a lower alpha: the format colour is unchanged, so the text stays white.
    auto     pale = text<game::helpers::text::FlashingColorText>(0, 0, 0, std::string("X"), 8, true, 0x80FFFFFF);
    uint32_t before = pale->get_color();
    pale->_switchColor();
    pale->_switchColor();
    EXPECT_EQ(pale->get_color(), before);
}

}  // namespace
}  // namespace gametest

/*
 * Checks the flasher that lights up a sprite through the mix value of a shader. A mode is chosen
 * by a call such as startFlashing, flashOnce or startPulsing; update then counts the time down and
 * writes the mix, and stop ends the mode. The tests record the mix after each update and compare
 * whole sequences, so they fix both the values and the exact update on which they change. The
 * order of calls matters, because a mode already running decides what the next call does.
 */
#include "game/helpers/effects/Flasher.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "arc/ArcSprite.h"
#include "game/GameFixture.h"
#include "game/shaders/Flash.h"

using game::helpers::effects::Flasher;
using game::helpers::effects::FlasherState;

namespace gametest {
namespace {

/// Steps of 1/64 s keep every countdown exact.
constexpr double STEP = 1 / 64.0;

// Owns the sprite whose shader the flashers replace; each test makes its own flasher on it.
class FlasherTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        owner = lang::make<arc::ArcSprite>();
    }
    void TearDown() override {
        owner->destroy();
        GameFixture::TearDown();
    }
    // The flasher is given a plain pointer to the sprite, which the fixture keeps alive until
    // TearDown.
    std::shared_ptr<Flasher> flasher(uint32_t colour = 0xFFFFFFFF) { return lang::make<Flasher>(owner.get(), colour); }

    // Reads what the shader holds, which can lag behind the flasher's own lit flag until the next
    // update.
    static double              mix(const Flasher& f) { return f.get__shader()->uMix->value->at(0); }
    static std::vector<double> colour(const Flasher& f) { return *f.get__shader()->color->value; }
    /// The mix after each of `updates` steps of `elapsed`.
    static std::vector<double> run(Flasher& f, int updates, double elapsed = STEP) {
        std::vector<double> mixes;
        for (int i = 0; i < updates; ++i) {
            f.update(elapsed);
            mixes.push_back(mix(f));
        }
        return mixes;
    }

    std::shared_ptr<arc::ArcSprite> owner;
};

TEST_F(FlasherTest, ANewFlasherInstallsItsShaderUnlitWithThePeakFromTheColoursAlpha) {
    auto white = flasher();
    EXPECT_EQ(owner->get_shader(), white->get__shader());
    EXPECT_EQ(white->get__state(), FlasherState::none);
    EXPECT_EQ(mix(*white), 0.0);
    EXPECT_EQ(colour(*white), (std::vector<double>{1, 1, 1, 1}));
    EXPECT_EQ(white->get__maxFlashValue(), 1.0);

    // The number is read as alpha, red, green, blue, so 0x80 is the alpha of 128; the shader's
    // list puts red first and alpha last.
    auto pale = flasher(0x80FDFFA3);
    EXPECT_EQ(owner->get_shader(), pale->get__shader()) << "the newest flasher's shader is the owner's";
    EXPECT_DOUBLE_EQ(pale->get__maxFlashValue(), 128 / 255.0);
    EXPECT_EQ(colour(*pale), (std::vector<double>{253 / 255.0, 1, 163 / 255.0, 128 / 255.0}));
    EXPECT_EQ(pale->get__color(), 0x80FDFFA3u);
}

TEST_F(FlasherTest, SetColorCarriesTheStrengthUncappedWhileThePeakIsCapped) {
    auto f = flasher();
    // The strength of 2.0 reaches the shader's fourth value unchanged, while the peak that limits
    // the mix stops at 1.
    f->setColor(0x00FFA500, 2.0);
    EXPECT_EQ(colour(*f), (std::vector<double>{1, 165 / 255.0, 0, 2.0})) << "the colour's own alpha is ignored";
    EXPECT_EQ(f->get__maxFlashValue(), 1.0);
    EXPECT_EQ(f->get__color(), 0xFFFFFFFFu) << "setColor does not change the construction colour";
    f->setColor(0xFFFFA500);
    EXPECT_EQ(colour(*f)[3], 1.0);
    EXPECT_TRUE(std::isnan(f->set__maxFlashValue(std::nan(""))));
}

TEST_F(FlasherTest, RepeatedFlashingIsLitForTheDurationAndDarkForTheInterval) {
    auto f = flasher();
    // The interval comes first, then the duration: 4 steps dark, 3 steps lit. The first lit phase
    // starts in the call, so only updates 1 and 2 show it and update 3 is already dark; updates 3
    // to 6 are dark, 7 to 9 lit, and 10 is dark again.
    f->startFlashing(4 * STEP, 3 * STEP);
    EXPECT_EQ(f->get__state(), FlasherState::flashing);
    EXPECT_TRUE(f->get__isFlashing()) << "the first flash is lit in the call";
    EXPECT_EQ(mix(*f), 0.0) << "the shader receives it at the next update";
    EXPECT_EQ(run(*f, 10), (std::vector<double>{1, 1, 0, 0, 0, 0, 1, 1, 1, 0}));

    // Already flashing: nothing changes, not even the colour; the interval is changed with setFlashInterval.
    f->startFlashing(1, 1, 0xFFFF0000, 0.5);
    EXPECT_EQ(colour(*f), (std::vector<double>{1, 1, 1, 1}));
    EXPECT_EQ(f->get__flashInterval(), 4 * STEP);
    // Update 10 began a dark phase of 4 steps. The new interval of one step applies only to the
    // next phase, so three more dark updates follow before the light returns.
    f->setFlashInterval(STEP);
    EXPECT_EQ(run(*f, 5), (std::vector<double>{0, 0, 0, 1, 1})) << "the running dark phase keeps its time";
    EXPECT_EQ(run(*f, 3), (std::vector<double>{1, 0, 1})) << "then one step dark";
}

TEST_F(FlasherTest, OnceLightsOnTheNextUpdateAndStaysLitOneUpdateLongerThanFlashing) {
    auto f = flasher(0xFFFFFFFF);
    // Nothing is lit in the call. The first update turns the light on, so both steps of the
    // duration can be seen, at the strength of 0.6 given here.
    f->flashOnce(2 * STEP, 0xFFFFA500, 0.6);
    EXPECT_FALSE(f->get__isFlashing());
    EXPECT_EQ(colour(*f), (std::vector<double>{1, 165 / 255.0, 0, 0.6}));
    EXPECT_EQ(run(*f, 4), (std::vector<double>{0.6, 0.6, 0, 0}));
    EXPECT_EQ(f->get__state(), FlasherState::none);

    // While a repeated flashing is lit, once keeps the lit value and ends after the new duration.
    f->startFlashing(8 * STEP, 8 * STEP);
    // The light is already on when the call comes, so the first update counts as one step of the
    // two and the second turns it off.
    f->flashOnce(2 * STEP);
    EXPECT_EQ(run(*f, 2), (std::vector<double>{0.6, 0})) << "lit at the last peak, 0.6";
    EXPECT_EQ(f->get__state(), FlasherState::none);
}

TEST_F(FlasherTest, PulsesFollowTheirRemainingTimeCappedAtThePeak) {
    auto f = flasher();
    // In a pulse the mix is the time left in seconds: 3/64, 2/64, 1/64, then 0 for the four steps
    // of the interval. The update that starts the next pulse writes the full peak of 1.
    f->startPulsing(4 * STEP);
    EXPECT_EQ(f->get__flashDuration(), 4 * STEP) << "no duration: the interval";
    EXPECT_EQ(run(*f, 8), (std::vector<double>{3 * STEP, 2 * STEP, STEP, 0, 0, 0, 0, 1}));

    f->pulseOnce(1.0);
    EXPECT_EQ(f->get__state(), FlasherState::pulsing) << "a running pulse is not interrupted";

    f->stop();
    f->startFlashing();
    f->pulseOnce(2.0);
    EXPECT_EQ(f->get__state(), FlasherState::pulseonce) << "any other mode is replaced";
    // One update leaves 2 - 1/60, about 1.98, which is above the peak of 1.
    f->update(1 / 60.0);
    EXPECT_NEAR(mix(*f), 2.0 - 1 / 60.0, 1e-12) << "a single pulse is not capped at the peak";
    // 200 steps of 1/64 s are 3.125 s, more than the pulse has left, so it must have ended and
    // cleared its state.
    run(*f, 200);
    EXPECT_EQ(f->get__state(), FlasherState::none);
    EXPECT_EQ(mix(*f), 0.0);
}

TEST_F(FlasherTest, StopAlwaysWritesZeroAndNoneNeverWrites) {
    auto f = flasher();
    // Writes the mix without choosing a mode. With the state at none, update leaves the shader
    // alone, and only stop brings the value back to 0.
    f->applyFlashValue(0.7);
    run(*f, 3);
    EXPECT_EQ(mix(*f), 0.7) << "an idle flasher leaves a hand-set mix alone";
    f->stop();
    EXPECT_EQ(mix(*f), 0.0);
    EXPECT_EQ(f->get__state(), FlasherState::none);
}

TEST_F(FlasherTest, AColourWithoutAlphaGivesAFlasherThatNeverShows) {
    // An alpha of 0 gives a peak of 0, so even a lit flash writes 0 and the single flash does not
    // come to an end by itself.
    auto f = flasher(0x00FFFFFF);
    f->flashOnce();
    EXPECT_EQ(run(*f, 5), (std::vector<double>(5, 0.0)));
    EXPECT_EQ(f->get__state(), FlasherState::once) << "it waits for stop or another mode";
}

TEST_F(FlasherTest, ModesAreNamedInConstructorOrder) {
    EXPECT_EQ(game::helpers::effects::flasherStateFromName("pulseonce"), FlasherState::pulseonce);
    EXPECT_EQ(game::helpers::effects::toString(FlasherState::flashing), "flashing");
    // The lookup is case-sensitive and gives an empty result for a name it does not know.
    EXPECT_FALSE(game::helpers::effects::flasherStateFromName("Once"));
}

}  // namespace
}  // namespace gametest

/*
 * Checks how a menu entry turns a list of values into a label, a blip and callback calls. The
 * fixture's item() builds entries whose callback appends the text of the value it receives to one
 * shared list, so a test reads both the number and the order of the calls from there. Entries need
 * the sound bank loaded first, and they are destroyed before the base fixture is torn down.
 */
#include "game/helpers/gui/MenuItem.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/PresentationFixture.h"
#include "lang/Error.h"

using game::helpers::gui::MenuItem;
using lang::Dynamic;

namespace gametest {
namespace {

class MenuItemTest : public PresentationFixture {
protected:
    void SetUp() override {
        PresentationFixture::SetUp();
        game::Reg::soundBank->loadSounds();  // as the menu that holds the entries does when it is built
    }
    void TearDown() override {
        for (auto& i : items) i->destroy();
        PresentationFixture::TearDown();
    }
    // The callback captures the fixture, so an entry must not be used after its test ends; keeping
    // each one in items lets TearDown destroy it.
    std::shared_ptr<MenuItem> item(std::vector<Dynamic> values, const std::string& prefix = "", int index = 0) {
        auto i = lang::make<MenuItem>(
            values, lang::detached([this](const Dynamic& v) { calls.push_back(v.toString()); }), prefix, "", index);
        items.push_back(i);
        return i;
    }

    std::vector<std::string>               calls;
    std::vector<std::shared_ptr<MenuItem>> items;
};

TEST_F(MenuItemTest, AValueEntryAppliesItsStartValueAndEveryStepWrapping) {
    auto sound = item({"ON", "OFF"}, "Sound: ", 1);
    EXPECT_EQ(sound->get_text(), "Sound: OFF");
    EXPECT_EQ(calls, (std::vector<std::string>{"OFF"})) << "the start value is applied while building";
    EXPECT_FALSE(played("blip"));

    sound->inc();
    EXPECT_EQ(sound->get_text(), "Sound: ON");
    EXPECT_TRUE(played("blip"));
    sound->inc();
    EXPECT_EQ(sound->get_text(), "Sound: OFF");
    // From OFF (index 1) inc wraps to ON (index 0), then dec wraps back to index 1. That adds ON
    // and OFF to the calls.
    sound->inc();
    sound->dec();
    EXPECT_EQ(sound->get_text(), "Sound: OFF") << "dec from the first value shows the last";
    EXPECT_EQ(calls, (std::vector<std::string>{"OFF", "ON", "OFF", "ON", "OFF"}));
}

TEST_F(MenuItemTest, APlainEntryOnlyBlipsWhenSteppedAndRunsItsCallbackOnSelect) {
    auto quit = item({"Quit"});
    // Member pointers run the same checks for both directions.
    for (auto step : {&MenuItem::inc, &MenuItem::dec}) {
        ((*quit).*step)();
        EXPECT_TRUE(played("blip"));
        EXPECT_EQ(quit->get_text(), "Quit");
    }
    // Unlike an entry with several values, one with a single value makes no call while it is
    // built.
    EXPECT_TRUE(calls.empty());
    quit->select();
    EXPECT_EQ(calls, (std::vector<std::string>{"Quit"}));

    auto silent = lang::make<MenuItem>(std::vector<Dynamic>{"X"}, nullptr, "", "", 0);
    // Stored before select() throws, so TearDown still destroys it.
    items.push_back(silent);
    try {
        silent->select();
        FAIL() << "no throw";
    } catch (const lang::Error& e) {
        EXPECT_STREQ(e.what(), "Null Function Pointer");
    }
}

TEST_F(MenuItemTest, ForcingAValueRelabelsWithoutTheCallbackAndKeepsStepsInsideTheList) {
    auto entry = item({"ON", "OFF", "AUTO"});
    // Building has already applied ON; clearing that call makes the later empty check speak of
    // forceValue alone.
    calls.clear();
    int forced = 0;
    entry->sigForcedValue->add(lang::detached([&] { ++forced; }));
    entry->forceValue("Resume");
    EXPECT_EQ(entry->get_text(), "Resume");
    EXPECT_EQ(entry->get__currentIndex(), 0);
    EXPECT_EQ(forced, 1);
    EXPECT_TRUE(calls.empty());
    // The bounds follow the single forced value, so stepping never reads past it.
    EXPECT_EQ(entry->get__max(), 0);
    entry->inc();
    entry->dec();
    EXPECT_EQ(entry->get_text(), "Resume");
    EXPECT_EQ(entry->get__currentValue(), Dynamic("Resume"));
}

TEST_F(MenuItemTest, ADefaultIndexOutsideTheValuesIsRefused) {
    // Two values allow the indices 0 and 1, so 2 is the first one past the end.
    for (int index : {-1, 2, 5}) {
        SCOPED_TRACE(index);
        try {
            item({"ON", "OFF"}, "", index);
            FAIL() << "no throw";
        } catch (const lang::Error& e) {
            EXPECT_STREQ(e.what(), "DefaultIndex out of bounds!");
        }
    }
    EXPECT_TRUE(calls.empty());
}

}  // namespace
}  // namespace gametest

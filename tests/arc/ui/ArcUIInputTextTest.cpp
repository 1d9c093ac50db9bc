#include "arc/ui/ArcUIInputText.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "dais/events/KeyboardEvent.h"
#include "support/CameraRenderFixture.h"

namespace arc {
namespace {

constexpr int ENTER = 13, BACKSPACE = 8, DELETE = 46, LEFT = 37;

/// An initials field as the high-score screen sets it up, recording its callbacks.
class ArcUIInputTextTest : public test::CameraRenderFixture {
protected:
    void SetUp() override {
        CameraRenderFixture::SetUp();
        field = make<ArcUIInputText>(0, 0, 28, "", 8, 0xFFFFFFFF, 0xFF000000);
        field->forceCase = ArcUIInputText::CaseMode::UPPER_CASE;
        field->filterMode = ArcUIInputText::FilterMode::ONLY_ALPHANUMERIC;
        field->maxLength = 4;
        field->callback = [this](const std::string& text, const std::string& action) {
            calls.emplace_back(text, action);
        };
        field->set_hasFocus(true);
    }
    void TearDown() override {
        field->destroy();
        CameraRenderFixture::TearDown();
    }
    void press(int keyCode, int charCode = 0) {
        dais::KeyboardEvent event(dais::KeyboardEvent::KEY_DOWN, true, false, charCode, keyCode);
        field->onKeyDown(event);
    }
    void type(const std::string& text) {
        for (char c : text) press(0, c);
    }

    std::shared_ptr<ArcUIInputText>                  field;
    std::vector<std::pair<std::string, std::string>> calls;
};

TEST_F(ArcUIInputTextTest, TakesLettersAndDigitsInUpperCaseUpToTheLimit) {
    type("a-b 1!zq");
    EXPECT_EQ(field->get_text(), "AB1Z");
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"A", "input"}, {"AB", "input"}, {"AB1", "input"}, {"AB1Z", "input"}};
    EXPECT_EQ(calls, expected) << "refused characters call nothing";
}

TEST_F(ArcUIInputTextTest, BackspaceDeleteAndEnterReportTheirAction) {
    type("abc");
    calls.clear();
    press(BACKSPACE);
    press(LEFT);
    press(DELETE);
    press(ENTER);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"AB", "backspace"}, {"A", "delete"}, {"A", "enter"}};
    EXPECT_EQ(calls, expected);
}

TEST_F(ArcUIInputTextTest, WithoutTheFocusOrOnceKilledNothingIsTaken) {
    field->set_hasFocus(false);
    type("a");
    press(ENTER);
    field->set_hasFocus(true);
    field->kill();
    type("b");
    EXPECT_EQ(field->get_text(), "");
    EXPECT_TRUE(calls.empty());
}

}  // namespace
}  // namespace arc

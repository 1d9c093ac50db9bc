#include "arc/ui/ArcUIInputText.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "dais/display/Stage.h"
#include "dais/events/KeyboardEvent.h"
#include "dais/events/TextEvent.h"
#include "support/CameraRenderFixture.h"

namespace arc {
namespace {

constexpr int ENTER = 13, BACKSPACE = 8, DELETE = 46, LEFT = 37;

/// An initials field as the high-score screen sets it up, recording its callbacks.
class ArcUIInputTextTest : public test::CameraRenderFixture {
protected:
    void SetUp() override {
        CameraRenderFixture::SetUp();
        field = lang::make<ArcUIInputText>(0, 0, 28, "", 8, 0xFFFFFFFF, 0xFF000000);
        field->forceCase = ArcUIInputText::CaseMode::UPPER_CASE;
        field->filterMode = ArcUIInputText::FilterMode::ONLY_ALPHANUMERIC;
        field->maxLength = 4;
        field->callback = lang::detached(
            [this](const std::string& text, const std::string& action) { calls.emplace_back(text, action); });
        field->set_hasFocus(true);
    }
    void TearDown() override {
        field->destroy();
        CameraRenderFixture::TearDown();
    }
    /// As the stage hands them on: the field listens to the stage while it has the focus.
    void press(int keyCode, int charCode = 0) {
        dais::KeyboardEvent event(dais::KeyboardEvent::KEY_DOWN, true, false, charCode, keyCode);
        window.stage->dispatchEvent(event);
    }
    void text(const std::string& typed) {
        dais::TextEvent event(dais::TextEvent::TEXT_INPUT, true, false, typed);
        window.stage->dispatchEvent(event);
    }
    void type(const std::string& typed) {
        for (char c : typed) text(std::string(1, c));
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

TEST_F(ArcUIInputTextTest, CharactersComeFromTextAndNotFromTheirKeys) {
    press(65, 'a');  // the key that types "a" comes with the text event below: one character, not two
    text("a");
    text(
        "\xC3\xA9"
        "1");     // an input method's "é1": only the digit is a letter or digit the field takes
    text("zqx");  // a whole word at once is cut at the limit
    EXPECT_EQ(field->get_text(), "A1ZQ");
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"A", "input"}, {"A1", "input"}, {"A1ZQ", "input"}};
    EXPECT_EQ(calls, expected);
}

TEST_F(ArcUIInputTextTest, TheFocusTurnsTheStagesTextInputOnAndOff) {
    EXPECT_TRUE(window.stage->get_textInput());
    field->set_hasFocus(false);
    EXPECT_FALSE(window.stage->get_textInput());
    field->set_hasFocus(true);
    field->destroy();
    EXPECT_FALSE(window.stage->get_textInput()) << "a destroyed field leaves no text input on";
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

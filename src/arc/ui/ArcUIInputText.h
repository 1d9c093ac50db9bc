#pragma once

#include <string>

#include "arc/text/ArcText.h"
#include "lang/Callback.h"
#include "lang/Connection.h"

namespace dais {
class KeyboardEvent;
class TextEvent;
}  // namespace dais

namespace arc {

/// A one-line text field that takes typed text while it has the focus: the characters come from the stage's text
/// events (which the field turns on while it has the focus), the editing keys (Enter, Backspace, Delete, Left,
/// Right) from its key events. Each change calls `callback` with the text and what happened: "input",
/// "backspace", "delete", or "enter" for the Enter key.
class ArcUIInputText : public ArcText {
public:
    static constexpr const char* CLASS_NAME = "arc.addons.ui.ArcUIInputText";
    enum class CaseMode { ALL_CASES, UPPER_CASE, LOWER_CASE };
    enum class FilterMode { NO_FILTER, ONLY_ALPHA, ONLY_NUMERIC, ONLY_ALPHANUMERIC };
    using Callback = lang::Callback<void(const std::string&, const std::string&)>;

    static constexpr const char* INPUT_ACTION = "input";
    static constexpr const char* BACKSPACE_ACTION = "backspace";
    static constexpr const char* DELETE_ACTION = "delete";
    static constexpr const char* ENTER_ACTION = "enter";

protected:
    friend struct lang::MakeAccess;
    void construct(double x = 0, double y = 0, double width = 150, const std::string& text = "", int size = 8,
                   uint32_t textColor = 0xFF000000, uint32_t backgroundColor = 0xFFFFFFFF);

public:
    void onDestroy() override;

    CaseMode   forceCase = CaseMode::ALL_CASES;
    FilterMode filterMode = FilterMode::NO_FILTER;
    /// 0: no limit.
    int      maxLength = 0;
    Callback callback;

    bool get_hasFocus() const { return _hasFocus; }
    bool set_hasFocus(bool value);
    /// Where the next character goes, 0 .. text length.
    int caretIndex = 0;

    void onKeyDown(dais::KeyboardEvent& event);
    void onTextInput(dais::TextEvent& event);
    /// Takes typed text: filtered, case forced, cut to `maxLength`; "input" when anything was taken.
    void typeText(const std::string& typed);

private:
    bool     accepts(char c) const;
    char     forced(char c) const;
    void     changed(const char* action);
    void     listen(bool on);
    bool     _hasFocus = false;
    bool     _listening = false;
    uint32_t _backgroundColor = 0;
    /// The stage's key and text listeners while focused; cut on losing focus, by destroy or with the field.
    lang::Connections _stageListeners;
};

}  // namespace arc

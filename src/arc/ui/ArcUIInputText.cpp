/*
 * Makes a text sprite editable while it has the focus. Focus connects two stage listeners: key
 * presses handle enter, deletion and caret movement, while text events insert characters after
 * filtering and case conversion. Edits work on a copy of the text, store it with `set_text`, then
 * report through `changed`. The caret is a byte index, brought back into range before each key or
 * text event uses it.
 */
#include "arc/ui/ArcUIInputText.h"

#include <algorithm>
#include <cctype>

#include "arc/ArcG.h"
#include "dais/display/Stage.h"
#include "dais/events/KeyboardEvent.h"
#include "dais/events/TextEvent.h"
#include "lang/CallOut.h"

namespace arc {

void ArcUIInputText::construct(double x, double y, double width, const std::string& text, int size, uint32_t textColor,
                               uint32_t backgroundColor) {
    ArcText::construct(x, y, width, text, size);
    set_color(textColor);
    _backgroundColor = backgroundColor;
    caretIndex = static_cast<int>(text.size());
}

void ArcUIInputText::onDestroy() {
    // Comes first so that no stage event reaches a field that is being torn down.
    listen(false);
    callback = nullptr;
    ArcText::onDestroy();
}

bool ArcUIInputText::set_hasFocus(bool value) {
    _hasFocus = value;
    listen(value);
    return value;
}

void ArcUIInputText::listen(bool on) {
    auto stage = ArcG::get_stage();
    // Asking for the present state again does nothing, so focusing twice adds no second pair of
    // listeners. Without a stage `_listening` stays as it was, and a later focus call can still
    // connect.
    if (!stage || on == _listening) return;
    _listening = on;
    if (on) {
        _stageListeners +=
            stage->connect(dais::KeyboardEvent::KEY_DOWN, dais::listener(this, &ArcUIInputText::onKeyDown));
        _stageListeners +=
            stage->connect(dais::TextEvent::TEXT_INPUT, dais::listener(this, &ArcUIInputText::onTextInput));
    } else {
        _stageListeners.disconnectAll();
    }
    stage->set_textInput(on);
}

void ArcUIInputText::onKeyDown(dais::KeyboardEvent& event) {
    if (!_hasFocus || !get_alive()) return;
    std::string value = get_text();
    // The text may have become shorter since the last key: index 5 in "ab" becomes 2.
    caretIndex = std::clamp(caretIndex, 0, static_cast<int>(value.size()));
    switch (event.keyCode) {
        case 13:  // ENTER
            changed(ENTER_ACTION);
            return;
        case 8:  // BACKSPACE
            // In "abc" with the caret at 2, the caret steps to 1 and "b" goes, leaving "ac". At 0
            // nothing is removed, yet the action is still reported.
            if (caretIndex > 0) {
                value.erase(static_cast<size_t>(--caretIndex), 1);
                set_text(value);
            }
            changed(BACKSPACE_ACTION);
            return;
        case 46:  // DELETE
            // The caret stays put, as the following characters move up to it.
            if (caretIndex < static_cast<int>(value.size())) {
                value.erase(static_cast<size_t>(caretIndex), 1);
                set_text(value);
            }
            changed(DELETE_ACTION);
            return;
        case 37:  // LEFT
            caretIndex = std::max(0, caretIndex - 1);
            return;
        case 39:  // RIGHT
            caretIndex = std::min(static_cast<int>(value.size()), caretIndex + 1);
            return;
        default:
            // Characters come as text: a key's own character would be typed twice, or wrongly on a layout whose
            // key makes another character than its code says.
            break;
    }
}

void ArcUIInputText::onTextInput(dais::TextEvent& event) {
    if (!_hasFocus || !get_alive()) return;
    typeText(event.text);
}

void ArcUIInputText::typeText(const std::string& typed) {
    std::string value = get_text();
    caretIndex = std::clamp(caretIndex, 0, static_cast<int>(value.size()));
    bool taken = false;
    for (char c : typed) {
        if (!accepts(c)) continue;
        // Zero or less means no limit. With a limit of 3, typing "xy" into "ab" at caret 1 gives
        // "axb" and drops "y"; the text is set and reported once for the whole input.
        if (maxLength > 0 && static_cast<int>(value.size()) >= maxLength) break;
        value.insert(static_cast<size_t>(caretIndex++), 1, forced(c));
        taken = true;
    }
    if (!taken) return;
    set_text(value);
    changed(INPUT_ACTION);
}

bool ArcUIInputText::accepts(char c) const {
    const auto u = static_cast<unsigned char>(c);
    // Only printable ASCII passes. The bytes of longer UTF-8 characters are all above 126, so
    // typed text stays at one byte per character, as the caret's steps of one need. The unsigned
    // value also keeps the `<cctype>` calls defined.
    if (u < 32 || u > 126) return false;
    switch (filterMode) {
        case FilterMode::ONLY_ALPHA:
            return std::isalpha(u) != 0;
        case FilterMode::ONLY_NUMERIC:
            return std::isdigit(u) != 0;
        case FilterMode::ONLY_ALPHANUMERIC:
            return std::isalnum(u) != 0;
        case FilterMode::NO_FILTER:
            return true;
    }
    return true;
}

char ArcUIInputText::forced(char c) const {
    const auto u = static_cast<unsigned char>(c);
    if (forceCase == CaseMode::UPPER_CASE) return static_cast<char>(std::toupper(u));
    if (forceCase == CaseMode::LOWER_CASE) return static_cast<char>(std::tolower(u));
    return c;
}

void ArcUIInputText::changed(const char* action) {
    // Callers do nothing with the field after this call, since the callback may destroy it.
    if (!callback) return;
    // The field's own text changes under a callback that edits or destroys the field.
    const std::string text = get_text();
    lang::CallOut     guard(*this);
    callback(text, action);
}

}  // namespace arc

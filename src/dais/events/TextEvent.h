#pragma once

#include <string>

#include "dais/events/Event.h"

namespace dais {

/// Text typed while the stage's text input is on: UTF-8, one or more characters as the keyboard layout or an
/// input method produced them.
class TextEvent : public Event {
public:
    static constexpr const char* TEXT_INPUT = "textInput";

    TextEvent(std::string type, bool bubbles = true, bool cancelable = false, std::string text = "")
        : Event(std::move(type), bubbles, cancelable), text(std::move(text)) {}

    std::string text;
};

}  // namespace dais

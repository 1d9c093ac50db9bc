#pragma once

namespace arc {

/// One key of a keyboard replay record: a key code and its press state.
class CodeValuePair {
public:
    static constexpr const char* CLASS_NAME = "arc.system.replay.CodeValuePair";

    CodeValuePair(int code = 0, int value = 0) : code(code), value(value) {}

    int code;
    int value;
};

}  // namespace arc

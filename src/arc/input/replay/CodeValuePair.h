#pragma once

#include "lang/Object.h"

namespace arc {

/// One recorded key: its code and its press state (-1 just released, 0 released, 1 pressed, 2 just pressed).
class CodeValuePair : public lang::Object {
public:
    static constexpr const char* CLASS_NAME = "arc.system.replay.CodeValuePair";

protected:
    friend struct lang::MakeAccess;
    void construct(int code = 0, int value = 0) {
        this->code = code;
        this->value = value;
    }

public:
    int code = 0;
    int value = 0;
};

}  // namespace arc

#pragma once

#include "arc/util/IArcDestroyable.h"

namespace arc {

/// A device manager driven by the input front end: updated once per game step before the state, reset on state
/// switches, told about focus changes.
class IArcInputManager : public IArcDestroyable {
public:
    static constexpr const char* CLASS_NAME = "arc.input.IArcInputManager";

    virtual void reset() = 0;
    virtual void update() = 0;
    virtual void onFocus() = 0;
    virtual void onFocusLost() = 0;
};

}  // namespace arc

#pragma once

#include <memory>

#include "arc/util/IArcDestroyable.h"
#include "lang/Callback.h"
#include "lang/Object.h"

namespace arc {

class ArcSound;

/// What a button does when one of its events happens: a callback, then a sound from its beginning.
class ArcButtonEvent : public lang::Object, public IArcDestroyable {
public:
    static constexpr const char* CLASS_NAME = "arc.ui._ArcButton.ArcButtonEvent";

    ArcButtonEvent() = default;

protected:
    friend struct lang::MakeAccess;
    void construct(lang::Callback<void()> callback = nullptr, std::shared_ptr<ArcSound> sound = nullptr);

public:
    /// Calls the callback, then restarts the sound; either may be missing. The callback may destroy the event or
    /// the button that owns it.
    void fire();
    /// Drops the callback and destroys the sound.
    void onDestroy() override;

    lang::Callback<void()>    callback;
    std::shared_ptr<ArcSound> sound;
};

}  // namespace arc

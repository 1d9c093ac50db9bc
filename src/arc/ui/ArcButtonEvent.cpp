#include "arc/ui/ArcButtonEvent.h"

#include "arc/sound/ArcSound.h"
#include "arc/util/ArcDestroyUtil.h"
#include "lang/CallOut.h"

namespace arc {

void ArcButtonEvent::construct(lang::Callback<void()> callback_, std::shared_ptr<ArcSound> sound_) {
    callback = std::move(callback_);
    sound = std::move(sound_);
}

void ArcButtonEvent::fire() {
    // The callback may destroy this event or its button, or make their owner drop them: no sound then.
    lang::CallOut guard(*this);
    if (callback) callback();
    if (guard.destroyed()) return;
    if (sound) sound->play(true);
}

void ArcButtonEvent::onDestroy() {
    callback = nullptr;
    sound = ArcDestroyUtil::destroy(sound);
}

}  // namespace arc

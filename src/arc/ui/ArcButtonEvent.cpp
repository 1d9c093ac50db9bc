#include "arc/ui/ArcButtonEvent.h"

#include "arc/sound/ArcSound.h"
#include "arc/util/ArcDestroyUtil.h"

namespace arc {

void ArcButtonEvent::construct(std::function<void()> callback_, std::shared_ptr<ArcSound> sound_) {
    callback = std::move(callback_);
    sound = std::move(sound_);
}

void ArcButtonEvent::fire() {
    // Held here, so a callback that destroys this event or its button finishes on live objects.
    std::shared_ptr<ArcButtonEvent> keep = self<ArcButtonEvent>();
    if (callback) {
        std::function<void()> call = callback;
        call();
    }
    if (sound) sound->play(true);
}

void ArcButtonEvent::onDestroy() {
    callback = nullptr;
    sound = ArcDestroyUtil::destroy(sound);
}

}  // namespace arc

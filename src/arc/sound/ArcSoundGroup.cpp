/*
 * Keeps the member list of a volume group and hands pause, resume and volume changes on to the
 * members.
 */
#include "arc/sound/ArcSoundGroup.h"

#include <algorithm>

#include "arc/sound/ArcSound.h"

namespace arc {

void ArcSoundGroup::construct(double volume) {
    sounds.clear();
    set_volume(volume);
}

bool ArcSoundGroup::contains(const std::shared_ptr<ArcSound>& sound) const {
    return std::find(sounds.begin(), sounds.end(), sound) != sounds.end();
}

bool ArcSoundGroup::add(const std::shared_ptr<ArcSound>& sound) {
    if (!sound || contains(sound)) return false;
    // Listed before set_group runs, so a nested add of the same sound stops at contains.
    sounds.push_back(sound);
    sound->set_group(self<ArcSoundGroup>());
    return true;
}

bool ArcSoundGroup::remove(const std::shared_ptr<ArcSound>& sound) {
    if (!sound || !contains(sound)) return false;
    sound->set_group(nullptr);
    // Searched again after set_group, which may already have changed the list and left an earlier
    // iterator stale.
    auto found = std::find(sounds.begin(), sounds.end(), sound);
    if (found != sounds.end()) sounds.erase(found);
    return true;
}

void ArcSoundGroup::pause() {
    for (size_t i = 0; i < sounds.size(); ++i) sounds[i]->pause();
}

void ArcSoundGroup::resume() {
    for (size_t i = 0; i < sounds.size(); ++i) sounds[i]->resume();
}

double ArcSoundGroup::set_volume(double value) {
    // Stored first, so a member reading get_volume during updateTransform gets the new value.
    _volume = value;
    for (size_t i = 0; i < sounds.size(); ++i) sounds[i]->updateTransform();
    return value;
}

}  // namespace arc

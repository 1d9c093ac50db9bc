#pragma once

#include <memory>
#include <vector>

#include "lang/Object.h"

namespace arc {

class ArcSound;

/// A volume shared by a set of sounds: changing it changes the channel volume of every member at once. A sound is
/// in at most one group.
class ArcSoundGroup : public lang::Object {
public:
    static constexpr const char* CLASS_NAME = "arc.system.ArcSoundGroup";

protected:
    friend struct lang::MakeAccess;
    void construct(double volume = 1);

public:
    /// Members in the order they joined.
    std::vector<std::shared_ptr<ArcSound>> sounds;

    /// Appends the sound and moves it here from any other group; false when it is already listed.
    bool add(const std::shared_ptr<ArcSound>& sound);
    /// Takes the sound out, leaving it in no group; false when it is not listed.
    bool remove(const std::shared_ptr<ArcSound>& sound);
    /// `pause` / `resume` on every member, in list order.
    void pause();
    void resume();

    double get_volume() const { return _volume; }
    /// Stored unbounded (2 doubles the members' volume); every member applies it at once.
    double set_volume(double value);

private:
    bool contains(const std::shared_ptr<ArcSound>& sound) const;

    double _volume = 1;
};

}  // namespace arc

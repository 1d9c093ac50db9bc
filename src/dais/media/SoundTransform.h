#pragma once

#include "lang/Object.h"

namespace dais {

/// Volume and pan of a playback. A channel takes the values when the transform is handed to it; later changes
/// to the same transform reach the channel only when it is handed over again.
class SoundTransform : public lang::Object {
public:
    static constexpr const char* CLASS_NAME = "dais.media.SoundTransform";

    /// 0 silent, 1 full volume.
    double volume = 1;
    /// -1 left only, 0 centre, 1 right only.
    double pan = 0;

protected:
    friend struct lang::MakeAccess;
    void construct(double newVolume = 1, double newPan = 0) {
        volume = newVolume;
        pan = newPan;
    }
};

}  // namespace dais

#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "arc/ArcG.h"
#include "arc/sound/ArcSound.h"
#include "arc/sound/ArcSoundGroup.h"
#include "arc/sound/SoundFrontEnd.h"
#include "arc/util/ArcSave.h"
#include "dais/media/Sound.h"
#include "dais/media/SoundChannel.h"
#include "dais/media/SoundMixer.h"
#include "dais/media/SoundTransform.h"
#include "keel/Clock.h"
#include "support/TempStorage.h"

namespace soundtest {

/// The bytes of a mono 16-bit WAVE file at 1000 frames per second (one frame per millisecond): `ms` frames, every
/// sample at `level`.
inline std::string waveBytes(int ms, int16_t level = 16384) {
    std::string out;
    auto        put = [&out](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(char((value >> (8 * i)) & 0xFF));
    };
    uint32_t dataSize = uint32_t(ms) * 2;
    out += "RIFF";
    put(36 + dataSize, 4);
    out += "WAVEfmt ";
    put(16, 4);
    put(1, 2);     // PCM
    put(1, 2);     // mono
    put(1000, 4);  // frames per second
    put(2000, 4);  // bytes per second
    put(2, 2);     // bytes per frame
    put(16, 2);    // bits
    out += "data";
    put(dataSize, 4);
    for (int i = 0; i < ms; ++i) put(uint16_t(level), 2);
    return out;
}

/// Sound data `ms` long at a steady level (0.5 by default).
inline std::shared_ptr<dais::Sound> flatSound(int ms, int16_t level = 16384) {
    return dais::Sound::fromBytes(waveBytes(ms, level));
}

/// Installs the clock, binds the engine save "arc" (in the current storage directory) and makes a sound front end
/// of its own in `ArcG::sound`.
inline void startSound(const std::shared_ptr<keel::ManualClock>& clock) {
    keel::Clock::install(clock);
    dais::SoundMixer::stopAll();
    arc::ArcG::save = lang::make<arc::ArcSave>();
    arc::ArcG::save->bind("arc");
    arc::ArcG::sound = lang::make<arc::SoundFrontEnd>();
}

/// Undoes `startSound`: every sound stopped, no front end, an unbound save, the platform's clock.
inline void stopSound() {
    arc::ArcG::sound->destroy(true);
    arc::ArcG::sound = nullptr;
    arc::ArcG::save = lang::make<arc::ArcSave>();
    dais::SoundMixer::stopAll();
    dais::SoundMixer::dispatchEvents();
    keel::Clock::install(nullptr);
}

/// A sound front end of its own in `ArcG::sound`, the engine save "arc" bound in a temporary directory, and a test
/// clock that moves sound time only when told.
class SoundFixture : public testing::Test {
protected:
    void SetUp() override { startSound(clock); }
    void TearDown() override { stopSound(); }

    /// `ms` of sound time: channels that ended report it, then the front end steps its sounds.
    void frame(int ms) {
        clock->advance(uint64_t(ms));
        dais::SoundMixer::dispatchEvents();
        arc::ArcG::sound->update(ms / 1000.0);
    }

    TempStorage                        storage;
    std::shared_ptr<keel::ManualClock> clock = std::make_shared<keel::ManualClock>(1000);
};

}  // namespace soundtest

#pragma once

#include <cmath>
#include <memory>
#include <vector>

#include "keel/audio/AudioDevice.h"

/// What the speakers would get: a loopback device standing in for the program's own while this lives, so sound
/// data made meanwhile plays on it, and what it mixes is read back. Sound time moves only as `heard` renders it.
class LoopbackOutput {
public:
    LoopbackOutput() { keel::AudioDevice::installShared(device); }
    ~LoopbackOutput() {
        keel::AudioDevice::installShared(nullptr);
        device->close();
    }
    LoopbackOutput(const LoopbackOutput&) = delete;
    LoopbackOutput& operator=(const LoopbackOutput&) = delete;

    /// False when the audio library opened no loopback device.
    bool open() const { return !device->silent(); }
    /// Root mean square of the left side of the next `ms` milliseconds of output; -1 when nothing renders.
    double heard(int ms) {
        auto   samples = device->render(keel::AudioDevice::LOOPBACK_RATE * ms / 1000);
        double sum = 0;
        for (size_t i = 0; i < samples.size(); i += 2) sum += double(samples[i]) * samples[i];
        return samples.empty() ? -1 : std::sqrt(sum / double(samples.size() / 2));
    }

    std::shared_ptr<keel::AudioDevice> device = keel::AudioDevice::open(keel::AudioDevice::Output::Loopback);
};

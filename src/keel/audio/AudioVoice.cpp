#include "keel/audio/AudioVoice.h"

#include <AL/al.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "keel/Clock.h"
#include "keel/audio/AudioBuffer.h"
#include "keel/audio/AudioDevice.h"

namespace keel {
namespace {

/// Frames over which a peak is measured, ending at the play position: about 23 ms at 22 kHz.
constexpr size_t PEAK_WINDOW = 512;

}  // namespace

AudioVoice::AudioVoice(std::shared_ptr<AudioDevice> device, std::shared_ptr<AudioBuffer> buffer, double startMs,
                       int loops, double volume, double pan)
    : device_(std::move(device)),
      buffer_(std::move(buffer)),
      startMs_(std::clamp(std::isnan(startMs) ? 0.0 : startMs, 0.0, buffer_->durationMs())),
      passesLeft_(std::max(loops, 0)),
      volume_(volume),
      pan_(pan) {
    device_->voices_.push_back(this);
}

AudioVoice::~AudioVoice() {
    stop();
    auto& voices = device_->voices_;
    voices.erase(std::remove(voices.begin(), voices.end(), this), voices.end());
}

bool AudioVoice::start() {
    startClock_ = Clock::current().now();
    if (!device_->makeCurrent()) return true;
    alGetError();
    alGenSources(1, &alSource_);
    if (alGetError() != AL_NO_ERROR) {
        alSource_ = 0;
        stopped_ = true;
        return false;
    }
    alSourcei(alSource_, AL_BUFFER, static_cast<ALint>(buffer_->alBuffer_));
    alSourcei(alSource_, AL_SOURCE_RELATIVE, AL_TRUE);
    applyVolumePan();
    alSourcei(alSource_, AL_SAMPLE_OFFSET, static_cast<ALint>(startMs_ * buffer_->pcm().sampleRate / 1000));
    alSourcePlay(alSource_);
    return true;
}

double AudioVoice::passMs() const {
    return buffer_->durationMs() - startMs_;
}

void AudioVoice::refresh() {
    if (stopped_ || finished_ || alSource_ == 0) return;
    ALint state = AL_STOPPED;
    alGetSourcei(alSource_, AL_SOURCE_STATE, &state);
    if (state != AL_STOPPED) return;
    if (passesLeft_ > 0) {
        --passesLeft_;
        alSourceRewind(alSource_);
        alSourcei(alSource_, AL_SAMPLE_OFFSET, static_cast<ALint>(startMs_ * buffer_->pcm().sampleRate / 1000));
        alSourcePlay(alSource_);
        return;
    }
    finished_ = true;
}

double AudioVoice::position() {
    if (stopped_) return stopPosition_;
    if (alSource_ != 0) {
        refresh();
        if (finished_) return buffer_->durationMs();
        ALint offset = 0;
        alGetSourcei(alSource_, AL_SAMPLE_OFFSET, &offset);
        return offset * 1000.0 / buffer_->pcm().sampleRate;
    }
    double elapsed = static_cast<double>(Clock::current().now() - startClock_);
    double pass = passMs();
    if (pass <= 0 || elapsed >= pass * (passesLeft_ + 1)) {
        finished_ = true;
        return buffer_->durationMs();
    }
    return startMs_ + std::fmod(elapsed, pass);
}

bool AudioVoice::finished() {
    if (!stopped_ && !finished_) position();
    return finished_;
}

bool AudioVoice::busy() {
    return !stopped_ && !finished();
}

void AudioVoice::stop() {
    if (stopped_) return;
    stopPosition_ = position();
    stopped_ = true;
    if (alSource_ != 0 && device_->makeCurrent()) {
        alSourceStop(alSource_);
        alSourcei(alSource_, AL_BUFFER, 0);
        alDeleteSources(1, &alSource_);
        alSource_ = 0;
    }
}

void AudioVoice::setVolumePan(double volume, double pan) {
    volume_ = volume;
    pan_ = pan;
    if (alSource_ != 0 && device_->makeCurrent()) applyVolumePan();
}

void AudioVoice::applyVolumePan() {
    double pan = std::clamp(std::isnan(pan_) ? 0.0 : pan_, -1.0, 1.0);
    double gain = std::isnan(volume_) ? 0.0 : std::max(volume_, 0.0);
    alSourcef(alSource_, AL_GAIN, static_cast<ALfloat>(gain));
    // A mono source on the unit circle in front of the listener: -1 hard left, 1 hard right.
    alSource3f(alSource_, AL_POSITION, static_cast<ALfloat>(pan), 0.0f,
               static_cast<ALfloat>(-std::sqrt(1.0 - pan * pan)));
}

double AudioVoice::leftPeak() {
    return peak(0);
}

double AudioVoice::rightPeak() {
    return peak(1);
}

double AudioVoice::peak(int channel) {
    if (stopped_ || finished()) return 0;
    const PcmData& pcm = buffer_->pcm();
    size_t         frames = pcm.frames();
    auto           end = static_cast<size_t>(position() * pcm.sampleRate / 1000);
    end = std::clamp(end, std::min(PEAK_WINDOW, frames), frames);
    size_t begin = end > PEAK_WINDOW ? end - PEAK_WINDOW : 0;
    int    source = pcm.channels == 1 ? 0 : channel;
    int    highest = 0;
    for (size_t frame = begin; frame < end; ++frame) {
        highest = std::max(highest, std::abs(static_cast<int>(pcm.samples[frame * pcm.channels + source])));
    }
    double pan = std::clamp(std::isnan(pan_) ? 0.0 : pan_, -1.0, 1.0);
    double side = channel == 0 ? std::min(1.0, 1.0 - pan) : std::min(1.0, 1.0 + pan);
    double volume = std::isnan(volume_) ? 0.0 : std::max(volume_, 0.0);
    return std::min(1.0, highest / 32768.0) * volume * side;
}

}  // namespace keel

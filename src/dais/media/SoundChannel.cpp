/*
 * Controls one device voice and remembers the volume and pan last given to it. `done_` lets a
 * playback end just once: `stop` and `takeCompletion` both set it and do nothing when it is
 * already set, so a stopped channel never reports completion.
 */
#include "dais/media/SoundChannel.h"

#include "dais/media/SoundMixer.h"
#include "dais/media/SoundTransform.h"
#include "keel/audio/AudioVoice.h"

namespace dais {

void SoundChannel::construct(std::shared_ptr<keel::AudioVoice> voice, double volume, double pan) {
    voice_ = std::move(voice);
    volume_ = volume;
    pan_ = pan;
}

double SoundChannel::get_position() {
    return voice_ ? voice_->position() : 0;
}

double SoundChannel::get_leftPeak() {
    return voice_ ? voice_->leftPeak() : 0;
}

double SoundChannel::get_rightPeak() {
    return voice_ ? voice_->rightPeak() : 0;
}

std::shared_ptr<SoundTransform> SoundChannel::get_soundTransform() const {
    return lang::make<SoundTransform>(volume_, pan_);
}

void SoundChannel::set_soundTransform(const std::shared_ptr<SoundTransform>& transform) {
    if (!transform) return;
    volume_ = transform->volume;
    pan_ = transform->pan;
    if (voice_) voice_->setVolumePan(volume_, pan_);
}

void SoundChannel::stop() {
    if (done_) return;
    done_ = true;
    if (voice_) voice_->stop();
    // Kept last: the mixer may hold the final reference, and then this channel is destroyed here.
    SoundMixer::removePlaying(this);
}

bool SoundChannel::takeCompletion() {
    if (done_ || !voice_ || !voice_->finished()) return false;
    done_ = true;
    return true;
}

}  // namespace dais

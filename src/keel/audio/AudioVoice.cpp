/*
 * Plays one buffer and works out where it is, in one of three ways: an OpenAL source on whole
 * samples, a source fed with a queue of decoded chunks, or the clock alone when there is no
 * source. Nothing moves on by itself here: `busy` asks `finished`, which asks `position`, which
 * refreshes the source, and only then do new passes start, chunks get refilled and the end get
 * noticed. The constructor enters the voice in its device's list, `start` must follow, and `stop`
 * frees what `start` made. Peaks are computed from the sound's own samples around the play
 * position, not from the mixed output.
 */
#include "keel/audio/AudioVoice.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "keel/Clock.h"
#include "keel/audio/AudioBuffer.h"
#include "keel/audio/AudioDevice.h"
#include "keel/audio/OpenAL.h"
#include "keel/audio/StreamFeed.h"
#include "keel/audio/StreamReader.h"
#include "keel/audio/StreamedSound.h"

namespace keel {
namespace {

/// Frames over which a peak is measured, ending at the play position: about 23 ms at 22 kHz.
constexpr size_t PEAK_WINDOW = 512;
/// A streamed voice keeps this many chunks queued, each about 370 ms at 22 kHz: well over a second of sound
/// between two frames that refill them.
constexpr int    STREAM_BUFFERS = 4;
constexpr size_t STREAM_CHUNK_FRAMES = 8192;

}  // namespace

// The start is limited through the member `buffer_`, since the parameter has been moved from by
// then; this relies on `buffer_` being declared before `startMs_`. A NaN start becomes 0, because
// `std::clamp` would let it through, and a negative loop count means a single pass.
AudioVoice::AudioVoice(std::shared_ptr<AudioDevice> device, std::shared_ptr<AudioBuffer> buffer, double startMs,
                       int loops, double volume, double pan)
    : device_(std::move(device)),
      buffer_(std::move(buffer)),
      startMs_(std::clamp(std::isnan(startMs) ? 0.0 : startMs, 0.0, buffer_->durationMs())),
      passesLeft_(std::max(loops, 0)),
      volume_(volume),
      pan_(pan) {
    // A plain pointer, so the destructor must take it out again, also for a voice that never
    // started.
    device_->voices_.push_back(this);
}

AudioVoice::~AudioVoice() {
    stop();
    auto& voices = device_->voices_;
    voices.erase(std::remove(voices.begin(), voices.end(), this), voices.end());
}

// Rounds down to a whole frame: 500 ms at 22050 Hz is frame 11025.
size_t AudioVoice::startFrame() const {
    return static_cast<size_t>(startMs_ * buffer_->sampleRate() / 1000);
}

bool AudioVoice::start() {
    startClock_ = Clock::current().now();
    // On a silent device the voice counts as started with `alSource_` at 0, which later sends
    // `position` to the clock reading just taken.
    if (!device_->makeCurrent()) return true;
    openAL().alGetError();
    openAL().alGenSources(1, &alSource_);
    if (openAL().alGetError() != AL_NO_ERROR) {
        alSource_ = 0;
        // Marked stopped so that the destructor's `stop` returns at once and does not ask for a
        // position.
        stopped_ = true;
        return false;
    }
    // The position is taken relative to the listener, so the pan does not depend on where the
    // listener is.
    openAL().alSourcei(alSource_, AL_SOURCE_RELATIVE, AL_TRUE);
    applyVolumePan();
    if (buffer_->stream()) return startStream();
    openAL().alSourcei(alSource_, AL_BUFFER, static_cast<ALint>(buffer_->alBuffer_));
    // Set after the buffer is attached, since the offset refers to it, and before play, so the
    // first sound heard is already at the start position.
    openAL().alSourcei(alSource_, AL_SAMPLE_OFFSET, static_cast<ALint>(startFrame()));
    openAL().alSourcePlay(alSource_);
    return true;
}

bool AudioVoice::startStream() {
    freeBuffers_.resize(STREAM_BUFFERS);
    openAL().alGenBuffers(STREAM_BUFFERS, freeBuffers_.data());
    if (openAL().alGetError() != AL_NO_ERROR) {
        // No buffers were generated, so the ids are dropped before `stop`, which would otherwise
        // pass them on to be deleted. `stop` then frees the source made by `start`.
        freeBuffers_.clear();
        stop();
        return false;
    }
    // The voice plays every pass itself, without a gap: the feed starts each one where the loops start.
    feed_ = std::make_unique<StreamFeed>(buffer_->stream(), startFrame(), passesLeft_);
    // The feed has taken over the repeats; counting them here as well would give two owners to one
    // number.
    passesLeft_ = 0;
    queueStream();
    openAL().alSourcePlay(alSource_);
    return true;
}

void AudioVoice::queueStream() {
    const ALenum      format = buffer_->channels() == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
    StreamFeed::Chunk chunk;
    // The free buffer is tested first: asking the feed with nowhere to put the answer would decode
    // a chunk and lose it. The loop ends when all buffers are queued or the last pass has been
    // fed.
    while (!freeBuffers_.empty() && feed_->next(STREAM_CHUNK_FRAMES, chunk)) {
        unsigned id = freeBuffers_.back();
        freeBuffers_.pop_back();
        openAL().alBufferData(id, format, chunk.samples.data(),
                              static_cast<ALsizei>(chunk.samples.size() * sizeof(int16_t)), buffer_->sampleRate());
        openAL().alSourceQueueBuffers(alSource_, 1, &id);
        // `queued_` mirrors the source's own queue in the same order, which both unqueuing and
        // `streamPosition` rely on.
        queued_.push_back({id, chunk.firstFrame, chunk.frames});
    }
}

void AudioVoice::refreshStream() {
    ALint processed = 0;
    openAL().alGetSourcei(alSource_, AL_BUFFERS_PROCESSED, &processed);
    // OpenAL gives back played buffers oldest first, so each one is the front of `queued_`. Its id
    // becomes free for the refill that follows.
    for (; processed > 0 && !queued_.empty(); --processed) {
        unsigned id = queued_.front().alBuffer;
        openAL().alSourceUnqueueBuffers(alSource_, 1, &id);
        freeBuffers_.push_back(id);
        queued_.pop_front();
    }
    queueStream();
    // Still empty after a refill means that the feed has nothing more and all of it has been
    // played.
    if (queued_.empty()) {
        finished_ = true;
        return;
    }
    // Stopped with chunks still queued: the refills came too late, and the sound goes on from where it ran dry.
    ALint state = AL_STOPPED;
    openAL().alGetSourcei(alSource_, AL_SOURCE_STATE, &state);
    if (state == AL_STOPPED) openAL().alSourcePlay(alSource_);
}

// OpenAL counts the offset from the start of the queue, not of the sound, so the chunks are walked
// to find the one being played. With chunks of 8192 frames starting at frames 8192 and 16384, an
// offset of 9000 is 808 frames into the second: frame 17192, about 780 ms at 22050 Hz. Call it
// after `refreshStream`, so that `queued_` matches the source.
double AudioVoice::streamPosition() {
    ALint offset = 0;
    openAL().alGetSourcei(alSource_, AL_SAMPLE_OFFSET, &offset);
    auto frame = static_cast<size_t>(std::max(offset, 0));
    for (const Queued& chunk : queued_) {
        if (frame < chunk.frames) return static_cast<double>(chunk.firstFrame + frame) * 1000.0 / buffer_->sampleRate();
        frame -= chunk.frames;
    }
    return buffer_->durationMs();
}

// The source must have let go of its queue first, as OpenAL refuses to delete a buffer still
// attached to one. Without a stream all the containers are empty and nothing happens.
void AudioVoice::releaseStream() {
    for (const Queued& chunk : queued_) freeBuffers_.push_back(chunk.alBuffer);
    queued_.clear();
    if (!freeBuffers_.empty()) openAL().alDeleteBuffers(static_cast<ALsizei>(freeBuffers_.size()), freeBuffers_.data());
    freeBuffers_.clear();
    feed_.reset();
}

double AudioVoice::passMs() const {
    return buffer_->durationMs() - startMs_;
}

// Follows a source that plays whole samples. Repeats are started here one by one because each
// begins at the start position, while OpenAL's own looping would go back to the first frame. With
// two loops, `passesLeft_` goes 2, 1, 0 over three passes, and the next stop is the end.
void AudioVoice::refresh() {
    if (stopped_ || finished_ || alSource_ == 0) return;
    if (feed_) return refreshStream();
    ALint state = AL_STOPPED;
    openAL().alGetSourcei(alSource_, AL_SOURCE_STATE, &state);
    if (state != AL_STOPPED) return;
    if (passesLeft_ > 0) {
        --passesLeft_;
        openAL().alSourceRewind(alSource_);
        // Set again for every pass, since a rewound source would begin at frame 0.
        openAL().alSourcei(alSource_, AL_SAMPLE_OFFSET, static_cast<ALint>(startFrame()));
        openAL().alSourcePlay(alSource_);
        return;
    }
    finished_ = true;
}

double AudioVoice::position() {
    if (stopped_) return stopPosition_;
    if (alSource_ != 0) {
        refresh();
        if (finished_) return buffer_->durationMs();
        if (feed_) return streamPosition();
        ALint offset = 0;
        openAL().alGetSourcei(alSource_, AL_SAMPLE_OFFSET, &offset);
        return offset * 1000.0 / buffer_->sampleRate();
    }
    double elapsed = static_cast<double>(Clock::current().now() - startClock_);
    // The clock stands in for the source. For 2000 ms of sound started at 500 with one loop, a
    // pass is 1500 ms and the end comes after 3000; at 1700 ms elapsed the position is 500 + 200 =
    // 700. A start at the very end makes the pass 0 and finishes at once, which also keeps zero
    // out of `fmod`.
    double pass = passMs();
    if (pass <= 0 || elapsed >= pass * (passesLeft_ + 1)) {
        finished_ = true;
        return buffer_->durationMs();
    }
    return startMs_ + std::fmod(elapsed, pass);
}

bool AudioVoice::finished() {
    // Called for its effect, not its result: it is what notices the end.
    if (!stopped_ && !finished_) position();
    return finished_;
}

bool AudioVoice::busy() {
    return !stopped_ && !finished();
}

void AudioVoice::stop() {
    if (stopped_) return;
    // Read before `stopped_` is set, because from then on `position` only gives back this stored
    // value.
    stopPosition_ = position();
    stopped_ = true;
    if (alSource_ != 0 && device_->makeCurrent()) {
        openAL().alSourceStop(alSource_);
        // Detaches the buffer or the whole queue, so that the stream's buffers can be deleted in
        // `releaseStream`.
        openAL().alSourcei(alSource_, AL_BUFFER, 0);
        openAL().alDeleteSources(1, &alSource_);
        alSource_ = 0;
        releaseStream();
    }
    peekReader_.reset();
    // Swapping with an empty vector gives the memory back, which `clear` would not, as a stopped
    // voice may be held for long.
    std::vector<int16_t>().swap(peekSamples_);
}

// The values are kept as given, also without a source, because `peak` uses them too. They are
// limited at each use.
void AudioVoice::setVolumePan(double volume, double pan) {
    volume_ = volume;
    pan_ = pan;
    if (alSource_ != 0 && device_->makeCurrent()) applyVolumePan();
}

void AudioVoice::applyVolumePan() {
    // The limit keeps the root below from going negative. A pan of 0.6 puts the source at (0.6, 0,
    // -0.8), at distance 1 like every other pan, so panning does not change the distance. NaN
    // means centre for the pan and silence for the volume.
    double pan = std::clamp(std::isnan(pan_) ? 0.0 : pan_, -1.0, 1.0);
    double gain = std::isnan(volume_) ? 0.0 : std::max(volume_, 0.0);
    openAL().alSourcef(alSource_, AL_GAIN, static_cast<ALfloat>(gain));
    // A mono source on the unit circle in front of the listener: -1 hard left, 1 hard right.
    openAL().alSource3f(alSource_, AL_POSITION, static_cast<ALfloat>(pan), 0.0f,
                        static_cast<ALfloat>(-std::sqrt(1.0 - pan * pan)));
}

double AudioVoice::leftPeak() {
    return peak(0);
}

double AudioVoice::rightPeak() {
    return peak(1);
}

// For a stream the result points into `peekSamples_` and holds only until the next call or `stop`.
// If frames 1000 to 1512 are held and 1100 to 1612 are wanted, 100 frames are dropped in front and
// 100 decoded behind. The reader is separate from the feed, which is already decoding well ahead
// of what is heard.
const int16_t* AudioVoice::samplesOf(size_t begin, size_t end) {
    const auto channels = static_cast<size_t>(buffer_->channels());
    if (!buffer_->stream()) return buffer_->pcm().samples.data() + begin * channels;
    // The window moves on a little every frame: the frames it still shares with the last one are kept, the new
    // ones read on from there, and the decoder seeks only when the window jumps (a new pass, a frame skipped).
    if (!peekReader_) peekReader_ = std::make_unique<StreamReader>(buffer_->stream());
    size_t held = peekSamples_.size() / channels;
    // Reading on works only if the window begins within the held frames or right behind them, and
    // the reader stands exactly at their end.
    if (begin < peekFirst_ || begin > peekFirst_ + held || peekReader_->position() != peekFirst_ + held) {
        peekSamples_.clear();
        held = 0;
        peekFirst_ = peekReader_->seek(begin) ? begin : peekReader_->position();
    }
    if (begin > peekFirst_) {
        size_t dropped = begin - peekFirst_;
        peekSamples_.erase(peekSamples_.begin(), peekSamples_.begin() + static_cast<ptrdiff_t>(dropped * channels));
        peekFirst_ = begin;
        held -= dropped;
    }
    if (peekFirst_ + held < end) {
        size_t wanted = end - (peekFirst_ + held);
        peekSamples_.resize((held + wanted) * channels);
        size_t got = peekReader_->read(peekSamples_.data() + held * channels, wanted);
        // Cut back to what was really read, so that a short read shows in the size checked next.
        peekSamples_.resize((held + got) * channels);
    }
    if (peekFirst_ != begin || peekSamples_.size() < (end - begin) * channels) {
        // Damage ended the sound early: silence where it cannot be read, and a fresh start next time.
        peekSamples_.assign((end - begin) * channels, 0);
        peekFirst_ = begin;
        peekReader_.reset();
    }
    return peekSamples_.data();
}

double AudioVoice::peak(int channel) {
    if (stopped_ || finished()) return 0;
    size_t frames = buffer_->frames();
    auto   end = static_cast<size_t>(position() * buffer_->sampleRate() / 1000);
    // Near the start the window is the first 512 frames instead of a shorter one, so it may look
    // slightly ahead of the position. A sound of 300 frames is measured whole; the inner minimum
    // keeps the lower limit from exceeding the upper one.
    end = std::clamp(end, std::min(PEAK_WINDOW, frames), frames);
    size_t         begin = end > PEAK_WINDOW ? end - PEAK_WINDOW : 0;
    const int16_t* samples = samplesOf(begin, end);
    int            channels = buffer_->channels();
    // Both sides of a mono sound read its only channel and differ just by the pan.
    int            source = channels == 1 ? 0 : channel;
    int            highest = 0;
    for (size_t frame = 0; frame < end - begin; ++frame) {
        // Widened to int before `abs`, because 32768, the size of the lowest sample, does not fit
        // in 16 bits.
        highest = std::max(highest, std::abs(static_cast<int>(samples[frame * channels + source])));
    }
    double pan = std::clamp(std::isnan(pan_) ? 0.0 : pan_, -1.0, 1.0);
    // Panning only weakens the far side: at 0.25 the left is scaled by 0.75 and the right stays at
    // 1.
    double side = channel == 0 ? std::min(1.0, 1.0 - pan) : std::min(1.0, 1.0 + pan);
    double volume = std::isnan(volume_) ? 0.0 : std::max(volume_, 0.0);
    return std::min(1.0, highest / 32768.0) * volume * side;
}

}  // namespace keel

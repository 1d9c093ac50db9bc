/*
 * Opens a sound output, turns sounds into buffers on it and starts voices that play them, falling
 * back to silence wherever OpenAL gives nothing. A null `context_` is what makes a device silent:
 * each use of OpenAL here after opening goes through `makeCurrent` or a test of that pointer
 * first. The program's device sits in a shared future, so a first use can open it in place or wait
 * for a thread already doing so. Buffers and voices share ownership of their device, while the
 * device lists its voices by plain pointer. The methods of `AudioBuffer` are here too.
 */
#include "keel/audio/AudioDevice.h"

#include <cstdlib>
#include <cstring>
#include <future>
#include <string>

#include "keel/Log.h"
#include "keel/audio/AudioBuffer.h"
#include "keel/audio/AudioVoice.h"
#include "keel/audio/OpenAL.h"
#include "keel/audio/SoundLibraryLogs.h"
#include "keel/audio/StreamedSound.h"
#include "lang/Error.h"

namespace keel {
namespace {

// An unset variable matches nothing, and the comparison is exact, case included.
bool environmentIs(const char* name, const char* value) {
    const char* set = std::getenv(name);
    return set != nullptr && std::strcmp(set, value) == 0;
}

using Opening = std::shared_future<std::shared_ptr<AudioDevice>>;

/// The program's device, opened or being opened once valid. Never destroyed, only closed: sounds kept by other
/// statics release their voices and buffers on it at exit.
Opening& sharedOpening() {
    // The process's one audio device, never destroyed.
    // NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
    static auto* opening = new Opening();
    // NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)
    return *opening;
}

/// The device that stands in for the program's, as a test installs it.
std::weak_ptr<AudioDevice>& installedDevice() {
    // A weak hold: the test that installs a device keeps it.
    // NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
    static std::weak_ptr<AudioDevice> installed;
    // NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)
    return installed;
}

}  // namespace

// An installed device goes first for as long as its owner keeps it. Otherwise the deferred task
// runs inside `get()`, on the calling thread, and later calls get the same result from the shared
// future.
std::shared_ptr<AudioDevice> AudioDevice::shared() {
    if (auto installed = installedDevice().lock()) return installed;
    Opening& opening = sharedOpening();
    if (!opening.valid()) opening = std::async(std::launch::deferred, [] { return open(Output::Automatic); });
    return opening.get();
}

void AudioDevice::openSharedSoon() {
    Opening& opening = sharedOpening();
    // A valid future means an opening has been started by either route, so a second device is
    // never opened.
    if (opening.valid()) return;
    // Here, before the thread: it changes the environment.
    SoundLibraryLogs::silenceAudioLibrary();
    // OpenAL's current context belongs to the whole process, not to a thread, so the one made
    // current on this thread also serves the main thread later.
    opening = std::async(std::launch::async, [] { return open(Output::Automatic); });
}

// Acts on the program's own device, not on an installed one. The future stays valid afterwards, so
// `shared()` goes on giving this closed, silent device and opens no new one.
void AudioDevice::closeShared() {
    Opening& opening = sharedOpening();
    if (opening.valid()) opening.get()->close();
}

void AudioDevice::installShared(const std::shared_ptr<AudioDevice>& device) {
    installedDevice() = device;
}

std::shared_ptr<AudioDevice> AudioDevice::open(Output output) {
    return lang::make<AudioDevice>(output);
}

// `Automatic` is settled into one of the real outputs first. `Silent` then matches neither branch
// and leaves the members at their defaults, which already describe a silent device.
void AudioDevice::construct(Output output) {
    if (output == Output::Automatic) {
        bool noOutputWanted = environmentIs("ALSOFT_DRIVERS", "null") || environmentIs("SDL_AUDIODRIVER", "dummy");
        output = noOutputWanted ? Output::Silent : Output::OpenAL;
    }
    if (output == Output::OpenAL) openOpenAL();
    if (output == Output::Loopback) openLoopback();
}

void AudioDevice::openOpenAL() {
    SoundLibraryLogs::silenceAudioLibrary();
    SoundLibraryLogs::silenceSoundSystem();
    try {
        // Called only to bring out its error here, before the first real use of the library below.
        openAL();
    } catch (const lang::Error& error) {
        // As without a sound card: the game plays on, silent.
        log("audio", std::string(error.what()) + "; sound stays silent");
        return;
    }
    ALCdevice* device = openAL().alcOpenDevice(nullptr);
    if (!device) {
        log("audio", "no sound device; sound stays silent");
        return;
    }
    takeDevice(device, nullptr);
}

void AudioDevice::openLoopback() {
    SoundLibraryLogs::silenceAudioLibrary();
    ALCdevice* device = nullptr;
    try {
        device = openALLoopback().alcLoopbackOpenDeviceSOFT(nullptr);
    } catch (const lang::Error& error) {
        log("audio", std::string(error.what()) + "; sound stays silent");
        return;
    }
    // The format is checked before a context exists because `render` relies on it: it sizes its
    // memory for two floats per frame.
    if (!device ||
        !openALLoopback().alcIsRenderFormatSupportedSOFT(device, LOOPBACK_RATE, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
        log("audio", "no loopback device for stereo floats; sound stays silent");
        if (device) openAL().alcCloseDevice(device);
        return;
    }
    // Levels as mixed: the limiter would bend loud ones.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,
                                 LOOPBACK_RATE,
                                 ALC_HRTF_SOFT,
                                 ALC_FALSE,
                                 ALC_OUTPUT_LIMITER_SOFT,
                                 ALC_FALSE,
                                 0};
    takeDevice(device, attributes);
    // Set only if `takeDevice` kept the context; otherwise `render` would ask a closed device for
    // samples.
    loopback_ = context_ != nullptr;
}

void AudioDevice::takeDevice(ALCdevice_struct* device, const int* attributes) {
    context_ = openAL().alcCreateContext(device, attributes);
    // A context that cannot be made current is as useless as none. It is destroyed before its
    // device is closed, and `context_` goes back to null so that `silent()` tells the truth.
    if (!context_ || !openAL().alcMakeContextCurrent(context_)) {
        log("audio", "the sound device gives no context; sound stays silent");
        if (context_) openAL().alcDestroyContext(context_);
        openAL().alcCloseDevice(device);
        context_ = nullptr;
        return;
    }
    device_ = device;
    const ALCchar* deviceName = openAL().alcGetString(device_, ALC_DEVICE_SPECIFIER);
    name_ = deviceName ? deviceName : "OpenAL";
}

// Voices and buffers each hold a share of the device, so none is left by the time this runs.
// Stopping voices matters when `close` is called directly, while some still play.
AudioDevice::~AudioDevice() {
    close();
}

void AudioDevice::close() {
    // Makes a second call harmless, such as the destructor's after `closeShared`.
    if (!context_) return;
    // Their sources go with the context; stopped first, no voice follows a source that is gone.
    for (AudioVoice* voice : std::vector<AudioVoice*>(voices_)) voice->stop();
    // The order counts: the context is released as current, then destroyed, and only then is its
    // device closed.
    if (openAL().alcGetCurrentContext() == context_) openAL().alcMakeContextCurrent(nullptr);
    openAL().alcDestroyContext(context_);
    openAL().alcCloseDevice(device_);
    context_ = nullptr;
    device_ = nullptr;
    name_ = "silent";
    loopback_ = false;
}

std::string AudioDevice::name() const {
    return name_;
}

// Several devices can be open at once, such as the program's and a test's, but OpenAL calls act on
// whichever context is current. Calls that make, change or delete sources and buffers therefore
// come after this.
bool AudioDevice::makeCurrent() const {
    if (!context_) return false;
    if (openAL().alcGetCurrentContext() != context_) openAL().alcMakeContextCurrent(context_);
    return true;
}

std::shared_ptr<AudioBuffer> AudioDevice::upload(PcmData pcm) {
    if (pcm.frames() == 0 || pcm.sampleRate <= 0 || pcm.channels < 1 || pcm.channels > 2) return nullptr;
    std::shared_ptr<AudioBuffer> buffer(new AudioBuffer(self<AudioDevice>(), std::move(pcm)));
    // A silent device needs no OpenAL buffer: voices take only the length from the samples and
    // time themselves by the clock.
    if (!makeCurrent()) return buffer;
    const PcmData& data = buffer->pcm();
    // OpenAL keeps an error until it is read, so an old one is cleared here; otherwise it would be
    // taken for a failure of the next call.
    openAL().alGetError();
    openAL().alGenBuffers(1, &buffer->alBuffer_);
    if (openAL().alGetError() != AL_NO_ERROR) {
        buffer->alBuffer_ = 0;
        return nullptr;
    }
    openAL().alBufferData(buffer->alBuffer_, data.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16,
                          data.samples.data(), static_cast<ALsizei>(data.samples.size() * sizeof(int16_t)),
                          data.sampleRate);
    // Dropping the last reference runs the destructor, which deletes the OpenAL buffer just made.
    if (openAL().alGetError() != AL_NO_ERROR) return nullptr;
    return buffer;
}

std::shared_ptr<AudioVoice> AudioDevice::play(const std::shared_ptr<AudioBuffer>& buffer, double startMs, int loops,
                                              double volume, double pan) {
    // A buffer plays only on the device it was uploaded to, since its OpenAL id means nothing on
    // another. Finished voices do not count towards the limit, even while somebody still holds
    // them.
    if (!buffer || buffer->device_.get() != this || busyVoices() >= MAX_VOICES) return nullptr;
    std::shared_ptr<AudioVoice> voice(new AudioVoice(self<AudioDevice>(), buffer, startMs, loops, volume, pan));
    // A voice that fails to start is destroyed here, and its destructor takes it off the device's
    // list again.
    if (!voice->start()) return nullptr;
    return voice;
}

std::vector<float> AudioDevice::render(int frames) {
    if (!loopback_ || frames <= 0 || !makeCurrent()) return {};
    // Two floats per frame: 22050 frames, one second, give 44100 values.
    std::vector<float> samples(static_cast<size_t>(frames) * 2);
    openALLoopback().alcRenderSamplesSOFT(device_, samples.data(), frames);
    return samples;
}

// Asking is not passive: `busy` makes each voice catch up with its source, which may start its
// next pass, refill its stream or mark it finished.
int AudioDevice::busyVoices() const {
    int busy = 0;
    for (AudioVoice* voice : voices_) {
        if (voice->busy()) ++busy;
    }
    return busy;
}

// Nothing is handed to OpenAL yet. Each voice makes its own queue of OpenAL buffers when it
// starts, so `alBuffer_` stays 0.
std::shared_ptr<AudioBuffer> AudioDevice::upload(std::shared_ptr<const StreamedSound> stream) {
    if (!stream || stream->frames() == 0 || stream->channels() < 1 || stream->channels() > 2) return nullptr;
    return std::shared_ptr<AudioBuffer>(new AudioBuffer(self<AudioDevice>(), std::move(stream)));
}

AudioBuffer::AudioBuffer(std::shared_ptr<AudioDevice> device, PcmData pcm)
    : device_(std::move(device)), pcm_(std::move(pcm)) {}

AudioBuffer::AudioBuffer(std::shared_ptr<AudioDevice> device, std::shared_ptr<const StreamedSound> stream)
    : device_(std::move(device)), stream_(std::move(stream)) {}

int AudioBuffer::channels() const {
    return stream_ ? stream_->channels() : pcm_.channels;
}

int AudioBuffer::sampleRate() const {
    return stream_ ? stream_->sampleRate() : pcm_.sampleRate;
}

size_t AudioBuffer::frames() const {
    return stream_ ? stream_->frames() : pcm_.frames();
}

// For example, 11025 frames at 22050 Hz last 500 ms. A rate of zero gives 0 instead of a division
// by zero.
double AudioBuffer::durationMs() const {
    return sampleRate() > 0 ? static_cast<double>(frames()) * 1000.0 / sampleRate() : 0;
}

// `device_` is still held while this body runs. Once the device has been closed `makeCurrent` says
// no, and the id is left alone because there is no context to delete it in.
AudioBuffer::~AudioBuffer() {
    if (alBuffer_ != 0 && device_->makeCurrent()) openAL().alDeleteBuffers(1, &alBuffer_);
}

}  // namespace keel

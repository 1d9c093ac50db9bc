#pragma once

#include <memory>
#include <string>
#include <vector>

#include "keel/audio/PcmData.h"
#include "lang/Object.h"

struct ALCdevice_struct;
struct ALCcontext_struct;

namespace keel {

class AudioBuffer;
class AudioVoice;
class StreamedSound;

/// The sound output: OpenAL's default device, or a silent device when there is none (or the environment asks
/// for no output, as the tests do). The silent device plays by the installed `Clock`: positions advance and
/// playbacks end exactly as they would be heard, so a test steps sound time with a `ManualClock`. A loopback
/// device mixes like OpenAL's, but only when `render` asks, into memory: so a test hears the very samples that a
/// sound card would get, and sound time moves only with them.
class AudioDevice : public lang::Object {
public:
    static constexpr const char* CLASS_NAME = "keel.AudioDevice";
    enum class Output { Automatic, OpenAL, Silent, Loopback };
    /// Voices that may play at once; `play` gives none beyond that.
    static constexpr int MAX_VOICES = 32;
    /// Frames per second of a loopback device's output, the rate of the game's sounds.
    static constexpr int LOOPBACK_RATE = 22050;

    /// The program's device, opened with `Automatic` on first use (or by `openSharedSoon`, which it waits for).
    static std::shared_ptr<AudioDevice> shared();
    /// Starts opening the program's device on a thread of its own: the sound system can take most of a second to
    /// open, which would otherwise freeze the frame that plays or loads the first sound. Once only; main thread.
    static void openSharedSoon();
    /// Closes the program's device, if it was ever opened (waiting for an opening under way), at the program's end
    /// once what played on it has gone. Main thread.
    static void closeShared();
    /// Makes `shared()` give `device` instead of the program's own (null: the program's again), as
    /// `Clock::install` does for time; held weakly, so the caller keeps it. Sound data uploaded before plays on the
    /// device it was uploaded to. Main thread.
    static void installShared(const std::shared_ptr<AudioDevice>& device);
    /// A device of its own. `Automatic` is silent when ALSOFT_DRIVERS is "null" or SDL_AUDIODRIVER is "dummy",
    /// else OpenAL's; OpenAL falls back to silent when no device opens.
    static std::shared_ptr<AudioDevice> open(Output output = Output::Automatic);
    ~AudioDevice() override;

    bool        silent() const { return context_ == nullptr; }
    std::string name() const;
    /// Null for data without samples or a layout other than mono and stereo, or when the device refuses it.
    std::shared_ptr<AudioBuffer> upload(PcmData pcm);
    /// A streamed sound, decoded by each voice as it plays; null for one without frames or of another layout.
    std::shared_ptr<AudioBuffer> upload(std::shared_ptr<const StreamedSound> stream);
    /// A new voice playing the buffer; null when MAX_VOICES are busy or the device has no source left.
    std::shared_ptr<AudioVoice> play(const std::shared_ptr<AudioBuffer>& buffer, double startMs = 0, int loops = 0,
                                     double volume = 1, double pan = 0);
    /// Voices neither stopped nor finished.
    int busyVoices() const;
    /// On a loopback device: mixes the next `frames` frames of output at LOOPBACK_RATE and returns them as
    /// interleaved stereo samples (left, right) from -1 to 1. Empty on any other device.
    std::vector<float> render(int frames);
    /// Stops every voice and lets the output go: the device is silent from then on, and buffers and voices made on
    /// it before play silently. Safe to call twice.
    void close();

protected:
    friend struct lang::MakeAccess;
    void construct(Output output);

private:
    friend class AudioBuffer;
    friend class AudioVoice;
    void openOpenAL();
    void openLoopback();
    /// Takes a device just opened: gives it its context (attributes as OpenAL reads them, or null), or closes it
    /// again and leaves this device silent, saying why.
    void takeDevice(ALCdevice_struct* device, const int* attributes);
    /// Makes this device's context OpenAL's current one; false on the silent device.
    bool makeCurrent() const;

    ALCdevice_struct*        device_ = nullptr;
    ALCcontext_struct*       context_ = nullptr;
    std::string              name_ = "silent";
    bool                     loopback_ = false;
    std::vector<AudioVoice*> voices_;
};

}  // namespace keel

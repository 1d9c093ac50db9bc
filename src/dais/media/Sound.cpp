/*
 * Turns encoded audio into a buffer on the audio device and starts playbacks of it. Bytes from
 * memory and from a file both go through `takeData`, which chooses between streaming and decoding
 * whole. `load` reads the file before it returns but queues its events on the mixer, so a listener
 * added right after the call still hears them. `play` gets a voice from the device, wraps it in a
 * channel and registers that channel with the mixer.
 */
#include "dais/media/Sound.h"

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "dais/media/SoundChannel.h"
#include "dais/media/SoundMixer.h"
#include "dais/media/SoundTransform.h"
#include "dais/net/URLRequest.h"
#include "keel/audio/AudioBuffer.h"
#include "keel/audio/AudioDevice.h"
#include "keel/audio/AudioVoice.h"
#include "keel/audio/SoundDecoder.h"
#include "keel/audio/StreamedSound.h"

namespace dais {
namespace {

std::string tag(const std::map<std::string, std::string>& tags, const char* name) {
    auto found = tags.find(name);
    return found == tags.end() ? std::string() : found->second;
}

ID3Info id3Of(const std::map<std::string, std::string>& tags) {
    // The values fill `ID3Info` by position, so they must follow its field order: TITLE lands in
    // `songName` and DATE in `year`. All fields are strings, so a changed order would still
    // compile and mix up the tags.
    return ID3Info{tag(tags, "ALBUM"), tag(tags, "ARTIST"),      tag(tags, "COMMENT"), tag(tags, "GENRE"),
                   tag(tags, "TITLE"), tag(tags, "TRACKNUMBER"), tag(tags, "DATE")};
}

/// Long Ogg Vorbis sound on the device as a stream over its bytes (a copy of them unless they last); null when it
/// cannot be decoded.
std::shared_ptr<keel::AudioBuffer> uploadStream(std::string_view bytes, bool lasting, ID3Info& id3) {
    std::shared_ptr<const std::string> owner;
    if (!lasting) {
        owner = std::make_shared<const std::string>(bytes);
        // The view must point into the copy before the stream opens; `load` passes a temporary
        // string that is gone once `takeData` returns.
        bytes = *owner;
    }
    auto stream = keel::StreamedSound::open(bytes, std::move(owner));
    if (!stream) return nullptr;
    id3 = id3Of(stream->tags());
    return keel::AudioDevice::shared()->upload(std::move(stream));
}

/// The file a request names: "file://" addresses and plain paths; empty for any other scheme.
std::string localPath(const std::string& url) {
    const std::string fileScheme = "file://";
    if (url.rfind(fileScheme, 0) == 0) return url.substr(fileScheme.size());
    if (url.find("://") != std::string::npos) return {};
    return url;
}

}  // namespace

std::shared_ptr<Sound> Sound::fromBytes(std::string_view bytes, bool lasting) {
    auto sound = lang::make<Sound>();
    if (!sound->takeData(bytes, lasting)) return nullptr;
    return sound;
}

bool Sound::takeData(std::string_view bytes, bool lasting) {
    ID3Info                            id3;
    std::shared_ptr<keel::AudioBuffer> buffer;
    if (keel::StreamedSound::worthStreaming(bytes)) {
        buffer = uploadStream(bytes, lasting, id3);
    } else if (auto decoded = keel::SoundDecoder::decode(bytes)) {
        id3 = id3Of(decoded->tags);
        buffer = keel::AudioDevice::shared()->upload(std::move(decoded->pcm));
    }
    // Buffer and tags stay in locals up to here, so a failed load leaves the earlier sound
    // playable with its own tags.
    if (!buffer) return false;
    buffer_ = std::move(buffer);
    id3_ = std::move(id3);
    return true;
}

void Sound::load(const URLRequest& request) {
    std::string path = localPath(request.url);
    bool        loaded = false;
    if (!path.empty()) {
        std::ifstream file(path, std::ios::binary);
        if (file) {
            std::ostringstream bytes;
            bytes << file.rdbuf();
            loaded = takeData(bytes.str(), false);
        }
    }
    // The queue holds this shared pointer, so the sound lives until its events are sent even if
    // the caller drops it.
    auto self = this->self<Sound>();
    if (!loaded) {
        SoundMixer::post(self, Event::IO_ERROR);
        return;
    }
    SoundMixer::post(self, Event::ID3);
    SoundMixer::post(self, Event::COMPLETE);
}

std::shared_ptr<SoundChannel> Sound::play(double startTime, int loops,
                                          const std::shared_ptr<SoundTransform>& transform) {
    if (!buffer_) return nullptr;
    double volume = transform ? transform->volume : 1;
    double pan = transform ? transform->pan : 0;
    auto   voice = keel::AudioDevice::shared()->play(buffer_, startTime, loops, volume, pan);
    if (!voice) return nullptr;
    auto channel = lang::make<SoundChannel>(std::move(voice), volume, pan);
    // The mixer looks for finished playbacks only among registered channels; without this step the
    // channel would never send its completion.
    SoundMixer::addPlaying(channel);
    return channel;
}

double Sound::get_length() const {
    return buffer_ ? std::floor(buffer_->durationMs()) : 0;
}

}  // namespace dais

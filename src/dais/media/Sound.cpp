#include "dais/media/Sound.h"

#include <cmath>
#include <fstream>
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

namespace dais {
namespace {

std::string tag(const keel::DecodedSound& sound, const char* name) {
    auto found = sound.tags.find(name);
    return found == sound.tags.end() ? std::string() : found->second;
}

/// The file a request names: "file://" addresses and plain paths; empty for any other scheme.
std::string localPath(const std::string& url) {
    const std::string fileScheme = "file://";
    if (url.rfind(fileScheme, 0) == 0) return url.substr(fileScheme.size());
    if (url.find("://") != std::string::npos) return {};
    return url;
}

}  // namespace

std::shared_ptr<Sound> Sound::fromBytes(std::string_view bytes) {
    auto sound = arc::make<Sound>();
    if (!sound->takeData(bytes)) return nullptr;
    return sound;
}

bool Sound::takeData(std::string_view bytes) {
    auto decoded = keel::SoundDecoder::decode(bytes);
    if (!decoded) return false;
    auto buffer = keel::AudioDevice::shared()->upload(std::move(decoded->pcm));
    if (!buffer) return false;
    buffer_ = std::move(buffer);
    id3_ =
        ID3Info{tag(*decoded, "ALBUM"), tag(*decoded, "ARTIST"),      tag(*decoded, "COMMENT"), tag(*decoded, "GENRE"),
                tag(*decoded, "TITLE"), tag(*decoded, "TRACKNUMBER"), tag(*decoded, "DATE")};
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
            loaded = takeData(bytes.str());
        }
    }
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
    auto channel = arc::make<SoundChannel>(std::move(voice), volume, pan);
    SoundMixer::addPlaying(channel);
    return channel;
}

double Sound::get_length() const {
    return buffer_ ? std::floor(buffer_->durationMs()) : 0;
}

}  // namespace dais

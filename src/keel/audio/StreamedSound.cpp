#include "keel/audio/StreamedSound.h"

#include "keel/audio/OggFile.h"
#include "keel/audio/SoundDecoder.h"

namespace keel {

bool StreamedSound::worthStreaming(std::string_view bytes) {
    if (bytes.substr(0, 4) != "OggS") return false;
    OggFile file(bytes);
    return file.problem().empty() && file.declaredFrames() * file.channels() * sizeof(int16_t) >= STREAM_BYTES;
}

std::shared_ptr<const StreamedSound> StreamedSound::open(std::string_view                   bytes,
                                                         std::shared_ptr<const std::string> owner) {
    auto layout = SoundDecoder::measureOgg(bytes);
    if (!layout) return nullptr;
    std::shared_ptr<StreamedSound> sound(new StreamedSound);
    sound->bytes_ = bytes;
    sound->owner_ = std::move(owner);
    sound->channels_ = layout->channels;
    sound->sampleRate_ = layout->sampleRate;
    sound->frames_ = layout->frames;
    sound->tags_ = std::move(layout->tags);
    return sound;
}

}  // namespace keel

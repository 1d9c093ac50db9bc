#include "keel/audio/StreamedSound.h"

#include <cstdint>

#include "keel/audio/OggFile.h"
#include "keel/audio/SoundDecoder.h"

namespace keel {

bool StreamedSound::worthStreaming(std::string_view bytes) {
    // Read from the pages without opening a decoder, which costs more than a short sound is worth: the channels in
    // the first page's identification header, the length in the last page's granule position.
    constexpr size_t PAGE_HEADER = 27;
    if (bytes.size() < PAGE_HEADER || bytes.substr(0, 4) != "OggS") return false;
    size_t identification = PAGE_HEADER + static_cast<unsigned char>(bytes[26]);
    size_t lastPage = bytes.rfind("OggS");
    if (identification + 12 > bytes.size() || bytes.substr(identification + 1, 6) != "vorbis" ||
        lastPage + 14 > bytes.size()) {
        return false;
    }
    uint64_t granule = 0;
    for (int i = 7; i >= 0; --i) granule = granule << 8 | static_cast<unsigned char>(bytes[lastPage + 6 + i]);
    uint64_t channels = static_cast<unsigned char>(bytes[identification + 11]);
    return granule < (uint64_t(1) << 40) && granule * channels * sizeof(int16_t) >= STREAM_BYTES;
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

#include "keel/audio/StreamedSound.h"

#include <cstdint>
#include <future>
#include <map>
#include <mutex>
#include <optional>
#include <system_error>
#include <utility>

#include "keel/audio/OggFile.h"
#include "keel/audio/SoundDecoder.h"

namespace keel {
namespace {

using Measure = std::shared_future<std::optional<SoundLayout>>;

/// The counts `measureAhead` was given, by the address and size of their bytes, and the thread counting them.
struct MeasuredAhead {
    std::mutex                                        lock;
    std::map<std::pair<const char*, size_t>, Measure> counts;
    std::vector<std::future<void>>                    workers;  ///< joined when the program ends
};

MeasuredAhead& measuredAhead() {
    static MeasuredAhead ahead;
    return ahead;
}

std::optional<Measure> measuredAheadOf(std::string_view bytes) {
    MeasuredAhead&              ahead = measuredAhead();
    std::lock_guard<std::mutex> hold(ahead.lock);
    auto                        found = ahead.counts.find({bytes.data(), bytes.size()});
    if (found == ahead.counts.end()) return std::nullopt;
    return found->second;
}

}  // namespace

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
    // Only bytes without an owner can have been counted ahead: an owned copy may later lie where another was.
    auto ahead = owner ? std::nullopt : measuredAheadOf(bytes);
    auto layout = ahead ? ahead->get() : SoundDecoder::measureOgg(bytes);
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

void StreamedSound::measureAhead(const std::vector<std::string_view>& sounds) {
    std::vector<std::pair<std::string_view, std::promise<std::optional<SoundLayout>>>> work;
    std::vector<std::pair<const char*, size_t>>                                        keys;
    MeasuredAhead&                                                                     ahead = measuredAhead();
    std::lock_guard<std::mutex>                                                        hold(ahead.lock);
    for (std::string_view bytes : sounds) {
        auto key = std::make_pair(bytes.data(), bytes.size());
        if (ahead.counts.count(key)) continue;
        std::promise<std::optional<SoundLayout>> count;
        ahead.counts.emplace(key, count.get_future().share());
        work.emplace_back(bytes, std::move(count));
        keys.push_back(key);
    }
    if (work.empty()) return;
    try {
        ahead.workers.push_back(std::async(std::launch::async, [work = std::move(work)]() mutable {
            for (auto& [bytes, count] : work) count.set_value(SoundDecoder::measureOgg(bytes));
        }));
    } catch (const std::system_error&) {
        // No thread to be had (a memory or process limit): each sound is counted when it is opened.
        for (const auto& key : keys) ahead.counts.erase(key);
    }
}

}  // namespace keel

/*
 * Keeps the playing channels alive and delivers sound events on the thread that calls
 * `dispatchEvents`. Channels enter the list from `Sound::play` and leave it when stopped or found
 * finished. Load events wait in a separate queue, sent after the completions.
 */
#include "dais/media/SoundMixer.h"

#include <algorithm>
#include <vector>

#include "dais/events/EventDispatcher.h"
#include "dais/media/SoundChannel.h"

namespace dais {
namespace {

struct PendingEvent {
    std::shared_ptr<EventDispatcher> target;
    std::string                      type;
};

struct Mixer {
    std::vector<std::shared_ptr<SoundChannel>> playing;
    std::vector<PendingEvent>                  pending;
};

Mixer& mixer() {
    // Never destroyed: a sound held by another static stops its channel here while the statics are destroyed.
    // NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
    static auto* instance = new Mixer;
    // NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)
    return *instance;
}

}  // namespace

void SoundMixer::dispatchEvents() {
    // Listeners may start or stop channels: walk a copy, and take the finished ones out before telling anyone.
    std::vector<std::shared_ptr<SoundChannel>> finished;
    for (const auto& channel : std::vector<std::shared_ptr<SoundChannel>>(mixer().playing)) {
        if (channel->takeCompletion()) {
            removePlaying(channel.get());
            finished.push_back(channel);
        }
    }
    // These channels are already marked done, so a listener calling `stop` on one changes nothing.
    // `finished` keeps each alive while its listeners run.
    for (const auto& channel : finished) channel->dispatchEvent(Event(Event::SOUND_COMPLETE));

    std::vector<PendingEvent> pending;
    // Taking the whole queue first lets a listener call `load` safely for this loop: its new
    // events go into the emptied queue and wait for the next call.
    pending.swap(mixer().pending);
    for (const auto& event : pending) event.target->dispatchEvent(Event(event.type));
}

void SoundMixer::stopAll() {
    // Each `stop` erases its channel from the live list, so the loop needs a copy.
    for (const auto& channel : std::vector<std::shared_ptr<SoundChannel>>(mixer().playing)) channel->stop();
}

int SoundMixer::playingChannels() {
    return static_cast<int>(mixer().playing.size());
}

void SoundMixer::addPlaying(const std::shared_ptr<SoundChannel>& channel) {
    mixer().playing.push_back(channel);
}

void SoundMixer::removePlaying(const SoundChannel* channel) {
    auto& playing = mixer().playing;
    // Matches by address; a channel not in the list leaves it unchanged.
    playing.erase(
        std::remove_if(playing.begin(), playing.end(),
                       [channel](const std::shared_ptr<SoundChannel>& entry) { return entry.get() == channel; }),
        playing.end());
}

void SoundMixer::post(const std::shared_ptr<EventDispatcher>& target, const std::string& type) {
    mixer().pending.push_back({target, type});
}

}  // namespace dais

/*
 * Plays listed tracks on the engine's single music slot. The next, previous, random and current
 * functions choose a track and hand it to play, which starts it, records its name and list
 * position, and hooks handleTrackEnd to its end. The mode then decides whether that end leads to
 * another track. Position and name are separate state: stopMusic clears only the name.
 */
#include "game/helpers/MusicBox.h"

#include <algorithm>

#include "arc/ArcG.h"
#include "arc/math/ArcRandom.h"
#include "arc/sound/ArcSound.h"
#include "arc/sound/SoundFrontEnd.h"
#include "game/Reg.h"

namespace game::helpers {

namespace {

const char* const MUSIC_FOLDER = "assets/music/";
const char* const TRACKS[] = {
    "Holberd - Minuet in G major.ogg",   "Tessaly - Minuetto.ogg",      "Varnel - Te Deum.ogg",
    "Vennick - Requiem - Dies irae.ogg", "Vennick - Turkish March.ogg", "Strauven - Canon in D Major.ogg",
};

}  // namespace

std::shared_ptr<MusicBox> MusicBox::get_instance() {
    if (!_instance) _instance = lang::make<MusicBox>();
    return _instance;
}

void MusicBox::destroyInstance() {
    _instance = nullptr;
}

MusicBox::MusicBox(bool loadDefaults) {
    if (loadDefaults) {
        for (const char* track : TRACKS) addToPlaylist(std::string(MUSIC_FOLDER) + track);
    }
    setMode(Modes::single);
}

double MusicBox::set_volume(double value) {
    return volume = std::min(value, 1.0);
}

void MusicBox::setMode(Modes mode) {
    _mode = mode;
}

bool MusicBox::addToPlaylist(const std::string& track) {
    if (!_playList) _playList.emplace();
    if (std::find(_playList->begin(), _playList->end(), track) != _playList->end()) return false;
    _playList->push_back(track);
    return true;
}

void MusicBox::play(const std::string& track) {
    // Returning before anything is recorded keeps a refused track from counting as current, so a
    // later playTrack can still start it.
    if (!Reg::soundEnabled || !musicEnabled) return;
    arc::ArcG::sound->playMusic(track, volume, _mode == Modes::loop);
    currentTrack = track;
    const auto& list = get_playList();
    auto        position = std::find(list.begin(), list.end(), track);
    // The third entry gives 3; 0 is left free to mean a track outside the list.
    currentTrackNum = position == list.end() ? 0 : static_cast<int>(position - list.begin()) + 1;
    auto& music = arc::ArcG::sound->music;
    // The engine's music outlives this box (a fresh start forgets the box, not the music): once the box is gone,
    // the end of its track calls nothing.
    if (music && !music->onComplete) music->onComplete = arc::ArcSound::Callback::bind(this, &MusicBox::handleTrackEnd);
}

void MusicBox::playTrack(const std::string& track, bool force) {
    // A game reset destroys the engine's music: the track it played is no longer playing.
    if (!arc::ArcG::sound->music) currentTrack.clear();
    if (force || track != currentTrack) play(track);
}

void MusicBox::playCurrentTrack() {
    // Position 0 and any position past the end play nothing. Testing for at least 1 first also
    // keeps the cast from seeing a negative number.
    if (currentTrackNum >= 1 && static_cast<size_t>(currentTrackNum) <= length()) {
        play(get_playList()[static_cast<size_t>(currentTrackNum) - 1]);
    }
}

void MusicBox::playFromBeginning() {
    if (length() > 0) play(get_playList().front());
}

void MusicBox::playNextTrack() {
    // With six tracks, 5 goes to 6, 6 wraps to 1, and 0 (not in the list) goes to 1. An empty list
    // also gives 1, which playCurrentTrack then ignores.
    bool beforeTheLast = currentTrackNum >= 0 && static_cast<size_t>(currentTrackNum) < length();
    currentTrackNum = beforeTheLast ? currentTrackNum + 1 : 1;
    playCurrentTrack();
}

void MusicBox::playPreviousTrack() {
    // With six tracks, 3 goes to 2, while 1 and 0 both wrap to 6. An empty list gives 0, which
    // plays nothing.
    currentTrackNum = currentTrackNum >= 2 ? currentTrackNum - 1 : static_cast<int>(length());
    playCurrentTrack();
}

void MusicBox::playRandomTrack() {
    const auto& list = get_playList();
    // With a single track that is also the current one, the loop below would never end.
    if (list.size() < 2) return;
    // Two equal entries cannot be listed, so some pick differs from the current track.
    std::string picked;
    do {
        picked = list[static_cast<size_t>(arc::ArcG::random->int_(0, static_cast<int>(list.size()) - 1))];
    } while (picked == currentTrack);
    play(picked);
}

void MusicBox::handleTrackEnd() {
    switch (_mode) {
        case Modes::normal:
        case Modes::loopAll:
            playNextTrack();
            break;
        case Modes::single:
            if (arc::ArcG::sound->music) arc::ArcG::sound->music->stop();
            break;
        case Modes::shuffle:
        case Modes::loop:
            break;
    }
}

void MusicBox::stopMusic() {
    if (arc::ArcG::sound->music) arc::ArcG::sound->music->kill();
    // With the name cleared, playTrack starts even the same track again. currentTrackNum stays, so
    // playNextTrack goes on from the old position.
    currentTrack.clear();
}

const std::vector<std::string>& MusicBox::noTracks() {
    // Lives for the whole program, so get_playList can return a reference even while the box has
    // no list.
    static const std::vector<std::string> none;
    return none;
}

}  // namespace game::helpers

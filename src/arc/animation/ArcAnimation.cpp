/*
 * Steps through a list of frame indices by elapsed time. Playing and updating both go through
 * set_curFrame, which settles the position, detects the end, passes the frame index on and reports
 * a finished animation to the controller. Callbacks on that path can destroy the animation, so
 * code that goes on after such a step asks a guard first.
 */
#include "arc/animation/ArcAnimation.h"

#include "arc/ArcG.h"
#include "arc/animation/ArcAnimationController.h"
#include "arc/math/ArcRandom.h"
#include "lang/CallOut.h"

namespace arc {

void ArcAnimation::construct(ArcAnimationController* parent, std::optional<std::string> name, Frames frames,
                             int frameRate, bool looped, bool flipX, bool flipY) {
    ArcBaseAnimation::construct(parent, std::move(name));
    set_frameRate(frameRate);
    this->frames = std::move(frames);
    this->looped = looped;
    this->flipX = flipX;
    this->flipY = flipY;
}

int ArcAnimation::set_frameRate(int value) {
    delay = 0;
    _frameRate = value;
    // A rate of 10 gives 0.1 seconds per entry; a delay left at 0 makes update return at once.
    if (value > 0) delay = 1.0 / value;
    return value;
}

int ArcAnimation::set_curFrame(int position) {
    int last = get_numFrames() - 1;
    // Counts along the playing direction, so one test finds the end both ways. Reversed with 4
    // entries, position -1 counts as 4, which is past the last 3, and a non-looping animation ends
    // at position 0.
    int counted = reversed ? last - position : position;
    if (last < 0) {
        // An empty sequence has no entry to show: it stays at position 0.
        _curFrame = 0;
    } else if (counted < 0) {
        _curFrame = ArcG::random->int_(0, last);
    } else if (!looped && counted > last) {
        finished = true;
        _curFrame = reversed ? 0 : last;
    } else {
        _curFrame = position;
    }
    bool inside = _curFrame >= 0 && _curFrame <= last;
    // The frame callback may end the sprite, and with it this animation.
    lang::CallOut guard(*this);
    // A looping sequence keeps a position outside the list, and an empty one has no entry at 0;
    // both show index 0 instead of reading beyond the list.
    set_curIndex(inside ? (*frames)[static_cast<size_t>(_curFrame)] : 0);
    if (guard.destroyed()) return position;
    if (finished && parent != nullptr) parent->fireFinishCallback(name);
    return position;
}

void ArcAnimation::play(bool force, bool reversed, int frame) {
    if (!force && !finished && this->reversed == reversed) {
        paused = false;
        finished = false;
        return;
    }
    // Set before the position, since set_curFrame counts with it.
    this->reversed = reversed;
    paused = false;
    _frameTimer = 0;
    finished = delay == 0;
    int           last = get_numFrames() - 1;
    lang::CallOut guard(*this);
    if (frame < 0) {
        set_curFrame(last > 0 ? ArcG::random->int_(0, last) : 0);
    } else {
        if (frame > last) frame = last;
        // Reversed with 4 entries, a start of 1 becomes position 2.
        set_curFrame(reversed ? last - frame : frame);
    }
    if (guard.destroyed()) return;
    if (finished && parent != nullptr) parent->fireFinishCallback(name);
}

void ArcAnimation::restart() {
    play(true, reversed, 0);
}

void ArcAnimation::stop() {
    finished = true;
    paused = true;
}

void ArcAnimation::pause() {
    paused = true;
}

void ArcAnimation::resume() {
    paused = false;
}

void ArcAnimation::finish() {
    // Stopping first sets finished, which is what makes set_curFrame report the end.
    stop();
    set_curFrame(reversed ? 0 : get_numFrames() - 1);
}

void ArcAnimation::reset() {
    stop();
    set_curFrame(reversed ? get_numFrames() - 1 : 0);
}

void ArcAnimation::reverse() {
    reversed = !reversed;
    // Passes the early return in play without force, because finished is still true here.
    if (finished) play(false, reversed, 0);
}

void ArcAnimation::update(double elapsed) {
    if (delay == 0 || finished || paused) return;
    _frameTimer += elapsed;
    if (!(_frameTimer > delay)) return;
    // Each step may call the callbacks, which may end the sprite, and with it this animation.
    lang::CallOut guard(*this);
    // One long update can take several steps: with a delay of 0.1, an elapsed 0.25 makes two and
    // leaves about 0.05 for the next call.
    while (_frameTimer > delay && !finished) {
        _frameTimer -= delay;
        int last = get_numFrames() - 1;
        if (reversed) {
            // Without looping, the step from position 0 gives -1, which set_curFrame turns into
            // the end.
            set_curFrame(looped && _curFrame == 0 ? last : _curFrame - 1);
        } else {
            set_curFrame(looped && _curFrame == last ? 0 : _curFrame + 1);
        }
        if (guard.destroyed()) return;
    }
}

// The copy shares the frame list but not the progress: it begins stopped, forwards and at position
// 0.
std::shared_ptr<ArcBaseAnimation> ArcAnimation::clone(ArcAnimationController* parent) {
    return lang::make<ArcAnimation>(parent, name, frames, _frameRate, looped, flipX, flipY);
}

void ArcAnimation::onDestroy() {
    frames = nullptr;
    name.reset();
    ArcBaseAnimation::onDestroy();
}

}  // namespace arc

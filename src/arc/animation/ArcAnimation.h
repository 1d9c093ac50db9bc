#pragma once

#include <memory>
#include <vector>

#include "arc/animation/ArcBaseAnimation.h"

namespace arc {

/// A named sequence of frame indices played at a frame rate, forwards or backwards, once or looping, with its own
/// mirroring. The frame list is shared, never copied: whoever holds the same list sees every change to it.
///
/// States by (finished, paused): stopped (true, true) after construction, `stop`, `finish` and `reset`; running
/// (false, false); paused (false, true); ended (true, false) after running past the end of a non-looping
/// sequence. Only a running animation advances. Ends are reported through the controller's finish callback each
/// time a position is set on a finished animation.
class ArcAnimation : public ArcBaseAnimation {
public:
    static constexpr const char* CLASS_NAME = "arc.animation.ArcAnimation";
    using Frames = std::shared_ptr<std::vector<int>>;

protected:
    friend struct lang::MakeAccess;
    void construct(ArcAnimationController* parent, std::optional<std::string> name, Frames frames, int frameRate = 0,
                   bool looped = true, bool flipX = false, bool flipY = false);

public:
    /// Frames per second; 0 or below never advances and ends at once when played.
    int get_frameRate() const { return _frameRate; }
    int set_frameRate(int value);
    int get_curFrame() const { return _curFrame; }
    /// Shows the entry at that position (counted from the start also when reversed); past the end of a
    /// non-looping sequence it finishes instead, before the start it picks a random entry. Returns the argument.
    int set_curFrame(int position);
    int get_numFrames() const { return frames ? static_cast<int>(frames->size()) : 0; }

    /// Without `force`, a running or paused animation in the same direction only resumes; otherwise it starts
    /// over from `frame` (a negative start picks a random entry; reversed, the start counts from the end).
    void play(bool force = false, bool reversed = false, int frame = 0);
    void restart();
    void stop();
    void pause();
    /// Clears `paused` only: a stopped or ended animation stays still.
    void resume();
    /// Stops on the last entry (the first when reversed) and reports the end.
    void finish();
    /// Stops on the first entry (the last when reversed) and reports the end.
    void reset();
    /// Turns the direction; a finished animation plays again in the new direction.
    void reverse();

    void                              update(double elapsed) override;
    std::shared_ptr<ArcBaseAnimation> clone(ArcAnimationController* parent) override;
    void                              onDestroy() override;

    /// Seconds one entry is shown.
    double delay = 0;
    bool   finished = true;
    bool   paused = true;
    bool   looped = true;
    bool   reversed = false;
    bool   flipX = false;
    bool   flipY = false;
    Frames frames;
    /// Seconds gathered since the last step.
    double get_frameTimer() const { return _frameTimer; }

private:
    double _frameTimer = 0;
    int    _frameRate = 0;
    int    _curFrame = 0;
};

}  // namespace arc

#pragma once

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "arc/animation/ArcAnimation.h"
#include "arc/util/IArcDestroyable.h"
#include "lang/Callback.h"
#include "lang/Object.h"
#include "lang/Shared.h"

namespace arc {

class ArcFrame;
class ArcFramesCollection;
class ArcPrerotatedAnimation;
class IArcAnimatedSprite;

/// A sprite's animations by name: plays one at a time, shows frames of the sprite's collection by index or by
/// name, and reports every frame shown (`callback`) and every animation end (`finishCallback`). For a baked
/// rotation sheet it keeps one prerotated animation that follows the sprite's angle while no animation is current.
///
/// Names that are not found are never errors: the operation does nothing. The adding operations filter out
/// indices at or above the sprite's frame count and add nothing when none is left; they never play.
class ArcAnimationController : public lang::Object, public IArcDestroyable {
public:
    static constexpr const char* CLASS_NAME = "arc.animation.ArcAnimationController";
    using Name = std::optional<std::string>;
    using Frames = ArcAnimation::Frames;
    /// (animation name or null, position in the animation or the frame index, frame index).
    using Callback = lang::Callback<void(const Name&, int, int)>;
    using FinishCallback = lang::Callback<void(const Name&)>;
    using AnimationMap = std::unordered_map<std::string, lang::Shared<ArcAnimation>>;

protected:
    friend struct lang::MakeAccess;
    /// `sprite` owns the controller and outlives it; `frameIndex` is the index the sprite shows by it (-1: none).
    void construct(IArcAnimatedSprite* sprite, int frameIndex = -1);

public:
    void onDestroy() override;
    /// Destroys the named animations; the frame shown and the prerotated animation stay.
    void clearAnimations();
    void clearPrerotated();
    void destroyAnimations();
    /// Replaces every animation by a prerotated one for the sprite's baked rotation step.
    void createPrerotated(ArcAnimationController* owner = nullptr);
    /// The other controller's animations (sharing their frame lists), its current animation by name from its start,
    /// and its frame index.
    ArcAnimationController& copyFrom(ArcAnimationController& other);
    /// Hands the named animations out and leaves the controller with none, so that clearing them (a sprite taking
    /// new frames) destroys nothing; `restoreAnimations` gives them back.
    AnimationMap takeAnimations();
    /// Replaces the controller's named animations by the ones given, without destroying the replaced ones.
    void restoreAnimations(AnimationMap animations);

    // adding; the four options are frame rate, looped, flip x, flip y
    /// Keeps the caller's list itself when no index is dropped, else a filtered copy.
    void add(const std::string& name, Frames frames, int frameRate = 30, bool looped = true, bool flipX = false,
             bool flipY = false);
    void add(const std::string& name, std::initializer_list<int> frames, int frameRate = 30, bool looped = true,
             bool flipX = false, bool flipY = false);
    /// Frames whose names are prefix + a number equal to each index + postfix ("run0003.png" matches 3).
    void addByIndices(const std::string& name, const std::string& prefix, const std::vector<int>& indices,
                      const std::string& postfix, int frameRate = 30, bool looped = true, bool flipX = false,
                      bool flipY = false);
    /// Frames named exactly prefix + text + postfix.
    void addByStringIndices(const std::string& name, const std::string& prefix, const std::vector<std::string>& indices,
                            const std::string& postfix, int frameRate = 30, bool looped = true, bool flipX = false,
                            bool flipY = false);
    void addByNames(const std::string& name, const std::vector<std::string>& frameNames, int frameRate = 30,
                    bool looped = true, bool flipX = false, bool flipY = false);
    /// Frames whose names start with the prefix, in the order of the number after it.
    void addByPrefix(const std::string& name, const std::string& prefix, int frameRate = 30, bool looped = true,
                     bool flipX = false, bool flipY = false);
    /// Extends an existing animation's list in place (every sharer sees it).
    void append(const std::string& name, const std::vector<int>& frames);
    void appendByIndices(const std::string& name, const std::string& prefix, const std::vector<int>& indices,
                         const std::string& postfix);
    void appendByStringIndices(const std::string& name, const std::string& prefix,
                               const std::vector<std::string>& indices, const std::string& postfix);
    void appendByNames(const std::string& name, const std::vector<std::string>& frameNames);
    void appendByPrefix(const std::string& name, const std::string& prefix);
    /// Removes and destroys the animation; the current animation is cleared when it is the one removed.
    void                          remove(const std::string& name);
    std::shared_ptr<ArcAnimation> getByName(const std::string& name) const;

    // index builders
    void byIndicesHelper(std::vector<int>& target, const std::string& prefix, const std::vector<int>& indices,
                         const std::string& postfix) const;
    void byStringIndicesHelper(std::vector<int>& target, const std::string& prefix,
                               const std::vector<std::string>& indices, const std::string& postfix) const;
    void byNamesHelper(std::vector<int>& target, const std::vector<std::string>& frameNames) const;
    void byPrefixHelper(std::vector<int>& target, std::vector<std::shared_ptr<ArcFrame>>& found,
                        const std::string& prefix) const;
    void findByPrefix(std::vector<std::shared_ptr<ArcFrame>>& result, const std::string& prefix) const;
    /// The first frame whose name is prefix + a number equal to index + postfix, or -1.
    int findSpriteFrame(const std::string& prefix, int index, const std::string& postfix) const;

    // playing
    /// Null stops and clears the current animation; another name stops the current one first; the running
    /// animation's own name only resumes it (unless forced or reversed).
    void play(const Name& name, bool force = false, bool reversed = false, int frame = 0);
    void pause();
    void resume();
    void stop();
    void reset();
    void finish();
    void reverse();
    /// Stops and clears the current animation and shows a random frame.
    void randomFrame();
    void update(double elapsed);

    // frames
    int get_frameIndex() const { return _frameIndex; }
    /// Shows frame index modulo the frame count (-1 shows the sprite's first frame) and runs `callback`; nothing
    /// without frames.
    int  set_frameIndex(int index);
    int  getFrameIndex(const std::shared_ptr<ArcFrame>& frame) const;
    Name get_frameName() const;
    /// Shows the frame of that name, stopping the current animation; an unknown name changes nothing.
    Name set_frameName(const Name& name);
    int  get_frames() const;

    // the current animation
    const std::shared_ptr<ArcAnimation>& get_curAnim() const { return _curAnim; }
    /// Plays the animation (without showing its start frame yet) and makes it current.
    std::shared_ptr<ArcAnimation> set_curAnim(std::shared_ptr<ArcAnimation> animation);
    Name                          get_name() const;
    Name                          set_name(const Name& name);
    bool                          get_paused() const;
    bool                          set_paused(bool value);
    /// True without a current animation.
    bool                                           get_finished() const;
    bool                                           set_finished(bool value);
    const std::shared_ptr<ArcPrerotatedAnimation>& get_prerotated() const { return _prerotated; }

    // callbacks; either may destroy or drop the sprite, and with it this controller and its animations
    void fireCallback();
    /// Takes the name by value: the finishing animation's own name goes when the callback destroys it.
    void fireFinishCallback(Name name);

    Callback       callback;
    FinishCallback finishCallback;

private:
    std::shared_ptr<ArcFramesCollection> collection() const;
    void addList(const std::string& name, std::vector<int> list, int frameRate, bool looped, bool flipX, bool flipY);
    /// Puts the animation into the table under the name; a replaced one that is not playing is destroyed.
    void store(const std::string& name, std::shared_ptr<ArcAnimation> animation);

    int _frameIndex = -1;
    // A call that may end the sprite holds this controller and stops once the sprite's end has destroyed it.
    // The sprite owns this controller, and its destroy or destructor destroys it, which clears this.
    IArcAnimatedSprite*                  _sprite = nullptr;
    lang::Shared<ArcAnimation>           _curAnim;
    AnimationMap                         _animations;
    lang::Shared<ArcPrerotatedAnimation> _prerotated;
};

}  // namespace arc

/*
 * Holds a sprite's animations by name, plays one of them at a time and puts frames on the sprite.
 * The adders turn names, prefixes or numbers into positions in the sprite's frames collection, and
 * store places the finished animation in the table. From there play makes it current and update
 * advances it; with no current animation, update lets a prerotated one follow the sprite's angle
 * instead. Setting a frame index fires the user's callback, which may destroy the sprite and this
 * controller, so methods that touch members after such a call check a guard first.
 */
#include "arc/animation/ArcAnimationController.h"

#include <algorithm>
#include <utility>

#include "arc/ArcG.h"
#include "arc/animation/ArcPrerotatedAnimation.h"
#include "arc/animation/IArcAnimatedSprite.h"
#include "arc/graphics/frames/ArcFrame.h"
#include "arc/graphics/frames/ArcFramesCollection.h"
#include "arc/math/ArcRandom.h"
#include "arc/util/ArcDestroyUtil.h"
#include "lang/CallOut.h"
#include "lang/Num.h"

namespace arc {

// The index is only noted here; nothing is put on the sprite until set_frameIndex runs.
void ArcAnimationController::construct(IArcAnimatedSprite* sprite, int frameIndex) {
    _frameIndex = frameIndex;
    _sprite = sprite;
}

void ArcAnimationController::onDestroy() {
    // Also one that left the table while it played: no animation of this controller outlives it undestroyed.
    if (_curAnim && _curAnim->parent == this) _curAnim->destroy();
    destroyAnimations();
    _animations.clear();
    callback = nullptr;
    // From here collection answers null, so set_frameIndex and the adders that look frames up
    // return early.
    _sprite = nullptr;
}

// The frame index is not reset, only the animations and the choice of the current one.
void ArcAnimationController::clearAnimations() {
    for (auto& [name, animation] : _animations) animation->destroy();
    _animations.clear();
    _curAnim = nullptr;
}

void ArcAnimationController::clearPrerotated() {
    _prerotated = ArcDestroyUtil::destroy(_prerotated);
}

void ArcAnimationController::destroyAnimations() {
    clearAnimations();
    clearPrerotated();
}

void ArcAnimationController::createPrerotated(ArcAnimationController* owner) {
    if (owner == nullptr) owner = this;
    // Runs even when the next test gives up, so the old animations are gone in either case. It
    // also clears the current animation, which update would otherwise prefer to the prerotated
    // one.
    destroyAnimations();
    if (_sprite == nullptr || owner->_sprite == nullptr) return;
    // The baked angle and the parent come from the owner, but the angle to show comes from this
    // controller's own sprite.
    _prerotated = lang::make<ArcPrerotatedAnimation>(owner, owner->_sprite->get_bakedRotationAngle());
    _prerotated->set_angle(_sprite->get_angle());
}

ArcAnimationController& ArcAnimationController::copyFrom(ArcAnimationController& other) {
    destroyAnimations();
    for (const auto& [name, animation] : other._animations) {
        // add drops indices this sprite does not have and skips an animation with none left, so
        // the name set below may be unknown here and then changes nothing. When no index is
        // dropped, both controllers share one frame list, and appending through one shows in the
        // other.
        add(name, animation->frames, animation->get_frameRate(), animation->looped, animation->flipX, animation->flipY);
    }
    if (other._prerotated) createPrerotated();
    // Playing and showing call the callbacks, which may end this sprite or the other.
    lang::CallOut guard(*this);
    lang::CallOut source(other);
    if (auto name = other.get_name()) set_name(name);
    if (guard.destroyed() || source.destroyed()) return *this;
    set_frameIndex(other._frameIndex);
    return *this;
}

// Hands the table over without destroying anything. The current animation is not touched and can
// play on while the table is empty.
ArcAnimationController::AnimationMap ArcAnimationController::takeAnimations() {
    return std::exchange(_animations, {});
}

// Expects the table to be empty, as takeAnimations leaves it: entries present now are replaced
// without being destroyed.
void ArcAnimationController::restoreAnimations(AnimationMap animations) {
    _animations = std::move(animations);
}

// adding

std::shared_ptr<ArcFramesCollection> ArcAnimationController::collection() const {
    return _sprite != nullptr ? _sprite->get_frames() : nullptr;
}

void ArcAnimationController::add(const std::string& name, Frames frames, int frameRate, bool looped, bool flipX,
                                 bool flipY) {
    if (_sprite == nullptr || !frames) return;
    int    numFrames = _sprite->get_numFrames();
    Frames list = frames;
    // Goes from the back, so erasing an entry does not shift those still to be checked, and
    // position i means the same entry in the copy as in the caller's list. With 4 frames, the list
    // 0, 5, 2 becomes 0, 2.
    for (int i = static_cast<int>(frames->size()) - 1; i >= 0; --i) {
        if ((*frames)[static_cast<size_t>(i)] < numFrames) continue;
        // The caller's list is never changed: the first index to drop makes a copy.
        if (list == frames) list = std::make_shared<std::vector<int>>(*frames);
        list->erase(list->begin() + i);
    }
    // Nothing is stored for an empty result, so an earlier animation of the same name stays in
    // place.
    if (list->empty()) return;
    store(name, lang::make<ArcAnimation>(this, name, list, frameRate, looped, flipX, flipY));
}

void ArcAnimationController::add(const std::string& name, std::initializer_list<int> frames, int frameRate, bool looped,
                                 bool flipX, bool flipY) {
    add(name, std::make_shared<std::vector<int>>(frames), frameRate, looped, flipX, flipY);
}

// Does not check the indices against the frame count: the callers here take them from the sprite's
// frames collection. An empty list leaves an earlier animation of that name as it was.
void ArcAnimationController::addList(const std::string& name, std::vector<int> list, int frameRate, bool looped,
                                     bool flipX, bool flipY) {
    if (list.empty()) return;
    store(name, lang::make<ArcAnimation>(this, name, std::make_shared<std::vector<int>>(std::move(list)), frameRate,
                                         looped, flipX, flipY));
}

void ArcAnimationController::store(const std::string& name, std::shared_ptr<ArcAnimation> animation) {
    // Indexing creates a null slot for a new name, hence the null test below. A replaced animation
    // that is current stays held by _curAnim and plays on with its old frames.
    std::shared_ptr<ArcAnimation>& slot = _animations[name];
    // A replaced animation that still plays is destroyed with the current one; any other has ended here.
    if (slot && slot != _curAnim) slot->destroy();
    slot = std::move(animation);
}

// The indices are numbers compared with the part of the frame name between prefix and postfix.
// Those without a matching frame are left out, and the others keep the order given.
void ArcAnimationController::addByIndices(const std::string& name, const std::string& prefix,
                                          const std::vector<int>& indices, const std::string& postfix, int frameRate,
                                          bool looped, bool flipX, bool flipY) {
    if (!collection()) return;
    std::vector<int> list;
    byIndicesHelper(list, prefix, indices, postfix);
    addList(name, std::move(list), frameRate, looped, flipX, flipY);
}

// Here each index is text put between prefix and postfix to form the exact frame name, so "1" and
// "01" ask for different frames.
void ArcAnimationController::addByStringIndices(const std::string& name, const std::string& prefix,
                                                const std::vector<std::string>& indices, const std::string& postfix,
                                                int frameRate, bool looped, bool flipX, bool flipY) {
    if (!collection()) return;
    std::vector<int> list;
    byStringIndicesHelper(list, prefix, indices, postfix);
    addList(name, std::move(list), frameRate, looped, flipX, flipY);
}

// The sequence follows the order of the given names; a name listed twice is shown twice, and an
// unknown one is left out.
void ArcAnimationController::addByNames(const std::string& name, const std::vector<std::string>& frameNames,
                                        int frameRate, bool looped, bool flipX, bool flipY) {
    if (!collection()) return;
    std::vector<int> list;
    byNamesHelper(list, frameNames);
    addList(name, std::move(list), frameRate, looped, flipX, flipY);
}

void ArcAnimationController::addByPrefix(const std::string& name, const std::string& prefix, int frameRate, bool looped,
                                         bool flipX, bool flipY) {
    if (!collection()) return;
    std::vector<std::shared_ptr<ArcFrame>> found;
    findByPrefix(found, prefix);
    // byPrefixHelper reads the first frame found, so it must not be called with none.
    if (found.empty()) return;
    std::vector<int> list;
    byPrefixHelper(list, found, prefix);
    addList(name, std::move(list), frameRate, looped, flipX, flipY);
}

// Grows the animation's list in place, so every holder of that list sees the new entries: clones,
// copies made by copyFrom, and the caller of add when no index was dropped. Indices at or above
// the sprite's frame count are left out.
void ArcAnimationController::append(const std::string& name, const std::vector<int>& frames) {
    auto animation = getByName(name);
    if (!animation || _sprite == nullptr) return;
    int numFrames = _sprite->get_numFrames();
    for (int index : frames) {
        if (index < numFrames) animation->frames->push_back(index);
    }
}

void ArcAnimationController::appendByIndices(const std::string& name, const std::string& prefix,
                                             const std::vector<int>& indices, const std::string& postfix) {
    // When no frame matches, the animation stays as it was, since the helper only pushes what it
    // finds.
    if (auto animation = getByName(name); animation && collection()) {
        byIndicesHelper(*animation->frames, prefix, indices, postfix);
    }
}

void ArcAnimationController::appendByStringIndices(const std::string& name, const std::string& prefix,
                                                   const std::vector<std::string>& indices,
                                                   const std::string&              postfix) {
    // The collection is tested here because the helper uses it without a check.
    if (auto animation = getByName(name); animation && collection()) {
        byStringIndicesHelper(*animation->frames, prefix, indices, postfix);
    }
}

void ArcAnimationController::appendByNames(const std::string& name, const std::vector<std::string>& frameNames) {
    if (auto animation = getByName(name); animation && collection()) byNamesHelper(*animation->frames, frameNames);
}

void ArcAnimationController::appendByPrefix(const std::string& name, const std::string& prefix) {
    auto animation = getByName(name);
    // findByPrefix uses the collection without a check, so this has to come first.
    if (!animation || !collection()) return;
    std::vector<std::shared_ptr<ArcFrame>> found;
    findByPrefix(found, prefix);
    if (!found.empty()) byPrefixHelper(*animation->frames, found, prefix);
}

void ArcAnimationController::remove(const std::string& name) {
    auto found = _animations.find(name);
    if (found == _animations.end()) return;
    // Held locally, because erasing the entry and clearing _curAnim may let go of the last other
    // shares before destroy is called.
    auto animation = found->second;
    _animations.erase(found);
    // A destroyed animation has no frames left to play: it must not stay current.
    if (_curAnim == animation) _curAnim = nullptr;
    animation->destroy();
}

std::shared_ptr<ArcAnimation> ArcAnimationController::getByName(const std::string& name) const {
    auto found = _animations.find(name);
    return found != _animations.end() ? found->second : nullptr;
}

// index builders

void ArcAnimationController::byIndicesHelper(std::vector<int>& target, const std::string& prefix,
                                             const std::vector<int>& indices, const std::string& postfix) const {
    // Each index searches the frames anew, so order and repeats in the list carry over to the
    // target.
    for (int index : indices) {
        int position = findSpriteFrame(prefix, index, postfix);
        if (position != -1) target.push_back(position);
    }
}

void ArcAnimationController::byStringIndicesHelper(std::vector<int>& target, const std::string& prefix,
                                                   const std::vector<std::string>& indices,
                                                   const std::string&              postfix) const {
    auto frames = collection();
    for (const auto& text : indices) {
        // An unknown name is skipped here, so no position for a missing frame gets into the
        // target.
        if (auto frame = frames->getByName(prefix + text + postfix)) target.push_back(frames->getFrameIndex(frame));
    }
}

void ArcAnimationController::byNamesHelper(std::vector<int>& target, const std::vector<std::string>& frameNames) const {
    auto frames = collection();
    for (const auto& name : frameNames) {
        if (auto frame = frames->getByName(name)) target.push_back(frames->getFrameIndex(frame));
    }
}

// Needs at least one found frame. The postfix is taken as everything from the first dot after the
// prefix, measured on the first frame alone, so the frames should have postfixes of equal length.
// For "walk01.png" with the prefix "walk", the dot is at 6 and the postfix length is 10 - 6 = 4;
// without a dot it is 0.
void ArcAnimationController::byPrefixHelper(std::vector<int>& target, std::vector<std::shared_ptr<ArcFrame>>& found,
                                            const std::string& prefix) const {
    const std::string name = found[0]->name.value_or("");
    size_t            dot = name.find('.', prefix.size());
    size_t            postfixLength = dot == std::string::npos ? 0 : name.size() - dot;
    ArcFrame::sort(found, static_cast<int>(prefix.size()), static_cast<int>(postfixLength));
    auto frames = collection();
    // Collected after the sort, so the target follows the sorted order and not that of the
    // collection.
    for (const auto& frame : found) target.push_back(frames->getFrameIndex(frame));
}

void ArcAnimationController::findByPrefix(std::vector<std::shared_ptr<ArcFrame>>& result,
                                          const std::string&                      prefix) const {
    for (const auto& frame : collection()->frames) {
        // Searching backwards from position 0 can match only at the start, which makes this a
        // starts-with test. An empty prefix takes every frame that has a name.
        if (frame->name && frame->name->rfind(prefix, 0) == 0) result.push_back(frame);
    }
}

// Returns the position of the first frame whose name has the prefix, the postfix and the wanted
// number between them, or -1. For "walk12.png" with "walk" and ".png", start is 4 and end is 10 -
// 4 = 6, so the text read is "12".
int ArcAnimationController::findSpriteFrame(const std::string& prefix, int index, const std::string& postfix) const {
    auto frames = collection();
    if (!frames || _sprite == nullptr) return -1;
    // The smaller count keeps the loop inside the collection and the result within what the sprite
    // can show.
    int count = std::min(_sprite->get_numFrames(), frames->get_numFrames());
    for (int j = 0; j < count; ++j) {
        const auto& name = frames->frames[static_cast<size_t>(j)]->name;
        if (!name || name->rfind(prefix, 0) != 0 || name->size() < postfix.size() ||
            name->compare(name->size() - postfix.size(), postfix.size(), postfix) != 0) {
            continue;
        }
        int length = static_cast<int>(name->size());
        int start = std::clamp(static_cast<int>(prefix.size()), 0, length);
        int end = std::clamp(length - static_cast<int>(postfix.size()), 0, length);
        // Prefix and postfix may overlap in a short name: in "aba" with "ab" and "ba", start is 2
        // and end is 1. Swapping keeps the length passed to substr from going negative.
        if (end < start) std::swap(start, end);
        auto number = lang::num::parseInt(std::string_view(*name).substr(start, end - start));
        if (number && *number == index) return j;
    }
    return -1;
}

// playing

void ArcAnimationController::play(const Name& name, bool force, bool reversed, int frame) {
    // No name means no animation: the current one is stopped and let go. An unknown name, in
    // contrast, returns below with the current animation untouched.
    if (!name) {
        if (_curAnim) _curAnim->stop();
        _curAnim = nullptr;
        return;
    }
    auto animation = getByName(*name);
    if (!animation) return;
    // These stay false when no other animation was current, so a mirrored one started first marks
    // the sprite dirty.
    bool oldFlipX = false, oldFlipY = false;
    // An animation of the same name is not stopped: that would set finished, and play without
    // force would then start over instead of going on.
    if (_curAnim && _curAnim->name != name) {
        oldFlipX = _curAnim->flipX;
        oldFlipY = _curAnim->flipY;
        _curAnim->stop();
    }
    // Set before playing, because callbacks fired on the way read the name and position from
    // _curAnim.
    _curAnim = animation;
    lang::CallOut guard(*this);
    animation->play(force, reversed, frame);
    if (guard.destroyed()) return;
    if ((animation->flipX != oldFlipX || animation->flipY != oldFlipY) && _sprite != nullptr) _sprite->set_dirty(true);
}

void ArcAnimationController::pause() {
    if (_curAnim) _curAnim->pause();
}

void ArcAnimationController::resume() {
    if (_curAnim) _curAnim->resume();
}

void ArcAnimationController::stop() {
    if (_curAnim) _curAnim->stop();
}

void ArcAnimationController::reset() {
    if (_curAnim) _curAnim->reset();
}

void ArcAnimationController::finish() {
    if (_curAnim) _curAnim->finish();
}

void ArcAnimationController::reverse() {
    if (_curAnim) _curAnim->reverse();
}

void ArcAnimationController::randomFrame() {
    if (_curAnim) _curAnim->stop();
    // Let go before the frame is set; otherwise the callback would be told the old animation's
    // name and position.
    _curAnim = nullptr;
    if (_sprite == nullptr) return;
    // A sprite without frames is no problem here, since set_frameIndex then ignores the number
    // drawn.
    set_frameIndex(ArcG::random->int_(0, _sprite->get_numFrames() - 1));
}

// A current animation goes first even when it is paused or finished; the prerotated one follows
// the sprite's angle only while there is none.
void ArcAnimationController::update(double elapsed) {
    if (_curAnim) {
        _curAnim->update(elapsed);
    } else if (_prerotated && _sprite != nullptr) {
        _prerotated->set_angle(_sprite->get_angle());
    }
}

// frames

int ArcAnimationController::set_frameIndex(int index) {
    auto frames = collection();
    int  numFrames = _sprite != nullptr ? _sprite->get_numFrames() : 0;
    // Also keeps the remainder below from dividing by zero.
    if (!frames || numFrames <= 0) return _frameIndex;
    // Too large an index wraps: with 4 frames, 6 becomes 2. The remainder keeps the sign in C++,
    // so -1 stays -1, gives the sprite a null frame and is stored as it is.
    index = index % numFrames;
    _sprite->set_frame(index >= 0 ? frames->getByIndex(index) : nullptr);
    _frameIndex = index;
    if (!callback) return _frameIndex;
    // The callback may end the sprite and this controller with it: held for the return.
    lang::CallOut guard(*this);
    fireCallback();
    return _frameIndex;
}

int ArcAnimationController::getFrameIndex(const std::shared_ptr<ArcFrame>& frame) const {
    auto frames = collection();
    return frames ? frames->getFrameIndex(frame) : -1;
}

ArcAnimationController::Name ArcAnimationController::get_frameName() const {
    auto frame = _sprite != nullptr ? _sprite->get_frame() : nullptr;
    return frame ? frame->name : std::nullopt;
}

ArcAnimationController::Name ArcAnimationController::set_frameName(const Name& name) {
    auto frames = collection();
    if (!frames || !name) return name;
    auto frame = frames->getByName(*name);
    if (!frame) return name;
    // Done only once the frame is known to exist, so an unknown name does not disturb what is
    // playing. A current animation left running would soon step away from the chosen frame.
    if (_curAnim) {
        _curAnim->stop();
        _curAnim = nullptr;
    }
    set_frameIndex(frames->getFrameIndex(frame));
    return name;
}

int ArcAnimationController::get_frames() const {
    return _sprite != nullptr ? _sprite->get_numFrames() : 0;
}

// the current animation

std::shared_ptr<ArcAnimation> ArcAnimationController::set_curAnim(std::shared_ptr<ArcAnimation> animation) {
    if (animation != _curAnim) {
        if (_curAnim) _curAnim->stop();
        lang::CallOut guard(*this);
        if (animation) animation->play();
        // Storing the animation now would give a destroyed controller a current one again.
        if (guard.destroyed()) return animation;
    }
    _curAnim = animation;
    return animation;
}

ArcAnimationController::Name ArcAnimationController::get_name() const {
    return _curAnim ? _curAnim->name : std::nullopt;
}

ArcAnimationController::Name ArcAnimationController::set_name(const Name& name) {
    play(name);
    return name;
}

bool ArcAnimationController::get_paused() const {
    return _curAnim ? _curAnim->paused : false;
}

bool ArcAnimationController::set_paused(bool value) {
    if (_curAnim) {
        if (value) {
            _curAnim->pause();
        } else {
            _curAnim->resume();
        }
    }
    return value;
}

bool ArcAnimationController::get_finished() const {
    // Without a current animation the answer is finished, while get_paused answers false.
    return _curAnim ? _curAnim->finished : true;
}

bool ArcAnimationController::set_finished(bool value) {
    // Only true has an effect: false does not start a finished animation again.
    if (value && _curAnim) _curAnim->finish();
    return value;
}

// callbacks

void ArcAnimationController::fireCallback() {
    if (!callback) return;
    // Passes the animation name, the position in its sequence and the sprite's frame index. "walk"
    // at position 1 showing frame 5 gives "walk", 1, 5; with no animation and frame 3, it gives no
    // name, 3, 3.
    callback(_curAnim ? _curAnim->name : std::nullopt, _curAnim ? _curAnim->get_curFrame() : _frameIndex, _frameIndex);
}

// Reached from an animation's set_curFrame and play, both of which pass their own name, so it need
// not be the current animation's.
void ArcAnimationController::fireFinishCallback(Name name) {
    if (finishCallback) finishCallback(name);
}

}  // namespace arc

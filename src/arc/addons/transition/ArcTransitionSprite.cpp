/*
 * Runs one tile through a delayed animation. Construction cuts the graphic into frames, builds the
 * animations and shows the full tile; start then stores a target status, and update counts time
 * until onTime applies it. When an "in" or "out" animation ends, the finish callback moves the
 * tile on to its resting status.
 */
#include "arc/addons/transition/ArcTransitionSprite.h"

#include <memory>
#include <vector>

#include "arc/addons/transition/TransitionGraphics.h"
#include "arc/animation/ArcAnimationController.h"
#include "arc/graphics/ArcGraphic.h"
#include "lang/Class.h"

namespace arc {

void ArcTransitionSprite::construct(double x, double y, double delay, const ArcGraphicSource& graphic, int tileWidth,
                                    int tileHeight, int frameRate) {
    _newStatus = TransitionStatus::NONE;
    status = TransitionStatus::IN;
    _starting = true;
    _finished = false;
    ArcSprite::construct(x, y);
    ArcGraphicSource source = graphic;
    if (source.isNull()) {
        source = ArcGraphic::fromClass(&lang::Class::of<GraphicTransTileDiamond>());
        tileWidth = 32;
        tileHeight = 32;
    }
    _delay = delay;
    loadGraphic(source, true, tileWidth, tileHeight);
    if (const auto& loaded = get_graphic()) {
        loaded->persist = true;
        loaded->set_destroyOnNoUse(false);
    }
    const int n = get_numFrames();
    auto      in = std::make_shared<std::vector<int>>();
    // The first and last frames are kept for "empty" and "full", and the ones between do the
    // moving. With 5 frames, "in" plays 1, 2, 3, "out" plays 3, 2, 1, "empty" shows 0 and "full"
    // shows 4.
    for (int i = 1; i <= n - 2; ++i) in->push_back(i);
    auto out = std::make_shared<std::vector<int>>(in->rbegin(), in->rend());
    animation->add("empty", {0}, 0, false);
    animation->add("in", in, frameRate, false);
    animation->add("full", {n - 1}, 0, false);
    animation->add("out", out, frameRate, false);
    setStatus(TransitionStatus::FULL);
}

void ArcTransitionSprite::start(int newStatus) {
    _starting = true;
    _finished = false;
    _count = 0;
    _newStatus = newStatus;
}

void ArcTransitionSprite::setStatus(int newStatus) {
    if (newStatus < TransitionStatus::NONE || newStatus > TransitionStatus::FULL) newStatus = TransitionStatus::OUT;
    // Indexed by status plus one, because the lowest status, NONE, lies one below zero; NONE and
    // EMPTY share a picture.
    static const char* const NAMES[] = {"empty", "in", "out", "empty", "full"};
    animation->play(std::string(NAMES[newStatus + 1]));
    animation->finishCallback = ArcAnimationController::FinishCallback::bind(this, &ArcTransitionSprite::onFinishAnim);
    status = newStatus;
}

void ArcTransitionSprite::onTime() {
    _starting = false;
    _count = 0;
    setStatus(_newStatus);
    _newStatus = TransitionStatus::NONE;
}

void ArcTransitionSprite::onFinishAnim(const std::optional<std::string>&) {
    // Set before the resting animation plays, so that one's own finish changes nothing; start
    // clears it for the next run.
    if (_finished) return;
    _finished = true;
    if (status == TransitionStatus::IN) {
        setStatus(TransitionStatus::FULL);
    } else if (status == TransitionStatus::OUT) {
        setStatus(TransitionStatus::EMPTY);
    }
}

void ArcTransitionSprite::update(double elapsed) {
    ArcSprite::update(elapsed);
    if (!_starting) return;
    _count += elapsed;
    if (_count >= _delay) onTime();
}

}  // namespace arc

/*
 * Runs a launched particle's life: an update advances its age, then either kills it or applies its
 * active ranges, before the sprite's own update. Colour is recomputed from the fraction of life
 * passed; the other ranges add increments to the current value, so the start value must be set at
 * launch. The point ranges hold pooled points from construction to destruction.
 */
#include "arc/effects/particles/ArcParticle.h"

#include "arc/util/ArcDestroyUtil.h"
#include "lang/Num.h"

namespace arc {

namespace {

void pointRange(ArcRange<ArcPoint*>& range, double start, double end) {
    range.start = ArcPoint::get(start, start);
    range.end = ArcPoint::get(end, end);
    range.active = true;
}

void putPointRange(ArcRange<ArcPoint*>& range) {
    range.start = ArcDestroyUtil::put(range.start);
    range.end = ArcDestroyUtil::put(range.end);
}

/// Adds (end - start) x delta to a point through its setters, x then y.
void stepPoint(ArcPoint* target, const ArcRange<ArcPoint*>& range, double delta) {
    target->set_x(target->get_x() + (range.end->get_x() - range.start->get_x()) * delta);
    target->set_y(target->get_y() + (range.end->get_y() - range.start->get_y()) * delta);
}

}  // namespace

void ArcParticle::construct() {
    ArcSprite::construct();
    pointRange(velocityRange, 0, 0);
    pointRange(scaleRange, 1, 1);
    pointRange(dragRange, 0, 0);
    pointRange(accelerationRange, 0, 0);
    set_exists(false);
}

void ArcParticle::update(double elapsed) {
    if (age < lifespan) age += elapsed;
    // A lifespan of 0 never expires, although age 0 already reaches it. The killing update applies
    // no step: with lifespan 1 and updates of 0.25, alpha going from 1 to 0 stops at 0.25.
    if (age >= lifespan && lifespan != 0) {
        kill();
    } else if (lifespan > 0) {
        _delta = elapsed / lifespan;
        percent = age / lifespan;
        applyRanges();
    }
    ArcSprite::update(elapsed);
}

void ArcParticle::applyRanges() {
    if (velocityRange.active) stepPoint(velocity, velocityRange, _delta);
    if (angularVelocityRange.active) {
        angularVelocity += (angularVelocityRange.end - angularVelocityRange.start) * _delta;
    }
    if (scaleRange.active) {
        // Scale changes first, so that the hitbox is computed from the new size.
        stepPoint(scale, scaleRange, _delta);
        if (autoUpdateHitbox) updateHitbox();
    }
    if (alphaRange.active) set_alpha(get_alpha() + (alphaRange.end - alphaRange.start) * _delta);
    if (colorRange.active) applyColor();
    if (dragRange.active) stepPoint(drag, dragRange, _delta);
    if (accelerationRange.active) stepPoint(acceleration, accelerationRange, _delta);
    if (elasticityRange.active) elasticity += (elasticityRange.end - elasticityRange.start) * _delta;
}

void ArcParticle::applyColor() {
    auto channel = [this](int (*get)(ArcColor)) {
        int start = get(colorRange.start), end = get(colorRange.end);
        // From 255 to 0 at percent 0.25 gives 191.25, hence 191.
        return ArcColor::boundChannel(lang::num::toInt((end - start) * percent + start));
    };
    int red = channel(ArcColor::get_red), green = channel(ArcColor::get_green);
    int blue = channel(ArcColor::get_blue), alpha = channel(ArcColor::get_alpha);
    set_color(static_cast<uint32_t>(alpha) << 24 | static_cast<uint32_t>(red) << 16 |
              static_cast<uint32_t>(green) << 8 | static_cast<uint32_t>(blue));
}

// Ranges and lifespan keep their previous values, so the emitter resets first and draws new ones
// afterwards.
void ArcParticle::reset(double x, double y) {
    ArcSprite::reset(x, y);
    age = 0;
    set_visible(true);
}

void ArcParticle::onDestroy() {
    // The ranges own these points, so no update may follow.
    putPointRange(velocityRange);
    putPointRange(scaleRange);
    putPointRange(dragRange);
    putPointRange(accelerationRange);
    ArcSprite::onDestroy();
}

}  // namespace arc

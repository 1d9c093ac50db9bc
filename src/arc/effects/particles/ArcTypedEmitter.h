#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>

#include "arc/ArcG.h"
#include "arc/ArcObject.h"
#include "arc/ArcSprite.h"
#include "arc/animation/ArcAnimation.h"
#include "arc/animation/ArcAnimationController.h"
#include "arc/effects/particles/ArcEmitterMode.h"
#include "arc/effects/particles/ArcParticle.h"
#include "arc/graphics/ArcGraphicSource.h"
#include "arc/group/ArcTypedGroup.h"
#include "arc/math/ArcColor.h"
#include "arc/math/ArcPoint.h"
#include "arc/math/ArcRandom.h"
#include "arc/util/ArcDestroyUtil.h"
#include "arc/util/helpers/ArcBounds.h"
#include "arc/util/helpers/ArcPointRangeBounds.h"
#include "arc/util/helpers/ArcRangeBounds.h"
#include "dais/display/BlendMode.h"
#include "lang/CallOut.h"
#include "lang/Callback.h"
#include "lang/Num.h"

namespace arc {

/// A group of particles with a launch area and the ranges every launched particle draws its lifespan, velocity,
/// rotation, scale, alpha, colour, drag, acceleration and elasticity from. Once started it launches its
/// particles all at once (an explosion) or one at a time every `frequency` seconds; after the last launch it waits
/// for the longest lifespan and then kills itself and its particles. A new emitter does not exist until started.
///
/// Every random number comes from `ArcG::random` in a fixed order (see `emitParticle`), so a seeded generator
/// gives the same launches. T is a sprite type that also derives from `IArcParticle`.
template <class T>
class ArcTypedEmitter : public ArcTypedGroup<T> {
public:
    static constexpr const char* CLASS_NAME = "arc.effects.particles.ArcTypedEmitter";
    using Ptr = std::shared_ptr<T>;
    using ParticleFactory = lang::Callback<Ptr()>;

protected:
    friend struct lang::MakeAccess;
    /// Launch area at (x, y); `size` caps the group (0: no cap).
    void construct(double x_ = 0, double y_ = 0, int size = 0) {
        ArcGroupBase::construct(size);
        x = x_;
        y = y_;
        _point = ArcPoint::get(0, 0);
        this->set_exists(false);
    }

public:
    // the launch area
    void setPosition(double x_ = 0, double y_ = 0) {
        x = x_;
        y = y_;
    }
    void setSize(double width_ = 0, double height_ = 0) {
        width = width_;
        height = height_;
    }
    /// Centres the launch area on the object's midpoint (half the truncated size, rounded down).
    void focusOn(ArcObject* object) {
        object->getMidpoint(_point);
        x = _point->get_x() - (lang::num::toInt(width) >> 1);
        y = _point->get_y() - (lang::num::toInt(height) >> 1);
    }

    // filling
    /// Adds `quantity` new particles, each a plain width x height block of the colour; the cap is not changed.
    ArcTypedEmitter* makeParticles(int width_ = 2, int height_ = 2, uint32_t color_ = 0xFFFFFFFF, int quantity = 50) {
        // The factory may destroy this emitter or make its owner drop it.
        lang::CallOut guard(*this);
        for (int i = 0; i < quantity && particleClass; ++i) {
            Ptr particle = particleClass();
            if (guard.destroyed()) break;
            // A factory whose object has gone makes none.
            if (!particle) continue;
            particle->makeGraphic(width_, height_, color_);
            this->add(particle);
        }
        return this;
    }
    /// Caps the group at `quantity` and adds that many particles showing the graphic (a random frame of it each
    /// with `multiple`).
    ArcTypedEmitter* loadParticles(const ArcGraphicSource& graphics, int quantity = 50, int bakedRotationAngles = 16,
                                   bool multiple = false, bool autoBuffer = false) {
        this->set_maxSize(quantity);
        int totalFrames = 1;
        if (multiple) {
            auto sprite = lang::make<ArcSprite>();
            sprite->loadGraphic(graphics, true);
            totalFrames = sprite->get_numFrames();
            sprite->destroy();
        }
        // The factory may destroy this emitter or make its owner drop it.
        lang::CallOut guard(*this);
        for (int i = 0; i < quantity; ++i) {
            Ptr particle = loadParticle(graphics, quantity, bakedRotationAngles, multiple, autoBuffer, totalFrames);
            if (guard.destroyed()) break;
            if (particle) this->add(particle);
        }
        return this;
    }
    /// One particle for `loadParticles`; null without a particle class.
    Ptr loadParticle(const ArcGraphicSource& graphics, int /*quantity*/, int bakedRotationAngles, bool multiple,
                     bool autoBuffer, int totalFrames) {
        if (!particleClass) return nullptr;
        Ptr particle = particleClass();
        if (!particle) return nullptr;
        int frame = multiple ? ArcG::random->int_(0, totalFrames - 1) : -1;
        if (ArcG::renderBlit && bakedRotationAngles > 0) {
            particle->loadRotatedGraphic(graphics, bakedRotationAngles, frame, false, autoBuffer);
        } else {
            particle->loadGraphic(graphics, multiple);
        }
        if (multiple && particle->animation) particle->animation->set_frameIndex(frame);
        return particle;
    }

    // emitting
    /// Exists and shows again and begins an emission: all at once with `explode`, else one launch per
    /// `frequency` seconds (every update when 0 or less). `quantity` adds to what is left of a running emission
    /// (0: the whole group when exploding, endless otherwise). Does not revive the emitter.
    ArcTypedEmitter* start(bool explode_ = true, double frequency_ = 0.1, int quantity = 0) {
        ArcBasic::set_exists(true);
        ArcBasic::set_visible(true);
        emitting = true;
        _explode = explode_;
        frequency = frequency_;
        _quantity += quantity;
        _counter = 0;
        _timer = 0;
        _waitForKill = false;
        return this;
    }

    /// The emission schedule, then the particles' own update (those launched in this update included).
    void update(double elapsed) override {
        // A launched particle's onEmit may destroy this emitter or make its owner drop it.
        lang::CallOut guard(*this);
        if (emitting) {
            if (_explode) {
                explode();
            } else {
                emitContinuously(elapsed);
            }
            if (guard.destroyed()) return;
        } else if (_waitForKill) {
            _timer += elapsed;
            if (lifespan.max > 0 && _timer > lifespan.max) {
                kill();
                return;
            }
        }
        ArcTypedGroup<T>::update(elapsed);
    }

    /// Launches one particle; null (nothing launched, nothing drawn) when recycling yields none: no particle
    /// class with no dead particle to reuse, or an empty slot or a destroyed particle at the turn of a full capped
    /// group. A particle destroyed meanwhile (in its `onEmit`, say) is never launched again.
    Ptr emitParticle() {
        // The factory may destroy this emitter or make its owner drop it; then nothing is launched.
        using Factory = typename ArcTypedGroup<T>::Factory;
        lang::CallOut guard(*this);
        Ptr particle = this->recycle(nullptr, particleClass ? Factory([this] { return particleClass(); }) : nullptr);
        if (!particle || guard.destroyed()) return nullptr;
        ArcRandom& random = *ArcG::random;
        particle->reset(0, 0);
        copyFlags(*particle);
        if (lifespan.active) particle->lifespan = random.float_(lifespan.min, lifespan.max);
        bool living = particle->lifespan > 0;
        launchVelocity(*particle, random, living);
        angularMotion(*particle, random, living);
        if (angle.active) particle->set_angle(random.float_(angle.start.min, angle.start.max));
        launchScale(*particle, random, living);
        launchAlpha(*particle, random, living);
        launchColor(*particle, random, living);
        launchPoints(drag, particle->dragRange, particle->drag, random, living);
        launchPoints(acceleration, particle->accelerationRange, particle->acceleration, random, living);
        launchElasticity(*particle, random, living);
        particle->set_x(random.float_(x, x + width) - particle->get_width() / 2);
        particle->set_y(random.float_(y, y + height) - particle->get_height() / 2);
        if (ArcAnimationController* made = particle->animation.ifMade(); made && made->get_curAnim()) {
            made->get_curAnim()->restart();
        }
        particle->onEmit();
        return particle;
    }

    // steps of the schedule
    void explode() {
        lang::CallOut guard(*this);
        int           amount = _quantity;
        if (amount <= 0 || amount > this->length) amount = this->length;
        for (int i = 0; i < amount; ++i) {
            emitParticle();
            if (guard.destroyed()) return;
        }
        onFinished();
    }
    /// Launches every `frequency` seconds of time gathered; all launches owed are made, also past the quantity.
    void emitContinuously(double elapsed) {
        if (frequency <= 0) {
            emitParticleContinuously();
            return;
        }
        lang::CallOut guard(*this);
        _timer += elapsed;
        while (_timer > frequency) {
            _timer -= frequency;
            emitParticleContinuously();
            if (guard.destroyed()) return;
        }
    }
    void emitParticleContinuously() {
        lang::CallOut guard(*this);
        emitParticle();
        if (guard.destroyed()) return;
        ++_counter;
        if (_quantity >= 1 && _counter >= _quantity) onFinished();
    }
    /// Ends the emission; the emitter then waits for the longest lifespan before it kills itself.
    void onFinished() {
        emitting = false;
        _waitForKill = true;
        _quantity = 0;
    }

    /// Stops emitting and waiting, then kills every existing particle and the emitter.
    void kill() override {
        emitting = false;
        _waitForKill = false;
        ArcGroupBase::kill();
    }
    /// Releases the range points and destroys every particle; the emitter must not be used again.
    void onDestroy() override {
        velocity.destroy();
        scale.destroy();
        drag.destroy();
        acceleration.destroy();
        _point = ArcDestroyUtil::put(_point);
        blend = std::nullopt;
        ArcGroupBase::onDestroy();
    }

    /// Any side bit in `allowCollisions`.
    bool get_solid() const { return (allowCollisions & ArcObject::ANY) != 0; }
    bool set_solid(bool solid) {
        allowCollisions = solid ? ArcObject::ANY : ArcObject::NONE;
        return solid;
    }

    /// The particle class's default: a new T.
    static Ptr makeParticle() { return lang::make<T>(); }

    int  get_quantity() const { return _quantity; }
    int  get_counter() const { return _counter; }
    bool get_waitForKill() const { return _waitForKill; }

    /// Makes new particles (launch recycling when nothing is dead, filling); null launches nothing.
    ParticleFactory particleClass = makeParticle;
    bool            emitting = false;
    /// Seconds between launches of a continuous emission.
    double                         frequency = 0.1;
    std::optional<dais::BlendMode> blend;
    /// Top-left corner and size of the launch area.
    double         x = 0;
    double         y = 0;
    double         width = 0;
    double         height = 0;
    ArcEmitterMode launchMode = ArcEmitterMode::CIRCLE;
    /// A particle's vertical scale copies its horizontal one.
    bool keepScaleRatio = false;

    // launch settings: the start bounds give the value at launch, the end bounds at the end of life
    /// SQUARE mode only.
    ArcPointRangeBounds velocity{-100, -100, 100, 100};
    /// CIRCLE mode only.
    ArcRangeBounds<double> speed{0, 100};
    /// Start bounds only.
    ArcRangeBounds<double> angularAcceleration{0};
    /// Start bounds only.
    ArcRangeBounds<double> angularDrag{0};
    ArcRangeBounds<double> angularVelocity{0};
    /// Degrees; with `ignoreAngularVelocity` the end bounds give the final rotation.
    ArcRangeBounds<double> angle{0};
    /// The angular velocity comes from `angle` and `lifespan` instead of `angularVelocity`.
    bool ignoreAngularVelocity = false;
    /// CIRCLE mode: degrees, 0 right, 90 down.
    ArcBounds<double> launchAngle{-180, 180};
    /// Seconds; the max also sets how long the emitter waits before it kills itself.
    ArcBounds<double>        lifespan{3, 3};
    ArcPointRangeBounds      scale{1, 1, 1, 1};
    ArcRangeBounds<double>   alpha{1};
    ArcRangeBounds<ArcColor> color{ArcColor(0xFFFFFFFF)};
    ArcPointRangeBounds      drag{0, 0, 0, 0};
    ArcPointRangeBounds      acceleration{0, 0, 0, 0};
    ArcRangeBounds<double>   elasticity{0};
    // given to every launched particle
    bool immovable = false;
    bool autoUpdateHitbox = false;
    int  allowCollisions = ArcObject::NONE;

private:
    void copyFlags(T& particle) const {
        particle.set_blend(blend);
        particle.set_immovable(immovable);
        particle.set_solid(get_solid());
        particle.set_allowCollisions(allowCollisions);
        particle.autoUpdateHitbox = autoUpdateHitbox;
    }

    void launchVelocity(T& particle, ArcRandom& random, bool living) {
        ArcRange<ArcPoint*>& range = particle.velocityRange;
        if (!velocity.active) {
            range.active = false;
            return;
        }
        if (launchMode == ArcEmitterMode::CIRCLE) {
            double degrees = launchAngle.active ? random.float_(launchAngle.min, launchAngle.max) : 0;
            double radians = degrees * M_PI / 180;
            double startSpeed = random.float_(speed.start.min, speed.start.max);
            particle.velocity->set_x(std::cos(radians) * startSpeed);
            particle.velocity->set_y(std::sin(radians) * startSpeed);
            range.start->set(particle.velocity->get_x(), particle.velocity->get_y());
            double endSpeed = random.float_(speed.end.min, speed.end.max);
            range.end->set(std::cos(radians) * endSpeed, std::sin(radians) * endSpeed);
        } else {
            drawPoints(velocity, range, random);
            particle.velocity->set_x(range.start->get_x());
            particle.velocity->set_y(range.start->get_y());
        }
        range.active = living && !range.start->equals(range.end);
    }

    void angularMotion(T& particle, ArcRandom& random, bool living) {
        particle.angularVelocityRange.active = living;
        if (!ignoreAngularVelocity) {
            if (angularAcceleration.active) {
                particle.angularAcceleration =
                    random.float_(angularAcceleration.start.min, angularAcceleration.start.max);
            }
            if (angularVelocity.active) {
                particle.angularVelocityRange.start =
                    random.float_(angularVelocity.start.min, angularVelocity.start.max);
                particle.angularVelocityRange.end = random.float_(angularVelocity.end.min, angularVelocity.end.max);
                particle.angularVelocity = particle.angularVelocityRange.start;
            }
            if (angularDrag.active) particle.angularDrag = random.float_(angularDrag.start.min, angularDrag.start.max);
        } else if (angularVelocity.active) {
            double end = random.float_(angle.end.min, angle.end.max);
            double start = random.float_(angle.start.min, angle.start.max);
            double life = random.float_(lifespan.min, lifespan.max);
            // A zero lifespan would give an infinite (or NaN) spin: the particle does not turn then.
            particle.angularVelocity = life != 0 ? (end - start) / life : 0;
            particle.angularVelocityRange.active = false;
        }
    }

    void launchScale(T& particle, ArcRandom& random, bool living) {
        ArcRange<ArcPoint*>& range = particle.scaleRange;
        if (!scale.active) {
            range.active = false;
            return;
        }
        range.start->set_x(random.float_(scale.start.min->get_x(), scale.start.max->get_x()));
        range.start->set_y(keepScaleRatio ? range.start->get_x()
                                          : random.float_(scale.start.min->get_y(), scale.start.max->get_y()));
        range.end->set_x(random.float_(scale.end.min->get_x(), scale.end.max->get_x()));
        range.end->set_y(keepScaleRatio ? range.end->get_x()
                                        : random.float_(scale.end.min->get_y(), scale.end.max->get_y()));
        range.active = living && !range.start->equals(range.end);
        particle.scale->set_x(range.start->get_x());
        particle.scale->set_y(range.start->get_y());
        if (particle.autoUpdateHitbox) particle.updateHitbox();
    }

    void launchAlpha(T& particle, ArcRandom& random, bool living) {
        ArcRange<double>& range = particle.alphaRange;
        if (!alpha.active) {
            range.active = false;
            return;
        }
        range.start = random.float_(alpha.start.min, alpha.start.max);
        range.end = random.float_(alpha.end.min, alpha.end.max);
        range.active = living && range.start != range.end;
        particle.set_alpha(range.start);
    }

    void launchColor(T& particle, ArcRandom& random, bool living) {
        ArcRange<ArcColor>& range = particle.colorRange;
        if (!color.active) {
            range.active = false;
            return;
        }
        range.start = random.color(color.start.min, color.start.max);
        range.end = random.color(color.end.min, color.end.max);
        range.active = living && int(range.start) != int(range.end);
        particle.set_color(static_cast<uint32_t>(int(range.start)));
    }

    /// Drag and acceleration: four draws into the range, then the particle's point takes the start.
    static void launchPoints(const ArcPointRangeBounds& bounds, ArcRange<ArcPoint*>& range, ArcPoint* target,
                             ArcRandom& random, bool living) {
        if (!bounds.active) {
            range.active = false;
            return;
        }
        drawPoints(bounds, range, random);
        range.active = living && !range.start->equals(range.end);
        target->set_x(range.start->get_x());
        target->set_y(range.start->get_y());
    }

    void launchElasticity(T& particle, ArcRandom& random, bool living) {
        ArcRange<double>& range = particle.elasticityRange;
        if (!elasticity.active) {
            range.active = false;
            return;
        }
        range.start = random.float_(elasticity.start.min, elasticity.start.max);
        range.end = random.float_(elasticity.end.min, elasticity.end.max);
        range.active = living && range.start != range.end;
        particle.elasticity = range.start;
    }

    /// Start x, start y, end x, end y, each drawn between the bounds' coordinates.
    static void drawPoints(const ArcPointRangeBounds& bounds, ArcRange<ArcPoint*>& range, ArcRandom& random) {
        range.start->set_x(random.float_(bounds.start.min->get_x(), bounds.start.max->get_x()));
        range.start->set_y(random.float_(bounds.start.min->get_y(), bounds.start.max->get_y()));
        range.end->set_x(random.float_(bounds.end.min->get_x(), bounds.end.max->get_x()));
        range.end->set_y(random.float_(bounds.end.min->get_y(), bounds.end.max->get_y()));
    }

    int       _quantity = 0;
    bool      _explode = true;
    double    _timer = 0;
    int       _counter = 0;
    ArcPoint* _point = nullptr;
    bool      _waitForKill = false;
};

/// The emitter of the engine's own particles.
using ArcEmitter = ArcTypedEmitter<ArcParticle>;

}  // namespace arc

/*
 * Builds one cover sprite at construction and fades or slides it with a tween on each start. The
 * direction picks both the picture and the driven properties, in two places with the same cases;
 * the picture is not rebuilt by a start, so the signs of the direction must stay as they were at
 * construction. When the tween completes, the base's timer takes over and reports the finish.
 */
#include "arc/addons/transition/TransitionFade.h"

#include <cmath>

#include "arc/ArcG.h"
#include "arc/addons/transition/TransitionData.h"
#include "arc/addons/transition/TransitionGraphics.h"
#include "arc/graphics/ArcGradient.h"
#include "arc/math/ArcPoint.h"
#include "arc/tweens/ArcTween.h"
#include "dais/display/BitmapData.h"
#include "dais/geom/Matrix.h"
#include "lang/Dynamic.h"

namespace arc {

namespace {

// A NaN fails `== 0`, so unconverted it would select a wipe, and failing `> 0` as well it would
// count as a negative direction.
double orZero(double value) {
    return std::isnan(value) ? 0 : value;
}

}  // namespace

void TransitionFade::construct(const std::shared_ptr<TransitionData>& data) {
    TransitionEffect::construct(data);
    back = makeSprite(directionX(), directionY());
    // Keeps the cover on the screen while the camera scrolls.
    back->scrollFactor->set(0, 0);
    add(back);
}

double TransitionFade::directionX() const {
    return data() && data()->direction ? orZero(data()->direction->get_x()) : 0;
}

double TransitionFade::directionY() const {
    return data() && data()->direction ? orZero(data()->direction->get_y()) : 0;
}

std::shared_ptr<ArcSprite> TransitionFade::makeSprite(double dx, double dy) {
    const int      w = ArcG::width;
    const int      h = ArcG::height;
    const uint32_t color = data() ? data()->color : 0xFFFFFFFF;
    auto           sprite = lang::make<ArcSprite>(0, 0);
    if (dx == 0 && dy == 0) {
        sprite->makeGraphic(w, h, color);
    } else if (dx == 0) {
        // Unique: the gradient half is drawn into it, which must not reach a cached solid graphic of that size.
        sprite->makeGraphic(1, h * 2, color, true);
        // For dy > 0 the gradient fills the lower half, rows h to 2h - 1, and the upper half stays
        // solid: the soft edge leads a cover that comes down from above. For dy < 0 the halves
        // trade places.
        auto strip = ArcGradient::createGradientBitmapData(1, h, {color, 0}, 1, dy > 0 ? 90 : 270);
        auto pixels = sprite->get_pixels();
        pixels->copyPixels(*strip, strip->get_rect(), dais::Point(0, dy > 0 ? h : 0));
        sprite->set_pixels(pixels);
        sprite->scale->set(w, 1);
        // Must follow the scale change, so that the hitbox has the stretched size and not the
        // one-pixel thickness.
        sprite->updateHitbox();
    } else if (dy == 0) {
        sprite->makeGraphic(w * 2, 1, color, true);
        auto strip = ArcGradient::createGradientBitmapData(w, 1, {color, 0}, 1, dx > 0 ? 0 : 180);
        auto pixels = sprite->get_pixels();
        pixels->copyPixels(*strip, strip->get_rect(), dais::Point(dx > 0 ? w : 0, 0));
        sprite->set_pixels(pixels);
        sprite->scale->set(1, h);
        sprite->updateHitbox();
    } else {
        // One picture serves all four diagonals: it is solid at the upper left, as a move right
        // and down needs, and the flips turn it for the others.
        sprite->loadGraphic(getGradient());
        sprite->set_flipX(dx < 0);
        sprite->set_flipY(dy < 0);
    }
    return sprite;
}

std::shared_ptr<dais::BitmapData> TransitionFade::getGradient() {
    const int    w = ArcG::width;
    const int    h = ArcG::height;
    auto         gradient = lang::make<GraphicDiagonalGradient>();
    auto         scaled = lang::make<dais::BitmapData>(w * 2, h * 2, true, 0);
    dais::Matrix matrix;
    // Stretches the 128-pixel gradient to twice the game size: for 640 x 480 the factors are 1280
    // / 128 = 10 and 960 / 128 = 7.5.
    matrix.scale(scaled->get_width() / 128.0, scaled->get_height() / 128.0);
    scaled->draw(*gradient, &matrix, nullptr, nullptr, true);
    auto cover = lang::make<dais::BitmapData>(w * 3, h * 3, true, data() ? data()->color : 0xFFFFFFFF);
    // The grey becomes the cover's opacity. It lands at (3w - 2w, 3h - 2h) = (w, h), so the top
    // and left bands keep the plain colour, and their shared corner is the solid part that ends up
    // over the game area.
    cover->copyChannel(
        *scaled, scaled->get_rect(),
        dais::Point(cover->get_width() - scaled->get_width(), cover->get_height() - scaled->get_height()), 1, 8);
    gradient->dispose();
    scaled->dispose();
    return cover;
}

void TransitionFade::setTweenValues(int status, double dx, double dy) {
    const double w = ArcG::width;
    const double h = ArcG::height;
    const double bw = back->get_width();
    const double bh = back->get_height();
    const bool   in = status == TransitionStatus::IN;
    // One axis of a wipe: from off the near side to the solid part over the game area (IN), or back (OUT).
    auto axis = [in](double d, double size, double screen, double farFactor, double& from, double& to) {
        // With a screen of 640 and a straight cover of 1280, d > 0 runs from -1280 to 0 for IN; d
        // < 0 runs from 640 to -640, where the solid right half lies over the screen. OUT takes
        // the same path backwards.
        if (d > 0) {
            from = in ? -size : 0;
            to = in ? 0 : -size;
        } else {
            from = in ? screen : farFactor * size;
            to = in ? farFactor * size : screen;
        }
    };
    // Only the diagonal case sets it again; `start` takes an empty name to mean a single driven
    // property.
    tweenStr2.clear();
    if (dx == 0 && dy == 0) {
        tweenStr = "alpha";
        tweenValStart = in ? 0 : 1;
        tweenValEnd = in ? 1 : 0;
    } else if (dy == 0) {
        tweenStr = "x";
        axis(dx, bw, w, -0.5, tweenValStart, tweenValEnd);
    } else if (dx == 0) {
        tweenStr = "y";
        axis(dy, bh, h, -0.5, tweenValStart, tweenValEnd);
    } else {
        tweenStr = "x";
        tweenStr2 = "y";
        // The diagonal cover is three screens long, so its solid last third reaches the screen at
        // minus two thirds: -1280 for 1920 on a screen of 640.
        axis(dx, bw, w, -2.0 / 3.0, tweenValStart, tweenValEnd);
        axis(dy, bh, h, -2.0 / 3.0, tweenValStart2, tweenValEnd2);
    }
}

// An empty name matches no case and changes nothing; `start` relies on this when there is no
// second property.
void TransitionFade::setCoverValue(const std::string& name, double value) {
    if (name == "alpha") {
        back->set_alpha(value);
    } else if (name == "x") {
        back->set_x(value);
    } else if (name == "y") {
        back->set_y(value);
    }
}

void TransitionFade::start(int status) {
    TransitionEffect::start(status);
    setTweenValues(status, directionX(), directionY());
    // The tween receives end values only, so the cover must already stand at its start when the
    // tween is made.
    setCoverValue(tweenStr, tweenValStart);
    setCoverValue(tweenStr2, tweenValStart2);
    lang::Dynamic values = lang::Dynamic::makeRecord({{tweenStr, tweenValEnd}});
    if (!tweenStr2.empty()) values = lang::Dynamic::makeRecord({{tweenStr, tweenValEnd}, {tweenStr2, tweenValEnd2}});
    // The tween may outlive the effect until the tween manager's next clear.
    std::weak_ptr<lang::Object> weak = weak_from_this();
    TweenCallback               onComplete = lang::detached([weak](ArcTween* tween) {
        if (auto self = weak.lock()) static_cast<TransitionFade*>(self.get())->finishTween(tween);
    });
    TweenOptions                options;
    if (data() && data()->tweenOptions) {
        // Replaces an `onComplete` already in the settings: the effect needs that slot to learn of
        // the end. Set before the copy below, so this tween's options carry it.
        data()->tweenOptions->onComplete = onComplete;
        options = *data()->tweenOptions;
    } else {
        options.onComplete = onComplete;
    }
    ArcTween::tween(back, values, data() ? data()->duration : 1.0, options);
}

// Goes through the timer rather than straight to `onFinish`, so the finish callback does not run
// inside the tween's completion.
void TransitionFade::finishTween(ArcTween*) {
    delayThenFinish();
}

// `setTweenValues` reads `back` unchecked, so no start may follow.
void TransitionFade::onDestroy() {
    TransitionEffect::onDestroy();
    back = nullptr;
}

}  // namespace arc

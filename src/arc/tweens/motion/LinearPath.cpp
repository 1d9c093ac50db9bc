#include "arc/tweens/motion/LinearPath.h"

#include <cmath>

#include "arc/math/ArcPoint.h"
#include "arc/util/ArcDestroyUtil.h"
#include "lang/Error.h"
#include "lang/PropertyTable.h"
#include "lang/Step.h"

namespace arc {

std::shared_ptr<LinearPath> LinearPath::addPoint(double x, double y) {
    if (_last) {
        double dx = x - _last->get_x();
        double dy = y - _last->get_y();
        distance += std::sqrt(dx * dx + dy * dy);
        size_t n = points.size();
        if (_pointD.size() <= n) _pointD.resize(n + 1);
        _pointD[n] = distance;
    }
    _last = ArcPoint::get(x, y);
    points.push_back(_last);
    return self<LinearPath>();
}

ArcPoint* LinearPath::getPoint(int index) const {
    if (points.empty()) throw lang::Error("No points have been added to the path yet.");
    int remainder = index % static_cast<int>(points.size());
    return remainder < 0 ? nullptr : points[static_cast<size_t>(remainder)];
}

std::shared_ptr<LinearPath> LinearPath::setMotion(double durationOrSpeed, bool useDuration) {
    updatePath();
    if (useDuration) {
        duration = durationOrSpeed;
        _speed = distance / durationOrSpeed;
    } else {
        duration = distance / durationOrSpeed;
        _speed = durationOrSpeed;
    }
    start();
    return self<LinearPath>();
}

void LinearPath::updatePath() {
    if (points.size() < 2) throw lang::Error("A LinearPath must have at least 2 points to operate.");
    if (_pointD.size() == _pointT.size()) return;
    size_t n = points.size();
    _pointT.resize(n);
    for (size_t i = 0; i < n; ++i) {
        // All points equal: equal shares, so the object rests on them instead of going to NaN.
        _pointT[i] = distance > 0 ? _pointD[i] / distance : static_cast<double>(i) / static_cast<double>(n - 1);
    }
}

LinearPath* LinearPath::start() {
    _index = backward ? static_cast<int>(points.size()) - 1 : 0;
    ArcTween::start();
    return this;
}

void LinearPath::update(double elapsed) {
    // The base step's callbacks may let the tween go: nothing is freed before the rest of this step has run.
    lang::Step step;
    Motion::update(elapsed);
    // A callback of this step destroyed the path.
    if (points.empty()) return;
    // Points added since the shares were computed join the run here rather than being read past the end.
    if (_pointT.size() != points.size()) updatePath();
    const int                  n = static_cast<int>(points.size());
    const std::vector<double>& t = _pointT;
    int                        toward;
    if (!backward) {
        if (_index < n - 1) {
            while (scale > t[_index + 1]) {
                if (++_index == n - 1) {
                    --_index;
                    break;
                }
            }
        }
        toward = _index + 1;
    } else {
        if (_index > 0) {
            while (t[_index - 1] > scale) {
                if (--_index == 0) {
                    _index = 1;
                    break;
                }
            }
        }
        toward = _index - 1;
    }
    double span = t[toward] - t[_index];
    // A segment of length 0 is passed at once.
    double f = span == 0 ? 1 : (scale - t[_index]) / span;
    _prevPoint = points[_index];
    _nextPoint = points[toward];
    x = _prevPoint->get_x() + (_nextPoint->get_x() - _prevPoint->get_x()) * f;
    y = _prevPoint->get_y() + (_nextPoint->get_y() - _prevPoint->get_y()) * f;
    postUpdate();
}

void LinearPath::onDestroy() {
    Motion::onDestroy();
    for (ArcPoint* point : points) point->put();
    // Emptied, so a second destroy cannot give away points the pool has handed out again.
    points.clear();
    _last = ArcDestroyUtil::put(_last);
    _prevPoint = ArcDestroyUtil::put(_prevPoint);
    _nextPoint = ArcDestroyUtil::put(_nextPoint);
}

const lang::PropertyTable& LinearPath::properties() {
    static const lang::PropertyTable table = lang::PropertyTable(&Motion::properties())
                                                 .field<LinearPath>("distance", &LinearPath::distance)
                                                 .field<LinearPath>("points", &LinearPath::points)
                                                 .field<LinearPath>("_pointD", &LinearPath::_pointD)
                                                 .field<LinearPath>("_pointT", &LinearPath::_pointT)
                                                 .field<LinearPath>("_speed", &LinearPath::_speed)
                                                 .field<LinearPath>("_index", &LinearPath::_index)
                                                 .field<LinearPath>("_last", &LinearPath::_last)
                                                 .field<LinearPath>("_prevPoint", &LinearPath::_prevPoint)
                                                 .field<LinearPath>("_nextPoint", &LinearPath::_nextPoint);
    return table;
}

}  // namespace arc

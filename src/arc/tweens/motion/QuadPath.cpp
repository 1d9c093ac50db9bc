/*
 * Moves an object along joined quadratic curves so that each curve takes time in proportion to its
 * length. Points are collected first; setMotion then has updatePath turn them into curve lengths
 * and cumulative shares, derives duration or speed, and starts the run. On each step update takes
 * the base class's scale, finds the curve whose share contains it and evaluates that curve there.
 * The _updateCurve flag ties the two halves together: addPoint raises it and updatePath clears it.
 */
#include "arc/tweens/motion/QuadPath.h"

#include "arc/math/ArcPoint.h"
#include "arc/tweens/motion/QuadMotion.h"
#include "arc/util/ArcDestroyUtil.h"
#include "lang/Error.h"
#include "lang/PropertyTable.h"
#include "lang/Step.h"

namespace arc {

// Only marks the lengths as stale. During a run, one extra point makes the count even, so the old
// curves stay in use until a second point completes the next curve.
std::shared_ptr<QuadPath> QuadPath::addPoint(double x, double y) {
    _updateCurve = true;
    _points.push_back(ArcPoint::get(x, y));
    return self<QuadPath>();
}

ArcPoint* QuadPath::getPoint(int index) const {
    if (_points.empty()) throw lang::Error("No points have been added to the path yet.");
    // The size is cast to int so a negative index stays negative. With 5 points, 7 gives point 2
    // and -5 gives point 0, but -1 leaves remainder -1 and returns null.
    int remainder = index % static_cast<int>(_points.size());
    return remainder < 0 ? nullptr : _points[static_cast<size_t>(remainder)];
}

std::shared_ptr<QuadPath> QuadPath::setMotion(double durationOrSpeed, bool useDuration) {
    // Must come first: both branches divide _distance, and a throw here leaves duration and speed
    // untouched. For a distance of 120, a duration of 4 gives speed 30, and a speed of 60 gives
    // duration 2.
    updatePath();
    if (useDuration) {
        duration = durationOrSpeed;
        _speed = _distance / durationOrSpeed;
    } else {
        duration = _distance / durationOrSpeed;
        _speed = durationOrSpeed;
    }
    start();
    return self<QuadPath>();
}

void QuadPath::updatePath() {
    int n = static_cast<int>(_points.size());
    if ((n - 1) % 2 != 0 || n < 3) {
        throw lang::Error("A QuadPath must have at least 3 points to operate and number of points must be a odd.");
    }
    // The count is checked before the flag is cleared, so a rejected path keeps its old lengths
    // and is still marked stale.
    if (!_updateCurve) return;
    _updateCurve = false;
    _distance = 0;
    // Neighbouring curves share a point: 5 points make 2 curves, from points 0, 1, 2 and 2, 3, 4.
    // Lengths of 30 and 90 give a distance of 120 and shares 0, 0.25 and 1.
    _numSegs = (n - 1) / 2;
    _curveD.assign(static_cast<size_t>(_numSegs), 0);
    for (int i = 0; i < _numSegs; ++i) {
        _curveD[i] = getCurveLength(*_points[2 * static_cast<size_t>(i)], *_points[2 * static_cast<size_t>(i) + 1],
                                    *_points[2 * static_cast<size_t>(i) + 2]);
        _distance += _curveD[i];
    }
    _curveT.assign(1, 0);
    double sum = 0;
    for (int i = 0; i < _numSegs; ++i) {
        sum += _curveD[i];
        // All points equal: equal shares, so the object rests on them instead of going to NaN.
        _curveT.push_back(_distance > 0 ? sum / _distance : static_cast<double>(i + 1) / _numSegs);
    }
    _curveT.back() = 1;
}

double QuadPath::getCurveLength(const ArcPoint& start, const ArcPoint& control, const ArcPoint& end) const {
    return QuadMotion::curveLength(start, control, end);
}

QuadPath* QuadPath::start() {
    // Relies on _numSegs, so updatePath must have run before. The index then moves in one
    // direction only during a run, and this is where it is reset.
    _index = backward ? _numSegs - 1 : 0;
    ArcTween::start();
    return this;
}

void QuadPath::update(double elapsed) {
    // The base step's callbacks may let the tween go: nothing is freed before the rest of this step has run.
    lang::Step step;
    Motion::update(elapsed);
    // A callback of this step destroyed the path.
    if (_points.empty()) return;
    // Points added since the lengths were computed join the run here, once they complete a curve.
    if (_updateCurve && _points.size() % 2 == 1) updatePath();
    const int                  m = _numSegs;
    const std::vector<double>& t = _curveT;
    double                     f;
    if (!backward) {
        if (_index < m - 1) {
            // With shares 0, 0.25, 1 and a scale of 0.4, the index moves to curve 1 and f becomes
            // (0.4 - 0.25) / 0.75 = 0.2. The break keeps the lookup inside _curveT.
            while (scale > t[_index + 1]) {
                if (++_index == m - 1) break;
            }
        }
        double span = t[_index + 1] - t[_index];
        // A curve of zero length has no span to divide by, so the object is put at its far end.
        f = span == 0 ? 1 : (scale - t[_index]) / span;
        _a = _points[2 * static_cast<size_t>(_index)];
        _c = _points[2 * static_cast<size_t>(_index) + 2];
    } else {
        if (_index > 0) {
            while (t[_index] > scale) {
                if (--_index == 0) break;
            }
        }
        double span = t[_index] - t[_index + 1];
        // Here f runs from the curve's end towards its start, and _a and _c are swapped to match.
        // A scale of 0.4 on the curve from 0.25 to 1 gives f = 0.8, the same spot as going
        // forward.
        f = span == 0 ? 1 : (scale - t[_index + 1]) / span;
        _a = _points[2 * static_cast<size_t>(_index) + 2];
        _c = _points[2 * static_cast<size_t>(_index)];
    }
    _b = _points[2 * _index + 1];
    double u = 1 - f;
    // Quadratic Bezier weights: for f = 0.2 the start counts 0.64, the control point 0.32 and the
    // end 0.04, which add up to 1.
    x = 2 * _b->get_x() * u * f + u * _a->get_x() * u + f * _c->get_x() * f;
    y = 2 * _b->get_y() * u * f + u * _a->get_y() * u + f * _c->get_y() * f;
    postUpdate();
}

// The emptied list is also the sign by which update notices that a callback destroyed the path in
// the middle of a step.
void QuadPath::onDestroy() {
    Motion::onDestroy();
    for (ArcPoint* point : _points) point->put();
    // Emptied, so a second destroy cannot give away points the pool has handed out again.
    _points.clear();
    _a = ArcDestroyUtil::put(_a);
    _b = ArcDestroyUtil::put(_b);
    _c = ArcDestroyUtil::put(_c);
}

// Built once, on the first call, and chained to the table of Motion, so inherited properties are
// found through it too.
const lang::PropertyTable& QuadPath::properties() {
    static const lang::PropertyTable table = lang::PropertyTable(&Motion::properties())
                                                 .property<QuadPath>("distance", &QuadPath::get_distance)
                                                 .field<QuadPath>("_points", &QuadPath::_points)
                                                 .field<QuadPath>("_distance", &QuadPath::_distance)
                                                 .field<QuadPath>("_speed", &QuadPath::_speed)
                                                 .field<QuadPath>("_index", &QuadPath::_index)
                                                 .field<QuadPath>("_numSegs", &QuadPath::_numSegs)
                                                 .field<QuadPath>("_updateCurve", &QuadPath::_updateCurve)
                                                 .field<QuadPath>("_curveT", &QuadPath::_curveT)
                                                 .field<QuadPath>("_curveD", &QuadPath::_curveD)
                                                 .field<QuadPath>("_a", &QuadPath::_a)
                                                 .field<QuadPath>("_b", &QuadPath::_b)
                                                 .field<QuadPath>("_c", &QuadPath::_c);
    return table;
}

}  // namespace arc

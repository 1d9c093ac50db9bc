/*
 * Evaluates easing curves as closed formulas that keep no state between calls; only the elastic
 * ones read settings that can change. In the power, sine, circle, exponential, back and bounce
 * families, out is 1 - in(1 - t), and in-out plays in and then out, each at half size. The
 * smooth-step families work the other way round: in and out are cut from the in-out curve.
 */
#include "arc/tweens/ArcEase.h"

#include <cmath>

namespace arc {
namespace {

constexpr double PI = 3.141592653589793;

}  // namespace

double ArcEase::linear(double t) {
    return t;
}

double ArcEase::quadIn(double t) {
    return t * t;
}

double ArcEase::quadOut(double t) {
    return -t * (t - 2);
}

double ArcEase::quadInOut(double t) {
    // Both halves give 0.5 at t = 0.5, so the curve has no jump at the switch.
    if (t <= .5) return 2 * t * t;
    double u = t - 1;
    return 1 - 2 * u * u;
}

double ArcEase::cubeIn(double t) {
    return t * t * t;
}

double ArcEase::cubeOut(double t) {
    double u = t - 1;
    return 1 + u * u * u;
}

double ArcEase::cubeInOut(double t) {
    if (t <= .5) return 4 * t * t * t;
    double u = t - 1;
    return 1 + 4 * u * u * u;
}

double ArcEase::quartIn(double t) {
    return t * t * t * t;
}

double ArcEase::quartOut(double t) {
    double u = t - 1;
    return 1 - u * u * u * u;
}

double ArcEase::quartInOut(double t) {
    if (t <= .5) return 8 * t * t * t * t;
    double u = 2 * t - 2;
    return (1 - u * u * u * u) / 2 + .5;
}

double ArcEase::quintIn(double t) {
    return t * t * t * t * t;
}

double ArcEase::quintOut(double t) {
    double u = t - 1;
    return u * u * u * u * u + 1;
}

// At t = 0.75, u is 1.5 and v is -0.5, so the result is (2 - 0.03125) / 2 = 0.984375.
double ArcEase::quintInOut(double t) {
    double u = 2 * t;
    if (u < 1) return u * u * u * u * u / 2;
    double v = u - 2;
    return (v * v * v * v * v + 2) / 2;
}

// Stretches the first half of the S curve to full size: t = 1 reads its middle, 0.5, and doubles
// it to 1.
double ArcEase::smoothStepIn(double t) {
    return 2 * smoothStepInOut(t / 2);
}

double ArcEase::smoothStepOut(double t) {
    return 2 * smoothStepInOut(t / 2 + 0.5) - 1;
}

double ArcEase::smoothStepInOut(double t) {
    return t * t * (3 - 2 * t);
}

double ArcEase::smootherStepIn(double t) {
    return 2 * smootherStepInOut(t / 2);
}

double ArcEase::smootherStepOut(double t) {
    return 2 * smootherStepInOut(t / 2 + 0.5) - 1;
}

// Both slope and curvature are zero at 0 and 1; `smoothStepInOut` has only the zero slope there.
double ArcEase::smootherStepInOut(double t) {
    return t * t * t * (t * (t * 6 - 15) + 10);
}

double ArcEase::sineIn(double t) {
    return 1 - std::cos(PI2 * t);
}

double ArcEase::sineOut(double t) {
    return std::sin(PI2 * t);
}

double ArcEase::sineInOut(double t) {
    return 0.5 - std::cos(PI * t) / 2;
}

// 7.5625 is 2.75 squared, so the first arc reaches 1 exactly at B1. The later arcs touch 1 at both
// ends and dip to .75, .9375 and .984375 at B3, B5 and B6.
double ArcEase::bounce(double x) {
    if (x < B1) return 7.5625 * x * x;
    if (x < B2) return 7.5625 * (x - B3) * (x - B3) + .75;
    if (x < B4) return 7.5625 * (x - B5) * (x - B5) + .9375;
    return 7.5625 * (x - B6) * (x - B6) + .984375;
}

double ArcEase::bounceIn(double t) {
    return 1 - bounce(1 - t);
}

double ArcEase::bounceOut(double t) {
    return bounce(t);
}

double ArcEase::bounceInOut(double t) {
    if (t < .5) return (1 - bounce(1 - 2 * t)) / 2;
    return bounce(2 * t - 1) / 2 + .5;
}

// Beyond 1 the root's argument is negative and the result is NaN, for example at t = 1.2.
double ArcEase::circIn(double t) {
    return -(std::sqrt(1 - t * t) - 1);
}

double ArcEase::circOut(double t) {
    return std::sqrt(1 - (t - 1) * (t - 1));
}

double ArcEase::circInOut(double t) {
    if (t <= .5) return (std::sqrt(1 - 4 * t * t) - 1) / -2;
    double u = 2 * t - 2;
    return (std::sqrt(1 - u * u) + 1) / 2;
}

// Starts at 2^-10, about 0.001, rather than at 0; `expoOut` correspondingly ends at about 0.999.
double ArcEase::expoIn(double t) {
    return std::pow(2, 10 * (t - 1));
}

double ArcEase::expoOut(double t) {
    return 1 - std::pow(2, -10 * t);
}

double ArcEase::expoInOut(double t) {
    if (t < .5) return std::pow(2, 10 * (2 * t - 1)) / 2;
    return (2 - std::pow(2, -10 * (2 * t - 1))) / 2;
}

// The two factors differ by 1, so the curve ends at 1. It is negative up to about t = 0.63: t =
// 0.5 gives about -0.088.
double ArcEase::backIn(double t) {
    return t * t * (2.70158 * t - 1.70158);
}

double ArcEase::backOut(double t) {
    double u = t - 1;
    return 1 - u * u * (-2.70158 * u - 1.70158);
}

double ArcEase::backInOut(double t) {
    double u = 2 * t;
    if (u < 1) return u * u * (2.70158 * u - 1.70158) / 2;
    double v = u - 2;
    return (1 - v * v * (-2.70158 * v - 1.70158)) / 2 + .5;
}

double ArcEase::elasticIn(double t) {
    // The shift makes the sine equal -1 / amplitude at t = 1, so the curve ends at 1; with
    // amplitude 1 it is a quarter period. An amplitude between 0 and 1 is outside the domain of
    // asin and gives NaN.
    double shift = ELASTIC_PERIOD / (2 * PI) * std::asin(1 / ELASTIC_AMPLITUDE);
    double u = t - 1;
    return -(ELASTIC_AMPLITUDE * std::pow(2, 10 * u) * std::sin((u - shift) * (2 * PI) / ELASTIC_PERIOD));
}

double ArcEase::elasticOut(double t) {
    double shift = ELASTIC_PERIOD / (2 * PI) * std::asin(1 / ELASTIC_AMPLITUDE);
    return ELASTIC_AMPLITUDE * std::pow(2, -10 * t) * std::sin((t - shift) * (2 * PI) / ELASTIC_PERIOD) + 1;
}

double ArcEase::elasticInOut(double t) {
    double u = t - 0.5;
    // The quarter-period shift is fixed, so only the period setting matters here. At t = 0.5 the
    // wave is -1 and both branches give 0.5.
    double wave = std::sin((u - ELASTIC_PERIOD / 4) * (2 * PI) / ELASTIC_PERIOD);
    if (t < 0.5) return -0.5 * std::pow(2, 10 * u) * wave;
    return std::pow(2, -10 * u) * wave * 0.5 + 1;
}

}  // namespace arc

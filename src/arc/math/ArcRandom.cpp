/*
 * Produces seeded pseudo-random integers, floats, normal values, weighted picks and colours. The
 * one number in internalSeed is the generator's state: generate() multiplies it and reduces it by
 * MODULUS, so equal seeds and an equal order of calls repeat the same results. Seeds pass through
 * rangeBound before they are stored. The range draws scale a fraction to their bounds, and the
 * chance, weight and colour functions build on int_ and float_.
 */
#include "arc/math/ArcRandom.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <unordered_set>

#include "lang/Num.h"

namespace arc {

std::vector<double>& ArcRandom::_arrayFloatHelper() {
    // Each call returns this same vector, so contents left by one use are still there for the
    // next.
    static std::vector<double> helper;
    return helper;
}

void ArcRandom::construct(std::optional<int> seed) {
    _twoPI = 2 * std::numbers::pi;
    if (seed) {
        set_initialSeed(*seed);
    } else {
        resetInitialSeed();
    }
}

// seeding

int ArcRandom::rangeBound(int value) {
    // Zero must stay out: multiplied and reduced it remains zero, and the sequence would never
    // move. MODULUS itself would reduce to zero as well.
    return value < 1 ? 1 : (value > MODULUS - 1 ? MODULUS - 1 : value);
}

int ArcRandom::resetInitialSeed() {
    std::random_device                     entropy;
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    std::mt19937_64                        engine(entropy());
    return set_initialSeed(lang::num::toInt(uniform(engine) * MODULUS));
}

int ArcRandom::set_initialSeed(int value) {
    // Keeps the limited value, so a requested seed of 0 is remembered as 1.
    _initialSeed = set_currentSeed(value);
    return _initialSeed;
}

int ArcRandom::get_currentSeed() const {
    return lang::num::toInt(internalSeed);
}

int ArcRandom::set_currentSeed(int value) {
    internalSeed = rangeBound(value);
    return lang::num::toInt(internalSeed);
}

double ArcRandom::generate() {
    internalSeed = std::fmod(internalSeed * MULTIPLIER, static_cast<double>(MODULUS));
    return internalSeed;
}

// draws

int ArcRandom::drawInRange(int min, int max) {
    if (min > max) std::swap(min, max);
    // Counted in double because the width of the full int range does not fit an int. The + 1 makes
    // max reachable: for 1..6, a fraction of 0.99 gives 6.94, floored to 6.
    double count = static_cast<double>(max) - min + 1;
    return lang::num::toInt(std::floor(min + nextFraction() * count));
}

double ArcRandom::drawInRange(double min, double max) {
    if (min > max) std::swap(min, max);
    return min + (max - min) * nextFraction();
}

namespace {

/// True when the list leaves no value of lo..hi drawable.
bool excludesWholeRange(int min, int max, const std::vector<int>& excludes) {
    if (min > max) std::swap(min, max);
    int64_t count = int64_t{max} - min + 1;
    // Fewer entries than values can never cover the range, which spares building the set.
    // Duplicates are why the set is needed: 1, 1, 2 has three entries but leaves 3 free in 1..3.
    if (static_cast<int64_t>(excludes.size()) < count) return false;
    std::unordered_set<int> inRange;
    for (int value : excludes) {
        if (value >= min && value <= max) inRange.insert(value);
    }
    return static_cast<int64_t>(inRange.size()) == count;
}

}  // namespace

int ArcRandom::int_(int min, int max, const std::vector<int>* excludes) {
    // The full non-negative range returns the raw generator step without scaling.
    if (min == 0 && max == 2147483647 && excludes == nullptr) return lang::num::toInt(generate());
    // Returns without a draw, so the generator does not advance and the excludes are not
    // consulted.
    if (min == max) return min;
    // A list covering the whole range is ignored, since the loop below would never end.
    if (excludes == nullptr || excludesWholeRange(min, max, *excludes)) return drawInRange(min, max);
    int result;
    do {
        result = drawInRange(min, max);
    } while (std::find(excludes->begin(), excludes->end(), result) != excludes->end());
    return result;
}

double ArcRandom::float_(double min, double max, const std::vector<double>* excludes) {
    if (min == 0 && max == 1 && excludes == nullptr) return nextFraction();
    if (min == max) return min;
    double result = drawInRange(min, max);
    if (excludes == nullptr) return result;
    // Limits the total number of draws; when they run out, the last one is returned even if it is
    // listed.
    for (int attempt = 1; attempt < MAX_EXCLUDE_ATTEMPTS; ++attempt) {
        if (std::find(excludes->begin(), excludes->end(), result) == excludes->end()) break;
        result = drawInRange(min, max);
    }
    return result;
}

double ArcRandom::floatNormal(double mean, double standardDeviation) {
    if (_hasFloatNormalSpare) {
        _hasFloatNormalSpare = false;
        // Second half of the pair made by the previous call, scaled with this call's mean and
        // deviation.
        return mean + (standardDeviation * _floatNormalRho) * _floatNormalRand2;
    }
    _hasFloatNormalSpare = true;
    double angle = nextFraction() * _twoPI;
    // Subtracting from 1 keeps a fraction of 0 away from log(0).
    _floatNormalRho = std::sqrt(-2 * std::log(1 - nextFraction()));
    _floatNormalRand1 = std::cos(angle);
    _floatNormalRand2 = std::sin(angle);
    return mean + (_floatNormalRho * standardDeviation) * _floatNormalRand1;
}

bool ArcRandom::bool_(double chance) {
    return chance > float_(0, 100);
}

int ArcRandom::sign(double chance) {
    return chance > float_(0, 100) ? 1 : -1;
}

int ArcRandom::weightedPick(const std::vector<double>& weights) {
    double total = 0;
    for (double weight : weights) total += weight;
    double value = float_(0, total);
    for (size_t i = 0; i < weights.size(); ++i) {
        // With weights 1 and 3, a draw of 2.5 fails the first test, drops to 1.5 and picks index
        // 1.
        if (value < weights[i]) return static_cast<int>(i);
        value -= weights[i];
    }
    // Reached for an empty list, all-zero weights or a rounding remainder.
    return 0;
}

ArcColor ArcRandom::color(std::optional<ArcColor> min, std::optional<ArcColor> max, std::optional<int> alpha,
                          bool greyScale) {
    auto lower = [&](int (*channel)(ArcColor)) { return min ? channel(*min) : 0; };
    auto upper = [&](int (*channel)(ArcColor)) { return max ? channel(*max) : 255; };
    int  red = int_(lower(ArcColor::get_red), upper(ArcColor::get_red));
    // Grey reuses the red draw, so the green and blue bounds have no effect and fewer draws are
    // used.
    int  green = greyScale ? red : int_(lower(ArcColor::get_green), upper(ArcColor::get_green));
    int  blue = greyScale ? red : int_(lower(ArcColor::get_blue), upper(ArcColor::get_blue));
    int  a = alpha ? *alpha : int_(lower(ArcColor::get_alpha), upper(ArcColor::get_alpha));
    return ArcColor::fromRGB(red, green, blue, a);
}

}  // namespace arc

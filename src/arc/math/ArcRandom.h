#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "arc/math/ArcColor.h"
#include "lang/Object.h"

namespace arc {

/// The engine's seeded generator (Park-Miller, multiplier 48271, modulus 2^31 - 1): the same seed and calls give
/// the same results. make<ArcRandom>() seeds from the process's entropy; make<ArcRandom>(seed) is repeatable.
/// Exclusion lists are optional: null means none, which differs from an empty list.
class ArcRandom : public lang::Object {
public:
    static constexpr const char* CLASS_NAME = "arc.math.ArcRandom";
    static constexpr double      MULTIPLIER = 48271.0;
    static constexpr int         MODULUS = 2147483647;

    ArcRandom() = default;

protected:
    friend struct lang::MakeAccess;
    /// Without a seed, `resetInitialSeed`.
    void construct(std::optional<int> initialSeed = std::nullopt);

public:
    // seeding
    /// A seed below 1 becomes 1, above 2147483646 becomes 2147483646.
    static int rangeBound(int value);
    /// A new seed from the process's uniform random source; returns it.
    int resetInitialSeed();
    int get_initialSeed() const { return _initialSeed; }
    /// Restarts the sequence from the bounded seed; returns it.
    int set_initialSeed(int value);
    int get_currentSeed() const;
    /// Sets the state only; `initialSeed` stays.
    int set_currentSeed(int value);
    /// One step; the new state.
    double generate();

    // draws
    /// Integer in min..max inclusive (bounds exchanged when reversed); min == max takes no step. A list that
    /// excludes every value of the range is ignored instead of drawing forever.
    int int_(int min = 0, int max = 2147483647, const std::vector<int>* excludes = nullptr);
    /// Real between min and max; min == max takes no step. Gives up on an exclusion list after
    /// MAX_EXCLUDE_ATTEMPTS draws and returns the last one, so a list covering every reachable value cannot hang.
    double float_(double min = 0, double max = 1, const std::vector<double>* excludes = nullptr);
    /// Box-Muller; every other call returns the cached spare without a step.
    double floatNormal(double mean = 0, double standardDeviation = 1);
    /// True with the given chance in percent; always one step.
    bool bool_(double chance = 50);
    /// 1 with the given chance in percent, else -1.
    int sign(double chance = 50);
    /// An index chosen in proportion to the weights; 0 for an empty or all-zero list.
    int weightedPick(const std::vector<double>& weights);
    /// A random element between the start and end indices (clamped, exchanged when reversed), weighted when weights
    /// are given; a default T (null) for an empty list.
    template <class T>
    T getObject(const std::vector<T>& objects, const std::vector<double>* weights = nullptr, int startIndex = 0,
                std::optional<int> endIndex = std::nullopt);
    /// Channels drawn between the bounds' channels (0 and 255 without bounds), red, green, blue, then alpha unless
    /// given; grey scale copies red into green and blue.
    ArcColor color(std::optional<ArcColor> min = std::nullopt, std::optional<ArcColor> max = std::nullopt,
                   std::optional<int> alpha = std::nullopt, bool greyScale = false);

    static constexpr int MAX_EXCLUDE_ATTEMPTS = 10000;

    /// The weights `getObject` chose from last.
    static std::vector<double>& _arrayFloatHelper();

    double internalSeed = 1.0;

private:
    bool   _hasFloatNormalSpare = false;
    double _floatNormalRand1 = 0;
    double _floatNormalRand2 = 0;
    double _twoPI = 0;
    double _floatNormalRho = 0;
    int    _initialSeed = 1;

    /// One step, as a fraction in (0, 1).
    double nextFraction() { return generate() / MODULUS; }
    int    drawInRange(int min, int max);
    double drawInRange(double min, double max);
};

template <class T>
T ArcRandom::getObject(const std::vector<T>& objects, const std::vector<double>* weights, int startIndex,
                       std::optional<int> endIndex) {
    if (objects.empty()) return T{};
    int                 count = static_cast<int>(objects.size());
    std::vector<double> ones;
    if (weights == nullptr) {
        ones.assign(objects.size(), 1.0);
        weights = &ones;
    }
    int end = endIndex.value_or(count - 1);
    int start = startIndex < 0 ? 0 : (startIndex > count - 1 ? count - 1 : startIndex);
    end = end < 0 ? 0 : (end > count - 1 ? count - 1 : end);
    if (end < start) std::swap(start, end);
    if (end > static_cast<int>(weights->size()) - 1) end = static_cast<int>(weights->size()) - 1;
    std::vector<double>& chosen = _arrayFloatHelper();
    chosen.clear();
    for (int i = start; i <= end; ++i) chosen.push_back((*weights)[i]);
    return objects[start + weightedPick(chosen)];
}

}  // namespace arc

#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "arc/input/actions/ArcInputType.h"
#include "arc/util/IArcDestroyable.h"
#include "lang/Object.h"

namespace arc {

class ArcActionInput;

/// A named, device-independent input ("jump", "shoot"): triggered in a frame when at least one of its inputs
/// matches. It is evaluated at most once per frame: the first `check` of a frame updates and checks every input and
/// keeps the answer under the frame's `ArcG::game->ticks`; later checks in that frame return the kept answer.
/// The base of ArcActionDigital and ArcActionAnalog; it owns its inputs.
class ArcAction : public lang::Object, public IArcDestroyable {
public:
    static constexpr const char* CLASS_NAME = "arc.input.actions.ArcAction";
    using InputList = std::vector<std::shared_ptr<ArcActionInput>>;

    ArcInputType type = ArcInputType::DIGITAL;
    /// The empty string when none is given.
    std::string name;
    /// The Steam action handle; -1 (none) in this build.
    int steamHandle = -1;
    /// The answer of the latest `check`.
    bool triggered = false;
    /// In the order they were added; none after `destroy` (adding an input makes a new list).
    std::optional<InputList> inputs;
    /// Always false in this build (no Steam library).
    bool steamOriginsChanged = false;

    /// Evaluates the action for the current frame (once; later calls in the frame answer from the cache); sets
    /// and returns `triggered`.
    virtual bool check();
    /// `check` with its answer dropped, so a derived check (with its callback) runs.
    virtual void update();
    /// Destroys every input and drops the list.
    void onDestroy() override;

    /// Same name and same Steam handle.
    bool match(const ArcAction& other) const;
    /// Takes that very input out of the list (nothing when absent); destroys it when asked, listed or not.
    void remove(const std::shared_ptr<ArcActionInput>& input, bool destroy = false);
    /// Removes every input, last first.
    void removeAll(bool destroy = true);
    /// Appends the input unless that very object is listed already.
    void addGenericInput(const std::shared_ptr<ArcActionInput>& input);
    /// Whether that very object is listed (identity, not equal content).
    bool checkExists(const std::shared_ptr<ArcActionInput>& input) const;
    /// "ArcAction(DIGITAL) name:jump"
    virtual std::string toString() const;
    /// Always 0 in this build.
    int getFirstSteamOrigin() const { return 0; }
    /// The list received, unchanged.
    std::optional<std::vector<int>> getSteamOrigins(std::optional<std::vector<int>> origins) const { return origins; }

    /// The analog values of the latest evaluation; none when no input wrote one.
    const std::optional<double>& analogX() const { return _x; }
    const std::optional<double>& analogY() const { return _y; }
    /// What an analog input that matches writes: each value only when no earlier input of the evaluation gave it.
    void offerAnalogValues(double x, double y) {
        if (!_x) _x = x;
        if (!_y) _y = y;
    }

protected:
    ArcAction() = default;
    void initAction(ArcInputType inputType, const std::optional<std::string>& actionName);
    /// Drops both analog values, as a new evaluation starts.
    void clearAnalogValues() {
        _x.reset();
        _y.reset();
    }
    /// The base `check`, then the callback with this action when the answer is true. The callback may take the
    /// action out of its set, which destroys it and clears the callback: the action is held by the argument.
    template <class Self, class Callback>
    bool checkAndCall(const Callback& callback) {
        bool answer = ArcAction::check();
        if (answer) callback.callIfSet(self<Self>());
        return answer;
    }

private:
    std::optional<double> _x;
    std::optional<double> _y;
    /// `ArcG::game->ticks` of the latest evaluation.
    int  _timestamp = 0;
    bool _checked = false;
};

}  // namespace arc

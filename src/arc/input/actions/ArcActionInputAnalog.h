#pragma once

#include <memory>

#include "arc/input/actions/ArcActionInput.h"

namespace arc {

class ArcInput;

/// The base of the inputs with values: each update reads a pair (x, y) from its device and moves, per axis, a press
/// state that says whether the axis moves (2 just moved, 1 moving, -1 just stopped, 0 not moving). `check` compares
/// the trigger with those states on the axes chosen by `axis` and hands its values to the action when it matches.
class ArcActionInputAnalog : public ArcActionInput {
public:
    static constexpr const char* CLASS_NAME = "arc.input.actions.ArcActionInputAnalog";

    /// The two values of `checkAxis`'s axis flag.
    static constexpr bool A_X = true;
    static constexpr bool A_Y = false;

    ArcActionInputAnalog() = default;

protected:
    friend struct lang::MakeAccess;
    void construct(ArcInputDevice inputDevice, int input, int triggerState, int whichAxes = 3,
                   int deviceNumber = ArcInputDeviceID::FIRST_ACTIVE);

public:
    /// 0 the x axis, 1 the y axis, 2 both, 3 either.
    int                       axis = 3;
    double                    x = 0;
    double                    y = 0;
    std::shared_ptr<ArcInput> xMoved;
    std::shared_ptr<ArcInput> yMoved;

    /// Matches and, on a match, writes x and y into the action's values that are still empty.
    bool check(ArcAction& action) override;
    /// Moves the axis states (a value other than exactly 0, NaN included, moves) and stores the pair.
    virtual void updateValues(double newX, double newY);
    /// The trigger-style comparison of `state` with the x axis (A_X) or the y axis (A_Y).
    bool checkAxis(bool xAxis, int state) const;

private:
    bool matches() const;
    bool matchesEither() const;
};

}  // namespace arc

#pragma once

#include <memory>

#include "arc/ArcSubState.h"

namespace arc {
class ArcText;
class ArcTween;
}  // namespace arc

namespace game::substates {

/// The count-down over the dimmed, frozen stage at every stage start: "3", "2", "1" and "GO!" each rise to the
/// centre with a tick ("go" for the last), hold and fly out at the top; then the overlay closes. 4 s in all.
class CountDownSubState : public arc::ArcSubState {
public:
    static constexpr const char* CLASS_NAME = "substates.CountDownSubState";
    static constexpr int         TOP_NUM = 3;
    /// Seconds of one rise or exit, and of the hold at the centre.
    static constexpr double MOVE_DURATION = 0.3;
    static constexpr double HOLD_DURATION = 0.4;

    /// Builds the text and starts the count-down.
    void create() override;
    void onDestroy() override;

    /// Back to `TOP_NUM` below the screen, and the whole chain started.
    void startCountDown();
    /// The sound of the number that has just arrived: "tick", or "go" for "GO!".
    void beep(arc::ArcTween* tween);
    /// The next number (0 shows "GO!"), centred and waiting below the screen.
    void decNum(arc::ArcTween* tween);
    void endChain(arc::ArcTween* tween);

    std::shared_ptr<arc::ArcText> get_numText() const { return _numText; }

    /// The number shown; 0 stands for "GO!".
    int num = TOP_NUM;
    /// y of the text above the screen, below it, and centred.
    double yTop = 0;
    double yBottom = 0;
    double yCenter = 0;

protected:
    friend struct lang::MakeAccess;
    /// Black at alpha 0xAA over the stage; nothing visible until the first opening.
    void construct();

private:
    void                           centreHorizontally();
    std::shared_ptr<arc::ArcTween> moveTo(double y, void (CountDownSubState::*done)(arc::ArcTween*));

    std::shared_ptr<arc::ArcText> _numText;
};

}  // namespace game::substates

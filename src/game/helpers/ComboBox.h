#pragma once

#include <memory>
#include <string>

#include "arc/ArcBasic.h"
#include "arc/group/ArcTypedGroup.h"

namespace arc {
class ArcTween;
}

namespace game::helpers {

namespace text {
class FlashingColorText;
}

/// The combo counter of a stage: robot defeats in quick succession form a chain that stays open `COMBO_SPAN`
/// seconds after its latest step. It holds the points multiplier of the next defeat, shows "COMBO x" and the chain
/// length from the second step on, keeps the stage's longest chain and counts finished chains of two or more in
/// "totalCombos". It draws nothing itself: its three pooled texts are members of the play state.
class ComboBox : public arc::ArcBasic {
public:
    static constexpr const char* CLASS_NAME = "helpers.ComboBox";
    using TextPool = arc::ArcTypedGroup<text::FlashingColorText>;

    void onDestroy() override;

    /// One step of the chain; listener of a robot's defeat (the robot is not used).
    void onIncreaseTriggered(arc::ArcBasic* defeated);
    /// A step of `amount` without a defeat.
    void forceIncrease(int amount = 1);
    /// Ends the open chain; nothing when none is open.
    void forceEndCombo();
    /// Ends the chain whatever its state: the statistic, the reset and the fly-out of the text.
    void endCombo();
    /// "COMBO x" and the count, centred, on the next pooled text; the text shown before vanishes.
    void showText(int count);
    /// The current text rises to y 0 in 0.3 s and is killed there.
    void hideText();
    /// Closes the chain in the first update that finds its time used up.
    void update(double elapsed) override;

    /// Seconds a chain stays open after its latest step.
    double COMBO_SPAN = 2.6;
    bool   comboActive = false;
    /// The longest chain of the stage that showed its text: 0, or 2 and above.
    int maxCombo = 0;
    /// Always the chain length + 1.
    int                       multiplier = 1;
    std::shared_ptr<TextPool> textPool;

    int                                             get_comboCounter() const { return _comboCounter; }
    double                                          get_timer() const { return _timer; }
    const std::shared_ptr<text::FlashingColorText>& get_currentText() const { return _currentText; }

protected:
    friend struct lang::MakeAccess;
    /// Idle, with the three texts made, dead, in `textPool`.
    void construct();

private:
    void step(int amount);

    double                                   _timer = 0;
    int                                      _comboCounter = 0;
    std::string                              _comboLabel = "COMBO x";
    std::shared_ptr<text::FlashingColorText> _currentText;
    std::shared_ptr<arc::ArcTween>           _currentTween;
};

}  // namespace game::helpers

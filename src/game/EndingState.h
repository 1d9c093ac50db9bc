#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "arc/ArcState.h"
#include "game/PlayerTypes.h"

namespace arc {
class ArcBackdrop;
class ArcSprite;
class ArcText;
class ArcTimer;
class ArcTween;
}  // namespace arc

namespace game {
class Ship;
namespace entities {
class Dummy;
}
namespace helpers {
class ControlBox;
namespace effects {
class FlashingColorText;
}
}  // namespace helpers

/// The closing scene: the character on a floor in space while ships rise past, the view sinking to it, four lines
/// of congratulation, the credits, a last ship, a wave and a walk off; then the game restarts. Stores "beat".
class EndingState : public arc::ArcState {
public:
    static constexpr const char* CLASS_NAME = "EndingState";
    static constexpr const char* FONT = "assets/fonts/ARCADE_N.TTF";
    static constexpr const char* MUSIC = "assets/music/Strauven - Canon in D Major.ogg";

    void create() override;
    void update(double elapsed) override;
    void onDestroy() override;

    void onTweenStart(arc::ArcTween* tween);
    void startShowingText(arc::ArcTween* tween);
    void onTick(arc::ArcTimer* timer);
    void startCredits();
    void wrapUp();
    void restartGame();
    /// The credits, with the unlock line when the game had not been finished before.
    static std::string creditsText(bool gameBeaten);

protected:
    friend struct lang::MakeAccess;
    /// The character argument is not read: the figure shows the character of the run just played.
    void construct(int score, int combo, std::optional<PlayerTypes> playerType = std::nullopt);

private:
    std::shared_ptr<helpers::effects::FlashingColorText> _title;
    std::shared_ptr<arc::ArcText>                        _msg, _msg2, _msg3;
    std::shared_ptr<arc::ArcBackdrop>                    _bg;
    int                                                  _score = 0;
    int                                                  _combo = 0;
    std::shared_ptr<helpers::ControlBox>                 _controlBox;
    std::shared_ptr<arc::ArcSprite>                      _floor;
    std::shared_ptr<arc::ArcTimer>                       _timer;
    PlayerTypes                                          _pType = PlayerTypes::Health;
    std::vector<std::shared_ptr<arc::ArcText>>           _textObjects;
    bool                                                 _canSkip = false;
    std::shared_ptr<arc::ArcText>                        _credits;
    std::shared_ptr<Ship>                                _lastShip;
    std::shared_ptr<entities::Dummy>                     _dummy;
    std::shared_ptr<arc::ArcSprite>                      _camTarget;
    /// The fade-outs have started; they start once.
    bool _leaving = false;

    friend struct EndingStateTestAccess;
};

}  // namespace game

#pragma once

#include <memory>
#include <string>
#include <vector>

#include "arc/ArcSubState.h"
#include "arc/util/ArcSignal.h"

namespace arc {
class ArcSprite;
class ArcText;
}  // namespace arc

namespace game {

/// The remap prompt: after a short delay it takes the next gamepad button or key and reports it through
/// `sigRemapped` (action, input ID, is-gamepad); ESCAPE closes it without a binding.
class RemapSubState : public arc::ArcSubState {
public:
    static constexpr const char* CLASS_NAME = "RemapSubState";
    static constexpr double      DELAY_TIME = 0.3;
    static constexpr int         ESCAPE = 27;

    void update(double elapsed) override;
    void create() override;
    void onDestroy() override;
    void onOpen();
    void onClose();

    std::shared_ptr<arc::ArcSignal3<std::string, int, bool>> sigRemapped;
    std::string                                              currentAction;
    const std::shared_ptr<arc::ArcText>&                     get_msg() const { return _msg; }

protected:
    friend struct lang::MakeAccess;
    void construct();

private:
    /// The prompt's text, the action name in white.
    void showPrompt();

    std::shared_ptr<arc::ArcText>   _msg;
    double                          _delayTimer = 0;
    int                             _myKey = -1;
    std::vector<int>                _keyArray;
    std::shared_ptr<arc::ArcSprite> _bg;
};

}  // namespace game

#pragma once

#include <memory>

#include "arc/input/IArcInputManager.h"
#include "arc/util/IArcDestroyable.h"
#include "lang/Object.h"
#include "lang/WalkList.h"

namespace arc {

/// The input managers (keyboard, mouse, gamepads, the game's actions), in registration order, which is the order
/// of every per-manager loop. Each loop is one guarded walk of `list`: a manager taken out before its turn is
/// passed over, one destroyed is skipped, the others each get their call however the calls change the list (a
/// manager registered or put in place meanwhile gets its turn in the same loop), and a call that destroys the front
/// end ends the loop.
class InputFrontEnd : public lang::Object, public IArcDestroyable {
public:
    static constexpr const char* CLASS_NAME = "arc.system.frontEnds.InputFrontEnd";

    /// Registers `manager` unless a manager whose class has the same simple name is registered already; returns
    /// `manager` either way.
    template <class T>
    std::shared_ptr<T> add(std::shared_ptr<T> manager) {
        addManager(manager);
        return manager;
    }
    /// Puts `newManager` in the place of `oldManager` and returns it; null (nothing changed) when `oldManager` is
    /// not registered. The old manager is not destroyed.
    template <class T>
    std::shared_ptr<T> replace(const std::shared_ptr<IArcInputManager>& oldManager, std::shared_ptr<T> newManager) {
        return replaceManager(oldManager, newManager) ? newManager : nullptr;
    }

    void reset();
    void update();
    void onFocus();
    void onFocusLost();
    /// `reset` when `resetOnStateSwitch` is set.
    void onStateSwitch();
    /// Destroys every manager; the list keeps them.
    void onDestroy() override;

    lang::WalkList<std::shared_ptr<IArcInputManager>> list;
    bool                                              resetOnStateSwitch = true;

private:
    void addManager(const std::shared_ptr<IArcInputManager>& manager);
    bool replaceManager(const std::shared_ptr<IArcInputManager>& oldManager,
                        const std::shared_ptr<IArcInputManager>& newManager);
    /// Calls `step` of every manager in list order, each held for its call; stops once the front end is destroyed.
    void forEachManager(void (IArcInputManager::*step)());
};

}  // namespace arc

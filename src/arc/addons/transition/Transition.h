#pragma once

#include <memory>

#include "arc/ArcSubState.h"
#include "lang/Callback.h"
#include "lang/Shared.h"

namespace arc {

class TransitionData;
class TransitionEffect;

/// The substate that plays one transition effect over its parent: the effect made from the settings' kind is its
/// only member, fixed to the screen, and is updated twice per step, which the effects' timings rest on.
class Transition : public ArcSubState {
public:
    static constexpr const char* CLASS_NAME = "arc.addons.transition.Transition";

protected:
    friend struct lang::MakeAccess;
    /// Settings of a kind other than "fade" and "tiles" give a substate without an effect, which does nothing.
    void construct(const std::shared_ptr<TransitionData>& data);

public:
    /// "tiles" and "fade", exactly; null for any other kind.
    static std::shared_ptr<TransitionEffect> createEffect(const std::shared_ptr<TransitionData>& data);
    void                                     setStatus(int status);
    void                                     start(int status);
    /// The members, then the effect once more.
    void update(double elapsed) override;
    void onDestroy() override;

    /// The effect's finish callback; null and not stored without an effect.
    lang::Callback<void()> get_finishCallback() const;
    lang::Callback<void()> set_finishCallback(const lang::Callback<void()>& callback);

private:
    friend struct TransitionTestAccess;

    lang::Shared<TransitionEffect> _effect;
};

}  // namespace arc

#pragma once

#include <memory>

#include "arc/ArcState.h"
#include "lang/Callback.h"

namespace arc {

class Transition;
class TransitionData;

/// A state that plays a transition when it opens (the screen starts covered and is revealed) and another before it
/// is left: a switch away is held back until the out-transition has covered the screen, and the first state asked
/// for is the one switched to. It never destroys its settings, which may be shared.
class ArcTransitionableState : public ArcState {
public:
    static constexpr const char* CLASS_NAME = "arc.addons.transition.ArcTransitionableState";

    // class-wide settings
    /// In- and out-settings of states built without their own, kept by the game's `ArcTransitionDefaults` plugin;
    /// null before the first setting. Without a running game (no plugin list) a setting is not kept.
    static std::shared_ptr<TransitionData> get_defaultTransIn();
    static std::shared_ptr<TransitionData> set_defaultTransIn(const std::shared_ptr<TransitionData>& data);
    static std::shared_ptr<TransitionData> get_defaultTransOut();
    static std::shared_ptr<TransitionData> set_defaultTransOut(const std::shared_ptr<TransitionData>& data);
    // Requests that the next state switch reads and clears.
    // NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
    /// One-shot: the next state with an in-transition opens without it.
    static inline bool skipNextTransIn = false;
    /// One-shot: the next switch away from a state with an out-transition does not wait for it.
    static inline bool skipNextTransOut = false;
    // NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

protected:
    friend struct lang::MakeAccess;
    /// Null settings take the class-wide defaults of this moment.
    void construct(const std::shared_ptr<TransitionData>& transIn = nullptr,
                   const std::shared_ptr<TransitionData>& transOut = nullptr);

public:
    /// The state's create, then the in-transition; a subclass's create calls this one.
    void create() override;
    /// Answers true only when there is no out-transition or it has finished; the first request starts it.
    bool switchTo(const std::shared_ptr<ArcState>& nextState) override;
    /// Also drops the references to the settings and the exit callback.
    void onDestroy() override;

    bool get_hasTransIn() const;
    bool get_hasTransOut() const;

    void transitionIn();
    /// Runs `onExit` once the out-transition has finished, at once without one.
    void transitionOut(const lang::Callback<void()>& onExit = nullptr);
    void finishTransIn();
    void finishTransOut();
    /// A transition substate for kinds "fade" and "tiles"; null for any other.
    std::shared_ptr<Transition> createTransition(const std::shared_ptr<TransitionData>& data);
    void                        transitionToState(const std::shared_ptr<ArcState>& nextState);

    std::shared_ptr<TransitionData> transIn;
    std::shared_ptr<TransitionData> transOut;
    bool                            transOutFinished = false;

protected:
    /// A switch has been asked for and the out-transition is under way.
    bool isExiting() const { return _exiting; }

private:
    bool                   _exiting = false;
    lang::Callback<void()> _onExit;
    /// The state the out-transition switches to once it ends: this state's to keep until then, and to let go of
    /// when it is destroyed first.
    std::shared_ptr<ArcState> _nextState;
};

}  // namespace arc

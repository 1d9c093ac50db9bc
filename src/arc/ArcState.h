#pragma once

#include <cstdint>
#include <memory>

#include "arc/ArcBasic.h"
#include "arc/group/ArcTypedGroup.h"
#include "lang/Shared.h"

namespace arc {

class ArcSubState;

/// One screen of the game: a group the game root updates once per step and draws once per pass while it is
/// current. It may have a substate open on top, which it owns, updates and draws after itself.
class ArcState : public ArcTypedGroup<ArcBasic> {
public:
    static constexpr const char* CLASS_NAME = "arc.ArcState";

protected:
    friend struct lang::MakeAccess;
    void construct(int maxSize = 0);

public:
    /// Builds the scene; run once, when the state has become current (or a substate first opens).
    virtual void create() {}
    /// The per-step entry: the own update (unless a substate is open and this state does not update
    /// persistently), then a pending substate change, then the open substate's tryUpdate. Nothing once destroyed;
    /// it stops at once when a call destroyed this state, and finishes when one made its owner drop it.
    void tryUpdate(double elapsed);
    /// The members (unless a substate is open and this state does not draw persistently), then the substate.
    void draw() override;
    /// Requests `subState` to open at this state's next change; nothing happens before.
    virtual void openSubState(const std::shared_ptr<ArcSubState>& subState);
    /// Requests the open substate to close at this state's next change.
    virtual void closeSubState();
    /// Carries out the pending substate change.
    void resetSubState();
    /// Whether the state lets the game switch away to `nextState`; true here.
    virtual bool switchTo(const std::shared_ptr<ArcState>& nextState);
    /// Width and height of the window after a resize.
    virtual void onResize(int width, int height) { (void)width, (void)height; }
    void         onFocus() {}
    void         onFocusLost() {}
    /// The open substate too, whatever destroySubStates says; then the members.
    void onDestroy() override;

    /// The cameras' background colour.
    virtual uint32_t get_bgColor() const;
    virtual uint32_t set_bgColor(uint32_t color);

    /// Updates while a substate is open.
    bool persistentUpdate = false;
    /// Draws its members while a substate is open.
    bool persistentDraw = true;
    /// A substate that stops being open is destroyed.
    bool                      destroySubStates = true;
    lang::Shared<ArcSubState> subState;

protected:
    /// Whether a substate change waits for this state's next change (an open request or a close).
    bool subStateChangePending() const { return _requestSubStateReset; }
    /// The substate the pending change opens; null when it only closes.
    const std::shared_ptr<ArcSubState>& requestedSubState() const { return _requestedSubState; }

private:
    lang::Shared<ArcSubState> _requestedSubState;
    bool                      _requestSubStateReset = false;
};

}  // namespace arc

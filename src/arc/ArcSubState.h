#pragma once

#include "arc/ArcState.h"
#include "lang/Callback.h"

namespace arc {

class ArcBGSprite;

/// A state opened on top of another: drawn over a background colour of its own, with callbacks when it opens and
/// when it closes. It can open a substate itself.
class ArcSubState : public ArcState {
public:
    static constexpr const char* CLASS_NAME = "arc.ArcSubState";

protected:
    friend struct lang::MakeAccess;
    /// 0xAARRGGBB; fully transparent by default.
    void construct(uint32_t bgColor = 0);

public:
    /// Asks the parent to close this substate, when it is still the parent's open one.
    void close();
    /// The background over every camera, then the members and the open substate.
    void draw() override;
    /// Also drops the callbacks, the parent and the background sprite.
    void onDestroy() override;

    uint32_t get_bgColor() const override { return _bgColor; }
    uint32_t set_bgColor(uint32_t color) override;

    /// Runs every time the substate becomes its parent's open substate, after create.
    lang::Callback<void()> openCallback;
    /// Runs every time the substate stops being its parent's open substate, before it is destroyed.
    lang::Callback<void()> closeCallback;

private:
    friend class ArcState;

    std::shared_ptr<ArcBGSprite> _bgSprite;
    /// The parent owns its open substate; a closed one, or one whose parent has gone, never reaches back.
    std::weak_ptr<ArcState> _parentState;
    uint32_t                _bgColor = 0;
    bool                    _created = false;
};

}  // namespace arc

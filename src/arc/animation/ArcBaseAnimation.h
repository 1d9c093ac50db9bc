#pragma once

#include <memory>
#include <optional>
#include <string>

#include "arc/util/IArcDestroyable.h"
#include "lang/Object.h"

namespace arc {

class ArcAnimationController;

/// Something an animation controller can play: it selects a frame of the sprite's collection through `curIndex`,
/// which shows the frame when this is the controller's current animation.
class ArcBaseAnimation : public lang::Object, public IArcDestroyable {
public:
    static constexpr const char* CLASS_NAME = "arc.animation.ArcBaseAnimation";

protected:
    friend struct lang::MakeAccess;
    /// `parent` is the owning controller (not owned; its table owns the animation).
    void construct(ArcAnimationController* parent, std::optional<std::string> name);

public:
    int get_curIndex() const { return _curIndex; }
    /// Stores the index and shows it when this is the controller's current animation.
    virtual int  set_curIndex(int index);
    virtual void update(double elapsed);
    /// A copy for another controller; null in the base.
    virtual std::shared_ptr<ArcBaseAnimation> clone(ArcAnimationController* parent);
    void                                      onDestroy() override;

    // The owner's table holds this animation, and the owner destroys it (clearing this) before it ends.
    ArcAnimationController*    parent = nullptr;
    std::optional<std::string> name;

protected:
    /// Stores the index without showing it, for a subclass's own `set_curIndex`.
    void storeCurIndex(int index) { _curIndex = index; }

private:
    int _curIndex = 0;
};

}  // namespace arc

#pragma once

#include <memory>

#include "arc/input/ArcInput.h"
#include "arc/util/IArcDestroyable.h"

namespace dais {
class MouseEvent;
}

namespace arc {

class ArcPoint;

/// One button of the mouse: a press state that also remembers where and when it was last pressed, and makes a
/// swipe each time it is released.
class ArcMouseButton : public ArcInput, public IArcDestroyable {
public:
    static constexpr const char* CLASS_NAME = "arc.input.mouse.ArcMouseButton";

    static constexpr int LEFT = -1;
    static constexpr int MIDDLE = -2;
    static constexpr int RIGHT = -3;

    ArcMouseButton() = default;

protected:
    friend struct lang::MakeAccess;
    void construct(int id);

public:
    /// The mouse's whole-pixel screen position in the step that saw the last press.
    ArcPoint* justPressedPosition = nullptr;
    /// The game's tick in the step that saw the last press; -1 until the first.
    int justPressedTimeInTicks = -1;

    /// The press-state step; a fresh press notes position and time, a fresh release appends a swipe.
    void update() override;
    /// Press or release while `ArcG::mouse` is enabled.
    void onDown(dais::MouseEvent& event);
    void onUp(dais::MouseEvent& event);
    void onDestroy() override;

    /// The button of `ArcG::mouse` with this ID; null for any other ID.
    static std::shared_ptr<ArcMouseButton> getByID(int id);
};

}  // namespace arc

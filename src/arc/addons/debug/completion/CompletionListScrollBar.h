#pragma once

#include <memory>

#include "dais/display/Sprite.h"
#include "lang/PropertyTable.h"

namespace dais {
class Bitmap;
}

namespace arc {

/// The thin bar at the right of a completion list: a track with a handle whose height and place show which part
/// of the candidates the rows show.
class CompletionListScrollBar : public dais::Sprite {
public:
    static constexpr const char* CLASS_NAME = "arc.system.debug.completion.CompletionListScrollBar";

    static constexpr uint32_t BG_COLOR = 0xFF444444;
    static constexpr uint32_t HANDLE_COLOR = 0xFF222222;

protected:
    friend struct lang::MakeAccess;
    void construct(int x, int y, int width, int height);

public:
    /// Sizes and places the handle for `rows` rows showing `count` candidates from index `top`. No candidates: the
    /// handle fills the bar.
    void updateHandle(int top, int count, int rows);

    /// One pixel high, stretched to its height by `scaleY`.
    const std::shared_ptr<dais::Bitmap>& get_handle() const { return handle_; }

private:
    std::shared_ptr<dais::Bitmap> handle_;
};

}  // namespace arc

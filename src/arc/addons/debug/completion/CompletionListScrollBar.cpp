/*
 * Builds a track and, in front of it, a one-pixel-high handle; after that, a change in the list
 * only rescales and moves the handle.
 */
#include "arc/addons/debug/completion/CompletionListScrollBar.h"

#include <algorithm>

#include "dais/display/Bitmap.h"
#include "dais/display/BitmapData.h"

namespace arc {

void CompletionListScrollBar::construct(int x, int y, int width, int height) {
    set_x(x);
    set_y(y);
    addChild(lang::make<dais::Bitmap>(lang::make<dais::BitmapData>(width, height, true, BG_COLOR)));
    handle_ = lang::make<dais::Bitmap>(lang::make<dais::BitmapData>(width, 1, true, HANDLE_COLOR));
    addChild(handle_);
}

void CompletionListScrollBar::updateHandle(int top, int count, int rows) {
    double height = get_height();
    if (count <= 0) {
        // Without candidates there is nothing to scroll; H / 0 would give no size or place at all.
        handle_->set_scaleY(height);
        handle_->set_y(0);
        return;
    }
    // With more rows than candidates the product exceeds the bar; uncapped, it would give the
    // clamp below an upper bound under 0, which std::clamp does not allow.
    double handleHeight = std::min(height / count * rows, height);
    handle_->set_scaleY(handleHeight);
    // At height 100 with 20 candidates, 5 rows and top 18, the handle is 25 high and its place 90
    // is cut to 75.
    handle_->set_y(std::clamp(height / count * top, 0.0, height - handleHeight));
}

}  // namespace arc

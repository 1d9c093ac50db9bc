/*
 * Declares a display object that holds a shared picture and a smoothing flag, which its overrides
 * use for drawing and bounds.
 */
#pragma once

#include <memory>

#include "dais/display/DisplayObject.h"

namespace dais {

class BitmapData;

/// Shows a `BitmapData` at its pixel size; `smoothing` samples it linearly when scaled or rotated.
class Bitmap : public DisplayObject {
public:
    static constexpr const char* CLASS_NAME = "dais.display.Bitmap";

    const std::shared_ptr<BitmapData>& get_bitmapData() const { return bitmapData_; }
    // Null is allowed and leaves nothing to draw.
    void set_bitmapData(std::shared_ptr<BitmapData> data) { bitmapData_ = std::move(data); }
    bool get_smoothing() const { return smoothing_; }
    void set_smoothing(bool value) { smoothing_ = value; }

    void      renderContent(Renderer& renderer, const RenderState& state) override;
    Rectangle contentBounds() override;

protected:
    // Lets the object factory reach the protected construct.
    friend struct lang::MakeAccess;
    void construct(std::shared_ptr<BitmapData> bitmapData = nullptr, bool smoothing = false);

private:
    // Shared, so several display objects can show one picture.
    std::shared_ptr<BitmapData> bitmapData_;
    bool                        smoothing_ = false;
};

}  // namespace dais

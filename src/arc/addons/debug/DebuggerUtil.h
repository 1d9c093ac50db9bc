#pragma once

#include <cstdint>
#include <memory>

namespace dais {
class BitmapData;
class TextField;
}  // namespace dais

namespace arc {

/// Makes the debugger's plain text fields and passes its icons through.
class DebuggerUtil {
public:
    static constexpr const char* CLASS_NAME = "arc.system.debug.DebuggerUtil";

    /// A new single-line, unselectable field at (x, y) in the debugger font at `size`, auto-sized to the right;
    /// the colour's low 24 bits colour the text and its top byte / 255 is the field's alpha.
    static std::shared_ptr<dais::TextField> createTextField(double x = 0, double y = 0, uint32_t color = 0xFFFFFFFF,
                                                            int size = 12);
    /// Sets `field` up as `createTextField` does and returns it.
    static std::shared_ptr<dais::TextField> initTextField(const std::shared_ptr<dais::TextField>& field, double x = 0,
                                                          double y = 0, uint32_t color = 0xFFFFFFFF, int size = 12);
    /// Returns its argument unchanged.
    static std::shared_ptr<dais::BitmapData> fixSize(const std::shared_ptr<dais::BitmapData>& bitmapData) {
        return bitmapData;
    }
};

}  // namespace arc

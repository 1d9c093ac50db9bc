/*
 * Builds the debugger's text fields through one shared setup, so a field made elsewhere can be
 * given the same look.
 */
#include "arc/addons/debug/DebuggerUtil.h"

#include "arc/graphics/ArcAssets.h"
#include "dais/text/TextField.h"
#include "lang/Object.h"

namespace arc {

std::shared_ptr<dais::TextField> DebuggerUtil::createTextField(double x, double y, uint32_t color, int size) {
    return initTextField(lang::make<dais::TextField>(), x, y, color, size);
}

std::shared_ptr<dais::TextField> DebuggerUtil::initTextField(const std::shared_ptr<dais::TextField>& field, double x,
                                                             double y, uint32_t color, int size) {
    field->set_x(x);
    field->set_y(y);
    field->set_multiline(false);
    field->set_wordWrap(false);
    field->embedFonts = true;
    field->selectable = false;
    dais::TextFormat format;
    format.font = ArcAssets::FONT_DEBUGGER;
    format.size = size;
    // The packed colour is split in two: 0x80FF0000 gives red text (0xFF0000) here and a field
    // alpha of 128 / 255, about 0.5, below.
    format.color = color & 0xFFFFFF;
    field->set_defaultTextFormat(format);
    // This overwrites the field's alpha, so a caller wanting another must set it afterwards.
    field->set_alpha(double(color >> 24) / 255.0);
    field->set_autoSize(dais::TextFieldAutoSize::LEFT);
    return field;
}

}  // namespace arc

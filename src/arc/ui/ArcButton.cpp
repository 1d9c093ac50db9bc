/*
 * Gives the typed button a text label, built on first need: by the constructor when it gets a
 * text, or by the first non-null `set_text`. Later texts go into that same label, which
 * `resetHelpers` keeps as wide as the button.
 */
#include "arc/ui/ArcButton.h"

#include "arc/math/ArcPoint.h"
#include "lang/Num.h"

namespace arc {

void ArcButton::construct(double x, double y, const std::optional<std::string>& text, lang::Callback<void()> onClick) {
    ArcTypedButtonBase::construct(x, y, std::move(onClick));
    // Has to run before `initLabel`, which places the label by the normal offset. The base's (0,
    // 0), (0, 0), (0, 1) become (-1, 3), (-1, 3), (-1, 4).
    for (ArcPoint* offset : labelOffsets) offset->set(offset->get_x() - 1, offset->get_y() + 3);
    initLabel(text);
}

void ArcButton::initLabel(const std::optional<std::string>& text) {
    if (!text) return;
    ArcPoint* normal = labelOffsets[NORMAL];
    auto      label = lang::make<ArcText>(get_x() + normal->get_x(), get_y() + normal->get_y(), 80, *text);
    set_label(label);
    label->setFormat(std::nullopt, 8, 0x333333, std::string("center"));
    label->set_alpha(labelAlphas[get_status()]);
    label->drawFrame(true);
}

void ArcButton::resetHelpers() {
    ArcSprite::resetHelpers();
    std::shared_ptr<ArcText> label = get_label();
    if (!label) return;
    label->frameWidth = lang::num::toInt(get_width());
    label->set_fieldWidth(label->frameWidth);
    label->set_size(label->get_size());
}

std::optional<std::string> ArcButton::get_text() const {
    std::shared_ptr<ArcText> label = get_label();
    if (!label) return std::nullopt;
    return label->get_text();
}

std::optional<std::string> ArcButton::set_text(const std::optional<std::string>& value) {
    std::shared_ptr<ArcText> label = get_label();
    if (!label) {
        initLabel(value);
    } else {
        // Null empties the label but keeps it.
        label->set_text(value.value_or(""));
    }
    return value;
}

}  // namespace arc

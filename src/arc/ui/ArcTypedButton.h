#pragma once

#include <memory>

#include "arc/ui/ArcTypedButtonBase.h"

namespace arc {

/// A button whose label is a `Label` sprite (any `ArcSprite` type).
template <class Label>
class ArcTypedButton : public ArcTypedButtonBase {
public:
    /// Null after construction.
    std::shared_ptr<Label> get_label() const { return std::static_pointer_cast<Label>(get_spriteLabel()); }
    /// The label is placed by the offset of the current status and scrolls like the button; its alpha is left as
    /// it is until the status or the button's alpha changes.
    std::shared_ptr<Label> set_label(const std::shared_ptr<Label>& value) {
        attachLabel(value);
        return value;
    }
};

}  // namespace arc

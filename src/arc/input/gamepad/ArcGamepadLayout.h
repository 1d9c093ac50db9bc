#pragma once

#include <optional>
#include <vector>

#include "keel/input/StandardControl.h"

namespace arc {

class ArcGamepadMapping;

/// Where the platform's standard controller layout must put each control so that a mapping reads it at the raw
/// index its table expects. Derived from the mapping's own table, so it follows the attachment of the Wii models.
class ArcGamepadLayout {
public:
    ArcGamepadLayout() = delete;

    /// The control at each raw index (NONE where the mapping reads nothing); empty when the standard order fits
    /// as it is; none when no single order fits (two controls would need one raw index, as on tables where the
    /// same index is both a button and a stick axis).
    ///
    /// A d-pad that the table reads through a stick's direction pseudo-buttons (a lone Wii Remote's) is presented
    /// as that stick's two axes; a model with a pointer and no right stick points with the right stick.
    static std::optional<std::vector<keel::StandardControl>> forMapping(const ArcGamepadMapping& mapping);
};

}  // namespace arc

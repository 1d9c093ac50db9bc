#pragma once

#include <memory>
#include <string>
#include <vector>

#include "lang/WalkList.h"

namespace dais {
class Sprite;
}

namespace arc {

class TooltipOverlay;

/// The debugger's tooltips: the container they live in and the list of live ones. The container's display list owns
/// the tooltips (one made before `init`, whoever holds it); this list and the container are only weak references, so
/// a debugger that goes takes its tooltips with it.
class Tooltip {
public:
    static constexpr const char* CLASS_NAME = "arc.system.debug.Tooltip";

    /// The container of every tooltip; tooltips made before it is set move into it now.
    static void init(const std::shared_ptr<dais::Sprite>& container);
    /// A hidden tooltip for `owner` (may be null) on top of the container.
    static std::shared_ptr<TooltipOverlay> add(const std::shared_ptr<dais::Sprite>& owner, const std::string& text);
    /// Destroys the first tooltip of `owner` and takes it out of its container; false when it has none.
    static bool remove(const std::shared_ptr<dais::Sprite>& owner);
    /// Every tooltip made by `add` and not yet removed, in the order they were made; a freed one reads as expired.
    static const std::vector<std::weak_ptr<TooltipOverlay>>& tooltips() { return _tooltips.items(); }

private:
    friend struct TooltipTestAccess;

    // The tooltips of the debugger, which live as long as their owners.
    // NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
    static inline lang::WalkList<std::weak_ptr<TooltipOverlay>> _tooltips;
    static inline std::weak_ptr<dais::Sprite>                   _container;
    // NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)
};

}  // namespace arc

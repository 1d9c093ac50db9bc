#pragma once

#include "arc/addons/debug/interaction/tools/Tool.h"
#include "arc/group/ArcTypedGroup.h"

namespace arc {

class ArcBasic;
class ArcObject;

/// Kills the selected objects (with Shift also taking them out of every group of the current state) and empties
/// the selection, when Delete is let go while the overlay is active, whatever tool is active. It has no button.
class Eraser : public Tool {
public:
    static constexpr const char* CLASS_NAME = "arc.system.debug.interaction.tools.Eraser";

    Tool* init(Interaction* brain) override;
    void  update() override;
    /// Acts at once, then leaves no tool active.
    void activate() override;

    void doDeletion(bool remove);
    /// Kills the group's members that are not groups; with `remove` also takes them out of the state's tree.
    void findAndDelete(ArcTypedGroup<ArcObject>& items, bool remove = false);
    /// Takes `item` out of `parentGroup` and of every plain group nested in it.
    void removeFromMemory(const std::shared_ptr<ArcBasic>& item, ArcGroupBase& parentGroup);
};

}  // namespace arc

#include "arc/addons/debug/interaction/tools/Eraser.h"

#include "arc/ArcG.h"
#include "arc/ArcObject.h"
#include "arc/ArcState.h"
#include "arc/addons/debug/interaction/Interaction.h"
#include "lang/CallOut.h"

namespace arc {
namespace {

constexpr int SHIFT = 16;
constexpr int DELETE = 46;

}  // namespace

Tool* Eraser::init(Interaction* brain) {
    Tool::init(brain);
    setName("Eraser");
    return this;
}

void Eraser::update() {
    const auto overlay = brain();
    if (overlay->keyJustPressed(DELETE)) doDeletion(overlay->keyPressed(SHIFT));
}

void Eraser::activate() {
    const auto overlay = brain();
    doDeletion(overlay->keyPressed(SHIFT));
    if (!isDestroyed()) overlay->setActiveTool(nullptr);
}

void Eraser::doDeletion(bool remove) {
    auto selection = brain()->selectedItems;
    if (!selection) return;
    findAndDelete(*selection, remove);
    // A kill may have destroyed the overlay, and with it the selection.
    if (!isDestroyed()) selection->clear();
}

void Eraser::findAndDelete(ArcTypedGroup<ArcObject>& items, bool remove) {
    // A kill may destroy other members, take them out of the selection, destroy the selection or the overlay.
    const auto members = items.members;
    if (!members) return;
    lang::CallOut guard(*this);
    guard.each(*members, [this, &guard, remove](const std::shared_ptr<ArcBasic>& member) {
        if (!member || dynamic_cast<ArcGroupBase*>(member.get())) return;
        member->kill();
        if (!remove || guard.destroyed()) return;
        if (auto state = ArcG::get_state()) removeFromMemory(member, *state);
    });
}

void Eraser::removeFromMemory(const std::shared_ptr<ArcBasic>& item, ArcGroupBase& parentGroup) {
    // A removal's listener may change the group, destroy it or the overlay.
    const auto members = parentGroup.members;
    if (!members) return;
    lang::CallOut guard(*this);
    guard.each(*members, [this, &item, &parentGroup](const std::shared_ptr<ArcBasic>& entry) {
        if (auto* group = dynamic_cast<ArcGroupBase*>(entry.get())) {
            removeFromMemory(item, *group);
        } else if (entry == item) {
            parentGroup.removeUntyped(entry, false);
        }
    });
}

}  // namespace arc

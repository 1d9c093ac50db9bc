#include "arc/addons/debug/interaction/tools/Eraser.h"

#include "arc/ArcG.h"
#include "arc/ArcObject.h"
#include "arc/ArcState.h"
#include "arc/addons/debug/interaction/Interaction.h"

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
    overlay->setActiveTool(nullptr);
}

void Eraser::doDeletion(bool remove) {
    auto selection = brain()->selectedItems;
    if (!selection) return;
    findAndDelete(*selection, remove);
    selection->clear();
}

void Eraser::findAndDelete(ArcTypedGroup<ArcObject>& items, bool remove) {
    for (auto it = items.iterator(); it.hasNext();) {
        std::shared_ptr<ArcBasic> member = it.next();
        if (!member || dynamic_cast<ArcGroupBase*>(member.get())) continue;
        member->kill();
        if (remove) {
            if (auto state = ArcG::get_state()) removeFromMemory(member, *state);
        }
    }
}

void Eraser::removeFromMemory(const std::shared_ptr<ArcBasic>& item, ArcGroupBase& parentGroup) {
    for (int i = 0; parentGroup.members && i < static_cast<int>(parentGroup.members->size()); ++i) {
        auto entry = (*parentGroup.members)[size_t(i)];
        if (!entry) continue;
        if (auto* group = dynamic_cast<ArcGroupBase*>(entry.get())) {
            removeFromMemory(item, *group);
        } else if (entry == item) {
            parentGroup.removeUntyped(entry, false);
        }
    }
}

}  // namespace arc

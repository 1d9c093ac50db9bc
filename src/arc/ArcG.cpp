#include "arc/ArcG.h"

#include "arc/ArcObject.h"
#include "arc/math/ArcRect.h"
#include "arc/system/ArcQuadTree.h"

namespace arc {

bool ArcG::overlap(ArcBasic* objectOrGroup1, ArcBasic* objectOrGroup2, const OverlapNotify& notify,
                   const OverlapProcess& process) {
    if (!objectOrGroup1 && overlapDefaultTarget) objectOrGroup1 = overlapDefaultTarget();
    if (objectOrGroup2 == objectOrGroup1) objectOrGroup2 = nullptr;
    if (!objectOrGroup1 || !worldBounds) return false;
    ArcQuadTree::divisions = worldDivisions;
    auto root = ArcQuadTree::recycle(worldBounds->x, worldBounds->y, worldBounds->width, worldBounds->height);
    root->load(objectOrGroup1, objectOrGroup2, notify, process);
    bool result = root->execute();
    root->destroy();
    return result;
}

bool ArcG::collide(ArcBasic* objectOrGroup1, ArcBasic* objectOrGroup2, const OverlapNotify& notify) {
    return overlap(objectOrGroup1, objectOrGroup2, notify, ArcObject::separate);
}

}  // namespace arc

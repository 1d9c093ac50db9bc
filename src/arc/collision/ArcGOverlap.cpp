// The facade's overlap entry points live with the collision area that does their work, so the engine's root files
// need none of its headers.
#include "arc/ArcG.h"

#include "arc/ArcGame.h"
#include "arc/ArcObject.h"
#include "arc/ArcState.h"
#include "arc/collision/ArcCollision.h"
#include "arc/collision/ArcQuadTree.h"
#include "arc/math/ArcRect.h"
#include "lang/Step.h"

namespace arc {

bool ArcG::overlap(ArcBasic* objectOrGroup1, ArcBasic* objectOrGroup2, const OverlapNotify& notify,
                   const OverlapProcess& process) {
    if (!objectOrGroup1 && game) objectOrGroup1 = game->_state.get();
    if (objectOrGroup2 == objectOrGroup1) objectOrGroup2 = nullptr;
    if (!objectOrGroup1 || !worldBounds) return false;
    // One step: whatever the callbacks let go of outlives the query, which reads every filed object to its end.
    lang::Step query;
    ArcQuadTree::set_divisions(worldDivisions);
    auto root = ArcQuadTree::recycle(worldBounds->x, worldBounds->y, worldBounds->width, worldBounds->height);
    root->load(objectOrGroup1, objectOrGroup2, notify, process);
    bool result = root->execute();
    root->destroy();
    return result;
}

bool ArcG::collide(ArcBasic* objectOrGroup1, ArcBasic* objectOrGroup2, const OverlapNotify& notify) {
    return overlap(objectOrGroup1, objectOrGroup2, notify, ArcQuadTree::separating());
}

bool ArcG::pixelPerfectOverlap(ArcSprite* sprite1, ArcSprite* sprite2, int alphaTolerance, ArcCamera* camera) {
    return ArcCollision::pixelPerfectCheck(sprite1, sprite2, alphaTolerance, camera);
}

}  // namespace arc

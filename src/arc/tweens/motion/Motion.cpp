/*
 * Ties an object to the x and y of a tween and keeps it immovable during the run. The derived
 * motions call update() first and compute x and y afterwards, so they call postUpdate() again when
 * the object must catch up.
 */
#include "arc/tweens/motion/Motion.h"

#include "arc/ArcObject.h"
#include "lang/PropertyTable.h"
#include "lang/Step.h"

namespace arc {

std::shared_ptr<Motion> Motion::setObject(const std::shared_ptr<ArcObject>& object) {
    _object = object;
    if (_object) {
        // Must be read before the next line overwrites it; onEnd() puts this value back.
        _wasObjectImmovable = _object->get_immovable();
        _object->set_immovable(true);
    }
    return self<Motion>();
}

void Motion::update(double elapsed) {
    // The base step's callbacks may let the tween go: nothing is freed before the rest of this step has run.
    lang::Step step;
    ArcTween::update(elapsed);
    postUpdate();
}

void Motion::postUpdate() {
    if (_object) _object->setPosition(x, y);
}

void Motion::onEnd() {
    // Restored before the base ends the run, so whatever that triggers finds the object's own
    // setting.
    if (_object) _object->set_immovable(_wasObjectImmovable);
    ArcTween::onEnd();
}

void Motion::onDestroy() {
    ArcTween::onDestroy();
    // From here postUpdate() does nothing, even if the current step goes on after the destroy.
    _object = nullptr;
}

const lang::PropertyTable& Motion::properties() {
    static const lang::PropertyTable table = lang::PropertyTable(&ArcTween::properties())
                                                 .field<Motion>("x", &Motion::x)
                                                 .field<Motion>("y", &Motion::y)
                                                 .field<Motion>("_object", &Motion::_object)
                                                 .field<Motion>("_wasObjectImmovable", &Motion::_wasObjectImmovable);
    return table;
}

}  // namespace arc

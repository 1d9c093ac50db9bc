/*
 * Implements the flags, renewal and camera choice that updatable and drawable objects share. The
 * life-cycle methods change flags through the virtual setters, so a subclass override sees those
 * changes too. Camera lookups try the object's own list before the defaults.
 */
#include "arc/ArcBasic.h"

#include "arc/ArcCamera.h"
#include "arc/math/ArcNewLife.h"
#include "arc/util/ArcStringUtil.h"
#include "arc/util/LabelValuePair.h"
#include "lang/PropertyTable.h"

namespace arc {

void ArcBasic::onDestroy() {
    set_exists(false);
    _cameras = nullptr;
}

void ArcBasic::kill() {
    set_alive(false);
    set_exists(false);
}

void ArcBasic::revive() {
    set_alive(true);
    set_exists(true);
}

bool ArcBasic::renew() {
    if (!isDestroyed()) return true;
    if (!onRenew()) return false;
    // Reached only after onRenew succeeded, so a refusal leaves the object destroyed.
    ArcNewLife::begin(*this);
    return true;
}

void ArcBasic::update(double) {}

void ArcBasic::draw() {}

bool ArcBasic::set_active(bool value) {
    return _active = value;
}

bool ArcBasic::set_visible(bool value) {
    return _visible = value;
}

bool ArcBasic::set_alive(bool value) {
    return _alive = value;
}

bool ArcBasic::set_exists(bool value) {
    // Counts each write, even one that leaves the value as it was: killing an object twice adds
    // two.
    noteObjectChange();
    return _exists = value;
}

std::shared_ptr<ArcCameraList> ArcBasic::get_cameras() const {
    return _cameras ? _cameras : ArcCamera::get_defaultCameras();
}

const ArcCameraList& ArcBasic::drawCameras() const {
    return _cameras ? *_cameras : ArcCamera::defaultCameraList();
}

ArcCamera* ArcBasic::get_camera() const {
    // An own list that is empty falls through to the defaults here, whereas get_cameras returns it
    // empty.
    if (_cameras && !_cameras->empty()) return (*_cameras)[0].get();
    const auto defaults = ArcCamera::get_defaultCameras();
    return defaults->empty() ? nullptr : (*defaults)[0].get();
}

std::shared_ptr<ArcCamera> ArcBasic::set_camera(const std::shared_ptr<ArcCamera>& value) {
    if (!_cameras) {
        _cameras = std::make_shared<ArcCameraList>(ArcCameraList{value});
    } else if (_cameras->empty()) {
        _cameras->push_back(value);
    } else {
        // The list may be shared through set_cameras, so replacing entry 0 shows in every object
        // holding it; later entries stay.
        _cameras->set(0, value);
    }
    return value;
}

std::shared_ptr<ArcCameraList> ArcBasic::set_cameras(const std::shared_ptr<ArcCameraList>& value) {
    _cameras = value;
    return value;
}

std::string ArcBasic::toString() const {
    return ArcStringUtil::getDebugString({
        LabelValuePair::weak("active", _active),
        LabelValuePair::weak("visible", _visible),
        LabelValuePair::weak("alive", _alive),
        LabelValuePair::weak("exists", _exists),
    });
}

const lang::PropertyTable& ArcBasic::properties() {
    // Built once, on first use. ID is bound as a plain field, so writing it by name runs no
    // setter.
    static const lang::PropertyTable table =
        lang::PropertyTable()
            .property<ArcBasic>("active", &ArcBasic::get_active, &ArcBasic::set_active)
            .property<ArcBasic>("visible", &ArcBasic::get_visible, &ArcBasic::set_visible)
            .property<ArcBasic>("alive", &ArcBasic::get_alive, &ArcBasic::set_alive)
            .property<ArcBasic>("exists", &ArcBasic::get_exists, &ArcBasic::set_exists)
            .field<ArcBasic>("ID", &ArcBasic::ID);
    return table;
}

}  // namespace arc

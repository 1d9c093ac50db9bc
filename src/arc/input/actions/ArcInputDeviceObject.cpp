/*
 * Fills a device description from its three parts and prints it as text.
 */
#include "arc/input/actions/ArcInputDeviceObject.h"

namespace arc {

void ArcInputDeviceObject::construct(ArcInputDevice deviceKind, int deviceNumber,
                                     const std::optional<std::string>& modelName) {
    device = deviceKind;
    id = deviceNumber;
    model = modelName.value_or("");
}

std::string ArcInputDeviceObject::toString() const {
    // Qualified, because the member `toString` hides the free function that takes the enum.
    return "{device:" + arc::toString(device) + ",id:" + std::to_string(id) + ",model:" + model + "}";
}

}  // namespace arc

#include "dais/ui/GameInput.h"

#include <algorithm>
#include <vector>

#include "dais/ui/GameInputDevice.h"
#include "dais/ui/GameInputEvent.h"
#include "keel/input/GameInputDevices.h"
#include "keel/input/GameInputListener.h"

namespace dais {
namespace {

/// The display layer's side of the platform's device list: one device object per platform device, in the same
/// order, and every live GameInput to tell.
class Service : public keel::GameInputListener {
public:
    std::vector<std::shared_ptr<GameInputDevice>> devices;
    std::vector<std::weak_ptr<GameInput>>         receivers;

    /// Starts the platform's list once and takes over the devices it already holds.
    void start() {
        if (started_) return;
        started_ = true;
        keel::GameInputDevices::init();
        for (const auto& native : keel::GameInputDevices::list())
            devices.push_back(lang::make<GameInputDevice>(native));
        keel::GameInputDevices::setListener(this);
    }

    void onDeviceAdded(const std::shared_ptr<keel::GameInputDevice>& native) override {
        auto device = lang::make<GameInputDevice>(native);
        devices.push_back(device);
        tellAll(GameInputEvent::DEVICE_ADDED, device);
    }

    void onDeviceRemoved(const std::shared_ptr<keel::GameInputDevice>& native) override {
        auto found = std::find_if(devices.begin(), devices.end(),
                                  [&](const auto& device) { return &device->get_native() == native.get(); });
        if (found == devices.end()) return;
        auto device = *found;
        devices.erase(found);
        tellAll(GameInputEvent::DEVICE_REMOVED, device);
    }

private:
    void tellAll(const char* type, const std::shared_ptr<GameInputDevice>& device) {
        std::erase_if(receivers, [](const auto& receiver) { return receiver.expired(); });
        // A listener may make or drop receivers; those made meanwhile hear of the device through their own replay.
        auto snapshot = receivers;
        for (const auto& weak : snapshot) {
            if (auto receiver = weak.lock()) {
                GameInputEvent event(type, device);
                receiver->dispatchEvent(event);
            }
        }
    }

    bool started_ = false;
};

/// Never destroyed: the platform's list points at it until the process ends.
Service& service() {
    // The process's one service, never destroyed.
    // NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
    static Service* instance = new Service();
    // NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)
    instance->start();
    return *instance;
}

}  // namespace

void GameInput::construct() {
    service().receivers.push_back(std::static_pointer_cast<GameInput>(shared_from_this()));
}

int GameInput::get_numDevices() {
    return static_cast<int>(service().devices.size());
}

std::shared_ptr<GameInputDevice> GameInput::getDeviceAt(int index) {
    const auto& devices = service().devices;
    if (index < 0 || index >= static_cast<int>(devices.size())) return nullptr;
    return devices[static_cast<size_t>(index)];
}

void GameInput::addEventListener(const std::string& type, const EventListener& listener, bool useCapture,
                                 int priority) {
    EventDispatcher::addEventListener(type, listener, useCapture, priority);
    if (type != DEVICE_ADDED) return;
    // A copy: a listener may change the list while it hears of the devices.
    auto devices = service().devices;
    for (const auto& device : devices) {
        GameInputEvent event(DEVICE_ADDED, device);
        dispatchEvent(event);
    }
}

}  // namespace dais

#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lang/Delegate.h"

namespace arc {

class ArcSteamControllerMetadata;
struct DigitalActionData;

/// The Steam controller layer. The program is built without a Steam library, so the layer keeps its interface and
/// every query gives an empty answer: no controllers, every handle -1, every digital action inactive and up, no
/// analog data, and activating an action set does nothing.
class ArcSteamController {
public:
    ArcSteamController() = delete;
    using Hook = lang::Delegate<void()>;

    static int get_MAX_CONTROLLERS() { return 0; }
    static int get_MAX_ORIGINS() { return 0; }
    // The controller layer's settings and hooks, set when the class is initialised.
    // NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
    /// Seconds.
    static inline double CONTROLLER_CONNECT_POLL_TIME = 0.25;
    static inline double ORIGIN_DATA_POLL_TIME = 1.0;
    /// None until `init`, then an empty list that nothing fills.
    static inline std::optional<std::vector<std::shared_ptr<ArcSteamControllerMetadata>>> controllers;
    /// Set by every action manager made (null when none is); nothing calls them. Never destroyed: a manager still
    /// alive when the process ends unhooks itself after the other statics are gone.
    static inline Hook& onControllerConnect = *new Hook();
    static inline Hook& onOriginUpdate = *new Hook();
    // NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

    /// Back to the start values: poll times, no hooks, no controller list.
    static void staticInit();
    /// A new empty controller list.
    static void init();
    static void clear() {}
    static int  getActionSetHandle(const std::string& /*name*/) { return -1; }
    static int  getCurrentActionSet(int /*controllerHandle*/) { return -1; }
    static void activateActionSet(int /*controllerHandle*/, int /*actionSetHandle*/) {}
    static int  getFirstActiveHandle() { return -1; }
    /// A new empty list at every call.
    static std::vector<int> getConnectedControllers() { return {}; }
    /// None.
    static std::shared_ptr<void> getAnalogActionData(int controllerHandle, int analogActionHandle,
                                                     const std::shared_ptr<void>& data = nullptr);
    /// A new answer at every call: inactive and up.
    static std::shared_ptr<DigitalActionData> getDigitalActionData(int controllerHandle, int digitalActionHandle);
    static int                                getAnalogActionHandle(const std::string& /*name*/) { return -1; }
    static int                                getDigitalActionHandle(const std::string& /*name*/) { return -1; }
};

}  // namespace arc

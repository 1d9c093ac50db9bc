/*
 * Declares a per-controller record that starts inactive and gets its `connected` input in
 * `construct`.
 */
#pragma once

#include <memory>

#include "lang/Object.h"

namespace arc {

// Enough for the shared_ptr member; the .cpp includes the full type to make one.
class ArcInput;

/// What the Steam layer keeps per controller.
class ArcSteamControllerMetadata : public lang::Object {
public:
    static constexpr const char* CLASS_NAME = "arc.input.actions.ArcSteamControllerMetadata";

    ArcSteamControllerMetadata() = default;

protected:
    friend struct lang::MakeAccess;
    void construct();

public:
    int                       handle = -1;
    int                       actionSet = -1;
    bool                      active = false;
    std::shared_ptr<ArcInput> connected;
};

}  // namespace arc

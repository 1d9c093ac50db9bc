#pragma once

#include "arc/ArcState.h"

namespace game::trailer {

/// Two layers of space scrolling up, the back one half transparent. Nothing in the game switches to it.
class Space : public arc::ArcState {
public:
    static constexpr const char* CLASS_NAME = "trailer.Space";
    void                         create() override;
};

}  // namespace game::trailer

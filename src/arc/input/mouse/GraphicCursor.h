#pragma once

#include "dais/display/BitmapData.h"

namespace arc {

/// The mouse's built-in cursor: a 24 x 32 arrow with alpha, dark outline and light fill, its tip at pixel (0, 0).
class GraphicCursor : public dais::BitmapData {
public:
    static constexpr const char* CLASS_NAME = "arc.input.mouse.GraphicCursor";
    static constexpr int         WIDTH = 24;
    static constexpr int         HEIGHT = 32;

protected:
    friend struct lang::MakeAccess;
    void construct();
};

}  // namespace arc

#pragma once

#include <memory>
#include <string>

#include "dais/display/Context3DTextureFilter.h"

namespace dais {

class BitmapData;

/// A sampler of a shader (`uniform sampler2D name`): the bitmap it reads and how.
class ShaderInput {
public:
    std::string                 name;
    std::shared_ptr<BitmapData> input;
    Context3DTextureFilter      filter = Context3DTextureFilter::NEAREST;
    bool                        repeat = false;  ///< wrap around instead of stretching the edge texels
    int                         index = -1;      ///< texture unit, in declaration order
};

}  // namespace dais

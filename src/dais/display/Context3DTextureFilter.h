#pragma once

namespace dais {

/// How a shader input is sampled: the nearest texel, or linear between texels.
enum class Context3DTextureFilter { NEAREST, LINEAR };

}  // namespace dais

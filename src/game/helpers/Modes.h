#pragma once

namespace lang {
class Enum;
}  // namespace lang

namespace game::helpers {

/// What the music play list does when a track ends: `single` stops the music, `normal` and `loopAll` play the
/// next track (after the last, the first), `shuffle` lets it end, `loop` starts tracks looped.
enum class Modes { single = 0, normal = 1, shuffle = 2, loop = 3, loopAll = 4 };

/// The enum as data, "helpers.Modes".
const lang::Enum& enumType(Modes);

}  // namespace game::helpers

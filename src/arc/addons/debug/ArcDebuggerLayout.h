#pragma once

namespace arc {

/// Arrangements of the debugger's windows; nothing applies one.
enum class ArcDebuggerLayout { STANDARD, MICRO, BIG, TOP, LEFT, RIGHT };

}  // namespace arc

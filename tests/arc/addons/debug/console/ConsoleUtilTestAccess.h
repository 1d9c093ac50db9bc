#pragma once

#include "arc/addons/debug/console/ConsoleUtil.h"

namespace arc {

/// Forgets the current console, as before the first `init`.
struct ConsoleUtilTestAccess {
    static void forgetSession() {
        ConsoleUtil::parser_.reset();
        ConsoleUtil::interp_.reset();
    }
};

}  // namespace arc

#pragma once

#include <memory>

#include "lang/Object.h"
#include "arc/util/ArcSignal.h"

namespace arc {

/// The lock channel shared by every machine stack.
class ArcFSMStackSignal : public Object {
public:
    /// Every live stack adds these type bits to its type locks for its current or next pass.
    static void globalLock(int type);

protected:
    ArcFSMStackSignal() { lockSignal(); }
    /// Made with the first stack and kept for the run.
    static ArcSignal1<int>& lockSignal();
};

}  // namespace arc

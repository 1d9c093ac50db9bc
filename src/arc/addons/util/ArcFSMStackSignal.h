#pragma once

#include <memory>

#include "arc/util/ArcSignal.h"
#include "lang/Object.h"

namespace arc {

/// The lock channel shared by every machine stack.
class ArcFSMStackSignal : public lang::Object {
public:
    /// Every live stack adds these type bits to its type locks for its current or next pass.
    static void globalLock(int type);

protected:
    ArcFSMStackSignal() { lockSignal(); }
    /// Made with the first stack and kept for the run.
    static ArcSignal1<int>& lockSignal();
};

}  // namespace arc

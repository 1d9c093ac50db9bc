#pragma once

#include <string>

#include "lang/Object.h"

namespace arc {

/// The engine's version number, printed by the loading screen.
class ArcVersion : public lang::Object {
public:
    static constexpr const char* CLASS_NAME = "arc.system.ArcVersion";

    // The engine's revision, settable for the version text.
    // NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
    /// The engine's source revision, fixed at build time; empty in this program.
    static inline std::string sha;
    // NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

protected:
    friend struct lang::MakeAccess;
    void construct(int major, int minor, int patch);

public:
    /// "Ostrel 4.6.2", followed by "@" and the first seven characters of `sha` when it is set.
    virtual std::string toString() const;

    int major = 0;
    int minor = 0;
    int patch = 0;
};

}  // namespace arc

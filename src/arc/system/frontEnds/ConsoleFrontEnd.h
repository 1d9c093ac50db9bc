#pragma once

#include <string>

#include "lang/Dynamic.h"
#include "lang/Object.h"

namespace arc {

class Class;
class Enum;

/// The console of the debugger overlay, which this program never creates: registrations are accepted and dropped.
class ConsoleFrontEnd : public Object {
public:
    static constexpr const char* CLASS_NAME = "arc.system.frontEnds.ConsoleFrontEnd";

    void registerObject(const std::string&, const Dynamic&) {}
    void registerFunction(const std::string&, const Dynamic&) {}
    void registerClass(const Class*) {}
    void registerEnum(const Enum*) {}

    /// Nothing reads either flag.
    bool autoPause = true;
    bool stepAfterCommand = true;
};

}  // namespace arc

#pragma once

#include <string>

#include "lang/Dynamic.h"
#include "lang/Object.h"

namespace lang {
class Class;
class Enum;
}  // namespace lang

namespace arc {

/// The console of the debugger overlay, which this program never creates: registrations are accepted and dropped.
class ConsoleFrontEnd : public lang::Object {
public:
    static constexpr const char* CLASS_NAME = "arc.system.frontEnds.ConsoleFrontEnd";

    void registerObject(const std::string&, const lang::Dynamic&) {}
    void registerFunction(const std::string&, const lang::Dynamic&) {}
    void registerClass(const lang::Class*) {}
    void registerEnum(const lang::Enum*) {}

    /// Nothing reads either flag.
    bool autoPause = true;
    bool stepAfterCommand = true;
};
}  // namespace arc

#pragma once

#include <string>

#include "lang/Dynamic.h"
#include "lang/Object.h"

namespace arc {

/// The watch window of the debugger overlay, which this program never creates: every call is accepted and dropped.
class WatchFrontEnd : public lang::Object {
public:
    static constexpr const char* CLASS_NAME = "arc.system.frontEnds.WatchFrontEnd";

    void add(const lang::Dynamic&, const std::string&, const std::string& = "") {}
    void addExpression(const std::string&, const std::string& = "") {}
    void addMouse() {}
    void addQuick(const std::string&, const lang::Dynamic&) {}
    void remove(const lang::Dynamic&, const std::string&) {}
    void removeExpression(const std::string&) {}
    void removeMouse() {}
    void removeQuick(const std::string&) {}
};

}  // namespace arc

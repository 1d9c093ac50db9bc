#pragma once

#include <memory>
#include <string>

#include "lang/Object.h"

namespace dais {
class BitmapData;
}

namespace arc {

/// The bitmap log of the debugger overlay, which this program never creates: every call is accepted and dropped.
class BitmapLogFrontEnd : public lang::Object {
public:
    static constexpr const char* CLASS_NAME = "arc.system.frontEnds.BitmapLogFrontEnd";

    void add(const std::shared_ptr<dais::BitmapData>&, const std::string& = "") {}
    void clear() {}
    void clearAt(int = -1) {}
    void viewCache() {}
};

}  // namespace arc

#pragma once

#include "lang/Object.h"

namespace dais {

/// Base of the display filters a display object can carry (`filters`). Filters are kept with the object and
/// handed to the renderer in order; drawing them is the work of the concrete filter classes.
class BitmapFilter : public lang::Object {
public:
    static constexpr const char* CLASS_NAME = "dais.filters.BitmapFilter";
};

}  // namespace dais

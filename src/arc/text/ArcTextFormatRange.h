#pragma once

#include <memory>

#include "arc/text/ArcTextFormat.h"
#include "arc/util/helpers/ArcRange.h"

namespace arc {

/// A format over the code points start .. end - 1 of a text (limits as `dais::TextField::setTextFormat` reads them).
class ArcTextFormatRange {
public:
    ArcTextFormatRange(std::shared_ptr<ArcTextFormat> format, int start, int end)
        : range(start, end), format(std::move(format)) {}

    ArcRange<int>                  range;
    std::shared_ptr<ArcTextFormat> format;
};

}  // namespace arc

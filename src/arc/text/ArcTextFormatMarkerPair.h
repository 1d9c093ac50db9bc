#pragma once

#include <memory>
#include <optional>
#include <string>

#include "arc/text/ArcTextFormat.h"

namespace arc {

/// A markup rule: text between two occurrences of `marker` takes `format` (see `ArcText::applyMarkup`).
class ArcTextFormatMarkerPair {
public:
    ArcTextFormatMarkerPair(std::shared_ptr<ArcTextFormat> format, std::optional<std::string> marker)
        : format(std::move(format)), marker(std::move(marker)) {}

    /// Null: the rule makes no spans, but its markers are still taken out of the text.
    std::shared_ptr<ArcTextFormat> format;
    /// Opens and closes a span; null or empty: the rule does nothing.
    std::optional<std::string> marker;
};

}  // namespace arc

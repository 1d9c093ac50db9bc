#pragma once

#include <optional>
#include <string>

#include "dais/text/TextFormat.h"

namespace arc {

/// The paragraph alignments of a text by name: "left", "center", "right" and "justify".
class ArcTextAlign {
public:
    ArcTextAlign() = delete;

    static constexpr const char* LEFT = "left";
    static constexpr const char* CENTER = "center";
    static constexpr const char* RIGHT = "right";
    static constexpr const char* JUSTIFY = "justify";

    /// The platform alignment of a name, compared exactly; any other name is LEFT.
    static dais::TextFormatAlign toDais(const std::string& align);
    /// The name of a platform alignment; "left" when unset.
    static std::string fromDais(const std::optional<dais::TextFormatAlign>& align);
};

}  // namespace arc

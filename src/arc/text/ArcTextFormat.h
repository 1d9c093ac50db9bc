#pragma once

#include <cstdint>
#include <optional>

#include "dais/text/TextFormat.h"
#include "lang/Object.h"

namespace arc {

/// The look of a span of a text: its colour, bold and italic, and the colour of its border copies. Font and size
/// are left unset, so a span keeps the whole text's. Ranges and removal compare formats by identity.
class ArcTextFormat : public lang::Object {
public:
    static constexpr const char* CLASS_NAME = "arc.text.ArcTextFormat";

    ArcTextFormat() = default;

protected:
    friend struct lang::MakeAccess;
    /// Each attribute not given stays unset; the border colour is then 0x00000000.
    void construct(std::optional<uint32_t> fontColor = std::nullopt, std::optional<bool> bold = std::nullopt,
                   std::optional<bool> italic = std::nullopt, std::optional<uint32_t> borderColor = std::nullopt);

public:
    /// 0xAARRGGBB of this span's border copies.
    uint32_t borderColor = 0x00000000;
    /// Only colour (0xRRGGBB), bold and italic are ever set.
    dais::TextFormat format;
};

}  // namespace arc

#pragma once

#include <optional>
#include <string>

#include "arc/text/ArcText.h"
#include "arc/ui/ArcTypedButton.h"
#include "lang/Callback.h"

namespace arc {

/// The engine's ready-made text button: the default 80 x 20 button image with a centred label in a small, dark
/// font, made when the button is given a text.
class ArcButton : public ArcTypedButton<ArcText> {
public:
    static constexpr const char* CLASS_NAME = "arc.ui.ArcButton";

    ArcButton() = default;

protected:
    friend struct lang::MakeAccess;
    /// The label offsets are the typed button's moved 1 pixel left and 3 down.
    void construct(double x = 0, double y = 0, const std::optional<std::string>& text = std::nullopt,
                   lang::Callback<void()> onClick = nullptr);

public:
    /// Makes the label (80 wide, 8 px, 0x333333, centred) when the text is given.
    void initLabel(const std::optional<std::string>& text);
    /// Keeps the label as wide as the button.
    void resetHelpers() override;

    /// The label's text; null without a label.
    std::optional<std::string> get_text() const;
    /// Without a label makes one; with one changes only its text.
    std::optional<std::string> set_text(const std::optional<std::string>& value);
};

}  // namespace arc

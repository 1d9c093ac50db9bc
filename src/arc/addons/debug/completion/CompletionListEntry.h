#pragma once

#include <memory>
#include <string>

#include "dais/display/Sprite.h"
#include "lang/PropertyTable.h"

namespace dais {
class Bitmap;
class BitmapData;
class TextField;
}  // namespace dais

namespace arc {

/// One row of a completion list: a background that shows whether the row is highlighted, and the candidate's text.
class CompletionListEntry : public dais::Sprite {
public:
    static constexpr const char* CLASS_NAME = "arc.system.debug.completion.CompletionListEntry";

    static constexpr int      WIDTH = 150;
    static constexpr int      HEIGHT = 20;
    static constexpr uint32_t COLOR_NORMAL = 0xFF5F5F5F;
    static constexpr uint32_t COLOR_HIGHLIGHT = 0xFF6D6D6D;
    /// x of the text inside the row.
    static constexpr int GUTTER = 4;

    /// The two row backgrounds, shared by every row of every list: made with the first row, held by the rows, so they
    /// go with the last one.
    static std::weak_ptr<dais::BitmapData> normalBitmapData() { return normalBitmapData_; }
    static std::weak_ptr<dais::BitmapData> highlightBitmapData() { return highlightBitmapData_; }

protected:
    friend struct lang::MakeAccess;
    void construct();

public:
    /// Takes the shared backgrounds, making those that are missing.
    void initBitmapDatas();
    /// Shows the text; a text wider than the row is cut at its right edge.
    void setItem(const std::string& text);
    bool get_selected() const { return selected_; }
    bool set_selected(bool value);

    const std::shared_ptr<dais::Bitmap>&    get_background() const { return background_; }
    const std::shared_ptr<dais::TextField>& get_label() const { return label_; }

    static const lang::PropertyTable& properties();
    const lang::PropertyTable*        propertyTable() const override { return &properties(); }

private:
    // Shared by every row, and freed with the last of them.
    // NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
    static inline std::weak_ptr<dais::BitmapData> normalBitmapData_;
    static inline std::weak_ptr<dais::BitmapData> highlightBitmapData_;
    // NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

    bool                              selected_ = false;
    std::shared_ptr<dais::BitmapData> normal_;
    std::shared_ptr<dais::BitmapData> highlight_;
    std::shared_ptr<dais::Bitmap>     background_;
    std::shared_ptr<dais::TextField>  label_;
};

}  // namespace arc

/*
 * Draws one row as a background bitmap with a text label on top, and changes its look by swapping
 * between two prepared bitmaps. The rows share those bitmaps through static weak references while
 * each holds strong ones, so the backgrounds must be fetched before the first is assigned.
 */
#include "arc/addons/debug/completion/CompletionListEntry.h"

#include "arc/addons/debug/DebuggerUtil.h"
#include "dais/display/Bitmap.h"
#include "dais/display/BitmapData.h"
#include "dais/text/TextField.h"
#include "lang/PropertyTable.h"

namespace arc {

void CompletionListEntry::construct() {
    initBitmapDatas();
    background_ = lang::make<dais::Bitmap>();
    addChild(background_);
    background_->set_bitmapData(normal_);
    label_ = DebuggerUtil::createTextField();
    label_->set_x(GUTTER);
    addChild(label_);
}

void CompletionListEntry::initBitmapDatas() {
    normal_ = normalBitmapData_.lock();
    // The assignment runs right to left: the strong member takes the new bitmap before the weak
    // static refers to it. Stored in the static alone, it would expire at once.
    if (!normal_) normalBitmapData_ = normal_ = lang::make<dais::BitmapData>(WIDTH, HEIGHT, true, COLOR_NORMAL);
    highlight_ = highlightBitmapData_.lock();
    if (!highlight_)
        highlightBitmapData_ = highlight_ = lang::make<dais::BitmapData>(WIDTH, HEIGHT, true, COLOR_HIGHLIGHT);
}

void CompletionListEntry::setItem(const std::string& text) {
    label_->set_text(text);
    // Cut at the row's edge; the field keeps that width for later, shorter texts.
    if (label_->get_width() > WIDTH) {
        label_->set_width(WIDTH);
        label_->set_autoSize(dais::TextFieldAutoSize::NONE);
    }
}

bool CompletionListEntry::set_selected(bool value) {
    // Starting unselected matches the normal background set in `construct`; an unchanged value
    // leaves the bitmap alone, which keeps clearing all rows cheap.
    if (value != selected_) {
        background_->set_bitmapData(value ? highlight_ : normal_);
        selected_ = value;
    }
    return value;
}

const lang::PropertyTable& CompletionListEntry::properties() {
    static const lang::PropertyTable table =
        lang::PropertyTable(&dais::Sprite::properties())
            .property<CompletionListEntry>("selected", &CompletionListEntry::get_selected,
                                           &CompletionListEntry::set_selected)
            .property<CompletionListEntry>("background", &CompletionListEntry::get_background)
            .property<CompletionListEntry>("label", &CompletionListEntry::get_label)
            .method<CompletionListEntry>("setItem", [](CompletionListEntry& self, const lang::DynamicArray& arguments) {
                self.setItem(arguments.at(0).asString());
                return lang::Dynamic();
            });
    return table;
}

}  // namespace arc

#pragma once

#include <memory>
#include <vector>

#include "arc/addons/debug/interaction/tools/Tool.h"
#include "arc/math/ArcPoint.h"
#include "arc/math/ArcRect.h"

namespace arc {

class ArcBasic;

/// The selection tool: a click selects the sprites under the pointer, a drag selects those the box overlaps; with
/// Ctrl the found sprites are toggled in and out of the selection instead of replacing it.
class Pointer : public Tool {
public:
    static constexpr const char* CLASS_NAME = "arc.system.debug.interaction.tools.Pointer";

    Tool* init(Interaction* brain) override;
    void  update() override;
    /// The box of a drag in progress, in camera-relative coordinates.
    void draw() override;
    /// Ends a drag without a search and drops the sprites it found, then the base's.
    void onDestroy() override;

    void startSelection();
    /// Ends a drag; with `detectItems` the sprites under the box are looked up.
    void stopSelection(bool detectItems = true);
    /// Ends a drag without a search and leaves the selection alone at the release (the mover moves instead).
    void cancelSelection();
    void calculateSelectionArea();
    /// Replaces the selection with `items`, or with Ctrl toggles each of them.
    void handleItemAddition(const std::vector<std::shared_ptr<ArcBasic>>& items);
    void updateConsoleSelection() {}

    bool           isSelecting() const { return _selectionHappening; }
    bool           wasCancelled() const { return _selectionCancelled; }
    const ArcRect& get_selectionArea() const { return _selectionArea; }

private:
    ArcPoint                               _selectionStartPoint{ArcPoint::InPlace{}, 0, 0};
    ArcPoint                               _selectionEndPoint{ArcPoint::InPlace{}, 0, 0};
    bool                                   _selectionHappening = false;
    bool                                   _selectionCancelled = false;
    ArcRect                                _selectionArea{ArcRect::InPlace{}};
    std::vector<std::shared_ptr<ArcBasic>> _itemsInSelectionArea;
};

}  // namespace arc

/*
 * Turns a press, drag and release of the pointer into a change of the overlay's selection. The
 * press stores a start point, each update stretches the box to the pointer, and the release
 * searches the current state under the box and passes the finds to the selection. Box and points
 * are kept in world coordinates, and only drawing subtracts the camera scroll. The flag for a drag
 * in progress decides whether a release counts.
 */
#include "arc/addons/debug/interaction/tools/Pointer.h"

#include <algorithm>

#include "arc/ArcCamera.h"
#include "arc/ArcG.h"
#include "arc/ArcObject.h"
#include "arc/ArcState.h"
#include "arc/addons/debug/DebuggerGraphics.h"
#include "arc/addons/debug/interaction/Interaction.h"
#include "arc/effects/ArcSpriteUtil.h"
#include "dais/display/BitmapData.h"
#include "dais/display/Graphics.h"

namespace arc {
namespace {

constexpr int CONTROL = 17;

}  // namespace

Tool* Pointer::init(Interaction* brain) {
    Tool::init(brain);
    setName("Pointer");
    setButton<GraphicCursorCross>();
    setCursor(lang::make<GraphicCursorCross>(0, 0));
    return this;
}

void Pointer::update() {
    if (!isActive()) return;
    const auto overlay = brain();
    if (overlay->pointerJustPressed && !_selectionHappening) startSelection();
    // Runs in the update of the press too, so a plain click already has a box, of zero size,
    // around the pointer.
    if (_selectionHappening) {
        _selectionEndPoint.set(overlay->arcPointer.get_x(), overlay->arcPointer.get_y());
        calculateSelectionArea();
    }
    if (!overlay->pointerJustReleased) return;
    // A release that ends no drag of this tool (one the mover cancelled, or one whose press went to a debugger
    // window) leaves the selection alone rather than replaying the last drag's finds.
    if (!_selectionHappening) return;
    // Must come before the test below, because the search fills the list that the test reads.
    stopSelection(true);
    if (!_itemsInSelectionArea.empty()) {
        handleItemAddition(_itemsInSelectionArea);
    } else if (!overlay->keyPressed(CONTROL)) {
        // A release over nothing deselects everything, except with Ctrl, where a missed click
        // keeps what was collected so far.
        overlay->clearSelection();
    }
}

void Pointer::onDestroy() {
    _selectionHappening = false;
    _itemsInSelectionArea.clear();
    Tool::onDestroy();
}

void Pointer::startSelection() {
    _selectionHappening = true;
    _selectionCancelled = false;
    const auto overlay = brain();
    _selectionStartPoint.set(overlay->arcPointer.get_x(), overlay->arcPointer.get_y());
    // Drops the finds of the previous drag, so a drag that ends without a search leaves the list
    // empty.
    _itemsInSelectionArea.clear();
    updateConsoleSelection();
}

void Pointer::stopSelection(bool detectItems) {
    if (!_selectionHappening) return;
    const auto overlay = brain();
    // Takes the pointer's position at the moment of ending, so the search does not depend on an
    // earlier update's box.
    _selectionEndPoint.set(overlay->arcPointer.get_x(), overlay->arcPointer.get_y());
    calculateSelectionArea();
    if (detectItems) {
        overlay->findItemsWithinState(_itemsInSelectionArea, ArcG::get_state().get(), &_selectionArea);
        updateConsoleSelection();
    }
    _selectionHappening = false;
    // Cleared only after the search, which is handed a pointer to this same rectangle.
    _selectionArea.set(0, 0, 0, 0);
}

void Pointer::cancelSelection() {
    if (!_selectionHappening) return;
    _selectionCancelled = true;
    // Clearing the drag flag here is what makes the later release return early in the update.
    stopSelection(false);
}

void Pointer::calculateSelectionArea() {
    ArcRect& area = _selectionArea;
    area.x = _selectionStartPoint.get_x();
    area.y = _selectionStartPoint.get_y();
    area.width = _selectionEndPoint.get_x() - area.x;
    area.height = _selectionEndPoint.get_y() - area.y;
    // A drag to the left or upwards gives a negative size, which is flipped so that x and y are
    // the top-left corner. From x 50 to 20 the width is -30, which becomes 30, and x becomes 50 -
    // 30 = 20.
    if (area.width < 0) {
        area.width = -area.width;
        area.x -= area.width;
    }
    if (area.height < 0) {
        area.height = -area.height;
        area.y -= area.height;
    }
}

void Pointer::handleItemAddition(const std::vector<std::shared_ptr<ArcBasic>>& items) {
    const auto overlay = brain();
    const bool adding = overlay->keyPressed(CONTROL);
    auto&      selection = *overlay->selectedItems;
    if (items.empty()) return;
    if (!adding) overlay->clearSelection();
    for (const auto& item : items) {
        auto        object = std::dynamic_pointer_cast<ArcObject>(item);
        const auto& members = *selection.members;
        const bool  selected = object && std::find(members.begin(), members.end(), item) != members.end();
        if (adding && selected) {
            selection.remove(object);
        } else {
            selection.add(object);
        }
    }
}

void Pointer::draw() {
    dais::Graphics* g = brain()->getDebugGraphics();
    if (!g) return;
    if (_selectionHappening) {
        // The box is in the world: with a scroll of 100, an x of 300 is drawn at 200.
        const ArcPoint& scroll = *ArcG::camera->scroll;
        g->lineStyle(0.9, 0xBB0000, 1);
        g->drawRect(_selectionArea.x - scroll.get_x(), _selectionArea.y - scroll.get_y(), _selectionArea.width,
                    _selectionArea.height);
    }
    if (ArcG::renderBlit) ArcG::camera->buffer->draw(*ArcSpriteUtil::get_flashGfxSprite(), nullptr);
}

}  // namespace arc

/*
 * Loads sprite atlases while the shared box is being made, then hands them out by name.
 */
#include "game/helpers/SheetBox.h"

#include "arc/graphics/ArcGraphic.h"
#include "arc/graphics/frames/ArcAtlasFrames.h"
#include "lang/Error.h"

namespace game::helpers {

std::shared_ptr<SheetBox> SheetBox::get_instance() {
    if (!_instance) _instance = lang::make<SheetBox>();
    return _instance;
}

// Callers still holding the old pointer keep that box alive; the next get_instance loads the
// sheets again.
void SheetBox::destroyInstance() {
    _instance = nullptr;
}

SheetBox::SheetBox() {
    loadSheets();
}

void SheetBox::loadSheets() {
    addSheet("powerups");
}

void SheetBox::addSheet(const std::string& name) {
    std::string path = std::string(PATH_SHEETS) + name;
    auto        frames = arc::ArcAtlasFrames::fromSparrow(path + ".png", path + ".xml");
    // A sheet that fails to load is skipped silently, so the failure surfaces only when getSheet
    // throws for its name.
    if (!frames || !frames->parent) return;
    frames->parent->persist = true;
    _sheets[name] = frames;
}

std::shared_ptr<arc::ArcAtlasFrames> SheetBox::getSheet(const std::string& name) const {
    auto found = _sheets.find(name);
    if (found == _sheets.end()) throw lang::Error("No Sheet by that name!");
    return found->second;
}

}  // namespace game::helpers

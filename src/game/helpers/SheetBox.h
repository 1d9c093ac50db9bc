#pragma once

#include <map>
#include <memory>
#include <string>

#include "lang/Object.h"

namespace arc {
class ArcAtlasFrames;
}

namespace game::helpers {

/// The game's texture-atlas sheets, loaded once and handed out by name; their images are kept across state
/// switches. The one sheet is "powerups".
class SheetBox : public lang::Object {
public:
    static constexpr const char* CLASS_NAME = "helpers.SheetBox";
    /// The asset folder of the sheets: name + ".png" and name + ".xml" (a Sparrow description).
    static constexpr const char* PATH_SHEETS = "assets/images/sheets/";

    /// Made (and the sheets loaded) on first use.
    static std::shared_ptr<SheetBox> get_instance();
    /// Forgets the registry (at a game reset); the loaded frames are not released.
    static void destroyInstance();

    /// Loads the sheets.
    SheetBox();

    void loadSheets();
    /// Loads the sheet and files it under the name, replacing an earlier one; a sheet whose image or description
    /// is missing is not filed.
    void addSheet(const std::string& name);
    /// Throws "No Sheet by that name!" when none is filed under the name.
    std::shared_ptr<arc::ArcAtlasFrames> getSheet(const std::string& name) const;

private:
    // Made on first use; a fresh start forgets it.
    // NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
    static inline std::shared_ptr<SheetBox> _instance;
    // NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)
    std::map<std::string, std::shared_ptr<arc::ArcAtlasFrames>> _sheets;
};

}  // namespace game::helpers

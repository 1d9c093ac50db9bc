// libFuzzer target for the Ogmo level reader: the input is a level document served as the text asset "level.oel".
// Any input either fails with lang::Error or reads: its size, then every entity and every rectangle of the layers
// it has, each element handed on once (a rectangle layer with a number past 32 bits hands on none). Every rectangle
// handed out goes back to the pool, so the pool ends each input as full as it began.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "../arc/addons/editors/ogmo/ArcOgmoLoaderTestAccess.h"
#include "arc/addons/editors/ogmo/ArcOgmoLoader.h"
#include "arc/math/ArcRect.h"
#include "dais/utils/Assets.h"
#include "lang/Error.h"

namespace {
std::string levelText;
}

// The reader's only asset: the level of the current input. The fuzz build links no asset library.
namespace dais {
std::optional<std::string> Assets::getText(const std::string& id) {
    return id == "level.oel" ? std::optional<std::string>(levelText) : std::nullopt;
}
}  // namespace dais

namespace {

int elementChildren(pugi::xml_node root, const char* layer) {
    int count = 0;
    for (pugi::xml_node child : root.child(layer).children()) count += child.type() == pugi::node_element;
    return count;
}

void read() {
    std::shared_ptr<arc::ArcOgmoLoader> loader;
    try {
        loader = lang::make<arc::ArcOgmoLoader>(std::string("level.oel"));
    } catch (const lang::Error&) {
        return;
    }
    if (!arc::ArcOgmoLoaderTestAccess::root(*loader)) std::abort();
    try {
        loader->getProperty("name");
    } catch (const lang::Error&) {
    }
    int entities = 0;
    try {
        loader->loadEntities(lang::detached([&](const std::string& name, pugi::xml_node node) {
            if (name != node.name()) std::abort();
            ++entities;
        }));
        if (entities != elementChildren(arc::ArcOgmoLoaderTestAccess::root(*loader), "entities")) std::abort();
    } catch (const lang::Error&) {
        if (arc::ArcOgmoLoaderTestAccess::root(*loader).child("entities")) std::abort();
    }
    int rectangles = 0;
    try {
        loader->loadRectangles(lang::detached([&](arc::ArcRect* rect) {
            ++rectangles;
            rect->put();
        }));
        if (rectangles != elementChildren(arc::ArcOgmoLoaderTestAccess::root(*loader), "rectangles")) std::abort();
    } catch (const lang::Error&) {
        // A layer that is there fails only on a number past 32 bits, before it hands any rectangle out.
        if (arc::ArcOgmoLoaderTestAccess::root(*loader).child("rectangles") && rectangles != 0) std::abort();
    }
    try {
        loader->loadRectangles(nullptr);
    } catch (const lang::Error&) {
    }
}

/// Spare rectangles put in the pool before the first input: one taken and not given back shows as one fewer.
int spareRectangles() {
    static const int spare = [] {
        std::vector<arc::ArcRect*> rects;
        for (int i = 0; i < 64; ++i) rects.push_back(arc::ArcRect::get());
        for (arc::ArcRect* rect : rects) rect->put();
        return arc::ArcRect::get_pool().get_length();
    }();
    return spare;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const int spare = spareRectangles();
    levelText.assign(reinterpret_cast<const char*>(data), size);
    read();
    if (arc::ArcRect::get_pool().get_length() != spare) std::abort();
    return 0;
}

// The call-out table of the optional kits' walks: the debugger's button and completion list as the stage drives
// them, and the level reader's hand-overs, each facing the four callees with the rest of its step around it.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "arc/ArcBasic.h"
#include "arc/addons/debug/ArcSystemButton.h"
#include "arc/addons/debug/DebuggerGraphics.h"
#include "arc/addons/debug/completion/CompletionList.h"
#include "arc/addons/debug/completion/CompletionListEntry.h"
#include "arc/addons/debug/completion/CompletionListScrollBar.h"
#include "arc/addons/editors/ogmo/ArcOgmoLoader.h"
#include "arc/math/ArcRect.h"
#include "arc/system/EmbeddedText.h"
#include "arc/util/IArcDestroyable.h"
#include "dais/HeadlessStage.h"
#include "dais/display/Bitmap.h"
#include "dais/display/Sprite.h"
#include "dais/display/Stage.h"
#include "dais/events/EventDispatcher.h"
#include "dais/events/KeyboardEvent.h"
#include "dais/events/MouseEvent.h"
#include "dais/text/EmbeddedFonts.h"
#include "keel/WindowHandler.h"
#include "lang/Callback.h"
#include "lang/Class.h"
#include "lang/Connection.h"
#include "lifetime/CallOutTable.h"

namespace kitstable {

using lifetime::Callee;
using lifetime::CallOutRow;
using lifetime::Journal;

/// What the debugger's windows and tools are to their buttons and lists: an object whose methods are called. The
/// first call runs `onCall`; a call once it was destroyed counts in `afterGone`.
class Tool : public lang::Object, public arc::IArcDestroyable {
public:
    Journal*                    journal = nullptr;
    std::function<void(Tool&)>  onCall;
    std::optional<std::string>* seen = nullptr;

    void clicked() { call(); }
    void selected(const std::optional<std::string>& candidate) {
        if (seen) *seen = candidate;
        call();
    }

private:
    void call() {
        if (isDestroyed()) ++journal->afterGone;
        ++journal->calls;
        if (auto act = std::exchange(onCall, nullptr)) act(*this);
        ++reads;  // the tool is read after the act
    }
    void onDestroy() override {}
    int  reads = 0;
};

// --- the debugger's button

/// A debugger window at the stage's corner with its button at (0, 0), its icon 11 pixels wide; the button's click
/// handler is a tool's method. The window hears the pointer's releases as they bubble from the button: the rest of
/// the dispatch, in `others`.
struct ButtonWindow {
    HeadlessStage                         stage{64, 64};
    Journal                               journal;
    std::shared_ptr<Tool>                 tool = lang::make<Tool>();
    std::weak_ptr<Tool>                   watchedTool = tool;
    std::shared_ptr<dais::Sprite>         window = lang::make<dais::Sprite>();
    std::shared_ptr<arc::ArcSystemButton> button;
    std::weak_ptr<arc::ArcSystemButton>   watchedButton;
    lang::Connection                      heard;

    ButtonWindow() {
        tool->journal = &journal;
        button = lang::make<arc::ArcSystemButton>(lang::make<arc::GraphicInteractive>(0, 0),
                                                  arc::ArcSystemButton::Handler::bind(tool.get(), &Tool::clicked));
        watchedButton = button;
        window->addChild(button);
        stage.stage->get_root()->addChild(window);
        heard = window->connect(dais::MouseEvent::MOUSE_UP,
                                dais::EventListener(lang::detached([this](dais::Event&) { ++journal.others; })));
    }
    ~ButtonWindow() {
        if (auto held = watchedButton.lock()) held->destroy();
    }
    /// A press and a release over the button, as the window delivers them to the stage.
    void click() {
        for (keel::MouseAction action : {keel::MouseAction::Down, keel::MouseAction::Up}) {
            keel::MouseInput pointer;
            pointer.action = action;
            pointer.x = 4;
            pointer.y = 4;
            stage.stage->onMouse(pointer);
        }
    }
};

/// A click whose handler runs `onClick` (without one, the tool went before it); then, unless the tool was destroyed,
/// a second click.
void buttonCase(Callee callee, void (*onClick)(ButtonWindow&, Tool&)) {
    ButtonWindow w;
    if (onClick) {
        w.tool->onCall = [&w, onClick](Tool& tool) { onClick(w, tool); };
    } else {
        w.tool = nullptr;
    }
    if (callee == Callee::EndsItsCaller) w.button = nullptr;  // the window is the button's only holder
    w.click();
    EXPECT_EQ(w.journal.calls, onClick ? 1 : 0);
    EXPECT_EQ(w.journal.afterGone, 0);
    EXPECT_EQ(w.journal.others, 1) << "the window heard the release";
    if (callee == Callee::EndsItsCaller) {
        EXPECT_TRUE(w.watchedButton.expired()) << "the button is freed once the click ended";
    } else {
        EXPECT_TRUE(w.button->get_toggled()) << "the click counts for the button";
    }
    if (callee == Callee::DestroysItsObject) return;
    if (callee != Callee::EndsItsCaller) {
        EXPECT_TRUE(w.watchedTool.expired()) << "the tool is freed once the click ended";
    }
    w.click();
    EXPECT_EQ(w.journal.calls, onClick ? 1 : 0) << "no later click reaches the tool";
    EXPECT_EQ(w.journal.others, callee == Callee::EndsItsCaller ? 1 : 2)
        << "the window hears a release over its button, and none once the button has gone";
}

void destroyTool(ButtonWindow&, Tool& tool) {
    tool.destroy();
}
void dropTool(ButtonWindow& w, Tool&) {
    w.tool = nullptr;
}
/// The tool closes the button: it destroys the button, and its window lets it go.
void closeButton(ButtonWindow& w, Tool&) {
    auto button = w.watchedButton.lock();
    button->destroy();
    w.window->removeChild(button);
}
/// The window lets the button go without destroy.
void dropButton(ButtonWindow& w, Tool&) {
    w.window->removeChild(w.watchedButton.lock());
}

// --- the console's completion list

/// The console's completion list on the stage, held by the debugger's window (`list`), showing five candidates in
/// three rows with the third highlighted; its selection callback is a tool's method. The stage's next key listener
/// is the rest of the key's dispatch: it counts the keys in `others` and reads the scroll bar's handle, which the
/// list moves after the callback.
struct Popup {
    HeadlessStage                        stage{64, 64};
    Journal                              journal;
    std::shared_ptr<Tool>                tool = lang::make<Tool>();
    std::weak_ptr<Tool>                  watchedTool = tool;
    std::shared_ptr<arc::CompletionList> list;
    std::weak_ptr<arc::CompletionList>   watchedList;
    arc::CompletionList*                 shown = nullptr;
    lang::Connection                     heard;
    double                               handleY = -1;

    Popup() {
        dais::EmbeddedFonts::registerAll();
        list = lang::make<arc::CompletionList>(3);
        watchedList = list;
        shown = list.get();
        list->show(0, std::make_shared<std::vector<std::string>>(
                          std::vector<std::string>{"alpha", "beta", "gamma", "delta", "epsilon"}));
        press(down);
        press(down);
        tool->journal = &journal;
        list->selectionChanged = arc::CompletionList::ItemCallback::bind(tool.get(), &Tool::selected);
        heard = stage.stage->connect(dais::KeyboardEvent::KEY_DOWN,
                                     dais::EventListener(lang::detached([this](dais::Event&) {
                                         ++journal.others;
                                         handleY = shown->get_scrollBar()->get_handle()->get_y();
                                     })));
    }
    void press(int keyCode) {
        keel::KeyInput key;
        key.keyCode = keyCode;
        stage.stage->onKey(key);
    }
    static constexpr int down = 40;
};

/// Down from the last row, which scrolls the rows: the selection refresh runs `onSelect` in the callback (without
/// one, the tool went before the key); then, unless the tool was destroyed, Down again.
void popupCase(Callee callee, void (*onSelect)(Popup&, Tool&)) {
    Popup                      p;
    std::optional<std::string> seen;
    p.tool->seen = &seen;
    const double top = p.shown->get_scrollBar()->get_handle()->get_y();
    if (onSelect) {
        p.tool->onCall = [&p, onSelect](Tool& tool) { onSelect(p, tool); };
    } else {
        p.tool = nullptr;
    }
    p.press(Popup::down);
    EXPECT_EQ(p.journal.calls, onSelect ? 1 : 0);
    EXPECT_EQ(p.journal.afterGone, 0);
    EXPECT_EQ(seen, onSelect ? std::optional<std::string>("delta") : std::nullopt) << "the highlighted candidate";
    EXPECT_EQ(p.journal.others, 1) << "the stage's next listener heard the key";
    EXPECT_GT(p.handleY, top) << "the list moved its scroll bar after the refresh";
    if (callee == Callee::EndsItsCaller) {
        EXPECT_TRUE(p.watchedList.expired()) << "the list is freed once the key's dispatch ended";
        return;
    }
    EXPECT_TRUE(p.list->get_entries()[2]->get_selected()) << "the row of the selection is highlighted";
    if (callee == Callee::DestroysItsObject) return;
    EXPECT_TRUE(p.watchedTool.expired()) << "the tool is freed once the key's dispatch ended";
    p.press(Popup::down);
    EXPECT_EQ(p.journal.calls, onSelect ? 1 : 0) << "no later refresh reaches the tool";
    EXPECT_EQ(p.list->get_selectedIndex(), 4);
}

void destroySelf(Popup&, Tool& tool) {
    tool.destroy();
}
void dropSelf(Popup& p, Tool&) {
    p.tool = nullptr;
}
/// The window lets its completion list go.
void dropList(Popup& p, Tool&) {
    p.list = nullptr;
}

// --- the level reader

/// A level of three entities and three rectangles, as a level class holds it.
class ReaderLevel : public arc::EmbeddedTextBase {
public:
    static constexpr const char* CLASS_NAME = "lifetime.ReaderLevel";
    std::string                  toString() const override {
        return R"(<level width="64" height="32">
  <entities><Player x="16" y="8"/><Coin x="32" y="8"/><Coin x="48" y="8"/></entities>
  <rectangles>
    <rect x="0" y="24" w="64" h="8"/><rect x="8" y="0" w="8" h="8"/><rect x="40" y="0" w="8" h="8"/>
  </rectangles>
</level>)";
    }
};

enum class Layer { Entities, Rectangles };

/// What the reader hands over from a layer, in order, as a builder writes it down.
std::vector<std::string> layerText(Layer layer) {
    if (layer == Layer::Entities) return {"Player 16", "Coin 32", "Coin 48"};
    return {"0 24 64 8", "8 0 8 8", "40 0 8 8"};
}

/// What reads a level as a state builds one: it keeps its reader and places what the reader hands over, writing it
/// down in `placed` (the row's, which outlives the builder); its first placing runs `onFirst`, and it reads itself
/// after. A destroyed builder places nothing more, and its destroy lets its reader go.
class Builder : public arc::ArcBasic {
public:
    std::shared_ptr<arc::ArcOgmoLoader> reader = lang::make<arc::ArcOgmoLoader>(&lang::Class::of<ReaderLevel>());
    std::vector<std::string>*           placed = nullptr;
    std::function<void(Builder&)>       onFirst;

    void placeEntity(const std::string& name, pugi::xml_node entity) {
        place(name + " " + entity.attribute("x").value());
    }
    void placeZone(arc::ArcRect* zone) {
        const std::string text = std::to_string(int(zone->x)) + " " + std::to_string(int(zone->y)) + " " +
                                 std::to_string(int(zone->width)) + " " + std::to_string(int(zone->height));
        zone->put();
        place(text);
    }
    void onDestroy() override {
        ArcBasic::onDestroy();
        reader = nullptr;
    }

private:
    void place(const std::string& text) {
        if (isDestroyed()) return;
        placed->push_back(text);
        if (auto act = std::exchange(onFirst, nullptr)) act(*this);
        ++ID;
    }
};

/// The reader's walk of a layer, handing over to the builder's method, bound now: as a caller passes it, or as a
/// stored callback holds it (`stored`).
std::function<void(arc::ArcOgmoLoader&)> walkOf(Layer layer, Builder* builder, bool stored) {
    using Entity = arc::ArcOgmoLoader::EntityCallback;
    using Zone = arc::ArcOgmoLoader::RectangleCallback;
    if (layer == Layer::Entities) {
        Entity entity = Entity::bind(builder, &Builder::placeEntity);
        if (stored) entity = entity.holdingObject();
        return [entity](arc::ArcOgmoLoader& reader) { reader.loadEntities(entity); };
    }
    Zone zone = Zone::bind(builder, &Builder::placeZone);
    if (stored) zone = zone.holdingObject();
    return [zone](arc::ArcOgmoLoader& reader) { reader.loadRectangles(zone); };
}

/// A walk of the layer whose first hand-over runs `onFirst` on the builder, which the row's `holder` alone holds;
/// `placed` is what the builder writes down. The builder's reader, the walk's caller, is held by the builder only.
void readerCase(Layer                           layer, void (*onFirst)(std::shared_ptr<Builder>&, Builder&),
                const std::vector<std::string>& placed, bool builderLetGo) {
    std::vector<std::string>          written;
    auto                              holder = lang::make<Builder>();
    std::weak_ptr<Builder>            watchedBuilder = holder;
    std::weak_ptr<arc::ArcOgmoLoader> watchedReader = holder->reader;
    holder->placed = &written;
    holder->onFirst = [&holder, onFirst](Builder& self) { onFirst(holder, self); };
    arc::ArcOgmoLoader* reader = holder->reader.get();
    walkOf(layer, holder.get(), false)(*reader);
    EXPECT_EQ(written, placed);
    EXPECT_TRUE(watchedReader.expired()) << "the reader is freed once its walk ended";
    EXPECT_EQ(watchedBuilder.expired(), builderLetGo);
    if (holder) holder->destroy();
}

CallOutRow readerRow(const char* member, Layer layer, Callee callee) {
    return {member, callee, [layer, callee] {
                const std::vector<std::string> all = layerText(layer);
                switch (callee) {
                    case Callee::DestroysItsObject:
                        // The builder destroys itself, which lets its reader go: the walk goes on over the document,
                        // and the destroyed builder places nothing more.
                        readerCase(
                            layer, [](std::shared_ptr<Builder>&, Builder& self) { self.destroy(); }, {all[0]}, false);
                        break;
                    case Callee::DropsItsObject:
                        // The builder's holder lets it go: it finishes the walk, and goes after it with its reader.
                        readerCase(
                            layer, [](std::shared_ptr<Builder>& holder, Builder&) { holder = nullptr; }, all, true);
                        break;
                    case Callee::EndsItsCaller:
                        // The builder lets its reader go: the reader finishes its walk, and goes after it.
                        readerCase(
                            layer, [](std::shared_ptr<Builder>&, Builder& self) { self.reader = nullptr; }, all, false);
                        break;
                    case Callee::ObjectDroppedBefore: {
                        // The builder went before the walk, which its stored callback reaches no more.
                        std::vector<std::string> written;
                        auto                     gone = lang::make<Builder>();
                        auto                     reader = gone->reader;
                        gone->placed = &written;
                        auto walk = walkOf(layer, gone.get(), true);
                        gone = nullptr;
                        walk(*reader);
                        EXPECT_TRUE(written.empty()) << "nothing reached the builder that went";
                        auto next = lang::make<Builder>();
                        next->placed = &written;
                        walkOf(layer, next.get(), true)(*reader);
                        EXPECT_EQ(written, all) << "the reader hands the layer to a builder that lives";
                        next->destroy();
                        break;
                    }
                }
            }};
}

std::vector<CallOutRow> rows() {
    std::vector<CallOutRow> all;
    for (Callee callee :
         {Callee::DestroysItsObject, Callee::DropsItsObject, Callee::EndsItsCaller, Callee::ObjectDroppedBefore}) {
        all.push_back({"ArcSystemButton::onMouseUp", callee, [callee] {
                           switch (callee) {
                               case Callee::DestroysItsObject:
                                   buttonCase(callee, destroyTool);
                                   break;
                               case Callee::DropsItsObject:
                                   buttonCase(callee, dropTool);
                                   break;
                               case Callee::EndsItsCaller:
                                   buttonCase(callee, closeButton);
                                   buttonCase(callee, dropButton);
                                   break;
                               case Callee::ObjectDroppedBefore:
                                   buttonCase(callee, nullptr);
                                   break;
                           }
                       }});
        all.push_back({"CompletionList::updateSelectedItem", callee, [callee] {
                           switch (callee) {
                               case Callee::DestroysItsObject:
                                   popupCase(callee, destroySelf);
                                   break;
                               case Callee::DropsItsObject:
                                   popupCase(callee, dropSelf);
                                   break;
                               case Callee::EndsItsCaller:
                                   popupCase(callee, dropList);
                                   break;
                               case Callee::ObjectDroppedBefore:
                                   popupCase(callee, nullptr);
                                   break;
                           }
                       }});
        all.push_back(readerRow("ArcOgmoLoader::loadEntities", Layer::Entities, callee));
        all.push_back(readerRow("ArcOgmoLoader::loadRectangles", Layer::Rectangles, callee));
    }
    return all;
}

}  // namespace kitstable

using lifetime::CallOutTable;
INSTANTIATE_TEST_SUITE_P(Kits, CallOutTable, testing::ValuesIn(kitstable::rows()), lifetime::rowName);

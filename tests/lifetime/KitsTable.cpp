// The call-out table of the optional kits' walks: the debugger's button and completion list as the stage drives
// them, the interaction overlay's walks over its tools and the selection in the running game (in a frame, and called
// outside one), and the level reader's hand-overs, each facing the four callees with the rest of its step around it.
#include <SDL2/SDL.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "arc/ArcBasic.h"
#include "arc/ArcSprite.h"
#include "arc/ArcState.h"
#include "arc/addons/debug/ArcSystemButton.h"
#include "arc/addons/debug/DebuggerGraphics.h"
#include "arc/addons/debug/Tooltip.h"
#include "arc/addons/debug/TooltipOverlay.h"
#include "arc/addons/debug/completion/CompletionList.h"
#include "arc/addons/debug/completion/CompletionListEntry.h"
#include "arc/addons/debug/completion/CompletionListScrollBar.h"
#include "arc/addons/debug/interaction/Interaction.h"
#include "arc/addons/debug/interaction/OverlayScene.h"
#include "arc/addons/debug/interaction/tools/Eraser.h"
#include "arc/addons/debug/interaction/tools/Mover.h"
#include "arc/addons/debug/interaction/tools/Tool.h"
#include "arc/addons/editors/ogmo/ArcOgmoLoader.h"
#include "arc/group/ArcTypedGroup.h"
#include "arc/math/ArcRect.h"
#include "arc/system/EmbeddedText.h"
#include "arc/util/IArcDestroyable.h"
#include "dais/HeadlessStage.h"
#include "dais/display/Bitmap.h"
#include "dais/display/Sprite.h"
#include "dais/display/Stage.h"
#include "dais/events/Event.h"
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

// --- the interaction overlay

/// The debugger tests' running game with the interaction overlay, opened and closed by a row. A row may let its
/// `overlay` go: the fixture's end then has nothing of it to destroy.
class OverlayRun : public debugtest::OverlayScene {
public:
    OverlayRun() { SetUp(); }
    ~OverlayRun() override { TearDown(); }
    void TestBody() override {}
    using OverlayScene::chooseTool;
    using OverlayScene::drag;
    using OverlayScene::frames;
    using OverlayScene::key;
    using OverlayScene::overlay;
    using OverlayScene::state;

    /// Takes the overlay out of the debugger's root and lets it go: nothing else holds it.
    void dropOverlay() {
        root->removeChild(overlay);
        overlay = nullptr;
    }
};

/// Where a row runs the overlay's walks: in frames of the game, or called outside any frame.
enum class Turn { Frame, Direct };
constexpr Turn TURNS[] = {Turn::Frame, Turn::Direct};

/// What a probe tool was called for, kept by the row, so it can be read once the tool is gone.
struct ToolCalls {
    int updates = 0;
    int draws = 0;
    int activations = 0;
    int deactivations = 0;
};

/// A tool that counts its updates, draws, activations and deactivations in `counts`; the first of each runs its hook,
/// after which it reads itself. A call once it was destroyed counts in `afterGone`.
class ProbeTool : public arc::Tool {
public:
    using Hook = std::function<void(ProbeTool&)>;
    Journal*   journal = nullptr;
    ToolCalls* counts = nullptr;
    Hook       onUpdate;
    Hook       onDraw;
    Hook       onActivate;
    Hook       onDeactivate;

    void update() override { stepped(onUpdate, counts->updates); }
    void draw() override { stepped(onDraw, counts->draws); }
    void activate() override { stepped(onActivate, counts->activations); }
    void deactivate() override { stepped(onDeactivate, counts->deactivations); }

private:
    void stepped(Hook& hook, int& count) {
        if (isDestroyed()) ++journal->afterGone;
        if (auto act = std::exchange(hook, nullptr)) act(*this);
        ++count;
    }
};

/// The overlay with three probe tools after its own, `first`, `victim` and `last`, which only the overlay holds.
struct ToolWalk {
    OverlayRun                      run;
    Journal                         journal;
    std::weak_ptr<ProbeTool>        first, victim, last;
    ToolCalls                       firstCalls, victimCalls, lastCalls;
    std::weak_ptr<arc::Interaction> overlayGone = run.overlay;

    ToolWalk() {
        const std::pair<std::weak_ptr<ProbeTool>*, ToolCalls*> tools[] = {
            {&first, &firstCalls}, {&victim, &victimCalls}, {&last, &lastCalls}};
        for (auto [slot, counts] : tools) {
            auto tool = lang::make<ProbeTool>();
            tool->journal = &journal;
            tool->counts = counts;
            run.overlay->addTool(tool);
            *slot = tool;
        }
    }
    /// The overlay's update and then its draw: a frame of the game, or both called through its address, as the
    /// engine's signals call them.
    void step(Turn turn) {
        if (turn == Turn::Frame) {
            run.frames(1);
            return;
        }
        arc::Interaction* raw = run.overlay.get();
        raw->update();
        if (!overlayGone.expired()) raw->postDraw();
    }
    static std::pair<int, int> steps(const ToolCalls& calls) { return {calls.updates, calls.draws}; }
};

using ToolHook = ProbeTool::Hook ProbeTool::*;

/// Two steps of the overlay, in each turn; the first update (or draw, by `hook`) of `at` runs `act`. `victim` and
/// `last` are the updates and draws of the victim and of the last tool after the two.
void toolCase(ToolHook hook, std::weak_ptr<ProbeTool> ToolWalk::*at, void (*act)(ToolWalk&), std::pair<int, int> victim,
              std::pair<int, int> last) {
    for (Turn turn : TURNS) {
        ToolWalk w;
        (*(w.*at).lock()).*hook = [&w, act](ProbeTool&) { act(w); };
        w.step(turn);
        w.step(turn);
        EXPECT_EQ(ToolWalk::steps(w.victimCalls), victim) << "frame " << (turn == Turn::Frame);
        EXPECT_EQ(ToolWalk::steps(w.lastCalls), last) << "the last tool's steps, frame " << (turn == Turn::Frame);
        EXPECT_EQ(w.journal.afterGone, 0) << "no tool was updated or drawn once destroyed";
    }
}

/// The victim's step (by `hook`) lets the overlay go: the walk goes on to the last tool, and the overlay goes with
/// its tools once the step is over.
void toolDropsOverlay(ToolHook hook) {
    for (Turn turn : TURNS) {
        ToolWalk w;
        (*w.victim.lock()).*hook = [&w](ProbeTool&) { w.run.dropOverlay(); };
        w.step(turn);
        EXPECT_EQ(hook == &ProbeTool::onUpdate ? w.lastCalls.updates : w.lastCalls.draws, 1)
            << "the last tool had its step";
        w.run.frames(1);
        EXPECT_TRUE(w.overlayGone.expired());
        EXPECT_TRUE(w.victim.expired() && w.last.expired()) << "its tools went with it";
        EXPECT_EQ(w.journal.afterGone, 0);
    }
}

/// The four callees of a walk over the tools, its step being the tools' update or draw. A tool destroyed in its
/// update is not drawn after it.
std::vector<CallOutRow> toolRows(const char* member, ToolHook hook) {
    const bool updating = hook == &ProbeTool::onUpdate;
    return {
        {member, Callee::DestroysItsObject,
         [hook, updating] {
             toolCase(hook, &ToolWalk::victim, [](ToolWalk& w) { w.victim.lock()->destroy(); }, {1, updating ? 0 : 1},
                      {2, 2});
         }},
        {member, Callee::EndsItsCaller,
         [hook, updating] {
             // Destroyed, the overlay ends the walk at once, and destroys its tools.
             toolCase(hook, &ToolWalk::victim, [](ToolWalk& w) { w.run.overlay->destroy(); }, {1, updating ? 0 : 1},
                      {updating ? 0 : 1, 0});
             toolDropsOverlay(hook);
         }},
        {member, Callee::ObjectDroppedBefore,
         [hook, updating] {
             // The first tool's step destroys the victim before its turn.
             toolCase(hook, &ToolWalk::first, [](ToolWalk& w) { w.victim.lock()->destroy(); }, {updating ? 0 : 1, 0},
                      {2, 2});
         }},
    };
}

/// The choice of the victim as the active tool, outside a frame, `first` being active; the victim's activation (or,
/// with `leaving`, the first tool's deactivation) runs `act`. Then the victim was activated `activations` times, and
/// the next choice, of the last tool, deactivates it only when it lives.
void chooseCase(bool leaving, void (*act)(ToolWalk&), int activations) {
    ToolWalk w;
    w.run.overlay->setActiveTool(w.first.lock());
    ProbeTool& hooked = leaving ? *w.first.lock() : *w.victim.lock();
    (leaving ? hooked.onDeactivate : hooked.onActivate) = [&w, act](ProbeTool&) { act(w); };
    arc::Interaction* raw = w.run.overlay.get();
    raw->setActiveTool(w.victim.lock());
    EXPECT_EQ(w.victimCalls.activations, activations);
    EXPECT_EQ(w.journal.afterGone, 0) << "no tool was called once destroyed";
    auto overlay = w.overlayGone.lock();
    if (!overlay || overlay->isDestroyed()) return;
    const bool destroyed = w.victim.lock()->isDestroyed();
    EXPECT_EQ(overlay->activeTool == w.victim.lock(), !destroyed) << "a destroyed tool is not the active one";
    overlay->setActiveTool(w.last.lock());
    EXPECT_EQ(w.lastCalls.activations, 1);
    EXPECT_EQ(w.victimCalls.deactivations, destroyed ? 0 : 1);
    EXPECT_EQ(w.journal.afterGone, 0);
}

std::vector<CallOutRow> chooseRows() {
    constexpr const char* member = "Interaction::setActiveTool";
    return {
        {member, Callee::DestroysItsObject,
         [] {
             chooseCase(
                 false, [](ToolWalk& w) { w.victim.lock()->destroy(); }, 1);
         }},
        {member, Callee::EndsItsCaller,
         [] {
             chooseCase(
                 false, [](ToolWalk& w) { w.run.overlay->destroy(); }, 1);
             // Let go, the overlay finishes the choice and goes after it.
             chooseCase(
                 false, [](ToolWalk& w) { w.run.dropOverlay(); }, 1);
         }},
        {member, Callee::ObjectDroppedBefore,
         [] {
             // The first tool's deactivation destroys the victim before its activation.
             chooseCase(
                 true, [](ToolWalk& w) { w.victim.lock()->destroy(); }, 0);
         }},
    };
}

/// A sprite of the selection that counts its moves and kills in `journal` (`calls` for the victim, `others` for the
/// rest); its first move runs `onMove`, its first kill `onKill`, after which it reads itself. A move or kill once it
/// was destroyed counts in `afterGone`. It is not active, so nothing but the tools moves it.
class Piece : public arc::ArcSprite {
public:
    using Hook = std::function<void(Piece&)>;
    Journal* journal = nullptr;
    bool     isVictim = false;
    int      kills = 0;
    Hook     onMove;
    Hook     onKill;

    double set_x(double value) override {
        const double x = arc::ArcSprite::set_x(value);
        called(onMove);
        return x;
    }
    double set_y(double value) override {
        const double y = arc::ArcSprite::set_y(value);
        called(onMove);
        return y;
    }
    void kill() override {
        called(onKill);
        ++kills;
        arc::ArcSprite::kill();
    }

private:
    void called(Hook& hook) {
        if (!journal) return;
        if (isDestroyed()) ++journal->afterGone;
        if (auto act = std::exchange(hook, nullptr)) act(*this);
        ++(isVictim ? journal->calls : journal->others);
    }
};

/// The overlay with `first`, `victim` and `last` selected, in that order, at (100, 100) in the state (their owner):
/// its slots are `first`, `nested` (a group that holds the victim too), `victim`, `last`.
struct Selected {
    OverlayRun                      run;
    Journal                         journal;
    std::weak_ptr<Piece>            first, victim, last;
    std::shared_ptr<arc::ArcGroup>  nested = lang::make<arc::ArcGroup>();
    std::weak_ptr<arc::Interaction> overlayGone = run.overlay;

    Selected() {
        for (std::weak_ptr<Piece>* slot : {&first, &victim, &last}) {
            auto piece = lang::make<Piece>(100, 100);
            piece->set_active(false);
            piece->journal = &journal;
            piece->isVictim = slot == &victim;
            if (slot == &victim) run.state().add(nested);
            run.state().add(piece);
            run.overlay->selectedItems->add(piece);
            *slot = piece;
        }
        nested->add(victim.lock());
    }
    /// Takes the piece out of the selection and of the groups of the state, splicing it out: nothing else holds it.
    void dropPiece(const std::weak_ptr<Piece>& piece) {
        auto held = piece.lock();
        if (auto overlay = overlayGone.lock()) overlay->selectedItems->remove(held, true);
        run.state().remove(held, true);
        nested->remove(held, true);
    }
    static double xOf(const std::weak_ptr<Piece>& piece) {
        auto held = piece.lock();
        return held ? held->get_x() : 0;
    }
    static bool listed(const arc::ArcGroupBase& group, const std::shared_ptr<Piece>& piece) {
        return group.members && std::find(group.members->begin(), group.members->end(), piece) != group.members->end();
    }

    /// A drag of the mover: through the tool in frames (20 window pixels, 10 in the world, in two moves), or one
    /// call of it outside any, with the pointer moved on to the right.
    void drag(Turn turn) {
        if (turn == Turn::Frame) {
            run.chooseTool(1);
            run.drag(400, 300, 420, 300);
            return;
        }
        arc::Mover* mover = run.overlay->getTool<arc::Mover>().get();
        run.overlay->arcPointer.set(1000, run.overlay->arcPointer.get_y());
        mover->doDragging();
    }
    /// The eraser, with `remove` (Shift held) also taking the selection out of the state's groups: Delete in frames,
    /// or the eraser chosen by hand, which acts at once, outside any frame.
    void erase(Turn turn, bool remove) {
        if (remove) {
            run.key(true, SDLK_LSHIFT);
            run.frames(1);
        }
        if (turn == Turn::Frame) {
            run.key(true, SDLK_DELETE);
            run.frames(1);
            run.key(false, SDLK_DELETE);
            run.frames(2);
        } else {
            run.overlay->setActiveTool(run.overlay->getTool<arc::Eraser>());
        }
        if (remove) run.key(false, SDLK_LSHIFT);
    }
};

using PieceHook = Piece::Hook Piece::*;

/// A drag whose victim's (or, by `at`, first's) first move runs `act`; then the victim was moved `victimMoves` times
/// (x then y, in each walk), and the last piece was moved as far as the first, or not at all.
void dragCase(std::weak_ptr<Piece> Selected::*at, void (*act)(Selected&), int victimMoves, bool lastMoved) {
    for (Turn turn : TURNS) {
        Selected s;
        (*(s.*at).lock()).onMove = [&s, act](Piece&) { act(s); };
        s.drag(turn);
        EXPECT_EQ(s.journal.afterGone, 0) << "no piece was moved once destroyed";
        EXPECT_EQ(s.journal.calls, victimMoves) << "the victim's moves, frame " << (turn == Turn::Frame);
        if (lastMoved) {
            EXPECT_GT(Selected::xOf(s.last), 100) << "the last piece was moved";
            EXPECT_EQ(Selected::xOf(s.last), Selected::xOf(s.first)) << "as far as the first";
        } else {
            EXPECT_EQ(Selected::xOf(s.last), 100) << "the walk ended before the last piece";
        }
    }
}

/// An erasure whose victim's (or, by `at`, first's) first kill runs `act`; then the victim was killed once or not,
/// and the last piece was killed, or the walk ended before it. The selected pieces outlive the overlay.
void eraseCase(std::weak_ptr<Piece> Selected::*at, void (*act)(Selected&), bool victimKilled, bool lastKilled) {
    for (Turn turn : TURNS) {
        Selected s;
        (*(s.*at).lock()).onKill = [&s, act](Piece&) { act(s); };
        s.erase(turn, false);
        EXPECT_EQ(s.journal.afterGone, 0) << "no piece was killed once destroyed";
        EXPECT_EQ(s.journal.calls, victimKilled ? 1 : 0) << "the victim's kills, frame " << (turn == Turn::Frame);
        EXPECT_EQ(s.last.lock()->kills, lastKilled ? 1 : 0) << "the last piece's kills";
        EXPECT_FALSE(s.last.lock()->isDestroyed()) << "the overlay destroys no piece of the game";
        if (auto overlay = s.overlayGone.lock(); overlay && !overlay->isDestroyed()) {
            EXPECT_EQ(overlay->selectedItems->countLiving(), -1) << "the selection is emptied";
        }
    }
}

/// An erasure with removal of the victim alone, whose removal from `nested` is told to a listener of an object of
/// its own that runs `act`; the victim is taken out of the state's slot after `nested`, or not when `act` ended the
/// walk.
void removeCase(void (*act)(Selected&, std::shared_ptr<arc::ArcBasic>&), bool takenOutOfState) {
    for (Turn turn : TURNS) {
        Selected                       s;
        std::shared_ptr<arc::ArcBasic> ear = lang::make<arc::ArcBasic>();
        std::weak_ptr<arc::ArcBasic>   earGone = ear;
        int                            told = 0;
        s.run.overlay->selectedItems->remove(s.first.lock());
        s.run.overlay->selectedItems->remove(s.last.lock());
        const lang::Connection heard = s.nested->get_memberRemoved()->connect(
            arc::ArcGroupBase::MemberSignal::Listener::of(ear.get(), [&s, &ear, &told, act](const auto&) {
                ++told;
                act(s, ear);
            }));
        const auto victim = s.victim.lock();
        s.erase(turn, true);
        EXPECT_EQ(told, 1);
        EXPECT_FALSE(Selected::listed(*s.nested, victim)) << "taken out of the nested group";
        EXPECT_EQ(Selected::listed(s.run.state(), victim), !takenOutOfState)
            << "the walk of the state's slots went on to the victim's, frame " << (turn == Turn::Frame);
        EXPECT_EQ(earGone.expired(), !ear) << "a listener's object let go is freed";
    }
}

std::vector<CallOutRow> overlayRows() {
    std::vector<CallOutRow> all = toolRows("Interaction::update", &ProbeTool::onUpdate);
    auto                    drawn = toolRows("Interaction::postDraw", &ProbeTool::onDraw);
    auto                    chosen = chooseRows();
    all.insert(all.end(), drawn.begin(), drawn.end());
    all.insert(all.end(), chosen.begin(), chosen.end());
    std::vector<CallOutRow> selection = {
        // the mover: a move in x and one in y of each piece, in each of its walks
        {"Mover::doDragging", Callee::DestroysItsObject,
         [] {
             dragCase(
                 &Selected::victim, [](Selected& s) { s.victim.lock()->destroy(); }, 1, true);
         }},
        {"Mover::doDragging", Callee::DropsItsObject,
         [] {
             // Spliced out of the selection, its move in y ends its turn, and the piece after it is still moved.
             dragCase(
                 &Selected::victim, [](Selected& s) { s.dropPiece(s.victim); }, 2, true);
         }},
        {"Mover::doDragging", Callee::EndsItsCaller,
         [] {
             dragCase(
                 &Selected::victim, [](Selected& s) { s.run.overlay->destroy(); }, 1, false);
             dragCase(
                 &Selected::victim, [](Selected& s) { s.run.dropOverlay(); }, 2, true);
         }},
        {"Mover::doDragging", Callee::ObjectDroppedBefore,
         [] {
             dragCase(
                 &Selected::first, [](Selected& s) { s.victim.lock()->destroy(); }, 0, true);
         }},
        // the eraser: a kill of each piece
        {"Eraser::findAndDelete", Callee::DestroysItsObject,
         [] {
             eraseCase(
                 &Selected::victim, [](Selected& s) { s.victim.lock()->destroy(); }, true, true);
         }},
        {"Eraser::findAndDelete", Callee::DropsItsObject,
         [] {
             eraseCase(
                 &Selected::victim, [](Selected& s) { s.dropPiece(s.victim); }, true, true);
         }},
        {"Eraser::findAndDelete", Callee::EndsItsCaller,
         [] {
             eraseCase(
                 &Selected::victim, [](Selected& s) { s.run.overlay->destroy(); }, true, false);
             eraseCase(
                 &Selected::victim, [](Selected& s) { s.run.dropOverlay(); }, true, true);
         }},
        {"Eraser::findAndDelete", Callee::ObjectDroppedBefore,
         [] {
             // The first piece's kill destroys the victim before its turn.
             eraseCase(
                 &Selected::first, [](Selected& s) { s.victim.lock()->destroy(); }, false, true);
         }},
        // the eraser's removal: a walk over the slots of each group of the state, told to the groups' listeners
        {"Eraser::removeFromMemory", Callee::DestroysItsObject,
         [] { removeCase([](Selected&, std::shared_ptr<arc::ArcBasic>& ear) { ear->destroy(); }, true); }},
        {"Eraser::removeFromMemory", Callee::DropsItsObject,
         [] { removeCase([](Selected&, std::shared_ptr<arc::ArcBasic>& ear) { ear = nullptr; }, true); }},
        {"Eraser::removeFromMemory", Callee::EndsItsCaller,
         [] { removeCase([](Selected& s, std::shared_ptr<arc::ArcBasic>&) { s.run.overlay->destroy(); }, false); }},
        {"Eraser::removeFromMemory", Callee::ObjectDroppedBefore,
         [] {
             // The listener takes the first piece, which the walk of the state's slots has passed, out of the state:
             // the walk skips no slot after it.
             removeCase([](Selected& s, std::shared_ptr<arc::ArcBasic>&) { s.dropPiece(s.first); }, true);
         }},
    };
    all.insert(all.end(), selection.begin(), selection.end());
    return all;
}

// --- the debugger's tooltips

/// Hears each tooltip arrive in the container, logging which one, and runs a row's hook at the arrival of one.
class Arrivals : public lang::Object {
public:
    std::vector<const dais::EventDispatcher*> tooltips;
    std::vector<int>                          log;
    int                                       at = -1;
    std::function<void()>                     hook;

    void onAdded(dais::Event& event) {
        const auto found = std::find(tooltips.begin(), tooltips.end(), event.get_target());
        if (found == tooltips.end()) return;
        const int index = static_cast<int>(found - tooltips.begin());
        log.push_back(index);
        if (index == at) {
            if (auto act = std::exchange(hook, nullptr)) act();
        }
    }
};

/// Three tooltips made before the debugger set their container, as its tools make theirs, each with an owner of its
/// own and held by the row as a tool holds its own; then the container is set, outside any frame, so whatever a
/// listener of the arrivals lets go of is freed at once unless a guard holds it.
struct Tooltips {
    std::shared_ptr<dais::Sprite>                     container;
    std::weak_ptr<dais::Sprite>                       watchedContainer;
    std::vector<std::shared_ptr<dais::Sprite>>        owners;
    std::vector<std::shared_ptr<arc::TooltipOverlay>> held;
    std::vector<std::weak_ptr<arc::TooltipOverlay>>   tooltips;
    std::shared_ptr<Arrivals>                         arrivals = lang::make<Arrivals>();
    lang::Connection                                  heard;

    Tooltips() {
        dais::EmbeddedFonts::registerAll();
        arc::Tooltip::init(nullptr);
        container = lang::make<dais::Sprite>();
        watchedContainer = container;
        heard = container->connect(dais::Event::ADDED, dais::listener(arrivals.get(), &Arrivals::onAdded));
        for (int i = 0; i < 3; ++i) {
            owners.push_back(lang::make<dais::Sprite>());
            held.push_back(arc::Tooltip::add(owners.back(), "tip"));
            tooltips.push_back(held.back());
            arrivals->tooltips.push_back(held.back().get());
        }
    }
    Tooltips(const Tooltips&) = delete;
    Tooltips& operator=(const Tooltips&) = delete;
    ~Tooltips() {
        for (const auto& owner : owners) {
            while (arc::Tooltip::remove(owner)) {
            }
        }
        arc::Tooltip::init(nullptr);
    }
    /// At the arrival of tooltip `index`, `hook` runs.
    void when(int index, std::function<void()> hook) const {
        arrivals->at = index;
        arrivals->hook = std::move(hook);
    }
    bool inContainer(std::size_t index) const {
        auto tooltip = tooltips[index].lock();
        return tooltip && container && tooltip->get_parent() == container.get();
    }
};

std::vector<CallOutRow> tooltipRows() {
    const char* member = "Tooltip::init";
    return {
        {member, Callee::DestroysItsObject,
         [] {
             // The second tooltip's arrival removes it, which destroys it and takes it out of the list.
             Tooltips t;
             t.when(1, [&t] { arc::Tooltip::remove(t.owners[1]); });
             arc::Tooltip::init(t.container);
             EXPECT_EQ(t.arrivals->log, (std::vector<int>{0, 1, 2})) << "the removal makes the walk skip none";
             EXPECT_TRUE(t.inContainer(0));
             EXPECT_FALSE(t.inContainer(1));
             EXPECT_TRUE(t.inContainer(2));
             EXPECT_EQ(arc::Tooltip::tooltips().size(), 2U);
         }},
        {member, Callee::DropsItsObject,
         [] {
             // The second tooltip's arrival makes the container and its tool let it go.
             Tooltips t;
             t.when(1, [&t] {
                 t.container->removeChild(t.tooltips[1].lock());
                 t.held[1] = nullptr;
             });
             arc::Tooltip::init(t.container);
             EXPECT_EQ(t.arrivals->log, (std::vector<int>{0, 1, 2}));
             EXPECT_TRUE(t.tooltips[1].expired()) << "freed once the move ended";
             EXPECT_TRUE(t.inContainer(2));
         }},
        {member, Callee::EndsItsCaller,
         [] {
             // The second tooltip's arrival takes the debugger away: the tooltips lose their container, whose only
             // owner lets it go. The third does not move into it.
             Tooltips t;
             t.when(1, [&t] {
                 arc::Tooltip::init(nullptr);
                 t.container = nullptr;
             });
             arc::Tooltip::init(t.container);
             EXPECT_EQ(t.arrivals->log, (std::vector<int>{0, 1}));
             EXPECT_TRUE(t.watchedContainer.expired()) << "freed once the move ended";
             EXPECT_EQ(t.held[2]->get_parent(), nullptr);
         }},
        {member, Callee::ObjectDroppedBefore,
         [] {
             // The first tooltip's arrival makes the third one's tool, its only owner, let it go before its turn.
             Tooltips t;
             t.when(0, [&t] { t.held[2] = nullptr; });
             arc::Tooltip::init(t.container);
             EXPECT_EQ(t.arrivals->log, (std::vector<int>{0, 1}));
             EXPECT_TRUE(t.tooltips[2].expired());
             EXPECT_TRUE(t.inContainer(1));
         }},
    };
}

std::vector<lifetime::NotApplicable> lines() {
    const char* reason = "The overlay alone holds its tools, and lets them go only when it is destroyed.";
    return {{"Interaction::update", Callee::DropsItsObject, reason},
            {"Interaction::postDraw", Callee::DropsItsObject, reason},
            {"Interaction::setActiveTool", Callee::DropsItsObject, reason}};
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
    for (auto part : {overlayRows(), tooltipRows()}) all.insert(all.end(), part.begin(), part.end());
    return all;
}

}  // namespace kitstable

using lifetime::CallOutTable;
INSTANTIATE_TEST_SUITE_P(Kits, CallOutTable, testing::ValuesIn(kitstable::rows()), lifetime::rowName);
using lifetime::CallOutNotApplicable;
INSTANTIATE_TEST_SUITE_P(Kits, CallOutNotApplicable, testing::ValuesIn(kitstable::lines()), lifetime::lineName);

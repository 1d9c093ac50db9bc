/*
 * Checks the engine's small front ends and value types one at a time, without starting a game.
 * Most tests make an object, call it directly and compare either the text it gives or a journal of
 * the calls it passed on. Some of the state is static and outlives a test: the debugger's
 * precision, the trace hook and the version's revision. A test that changes one of these puts it
 * back at its end, because later tests rely on the starting value.
 */
#include <gtest/gtest.h>

#include <type_traits>
#include <vector>

#include "arc/ArcRenderMethod.h"
#include "arc/SignalFrontEnd.h"
#include "arc/input/ArcSwipe.h"
#include "arc/input/replay/CodeValuePair.h"
#include "arc/input/replay/MouseRecord.h"
#include "arc/math/ArcPoint.h"
#include "arc/math/ArcRect.h"
#include "arc/system/ArcVersion.h"
#include "arc/system/frontEnds/DebuggerFrontEnd.h"
#include "arc/system/frontEnds/InputFrontEnd.h"
#include "arc/system/frontEnds/LogFrontEnd.h"
#include "arc/util/ArcStringUtil.h"
#include "arc/util/LabelValuePair.h"
#include "arc/util/helpers/ArcBounds.h"
#include "arc/util/helpers/ArcPointRangeBounds.h"
#include "arc/util/helpers/ArcRange.h"
#include "arc/util/helpers/ArcRangeBounds.h"
#include "lang/Class.h"

using namespace arc;

namespace {

/// An input manager that writes what it is told into a shared journal.
class RecordingManager : public lang::Object, public IArcInputManager {
public:
    static constexpr const char* CLASS_NAME = "test.input.RecordingManager";
    // Receives the arguments given to lang::make. The journal is borrowed, so each test declares
    // it before the managers and it outlives them.
    void                         construct(std::vector<std::string>* journal, std::string name) {
                                this->journal = journal;
                                this->name = std::move(name);
    }
    void reset() override { journal->push_back(name + ".reset"); }
    void update() override { journal->push_back(name + ".update"); }
    void onFocus() override { journal->push_back(name + ".onFocus"); }
    void onFocusLost() override { journal->push_back(name + ".onFocusLost"); }
    void onDestroy() override { journal->push_back(name + ".destroy"); }

    std::vector<std::string>* journal = nullptr;
    std::string               name;
};

/// Another class with the same simple name in a different package.
class OtherRecordingManager : public RecordingManager {
public:
    // Only the part after the last dot matches the parent's name, which is what the refusal test
    // needs.
    static constexpr const char* CLASS_NAME = "test.other.RecordingManager";
};

// Differs from its parent in the simple name, so both can be registered side by side.
class SecondManager : public RecordingManager {
public:
    static constexpr const char* CLASS_NAME = "test.input.SecondManager";
};

// The template argument picks the class, and with it the name the front end compares. The string
// is only the label that the manager writes into the journal.
template <class T>
std::shared_ptr<T> manager(std::vector<std::string>* journal, const std::string& name) {
    lang::Class::of<T>();
    return lang::make<T>(journal, name);
}

TEST(InputFrontEnd, RunsManagersInRegistrationOrderAndRefusesASecondOfTheSameName) {
    std::vector<std::string> journal;
    auto                     inputs = lang::make<InputFrontEnd>();
    auto                     first = manager<RecordingManager>(&journal, "first");
    auto                     second = manager<SecondManager>(&journal, "second");
    EXPECT_EQ(inputs->add(first), first);
    EXPECT_EQ(inputs->add(second), second);
    // The label is new but the simple class name is RecordingManager again, so the refusal goes by
    // class name and ignores the package.
    auto sameName = manager<OtherRecordingManager>(&journal, "sameName");
    EXPECT_EQ(inputs->add(sameName), sameName) << "the argument comes back even when refused";
    // The returned pointer looks the same for an accepted and a refused manager, so the size of
    // the list has to tell them apart.
    EXPECT_EQ(inputs->list.size(), 2u);

    inputs->update();
    inputs->onFocusLost();
    inputs->onStateSwitch();
    inputs->resetOnStateSwitch = false;
    // With the flag off this second switch must add nothing, which is why the journal below holds
    // a single pair of resets.
    inputs->onStateSwitch();
    EXPECT_EQ(journal, (std::vector<std::string>{"first.update", "second.update", "first.onFocusLost",
                                                 "second.onFocusLost", "first.reset", "second.reset"}));
}

TEST(InputFrontEnd, ReplaceSwapsInPlaceOnlyARegisteredManager) {
    std::vector<std::string> journal;
    auto                     inputs = lang::make<InputFrontEnd>();
    auto                     first = manager<RecordingManager>(&journal, "first");
    auto                     second = manager<SecondManager>(&journal, "second");
    inputs->add(first);
    inputs->add(second);
    // Stranger has the same class as first but was never added, so replace must look for the very
    // object and not for its class.
    auto stranger = manager<RecordingManager>(&journal, "stranger");
    auto fresh = manager<RecordingManager>(&journal, "fresh");
    EXPECT_EQ(inputs->replace(stranger, fresh), nullptr);
    EXPECT_EQ(inputs->list[0], first);
    // Fresh shares its class name with first, so add would refuse it while first is listed.
    // Replace takes it, and it keeps the old one's place in the order.
    EXPECT_EQ(inputs->replace(first, fresh), fresh);
    EXPECT_EQ(inputs->list[0], fresh);
    EXPECT_TRUE(journal.empty()) << "replace destroys nothing";
    inputs->destroy();
    // Only managers in the list are destroyed: first was swapped out and stranger never got in, so
    // neither appears.
    EXPECT_EQ(journal, (std::vector<std::string>{"fresh.destroy", "second.destroy"}));
    EXPECT_EQ(inputs->list.size(), 2u) << "destroy keeps the entries";
}

TEST(SignalFrontEnd, AliasesAreTheSameSignals) {
    auto signals = lang::make<SignalFrontEnd>();
    // Compares pointers: both names must lead to one signal object, or listeners added under one
    // name would miss what is sent under the other.
    EXPECT_EQ(signals->get_stateSwitched(), signals->preStateSwitch);
    EXPECT_EQ(signals->get_gameStarted(), signals->postGameStart);
    int resized = 0;
    // Packs both arguments into one number, so a swapped pair would show: 832 and 480 give 832480,
    // the other way round 480832.
    signals->gameResized->add(lang::detached([&](int w, int h) { resized = w * 1000 + h; }));
    signals->gameResized->dispatch(832, 480);
    EXPECT_EQ(resized, 832480);
}

TEST(DebuggerFrontEnd, StartsWithItsSettingsAndStoresWithoutSignalling) {
    auto debugger = lang::make<DebuggerFrontEnd>();
    EXPECT_EQ(debugger->get_precision(), 3);
    EXPECT_EQ(debugger->toggleKeys, (std::vector<int>{113, 192, 220}));
    EXPECT_FALSE(debugger->get_drawDebug());
    EXPECT_FALSE(debugger->get_visible());
    int calls = 0;
    debugger->drawDebugChanged->add(lang::detached([&] { ++calls; }));
    debugger->visibilityChanged->add(lang::detached([&] { ++calls; }));
    // The setters return the value they were given. Neither the first change nor the repeated one
    // may reach the two counting listeners.
    EXPECT_TRUE(debugger->set_drawDebug(true));
    EXPECT_TRUE(debugger->set_drawDebug(true));
    EXPECT_TRUE(debugger->set_visible(true));
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(debugger->track(lang::Dynamic(1)), nullptr);
    EXPECT_EQ(debugger->addButton(0, nullptr, nullptr), nullptr);
}

// The debugger is never handed to the string helper, so the precision must reach it through shared
// state. Rounding goes to the nearest digit: 1.26 becomes 1.3 with one decimal and 1.23456 becomes
// 1.235 with three.
TEST(DebuggerFrontEnd, PrecisionRulesTheDebugStrings) {
    auto debugger = lang::make<DebuggerFrontEnd>();
    debugger->set_precision(1);
    EXPECT_EQ(ArcStringUtil::getDebugString({LabelValuePair::weak("x", 1.26)}), "(x: 1.3)");
    debugger->set_precision(3);
    EXPECT_EQ(ArcStringUtil::getDebugString({LabelValuePair::weak("x", 1.23456)}), "(x: 1.235)");
}

// Zeros at the end are dropped after rounding, so at one decimal -2.04 prints as -2 and 0.04 as 0.
// Each type has its own toString, so each needs a case here.
TEST(DebuggerFrontEnd, PrecisionRulesTheTextOfEveryValueType) {
    auto debugger = lang::make<DebuggerFrontEnd>();
    debugger->set_precision(1);
    ArcPoint*           point = ArcPoint::get(1.26, -2.04);
    ArcRect*            rect = ArcRect::get(0.04, 1.26, 2.55, 3);
    ArcPointRangeBounds pointRange(1.26);
    // A swipe straight down: its length is 1.26, printed as 1.3, and down counts as 180 degrees.
    auto                swipe = lang::make<ArcSwipe>(1, ArcPoint::get(0, 0), ArcPoint::get(0, 1.26), 0);
    struct Case {
        std::string text, expected;
    };
    // The texts are made while this list is built, so the precision must already be 1 here and may
    // change only after the loop.
    for (const Case& c : {
             Case{point->toString(), "(x: 1.3 | y: -2)"},
             Case{rect->toString(), "(x: 0 | y: 1.3 | w: 2.6 | h: 3)"},
             Case{ArcRange<double>(1.26, 2.04).toString(), "(start: 1.3 | end: 2)"},
             Case{ArcBounds<double>(1.26, 2.04).toString(), "(min: 1.3 | max: 2)"},
             Case{ArcRangeBounds<double>(1.26).toString(),
                  "(start.min: 1.3 | start.max: 1.3 | end.min: 1.3 | "
                  "end.max: 1.3)"},
             Case{pointRange.toString(),
                  "(start.min.x: 1.3 | start.min.y: 1.3 | start.max.x: 1.3 | start.max.y: 1.3 | "
                  "end.min.x: 1.3 | end.min.y: 1.3 | end.max.x: 1.3 | end.max.y: 1.3)"},
             Case{swipe->toString(),
                  "(ID: 1 | start: (x: 0 | y: 0) | end: (x: 0 | y: 1.3) | distance: 1.3 | angle: 180 | duration: 0)"},
         }) {
        EXPECT_EQ(c.text, c.expected);
    }
    // Puts back the starting precision for later tests. The point then prints in full again, which
    // shows that rounding touched only the text and not the stored numbers.
    debugger->set_precision(3);
    EXPECT_EQ(point->toString(), "(x: 1.26 | y: -2.04)");
    pointRange.destroy();
    point->put();
    rect->put();
}

namespace {
/// What the test's own trace hook saw: a hook is a plain function, which keeps what it sees in static storage.
std::vector<std::string> tracesSeen;

// The trace hook is a plain function: a lambda that holds anything cannot become one.
using TraceHook = LogFrontEnd::TraceFunction;
// Both checks run at compile time. If the hook's type became std::function, it would also accept
// the capturing lambda and the second one would stop the build.
static_assert(std::is_assignable_v<TraceHook&, decltype([](const lang::Dynamic&, const LogFrontEnd::PosInfos*) {})>);
static_assert(!std::is_assignable_v<TraceHook&, decltype([seen = &tracesSeen](const lang::Dynamic&,
                                                                              const LogFrontEnd::PosInfos*) {})>);
}  // namespace

TEST(LogFrontEnd, RedirectingSilencesTracesAndRestoresTheHookOfItsCreation) {
    std::vector<std::string>& seen = tracesSeen;
    // The journal is static, so entries from an earlier run of this test in the same process would
    // still be in it.
    seen.clear();
    LogFrontEnd::TraceFunction saved = LogFrontEnd::trace;
    // This hook has to be in place before the log is made, because the log remembers the hook it
    // finds at its creation.
    LogFrontEnd::trace = [](const lang::Dynamic& value, const LogFrontEnd::PosInfos*) {
        tracesSeen.push_back(value.toString());
    };
    auto log = lang::make<LogFrontEnd>();
    LogFrontEnd::trace(lang::Dynamic("before"), nullptr);
    EXPECT_TRUE(log->set_redirectTraces(true));
    EXPECT_TRUE(log->get_redirectTraces());
    LogFrontEnd::trace(lang::Dynamic("dropped"), nullptr);
    // While traces are redirected, warnings and errors stay away from the hook too, and error
    // accepts a null value.
    log->warn(lang::Dynamic("also dropped"));
    log->error(nullptr);
    LogFrontEnd::trace = [](const lang::Dynamic&, const LogFrontEnd::PosInfos*) {};  // someone else's hook
    // Turning the redirect off brings back the remembered hook and overwrites the one set a line
    // earlier, so "after" lands in the journal.
    EXPECT_FALSE(log->set_redirectTraces(false));
    LogFrontEnd::trace(lang::Dynamic("after"), nullptr);
    EXPECT_EQ(seen, (std::vector<std::string>{"before", "after"}));
    // The hook is static, so the one from before the test has to go back for the tests that
    // follow.
    LogFrontEnd::trace = saved;
}

// The revision is cut to its first seven characters and a shorter one is kept whole. When it is
// empty, the @ goes as well, so the first check relies on the revision being empty at the start.
TEST(ArcVersion, PrintsTheEngineNameNumberAndShortRevision) {
    auto version = lang::make<ArcVersion>(4, 6, 2);
    EXPECT_EQ(version->toString(), "Ostrel 4.6.2");
    ArcVersion::sha = "0123456789";
    EXPECT_EQ(version->toString(), "Ostrel 4.6.2@0123456");
    ArcVersion::sha = "abc";
    EXPECT_EQ(version->toString(), "Ostrel 4.6.2@abc");
    ArcVersion::sha = "";
}

TEST(ArcRenderMethod, TextNamesTheCase) {
    EXPECT_EQ(toString(ArcRenderMethod::DRAW_TILES), "ArcRenderMethod.DRAW_TILES");
    EXPECT_EQ(toString(ArcRenderMethod::BLITTING), "ArcRenderMethod.BLITTING");
}

TEST(ReplayRecords, MadeByNameWithoutArgumentsHoldZeros) {
    // Made through the class and not through lang::make, so no arguments are passed and the zeros
    // must come from the record's own defaults.
    auto record = lang::Class::of<MouseRecord>().createAs<MouseRecord>();
    EXPECT_EQ(record->x + record->y + record->button + record->wheel, 0);
    auto full = lang::make<MouseRecord>(10, 20, 2, -1);
    EXPECT_EQ(full->button, 2);
    EXPECT_EQ(full->wheel, -1);
    auto pair = lang::make<CodeValuePair>(65, 1);
    EXPECT_EQ(pair->code, 65);
    EXPECT_EQ(lang::Class::of<CodeValuePair>().createAs<CodeValuePair>()->value, 0);
}

}  // namespace

/*
 * Tests a keyboard that listens for key events on a stage and keeps one input per named key other
 * than ANY. An event's character and key codes are resolved to a key, through a correction table
 * where an entry applies, and the event changes that key's state at once; update() then ages it
 * step by step. The pressed, justPressed and justReleased lists and the array queries read those
 * same inputs. Further tests cover focus loss, reset, record and playback, and teardown.
 */
#include "arc/input/keyboard/ArcKeyboard.h"

#include <gtest/gtest.h>

#include <array>

#include "arc/input/InputTestAccess.h"
#include "dais/display/Stage.h"
#include "dais/events/KeyboardEvent.h"
#include "lang/Object.h"

namespace {

using arc::ArcKey;
using arc::ArcKeyboard;
using arc::ArcKeyList;
using dais::KeyboardEvent;
using lang::make;

struct KeyboardFixture : testing::Test {
    // Declared before keys because members are initialised in declaration order and the keyboard
    // is constructed with the stage.
    std::shared_ptr<dais::Stage> stage = make<dais::Stage>(64, 64);
    std::shared_ptr<ArcKeyboard> keys = make<ArcKeyboard>(stage);

    /// Sends a key event to the stage as the platform does; returns the event after dispatch.
    KeyboardEvent send(bool down, int keyCode, int charCode = 0) {
        KeyboardEvent event(down ? KeyboardEvent::KEY_DOWN : KeyboardEvent::KEY_UP, true, true, charCode, keyCode);
        stage->dispatchEvent(event);
        return event;
    }
    // Needs a code that has a key: getKey() gives null for codes such as ANY, and this
    // dereferences the result.
    int state(int code) { return keys->getKey(code)->current; }
};

TEST_F(KeyboardFixture, HoldsTheNinetyThreeNamedKeysInNameOrder) {
    // One fewer than the 94 names of ArcKey, since ANY has no input of its own; ZERO therefore
    // sits at index 26 here and not at 27.
    ASSERT_EQ(keys->keyInputs().size(), 93u);
    EXPECT_EQ(arc::ArcKeyManagerTestAccess::keysByCode(*keys).size(), 93u);
    EXPECT_EQ(keys->keyInputs().front()->ID, ArcKey::A);
    EXPECT_EQ(keys->keyInputs()[26]->ID, ArcKey::ZERO);
    EXPECT_EQ(keys->keyInputs().back()->ID, ArcKey::NUMPADMULTIPLY);
    EXPECT_FALSE(keys->getKey(ArcKey::ANY));
    EXPECT_FALSE(keys->getKey(ArcKey::NONE));
}

TEST_F(KeyboardFixture, CorrectionTableEntries) {
    const auto& table = ArcKeyboard::nativeCorrectionTable();
    ASSERT_EQ(table.size(), 45u);
    EXPECT_EQ(arc::ArcKeyboardTestAccess::nativeCorrection(*keys).size(), 45u);
    // Every entry, in order: character code, key code, the key it stands for.
    const int expected[45][3] = {
        {0, 64, 45},     {0, 65, 35},     {0, 67, 34},   {0, 69, -1},   {0, 73, 33},   {0, 266, 46},  {123, 222, 219},
        {125, 187, 221}, {126, 233, 192}, {0, 80, 112},  {0, 81, 113},  {0, 82, 114},  {0, 83, 115},  {0, 84, 116},
        {0, 85, 117},    {0, 86, 118},    {0, 87, 119},  {0, 88, 120},  {0, 89, 121},  {0, 90, 122},  {48, 224, 48},
        {49, 38, 49},    {50, 233, 50},   {51, 34, 51},  {52, 222, 52}, {53, 40, 53},  {54, 189, 54}, {55, 232, 55},
        {56, 95, 56},    {57, 231, 57},   {48, 64, 96},  {49, 65, 97},  {50, 66, 98},  {51, 67, 99},  {52, 68, 100},
        {53, 69, 101},   {54, 70, 102},   {55, 71, 103}, {56, 72, 104}, {57, 73, 105}, {43, 75, 107}, {45, 77, 109},
        {47, 79, 191},   {46, 78, 110},   {42, 74, 106},
    };
    for (size_t i = 0; i < 45; ++i) {
        // Table keys join character code and key code with an underscore, so {43, 75, 107} is
        // looked up as 43_75.
        std::string text = std::to_string(expected[i][0]) + "_" + std::to_string(expected[i][1]);
        EXPECT_EQ(table[i].first, text) << i;
        EXPECT_EQ(table[i].second, expected[i][2]) << text;
        EXPECT_EQ(arc::ArcKeyboardTestAccess::nativeCorrection(*keys).at(text), expected[i][2]) << text;
        KeyboardEvent event(KeyboardEvent::KEY_DOWN, true, true, expected[i][0], expected[i][1]);
        // Entry 0_65 holds 35, yet its event resolves to 65, because codes 65 to 90 without a
        // character are taken as letters; 0_64 lies outside that range and does resolve to 45.
        bool          letterWithoutCharacter = expected[i][0] == 0 && expected[i][1] >= 65 && expected[i][1] <= 90;
        // Letters without a character keep their own code (see LetterWithoutCharacterStaysThatLetter).
        EXPECT_EQ(keys->resolveKeyCode(event), letterWithoutCharacter ? expected[i][1] : expected[i][2]) << text;
    }
}

TEST_F(KeyboardFixture, CorrectedEventsPressTheCorrectedKey) {
    send(true, 64, 0);
    EXPECT_EQ(state(ArcKey::INSERT), 2);
    send(true, 266, 0);
    EXPECT_EQ(state(ArcKey::DELETE), 2);
    send(true, 75, 43);  // '+' on the pad reported with the code of K
    EXPECT_EQ(state(ArcKey::NUMPADPLUS), 2);
    EXPECT_EQ(state(ArcKey::K), 0);
    send(true, 73, 105);  // a lower-case i is not in the table
    EXPECT_EQ(state(ArcKey::I), 2);
    EXPECT_EQ(state(ArcKey::PAGEUP), 0);
}

TEST_F(KeyboardFixture, LetterWithoutCharacterStaysThatLetter) {
    for (int code = ArcKey::A; code <= ArcKey::Z; ++code) {
        send(true, code, 0);
        EXPECT_EQ(state(code), 2) << code;
        send(false, code, 0);
        EXPECT_EQ(state(code), -1) << code;
    }
    // The table lists these keys for 0_65, 0_67, 0_73, 0_80 and 0_90, so a letter wrongly sent
    // through it would show up here.
    for (int other : {ArcKey::END, ArcKey::PAGEDOWN, ArcKey::PAGEUP, ArcKey::F1, ArcKey::F11}) {
        EXPECT_EQ(state(other), 0) << other;
    }
}

TEST_F(KeyboardFixture, EventsChangeStatesAtOnce) {
    send(true, ArcKey::SPACE, 32);
    EXPECT_TRUE(keys->checkStatus(32, 2));
    EXPECT_TRUE(keys->checkStatus(32, 1));
    EXPECT_TRUE(keys->justPressed->get_SPACE());
    EXPECT_TRUE(keys->pressed->get_SPACE());
    // The first update only brings last level with current, so the step after the event still sees
    // the press; the second turns 2 into 1.
    keys->update();
    EXPECT_TRUE(keys->justPressed->get_SPACE());
    keys->update();
    EXPECT_FALSE(keys->justPressed->get_SPACE());
    EXPECT_TRUE(keys->pressed->get_SPACE());
    send(false, ArcKey::SPACE, 32);
    keys->update();
    EXPECT_TRUE(keys->justReleased->get_SPACE());
    EXPECT_FALSE(keys->pressed->get_SPACE());
    keys->update();
    EXPECT_FALSE(keys->justReleased->get_SPACE());
}

TEST_F(KeyboardFixture, UnknownCodesChangeNothingAndAreNeverStopped) {
    // Code 12 has no key, so listing it has no effect and its event must still reach the listener
    // below.
    keys->preventDefaultKeys = {12, ArcKey::A};
    bool reached = false;
    stage->addEventListener(KeyboardEvent::KEY_DOWN,
                            dais::EventListener(lang::detached([&](dais::Event&) { reached = true; })));
    send(true, 12, 0);
    EXPECT_TRUE(reached);
    EXPECT_TRUE(keys->getIsDown().empty());
    send(true, 69, 0);  // would be NONE through the table for a non-letter; here E stays E
    EXPECT_EQ(state(ArcKey::E), 2);
}

TEST_F(KeyboardFixture, PreventDefaultKeysStopListedKeysEvenWhileDisabled) {
    keys->preventDefaultKeys = {ArcKey::A};
    int reached = 0;
    // Hears KEY_DOWN alone, so the KEY_UP events sent below do not add to the count: B makes it 1
    // and C makes it 2.
    stage->addEventListener(KeyboardEvent::KEY_DOWN,
                            dais::EventListener(lang::detached([&](dais::Event&) { ++reached; })));
    send(true, ArcKey::B, 98);
    EXPECT_EQ(reached, 1);
    // A is listed, so its event is kept from the listener added after the keyboard's own, yet the
    // key itself still goes to 2.
    send(true, ArcKey::A, 97);
    EXPECT_EQ(reached, 1);
    keys->enabled = false;
    send(true, ArcKey::C, 99);
    EXPECT_EQ(state(ArcKey::C), 0);
    send(false, ArcKey::A, 97);
    EXPECT_EQ(reached, 2);
    EXPECT_EQ(state(ArcKey::A), 2);  // held while disabled: unchanged until an event after enabling
    keys->enabled = true;
    send(false, ArcKey::A, 97);
    EXPECT_EQ(state(ArcKey::A), -1);
}

TEST_F(KeyboardFixture, CodeQueriesWithoutKeysAreFalse) {
    // Puts the 26 letters down without any events, so the false answers below come from the codes
    // asked for and not from an idle keyboard.
    for (int code = ArcKey::A; code <= ArcKey::Z; ++code) keys->updateKeyStates(code, true);
    for (int state : {-1, 0, 1, 2}) {
        for (int code : {-2, -1, 0, 108, 111, 300}) {
            EXPECT_FALSE(keys->checkStatus(code, state)) << code;
            EXPECT_FALSE(keys->justPressed->check(code)) << code;
        }
    }
    // ANY is no wildcard in a state array, even with letters down, although inKeyArray() below
    // accepts it for an event whose code has no key.
    EXPECT_FALSE(keys->checkKeyArrayState({-2}, 2));
    EXPECT_FALSE(keys->checkKeyArrayState({}, 2));
    EXPECT_FALSE(keys->checkKeyArrayState({0, 300}, 2));
    // A code without a key is passed over, and one match is enough.
    EXPECT_TRUE(keys->checkKeyArrayState({0, ArcKey::Q}, 2));
    EXPECT_TRUE(keys->anyJustPressed({ArcKey::Q}));
    EXPECT_TRUE(keys->anyPressed({ArcKey::Q}));
    EXPECT_FALSE(keys->anyJustReleased({ArcKey::Q}));
    KeyboardEvent unknown(KeyboardEvent::KEY_DOWN, true, true, 0, 12);
    EXPECT_TRUE(keys->inKeyArray({-2}, unknown));
    EXPECT_FALSE(keys->inKeyArray({ArcKey::A}, unknown));
    // Character 49 with key code 65 resolves through 49_65 to 97, NUMPADONE, so the array is
    // compared with the resolved code and not the raw one.
    KeyboardEvent pad(KeyboardEvent::KEY_DOWN, true, true, 49, 65);
    EXPECT_TRUE(keys->inKeyArray({ArcKey::NUMPADONE}, pad));
}

TEST_F(KeyboardFixture, KeyHeldAcrossAStateSwitch) {
    send(true, ArcKey::A, 97);
    // Two updates are needed to get from just pressed to held: the pair (current, last) goes (2,
    // 0), (2, 2), (1, 1).
    keys->update();
    keys->update();
    EXPECT_EQ(state(ArcKey::A), 1);
    // For a held key the keyboard's reset acts like a release, leaving -1 where ArcInput::reset()
    // leaves 0.
    keys->reset();  // what the front end does on a state switch
    EXPECT_TRUE(keys->checkStatus(ArcKey::A, -1));
    keys->update();
    EXPECT_TRUE(keys->checkStatus(ArcKey::A, -1));  // the new state's first step sees it just released
    EXPECT_FALSE(keys->checkStatus(ArcKey::A, 1));
    keys->update();
    EXPECT_EQ(state(ArcKey::A), 0);
    keys->update();
    EXPECT_EQ(state(ArcKey::A), 0);  // released until the platform reports a new key down
    send(true, ArcKey::A, 97);
    EXPECT_EQ(state(ArcKey::A), 2);
}

TEST_F(KeyboardFixture, FocusLostReleasesHeldKeys) {
    send(true, ArcKey::LEFT, 0);
    keys->update();
    keys->onFocus();
    EXPECT_EQ(state(ArcKey::LEFT), 2);
    keys->onFocusLost();
    EXPECT_EQ(state(ArcKey::LEFT), -1);
    EXPECT_EQ(state(ArcKey::RIGHT), 0);
}

TEST_F(KeyboardFixture, FirstMatchesAndKeysDown) {
    EXPECT_EQ(keys->firstPressed(), -1);
    EXPECT_EQ(keys->firstJustPressed(), -1);
    EXPECT_EQ(keys->firstJustReleased(), -1);
    // States are set directly and out of order to show that results follow name order: C is found
    // before X although X was set first, and its 2 counts as pressed.
    keys->getKey(ArcKey::X)->current = 1;
    keys->getKey(ArcKey::C)->current = 2;
    keys->getKey(ArcKey::B)->current = -1;
    keys->getKey(ArcKey::SPACE)->current = 2;
    EXPECT_EQ(keys->firstPressed(), ArcKey::C);
    EXPECT_EQ(keys->firstJustPressed(), ArcKey::C);
    EXPECT_EQ(keys->firstJustReleased(), ArcKey::B);
    auto down = keys->getIsDown();
    ASSERT_EQ(down.size(), 3u);
    EXPECT_EQ(down[0]->ID, ArcKey::C);
    EXPECT_EQ(down[1]->ID, ArcKey::X);
    EXPECT_EQ(down[2]->ID, ArcKey::SPACE);
}

TEST_F(KeyboardFixture, RecordAndPlayback) {
    // With the keys all at 0 there is nothing to record, and the answer is null instead of an
    // empty list.
    EXPECT_FALSE(keys->record());
    keys->getKey(ArcKey::B)->current = 1;
    keys->getKey(ArcKey::A)->current = 2;
    keys->getKey(ArcKey::C)->current = -1;
    auto record = keys->record();
    ASSERT_TRUE(record);
    ASSERT_EQ(record->size(), 2u);
    EXPECT_EQ((*record)[0]->code, ArcKey::A);
    EXPECT_EQ((*record)[0]->value, 2);
    EXPECT_EQ((*record)[1]->code, ArcKey::B);
    EXPECT_EQ((*record)[1]->value, 1);

    auto other = make<ArcKeyboard>(stage);
    // Playback writes current alone. Had it gone through press(), the old current of 0 would have
    // replaced this -1 in last.
    other->getKey(ArcKey::A)->last = -1;
    other->playback({lang::make<arc::CodeValuePair>(ArcKey::A, 1), lang::make<arc::CodeValuePair>(300, 2),
                     lang::make<arc::CodeValuePair>(ArcKey::B, 2)});
    EXPECT_EQ(other->getKey(ArcKey::A)->current, 1);
    EXPECT_EQ(other->getKey(ArcKey::A)->last, -1);
    EXPECT_EQ(other->getKey(ArcKey::B)->current, 2);
}

TEST_F(KeyboardFixture, KeyListsReadTheirStates) {
    // The other keys stay at 0, so each list's ANY must agree with A alone.
    auto                                      a = keys->getKey(ArcKey::A);
    const std::pair<int, std::array<bool, 3>> table[] = {
        {2, {true, true, false}}, {1, {true, false, false}}, {-1, {false, false, true}}, {0, {false, false, false}}};
    for (const auto& [state, expected] : table) {
        a->current = state;
        EXPECT_EQ(keys->pressed->get_A(), expected[0]) << state;
        EXPECT_EQ(keys->justPressed->get_A(), expected[1]) << state;
        EXPECT_EQ(keys->justReleased->get_A(), expected[2]) << state;
        EXPECT_EQ(keys->pressed->get_ANY(), expected[0]) << state;
        EXPECT_EQ(keys->justPressed->get_ANY(), expected[1]) << state;
        EXPECT_EQ(keys->justReleased->get_ANY(), expected[2]) << state;
    }
    EXPECT_EQ(keys->pressed->status, 1);
    EXPECT_EQ(keys->justPressed->status, 2);
    EXPECT_EQ(keys->justReleased->status, -1);
}

TEST_F(KeyboardFixture, EveryKeyQueryAsksItsOwnCode) {
    using Getter = bool (ArcKeyList::*)() const;
    // ARC_KEYS expands QUERY once per key, pairing its code with a pointer to its getter; a key
    // added there is covered here, but the count of 93 must change with it.
    const std::pair<int, Getter> queries[] = {
#define QUERY(name, code) {code, &ArcKeyList::get_##name},
        ARC_KEYS(QUERY)
#undef QUERY
    };
    ASSERT_EQ(std::size(queries), 93u);
    for (const auto& [code, getter] : queries) {
        // One key is down at a time, so a getter that asks for another key's code fails in one of
        // the 93 by 93 checks.
        keys->getKey(code)->current = 2;
        for (const auto& [other, otherGetter] : queries) {
            EXPECT_EQ(((*keys->justPressed).*otherGetter)(), other == code) << code << " " << other;
        }
        keys->getKey(code)->current = 0;
    }
}

TEST_F(KeyboardFixture, DestroyStopsListeningAndEveryQueryAnswersFalse) {
    // Set down before destroy(), so the false answers below are due to the teardown and not to
    // idle keys.
    for (auto& key : keys->keyInputs()) key->current = 2;
    keys->destroy();
    EXPECT_FALSE(stage->hasEventListener(KeyboardEvent::KEY_DOWN));
    EXPECT_FALSE(stage->hasEventListener(KeyboardEvent::KEY_UP));
    EXPECT_FALSE(keys->justPressed->get_A());
    EXPECT_FALSE(keys->pressed->get_ANY());
    EXPECT_FALSE(keys->pressed->check(ArcKey::A));
    EXPECT_FALSE(keys->checkStatus(ArcKey::A, 2));
    EXPECT_FALSE(keys->record());
    EXPECT_EQ(keys->firstPressed(), -1);
    send(true, ArcKey::A, 97);  // ignored
    keys->update();
}

TEST(ArcKeyboard, DroppedKeyboardLeavesTheStage) {
    auto stage = make<dais::Stage>(8, 8);
    // The returned pointer is discarded, so the keyboard dies at the end of this statement and has
    // to remove its own listeners; one left behind would be called by the dispatch below.
    make<ArcKeyboard>(stage);
    EXPECT_FALSE(stage->hasEventListener(KeyboardEvent::KEY_DOWN));
    KeyboardEvent event(KeyboardEvent::KEY_DOWN, true, true, 97, 65);
    stage->dispatchEvent(event);
}

}  // namespace

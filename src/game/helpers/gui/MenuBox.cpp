/*
 * Runs a vertical list of entries with a cursor beside the selected one. Each new entry joins both
 * the ordered list and the screen's group, gets the common width and is stacked below its
 * predecessor. positionBox then fixes the left edge that the cursor and the sway start from, so it
 * belongs after the last addition; setControls must come before the first update. Each update
 * moves the selection, steps the selected entry's value or runs its callback. Those calls can
 * destroy the menu, so the code checks for that before going on.
 */
#include "game/helpers/gui/MenuBox.h"

#include <algorithm>

#include "arc/ArcG.h"
#include "arc/ArcSprite.h"
#include "arc/animation/ArcAnimationController.h"
#include "arc/math/ArcPoint.h"
#include "arc/text/ArcText.h"
#include "arc/tweens/ArcEase.h"
#include "arc/tweens/ArcTween.h"
#include "arc/tweens/misc/VarTween.h"
#include "game/Reg.h"
#include "game/helpers/Controller.h"
#include "game/helpers/SoundBank.h"
#include "lang/CallOut.h"
#include "lang/Error.h"
#include "lang/Num.h"
#include "lang/OwnerLink.h"

namespace game::helpers::gui {

namespace {
/// Pixels between the cursor's right edge and the entry's left edge; the sway's reach and half period.
constexpr double CURSOR_GAP = 2;
constexpr double SWAY = 6;
constexpr double SWAY_SECONDS = 0.2;
constexpr double FLY_SECONDS = 0.5;
constexpr double FLY_STAGGER = 0.1;
}  // namespace

void MenuBox::construct(arc::ArcTypedGroup<arc::ArcBasic>* state) {
    ArcBasic::construct();
    _state = lang::ownerLink(state, "A menu's state");
    // A state switch destroys the bank's sounds, and only a play state's start reloads them: every menu reloads
    // them so that its cursor and confirm are heard, on a fresh start too.
    if (Reg::soundBank) Reg::soundBank->loadSounds();
    _array.clear();
    // Needs _state, set above, because setCursor adds the cursor to that group. With no entries
    // yet, the cursor is not placed.
    setCursor(lang::make<arc::ArcText>(0, 0, 0, std::string(">")));
    sigFlownIn = lang::make<arc::ArcSignal0>();
    sigOnSelectionChanged = lang::make<arc::ArcSignal1<std::shared_ptr<MenuItem>>>();
}

void MenuBox::onDestroy() {
    // The swaying entry can outlive the menu in the state, so the tween must not go on moving it.
    if (_highlightTween) _highlightTween->cancel();
    _highlightTween = nullptr;
    // Its completion would call into this menu.
    if (_lastFlyIn) _lastFlyIn->cancel();
    _lastFlyIn = nullptr;
    // The entries live on in the state: they must not call back into a destroyed menu.
    _itemListeners.disconnectAll();
    _array.clear();
    _cursor = nullptr;
    _state.reset();
    ArcBasic::onDestroy();
}

void MenuBox::setControls(const Control& up, const Control& down, const Control& confirm, const Control& cancel) {
    _pressedUp = up;
    _pressedDown = down;
    _pressedConfirm = confirm;
    _pressedCancel = cancel;
}

std::shared_ptr<MenuItem> MenuBox::addItem(const std::string& label, const MenuItem::Callback& callback,
                                           const std::string& prefix, const std::string& suffix) {
    auto item = lang::make<MenuItem>(std::vector<lang::Dynamic>{lang::Dynamic(label)}, callback, prefix, suffix, 0);
    handleNewItem(item);
    return item;
}

std::shared_ptr<MenuItem> MenuBox::addValueItem(const std::vector<lang::Dynamic>& values,
                                                const MenuItem::Callback& callback, const std::string& prefix,
                                                const std::string& suffix, int defaultIndex) {
    // An empty list is refused with every index, since its highest index is -1. The cast to int
    // matters: unsigned, 0 - 1 would wrap to a huge number and let index 0 pass.
    if (defaultIndex < 0 || defaultIndex > static_cast<int>(values.size()) - 1) {
        throw lang::Error(MenuItem::OUT_OF_BOUNDS);
    }
    auto item = lang::make<MenuItem>(values, callback, prefix, suffix, defaultIndex);
    handleNewItem(item);
    return item;
}

void MenuBox::handleNewItem(const std::shared_ptr<MenuItem>& item) {
    // A forced value changes the entry's text, so the common width is worked out again.
    _itemListeners += item->sigForcedValue->connect(this, &MenuBox::setFieldWidths);
    item->set_alignment("left");
    _array.push_back(item);
    setFieldWidths();
    updatePositions();
    // A scroll factor of 0 pins the entry to the screen while the camera moves.
    if (item->scrollFactor) item->scrollFactor->set(0, 0);
    if (auto state = _state.lock()) state->add(item);
}

void MenuBox::setFieldWidths() {
    _maxWidth = 0;
    for (const auto& item : _array) _maxWidth = std::max(_maxWidth, item->get_width());
    for (const auto& item : _array) item->set_width(_maxWidth);
}

void MenuBox::updatePositions() {
    // Starts at 1: entry 0 is the anchor, and the others follow from it. With y 50, height 12 and
    // spacing 4, the next entry lands at 66.
    for (size_t i = 1; i < _array.size(); ++i) {
        const auto& previous = _array[i - 1];
        _array[i]->set_x(previous->get_x());
        _array[i]->set_y(previous->get_y() + previous->get_height() + _spacing);
    }
}

void MenuBox::positionBox(double x, double y) {
    const auto& first = _array.front();
    // Uses the common width, so all entries must be in. For x 160 and a width of 75, half is 37.5,
    // floored to 37, and the left edge is 123.
    first->set_x(x - lang::num::floorInt(_maxWidth * 0.5));
    first->set_y(y);
    _leftEdge = first->get_x();
    updatePositions();
    updateCursorPosition();
}

void MenuBox::updateCursorPosition() {
    if (_array.empty()) return;
    // Cancelled before the entries are moved, or the old sway would go on shifting the entry just
    // left.
    if (_highlightTween) _highlightTween->cancel();
    for (const auto& item : _array) {
        // A cancelled sway can stop anywhere along its way; this puts the entry back in line.
        item->set_x(_leftEdge);
        item->setBorderStyle(arc::ArcTextBorderStyle::NONE, 0x00000000, 1, 1);
    }
    const auto& selected = _array[static_cast<size_t>(_currentIndex)];
    // Follows the reset above, so the cursor stands beside the entry's resting place: entry x 100
    // and cursor width 8 give 90.
    _cursor->set_x(selected->get_x() - _cursor->get_width() - CURSOR_GAP);
    _cursor->set_y(lang::num::floorInt(selected->get_y() + selected->get_height() * 0.5 - _cursor->get_height() * 0.5));
    selected->setBorderStyle(arc::ArcTextBorderStyle::OUTLINE, Reg::COL_RED, 1, 1);
    // Sways between the resting x and 6 pixels right of it, 0.2 s each way: from 100 to 106 and
    // back.
    _highlightTween = arc::ArcTween::tween(selected, lang::Dynamic::makeRecord({{"x", selected->get_x() + SWAY}}),
                                           SWAY_SECONDS, {.type = arc::ArcTween::PINGPONG});
}

void MenuBox::dec() {
    // With three entries, 0 wraps to 2. An empty menu passes -1, which moveSelection drops before
    // using it.
    moveSelection(_currentIndex > 0 ? _currentIndex - 1 : get__numItems() - 1);
}

void MenuBox::inc() {
    moveSelection(_currentIndex < get__numItems() - 1 ? _currentIndex + 1 : 0);
}

void MenuBox::moveSelection(int index) {
    // An empty menu has nothing to select.
    if (_array.empty()) return;
    // Stored before the dispatch, so a listener that reads the current index gets the new one.
    _currentIndex = index;
    playSound("blip");
    // A listener may destroy this menu or make its owner drop it.
    lang::CallOut guard(*this);
    sigOnSelectionChanged->dispatch(_array[static_cast<size_t>(_currentIndex)]);
    if (!guard.destroyed()) updateCursorPosition();
}

void MenuBox::update(double elapsed) {
    ArcBasic::update(elapsed);
    lang::CallOut guard(*this);
    const bool    up = _pressedUp();
    if (guard.destroyed()) return;
    if (up) {
        dec();
    } else if (_pressedDown()) {
        inc();
    }
    if (guard.destroyed() || _array.empty()) return;
    // An entry with a single value only plays its blip here: its index stays at 0 and its callback
    // does not run.
    if (Controller::justPressedLeft()) {
        _array[static_cast<size_t>(_currentIndex)]->dec();
    } else if (Controller::justPressedRight()) {
        _array[static_cast<size_t>(_currentIndex)]->inc();
    }
    if (guard.destroyed() || _array.empty()) return;
    const bool confirmed = _pressedConfirm();
    if (guard.destroyed() || _array.empty()) return;
    if (confirmed) {
        // The shared copy keeps the entry alive through its callback even if the menu is destroyed
        // and its list cleared.
        auto selected = _array[static_cast<size_t>(_currentIndex)];
        // Alpha doubles as the enabled flag: the 0.2 from disableIndex fails this test, though the
        // cursor can still stop on such an entry.
        if (selected->get_alpha() >= 1.0) {
            // The entry may switch the screen: its confirmation is heard to its end all the same.
            Reg::soundBank->playSoundThroughSwitch("select");
            selected->select();
        }
    }
}

void MenuBox::flyInOptions() {
    for (size_t i = 0; i < _array.size(); ++i) {
        const auto& item = _array[i];
        // Moved first, so the target read below works out as the original place: with a screen
        // height of 240, y 40 becomes 280 and the tween ends at 40.
        item->set_y(item->get_y() + arc::ArcG::height);
        arc::TweenOptions options{.ease = arc::ArcEase::cubeOut, .startDelay = FLY_STAGGER * static_cast<double>(i)};
        if (i + 1 == _array.size()) options.onComplete = arc::TweenCallback::bind(this, &MenuBox::selectedFlownIn);
        arc::ArcTween::tween(item, lang::Dynamic::makeRecord({{"y", item->get_y() - arc::ArcG::height}}), FLY_SECONDS,
                             options);
    }
}

void MenuBox::hideMenu() {
    // Changes visibility alone: the box goes on reacting to the controls whenever it is updated.
    for (const auto& item : _array) item->set_visible(false);
    if (_cursor) _cursor->set_visible(false);
}

void MenuBox::showMenu() {
    for (const auto& item : _array) item->set_visible(true);
    if (_cursor) _cursor->set_visible(true);
}

void MenuBox::kill() {
    lang::CallOut guard(*this);
    if (!guard.each(_array, [](const auto& item) { item->kill(); })) return;
    if (_cursor) _cursor->kill();
    ArcBasic::kill();
}

void MenuBox::disableIndex(int index) {
    // An index outside the list gives null and is ignored.
    if (auto item = getValueAt(index)) item->set_alpha(0.2);
}

std::shared_ptr<MenuItem> MenuBox::getValueAt(int index) const {
    if (index < 0 || index >= get__numItems()) return nullptr;
    return _array[static_cast<size_t>(index)];
}

double MenuBox::get_height() const {
    double height = 0;
    for (const auto& item : _array) height += item->get_height();
    // One gap fewer than entries: three of height 12 with spacing 4 make 36 + 8 = 44.
    return height + _spacing * (get__numItems() - 1);
}

void MenuBox::setSpacing(double spacing) {
    _spacing = spacing;
    updatePositions();
}

void MenuBox::setCursor(const std::shared_ptr<arc::ArcSprite>& cursor) {
    // The old cursor stays in the state's member list; destroying it again there is harmless.
    if (_cursor && _cursor != cursor) _cursor->destroy();
    _cursor = cursor;
    // A cursor without an animation named "default", such as a plain text, is left still.
    if (_cursor->animation && _cursor->animation->getByName("default")) _cursor->animation->play("default");
    if (_cursor->scrollFactor) _cursor->scrollFactor->set(0, 0);
    if (auto state = _state.lock()) state->add(_cursor);
    updateCursorPosition();
}

void MenuBox::playSound(const std::string& name) const {
    Reg::soundBank->playSound(name);
}

}  // namespace game::helpers::gui

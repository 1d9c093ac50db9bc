#include "game/helpers/gui/MenuItem.h"

#include "game/Reg.h"
#include "game/helpers/SoundBank.h"
#include "lang/CallOut.h"
#include "lang/Error.h"

namespace game::helpers::gui {

void MenuItem::construct(const std::vector<lang::Dynamic>& values, const Callback& callback_, const std::string& prefix,
                         const std::string& suffix, int defaultIndex) {
    // Refused before anything is built: an index outside the values would show and hand out no value.
    if (defaultIndex < 0 || defaultIndex >= static_cast<int>(values.size())) throw lang::Error(OUT_OF_BOUNDS);
    ArcText::construct(0, 0, 0, std::string(), 8, true);
    sigForcedValue = lang::make<arc::ArcSignal0>();
    _values = values;
    callback = callback_;
    _prefix = prefix;
    _suffix = suffix;
    _hasMultipleValues = _values.size() > 1;
    setFormat("assets/fonts/ARCADE_N.TTF", 8, 0xFFFFFFFF);
    _min = 0;
    _max = static_cast<int>(_values.size()) - 1;
    _currentIndex = defaultIndex;
    updateCurrentValue();
    updateText();
    if (_hasMultipleValues) select();
}

void MenuItem::inc() {
    _currentIndex = _currentIndex >= _max ? _min : _currentIndex + 1;
    updateCurrentValue();
    updateText();
    playBlip();
    if (_hasMultipleValues) select();
}

void MenuItem::dec() {
    _currentIndex = _currentIndex <= _min ? _max : _currentIndex - 1;
    updateCurrentValue();
    updateText();
    playBlip();
    if (_hasMultipleValues) select();
}

void MenuItem::select() {
    // The callback may drop the entry (its screen left and gone), which would free the value it is given.
    lang::CallOut guard(*this);
    callback(_currentValue);
}

void MenuItem::forceValue(const lang::Dynamic& value) {
    _values.clear();
    _values.push_back(value);
    // The bounds follow the single value, so later steps never reach past the list.
    _min = _max = 0;
    _currentIndex = 0;
    updateCurrentValue();
    updateText();
    sigForcedValue->dispatch();
}

void MenuItem::showValueAt(int index) {
    if (index < _min || index > _max) return;
    _currentIndex = index;
    updateCurrentValue();
    updateText();
}

void MenuItem::updateCurrentValue() {
    bool inList = _currentIndex >= 0 && _currentIndex < static_cast<int>(_values.size());
    _currentValue = inList ? _values[static_cast<size_t>(_currentIndex)] : lang::Dynamic();
}

void MenuItem::updateText() {
    set_text(_prefix + _currentValue.toString() + _suffix);
}

void MenuItem::playBlip() {
    Reg::soundBank->playSound("blip");
}

}  // namespace game::helpers::gui

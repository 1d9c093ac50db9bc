#pragma once

#include <memory>
#include <string>
#include <vector>

#include "arc/text/ArcText.h"
#include "arc/util/ArcSignal.h"
#include "lang/Callback.h"
#include "lang/Dynamic.h"

namespace game::helpers::gui {

/// One line of a menu box: a prefix, the current one of its values, a suffix. A plain entry has one value, its
/// label; a value entry steps through its values with `inc` and `dec`, wrapping at both ends, and hands every
/// new value to its callback at once.
class MenuItem : public arc::ArcText {
public:
    static constexpr const char* CLASS_NAME = "helpers.gui.MenuItem";
    using Callback = lang::Callback<void(const lang::Dynamic&)>;

    static constexpr const char* OUT_OF_BOUNDS = "DefaultIndex out of bounds!";

    /// Next value (last to first); plays "blip"; a value entry runs its callback.
    void inc();
    /// Previous value (first to last); plays "blip"; a value entry runs its callback.
    void dec();
    /// Runs the callback with the current value, holding the entry for the call; a null callback throws "Null
    /// Function Pointer".
    void select();
    /// Shows that value as the entry's only value; the bounds follow, the callback does not run.
    void forceValue(const lang::Dynamic& value);
    /// Shows the value at `index` of the entry's values, silently and without running the callback; an index
    /// outside them changes nothing.
    void showValueAt(int index);
    void updateCurrentValue();
    void updateText();

    Callback callback;
    /// Dispatched at the end of `forceValue`.
    std::shared_ptr<arc::ArcSignal0> sigForcedValue;

    const lang::Dynamic&              get__currentValue() const { return _currentValue; }
    int                               get__currentIndex() const { return _currentIndex; }
    int                               get__min() const { return _min; }
    int                               get__max() const { return _max; }
    bool                              get__hasMultipleValues() const { return _hasMultipleValues; }
    const std::vector<lang::Dynamic>& get__values() const { return _values; }

protected:
    friend struct lang::MakeAccess;
    /// A value entry runs its callback with the starting value while being built. A default index outside the
    /// values (negative included) throws `OUT_OF_BOUNDS`.
    void construct(const std::vector<lang::Dynamic>& values, const Callback& callback, const std::string& prefix,
                   const std::string& suffix, int defaultIndex);

private:
    void playBlip();

    std::string                _prefix;
    std::string                _suffix;
    int                        _min = 0;
    int                        _max = 0;
    std::vector<lang::Dynamic> _values;
    int                        _currentIndex = 0;
    bool                       _hasMultipleValues = false;
    /// The value shown and passed to the callback; null when the index names no value.
    lang::Dynamic _currentValue;
};

}  // namespace game::helpers::gui

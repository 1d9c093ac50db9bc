#pragma once

#include <memory>
#include <string>
#include <vector>

#include "arc/util/ArcSignal.h"
#include "lang/Delegate.h"
#include "lang/Dynamic.h"
#include "lang/Object.h"

namespace dais {
class BitmapData;
}

namespace arc {

/// The settings of the debugger overlay, which this program never creates. Only `precision` is read, by the
/// engine's debug strings; the window operations accept their arguments and do nothing.
class DebuggerFrontEnd : public lang::Object {
public:
    static constexpr const char* CLASS_NAME = "arc.system.frontEnds.DebuggerFrontEnd";

protected:
    friend struct lang::MakeAccess;
    void construct();

public:
    /// Decimals of floating-point values in the engine's debug strings.
    int get_precision() const;
    int set_precision(int value);

    /// F2, GRAVEACCENT, BACKSLASH; nothing reads them.
    std::vector<int>            toggleKeys{113, 192, 220};
    std::shared_ptr<ArcSignal0> drawDebugChanged;
    std::shared_ptr<ArcSignal0> visibilityChanged;

    bool get_drawDebug() const { return drawDebug_; }
    /// Stores the value; no signal is dispatched.
    bool set_drawDebug(bool value);
    bool get_visible() const { return visible_; }
    /// Stores the value; no signal is dispatched.
    bool set_visible(bool value);

    /// Always null: no window is made.
    std::shared_ptr<lang::Object> track(const lang::Dynamic&, const std::string& = "") { return nullptr; }
    /// Always null: no button is made.
    std::shared_ptr<lang::Object> addButton(int, const std::shared_ptr<dais::BitmapData>&,
                                            const lang::Delegate<void()>&, bool = false, bool = true) {
        return nullptr;
    }
    void removeButton(const std::shared_ptr<lang::Object>&, bool = true) {}
    void setLayout(int) {}
    void resetLayout() {}
    void addTrackerProfile(const lang::Dynamic&) {}

private:
    bool drawDebug_ = false;
    bool visible_ = false;
};

}  // namespace arc

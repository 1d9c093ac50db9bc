#pragma once

#include <memory>
#include <vector>

#include "arc/ArcBasic.h"
#include "lang/Class.h"
#include "lang/Object.h"
#include "lang/WalkList.h"

namespace arc {

/// The global plugins: objects outside every state that the loop updates before the state and draws beneath it.
/// Starts with the timer manager, then the tween manager.
class PluginFrontEnd : public lang::Object {
public:
    static constexpr const char* CLASS_NAME = "arc.system.frontEnds.PluginFrontEnd";

protected:
    friend struct lang::MakeAccess;
    /// Makes the global timer manager and then the global tween manager, and adds both in that order.
    void construct();

public:
    /// Adds the plugin unless one whose class has the same simple name is listed; returns the argument.
    template <class T>
    std::shared_ptr<T> add(std::shared_ptr<T> plugin) {
        addPlugin(plugin);
        return plugin;
    }
    /// The first plugin that is an instance of the class; null when none.
    std::shared_ptr<ArcBasic> get(const lang::Class& type) const;
    /// Takes out the listed entry nearest the end that is this very plugin; returns the argument.
    std::shared_ptr<ArcBasic> remove(const std::shared_ptr<ArcBasic>& plugin);
    /// Takes out every instance of the class; true when at least one went.
    bool removeType(const lang::Class& type);
    /// Elapsed seconds; plugins that exist and are active. The walk goes over the plugins listed when it began, so
    /// one that takes itself or another out leaves the rest their turn; a plugin taken out is not run again, and a
    /// plugin that drops this front end lets the walk finish.
    void update(double elapsed);
    /// Plugins that exist and are visible, walked as `update` walks them.
    void draw();
    /// Destroys and takes out every plugin, and lets go of the global timer and tween managers made with them.
    void destroyAll();

    lang::WalkList<std::shared_ptr<ArcBasic>> list;

private:
    void addPlugin(const std::shared_ptr<ArcBasic>& plugin);
};

}  // namespace arc

/*
 * Runs numeric properties, named by path, from the values they hold once the start delay is over
 * to given end values. tween() only stores its arguments; the first update() past the delay has
 * initializeVars() turn the paths into a list of owners, names, start values and ranges. From that
 * step on, the base step sets scale and the list is written out with it. An empty list means the
 * paths are still to be resolved, an absent one that there is nothing to write.
 */
#include "arc/tweens/misc/VarTween.h"

#include <cmath>

#include "lang/Error.h"
#include "lang/PropertyTable.h"
#include "lang/Step.h"

namespace arc {
namespace {

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

/// The names a properties container lists, in its order.
std::vector<std::string> fieldNames(const lang::Dynamic& container) {
    std::vector<std::string> names;
    if (container.hasNamedEntries()) {
        for (const auto& entry : container.stringMap()) names.push_back(entry.first);
    } else if (container.kind() == lang::Dynamic::Kind::Instance) {
        const lang::PropertyTable* table = container.instance()->propertyTable();
        // An instance without a table yields no names, so nothing is tweened and nothing is
        // thrown.
        if (table) names = table->names();
    }
    return names;
}

}  // namespace

std::shared_ptr<VarTween> VarTween::tween(const lang::Dynamic& object, const lang::Dynamic& properties,
                                          double duration) {
    _object = object;
    _properties = properties;
    _propertyInfos.emplace();
    this->duration = duration;
    start();
    return self<VarTween>();
}

std::shared_ptr<VarTween> VarTween::tween(const std::shared_ptr<lang::Object>& object, const lang::Dynamic& properties,
                                          double duration) {
    return tween(lang::Dynamic::makeInstance(object), properties, duration);
}

void VarTween::update(double elapsed) {
    // The base step's callbacks may let the tween go: nothing is freed before the rest of this step has run.
    lang::Step step;
    if (get_secondsSinceStart() < currentDelay()) {
        ArcTween::update(elapsed);
        return;
    }
    // Resolved before the base step, so the start values are read before this step's callbacks can
    // change them.
    if (_propertyInfos && _propertyInfos->empty()) initializeVars();
    ArcTween::update(elapsed);
    // A callback of this step may have destroyed the tween; then nothing is written.
    if (!_propertyInfos) return;
    for (const auto& info : *_propertyInfos) {
        // A start of 10 and an end of 30 give a range of 20, so scale 0.25 writes 15.
        lang::PropertyTable::write(info.object, info.field, lang::Dynamic(info.startValue + info.range * scale));
    }
}

void VarTween::initializeVars() {
    if (!lang::PropertyTable::isObject(_properties)) {
        throw lang::Error("Unsupported properties container - use an object containing key/value pairs.");
    }
    for (const std::string& path : fieldNames(_properties)) {
        lang::Dynamic owner = _object;
        std::string   name = path;
        // For "scale.x" the loop reads "scale" from the object, makes it the owner and leaves "x"
        // as the name. A path without a dot keeps the object itself as owner.
        for (size_t dot = name.find('.'); dot != std::string::npos; dot = name.find('.')) {
            std::string component = name.substr(0, dot);
            owner = lang::PropertyTable::read(owner, component);
            if (!lang::PropertyTable::isObject(owner)) {
                throw lang::Error("The object does not have the property " + quoted(component) + " in " + quoted(path));
            }
            name = name.substr(dot + 1);
        }
        lang::Dynamic value = lang::PropertyTable::read(owner, name);
        // Tested before the number check, so a missing property gets its own message.
        if (value.isNull()) throw lang::Error("The object does not have the property " + quoted(name));
        if (!value.isNumber() || std::isnan(value.asFloat())) {
            throw lang::Error("The property " + quoted(name) + " is not numeric.");
        }
        double startValue = value.asFloat();
        // The whole path is one key: "scale.x" is not a nested record.
        lang::Dynamic end =
            _properties.hasNamedEntries() ? _properties.get(path) : lang::PropertyTable::read(_properties, path);
        // A null end value counts as 0.
        double endValue = end.isNull() ? 0 : end.asFloat();
        _propertyInfos->push_back({owner, name, startValue, endValue - startValue});
    }
}

void VarTween::onDestroy() {
    ArcTween::onDestroy();
    _object = nullptr;
    _properties = nullptr;
    // Removing the list, not just clearing it, stops an update() still in progress from writing.
    _propertyInfos.reset();
}

}  // namespace arc

#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "arc/tweens/ArcTween.h"
#include "lang/Dynamic.h"

namespace arc {

/// Moves named numeric properties of an object to end values. The names are property paths ("x", "scale.x");
/// start values are read at the first step after the start delay, and every step writes through the setters, so
/// a sprite's tweened alpha is clamped to 0..1.
class VarTween : public ArcTween {
public:
    static constexpr const char* CLASS_NAME = "arc.tweens.misc.VarTween";

    VarTween() = default;

protected:
    friend struct lang::MakeAccess;
    void construct(TweenOptions options = {}, const std::shared_ptr<ArcTweenManager>& manager = nullptr) {
        ArcTween::construct(std::move(options), manager);
    }

public:
    /// `properties`: a record (or string map) of end values keyed by path. Reads nothing yet; starts the tween.
    std::shared_ptr<VarTween> tween(const lang::Dynamic& object, const lang::Dynamic& properties, double duration);
    std::shared_ptr<VarTween> tween(const std::shared_ptr<lang::Object>& object, const lang::Dynamic& properties,
                                    double duration);

    /// Throws the property messages (missing property, not numeric, wrong container) at the first step after the
    /// start delay.
    void update(double elapsed) override;
    void onDestroy() override;

private:
    /// One tweened property: its owner (the object itself or one reached through the path) and its last name.
    struct PropertyInfo {
        lang::Dynamic object;
        std::string   field;
        double        startValue = 0;
        double        range = 0;
    };

    void initializeVars();

    lang::Dynamic _object;
    lang::Dynamic _properties;
    /// Empty until the first step after the delay; none after destroy.
    std::optional<std::vector<PropertyInfo>> _propertyInfos;
};

}  // namespace arc

#pragma once

#include <memory>
#include <string>
#include <vector>

namespace lang {
class Class;
}  // namespace lang

namespace arc {

/// A class named together with some of its field names and further classes: what a tracker window would show of
/// an object of that class. Any part may be null; the lists are shared with whoever made the profile.
class TrackerProfile {
public:
    static constexpr const char* CLASS_NAME = "arc.system.debug.watch.TrackerProfile";

    using Variables = std::shared_ptr<std::vector<std::string>>;
    using Extensions = std::shared_ptr<std::vector<const lang::Class*>>;

    explicit TrackerProfile(const lang::Class* objectClass = nullptr, Variables variables = nullptr,
                            Extensions extensions = nullptr);

    /// "(variables: [x,y] | extensions: [arc.ArcObject])"; the class itself is not shown.
    std::string toString() const;

    const lang::Class* objectClass;
    Variables          variables;
    Extensions         extensions;
};
}  // namespace arc

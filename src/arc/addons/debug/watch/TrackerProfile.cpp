/*
 * Renders a tracker profile as debug text. The two overloads of valueOf turn the shared lists into
 * dynamic values, which toString labels and passes to the common debug formatter.
 */
#include "arc/addons/debug/watch/TrackerProfile.h"

#include <utility>

#include "arc/util/ArcStringUtil.h"
#include "arc/util/LabelValuePair.h"
#include "lang/Dynamic.h"

namespace arc {
namespace {

lang::Dynamic valueOf(const TrackerProfile::Variables& variables) {
    // A null list becomes a null value and an empty list an empty array, so the two stay distinct.
    if (!variables) return lang::Dynamic();
    lang::Dynamic list = lang::Dynamic::makeArray();
    for (const std::string& name : *variables) list.array().push_back(name);
    return list;
}

lang::Dynamic valueOf(const TrackerProfile::Extensions& extensions) {
    if (!extensions) return lang::Dynamic();
    lang::Dynamic list = lang::Dynamic::makeArray();
    // A null class keeps its place in the array as a null value.
    for (const lang::Class* type : *extensions)
        list.array().push_back(type ? lang::Dynamic::makeClass(*type) : lang::Dynamic());
    return list;
}

}  // namespace

TrackerProfile::TrackerProfile(const lang::Class* objectClass, Variables variables, Extensions extensions)
    : objectClass(objectClass), variables(std::move(variables)), extensions(std::move(extensions)) {}

std::string TrackerProfile::toString() const {
    return ArcStringUtil::getDebugString({LabelValuePair::weak("variables", valueOf(variables)),
                                          LabelValuePair::weak("extensions", valueOf(extensions))});
}

}  // namespace arc

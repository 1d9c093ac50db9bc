/*
 * Recycles label and value pairs through one shared pool: weak takes a pair out and fills it, put
 * hands it back.
 */
#include "arc/util/LabelValuePair.h"

#include "arc/math/ArcPool.h"

namespace arc {
namespace {

// Built on first use, so it does not depend on the initialization order of other statics.
ArcPool<LabelValuePair>& pool() {
    static ArcPool<LabelValuePair> pairs;
    return pairs;
}

}  // namespace

std::shared_ptr<LabelValuePair> LabelValuePair::weak(const std::string& label, lang::Dynamic value) {
    auto pair = pool().get();
    pair->create(label, std::move(value));
    return pair;
}

LabelValuePair& LabelValuePair::create(const std::string& newLabel, lang::Dynamic newValue) {
    label = newLabel;
    value = std::move(newValue);
    return *this;
}

void LabelValuePair::put() {
    pool().put(self<LabelValuePair>());
}

void LabelValuePair::onDestroy() {
    label.clear();
    // Drops whatever the value referred to.
    value = nullptr;
}

}  // namespace arc

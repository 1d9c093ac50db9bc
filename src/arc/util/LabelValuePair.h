#pragma once

#include <memory>
#include <string>

#include "arc/util/IArcDestroyable.h"
#include "lang/Dynamic.h"
#include "lang/Object.h"

namespace arc {

/// A pooled label and value from which debug texts are built.
class LabelValuePair : public lang::Object, public IArcDestroyable {
public:
    static constexpr const char* CLASS_NAME = "arc.util.LabelValuePair";

    /// A pair from the pool (a new one when it is empty) holding these.
    static std::shared_ptr<LabelValuePair> weak(const std::string& label, lang::Dynamic value);

    LabelValuePair& create(const std::string& newLabel, lang::Dynamic newValue);
    /// Back to the pool; the pair must not be used afterwards.
    void put();
    /// Clears label and value.
    void onDestroy() override;

    std::string   label;
    lang::Dynamic value;
};

}  // namespace arc

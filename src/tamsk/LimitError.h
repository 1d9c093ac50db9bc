#pragma once

#include "lang/Error.h"

namespace tamsk {

/// A refusal for size or depth: text whose value would build more than a ReadBudget allows or nest deeper than the
/// reader reads, or a value the writer will not write because its text would be refused so (or would pass the
/// length it was given).
class LimitError : public lang::Error {
public:
    using lang::Error::Error;
};

}  // namespace tamsk

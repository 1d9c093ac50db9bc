#pragma once

#include "lang/Error.h"

namespace keel {

/// A failure of the machine the program starts on rather than of the program: no display server to reach, no
/// OpenGL 3.3 context to be had. The player can only mend the environment, so the message says what is missing and
/// nothing more.
class EnvironmentError : public lang::Error {
public:
    using lang::Error::Error;
};

}  // namespace keel

#pragma once

#include <stdexcept>
#include <string>

namespace lang {

/// A failure the system defines, carrying exactly its message text ("Mod by 0 Error.", "Null Function Pointer").
class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace lang

#pragma once

#include <string>

namespace lang {
class Enum;
}  // namespace lang

namespace arc {

/// The result of a save's flush.
enum class ArcSaveStatus { SUCCESS = 0, PENDING = 1, ERROR = 2 };

/// The enum as data, "arc.util.ArcSaveStatus".
const lang::Enum& enumType(ArcSaveStatus);
/// "ArcSaveStatus.SUCCESS" and so on.
std::string toString(ArcSaveStatus status);
}  // namespace arc

#pragma once

#include <string>

namespace arc {
class Class;
class Enum;
}  // namespace arc

namespace tamsk {

/// Turns the class and enum names met in save-data text into classes and enums; null refuses the name.
class Resolver {
public:
    virtual ~Resolver() = default;
    virtual const arc::Class* resolveClass(const std::string& name) const = 0;
    virtual const arc::Enum*  resolveEnum(const std::string& name) const = 0;
};

/// The reader's default: no class is ever made from text, and only enums defined with arc::Enum::define are known.
class DefaultResolver : public Resolver {
public:
    const arc::Class* resolveClass(const std::string& name) const override;
    const arc::Enum*  resolveEnum(const std::string& name) const override;
};

/// Knows no class and no enum.
class NullResolver : public Resolver {
public:
    static const NullResolver& instance();
    const arc::Class*          resolveClass(const std::string&) const override { return nullptr; }
    const arc::Enum*           resolveEnum(const std::string&) const override { return nullptr; }
};

}  // namespace tamsk

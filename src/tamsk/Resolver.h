#pragma once

#include <string>

namespace lang {
class Class;
class Enum;
}  // namespace lang

namespace tamsk {

/// Turns the class and enum names met in save-data text into classes and enums; null refuses the name.
class Resolver {
public:
    virtual ~Resolver() = default;
    virtual const lang::Class* resolveClass(const std::string& name) const = 0;
    virtual const lang::Enum*  resolveEnum(const std::string& name) const = 0;
};

/// The reader's default: no class is ever made from text, and only enums defined with lang::Enum::define are known.
class DefaultResolver : public Resolver {
public:
    const lang::Class* resolveClass(const std::string& name) const override;
    const lang::Enum*  resolveEnum(const std::string& name) const override;
};

/// Knows no class and no enum.
class NullResolver : public Resolver {
public:
    static const NullResolver& instance();
    const lang::Class*         resolveClass(const std::string&) const override { return nullptr; }
    const lang::Enum*          resolveEnum(const std::string&) const override { return nullptr; }
};

}  // namespace tamsk

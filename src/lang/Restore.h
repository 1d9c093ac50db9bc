#pragma once

#include <utility>

namespace lang {

/// Gives a variable a value for the length of a scope and its earlier value back on every way out of it, a throw
/// included: a flag set around a call into user code must not stay set when that call throws, or the next call that
/// reads it would find the work still under way and do nothing.
///
///     if (closing_) return;
///     lang::Restore closing(closing_, true);
///     set_filter(std::nullopt);  // may call out, and throw
///
/// The variable must outlive the scope (a member of an object that a `CallOut` guard or a step holds).
template <class T>
class [[nodiscard]] Restore {
public:
    Restore(T& variable, T value) : variable_(variable), saved_(std::exchange(variable, std::move(value))) {}
    ~Restore() { variable_ = std::move(saved_); }
    Restore(const Restore&) = delete;
    Restore& operator=(const Restore&) = delete;

private:
    T& variable_;
    T  saved_;
};

}  // namespace lang

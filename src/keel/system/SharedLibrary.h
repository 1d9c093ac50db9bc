#pragma once

#include <string>
#include <utility>

namespace keel {

/// A shared library opened on first use instead of by the loader at start, so that the first frame does not wait
/// for a library (and its dependencies) that it does not call. Open for the program's life once opened.
class SharedLibrary {
public:
    /// The library file as the loader finds it, e.g. "libcairo.so.2".
    explicit SharedLibrary(std::string file) : file_(std::move(file)) {}
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    /// The address of the function `name`, opening the library first when needed. Throws lang::Error naming the
    /// library when it cannot be opened, or the function when the library has none of that name.
    void* function(const char* name);
    /// Stores the function `name` in `pointer`, typed as the pointer is.
    template <class F>
    void load(F*& pointer, const char* name) {
        pointer = reinterpret_cast<F*>(function(name));
    }

private:
    std::string file_;
    void*       handle_ = nullptr;
};

}  // namespace keel

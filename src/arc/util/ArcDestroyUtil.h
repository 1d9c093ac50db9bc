#pragma once

#include <cstddef>
#include <vector>

namespace arc {

/// Ends an object's life and clears the field that held it in one statement: `_thing =
/// ArcDestroyUtil::destroy(_thing);`. Every function accepts null and then only returns null. Works on raw and shared
/// pointers alike.
class ArcDestroyUtil {
public:
    /// Calls destroy on a non-null object.
    template <class P>
    static std::nullptr_t destroy(const P& object) {
        if (object) object->destroy();
        return nullptr;
    }
    /// Destroys every entry (null entries passed over; the length is read again at every step), then empties the
    /// same array.
    template <class P>
    static std::nullptr_t destroyArray(std::vector<P>* array) {
        if (!array) return nullptr;
        for (size_t i = 0; i < array->size(); ++i) destroy((*array)[i]);
        array->clear();
        return nullptr;
    }
    /// Returns a non-null pooled value to its pool.
    template <class P>
    static std::nullptr_t put(const P& value) {
        if (value) value->put();
        return nullptr;
    }
    /// Puts back every entry, then empties the same array.
    template <class P>
    static std::nullptr_t putArray(std::vector<P>* array) {
        if (!array) return nullptr;
        for (size_t i = 0; i < array->size(); ++i) put((*array)[i]);
        array->clear();
        return nullptr;
    }
    /// Releases a non-null bitmap's pixels.
    template <class P>
    static std::nullptr_t dispose(const P& bitmap) {
        if (bitmap) bitmap->dispose();
        return nullptr;
    }
    /// Keeps a bitmap of exactly this size; disposes of any other and returns null.
    template <class P>
    static P disposeIfNotEqual(const P& bitmap, double width, double height) {
        if (!bitmap) return nullptr;
        if (static_cast<double>(widthOf(bitmap)) != width || static_cast<double>(heightOf(bitmap)) != height) {
            bitmap->dispose();
            return nullptr;
        }
        return bitmap;
    }
    /// Detaches the child when the container holds it.
    template <class C, class D>
    static std::nullptr_t removeChild(const C& container, const D& child) {
        if (container && child && container->contains(child)) container->removeChild(child);
        return nullptr;
    }

private:
    template <class P>
    static auto widthOf(const P& bitmap) {
        if constexpr (requires { bitmap->get_width(); }) {
            return bitmap->get_width();
        } else {
            return bitmap->width;
        }
    }
    template <class P>
    static auto heightOf(const P& bitmap) {
        if constexpr (requires { bitmap->get_height(); }) {
            return bitmap->get_height();
        } else {
            return bitmap->height;
        }
    }
};

}  // namespace arc

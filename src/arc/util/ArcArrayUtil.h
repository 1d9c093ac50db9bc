#pragma once

#include <algorithm>
#include <memory>
#include <type_traits>
#include <vector>

#include "lang/Dynamic.h"

namespace arc {

/// In-place edits of the engine's growable arrays. Elements compare as the engine compares values: objects by
/// identity (pointers), numbers and strings by value.
class ArcArrayUtil {
public:
    /// Pops every entry; with recursive, popped entries that are arrays are emptied too. Null gives null.
    template <class T>
    static std::vector<T>* clearArray(std::vector<T>* array, bool recursive = false) {
        if (!array) return nullptr;
        while (!array->empty()) {
            T entry = std::move(array->back());
            array->pop_back();
            if (recursive) clearEntry(entry);
        }
        return array;
    }
    /// Shortens by popping; never lengthens; a negative length changes nothing.
    template <class T>
    static std::vector<T>& setLength(std::vector<T>& array, int newLength) {
        if (newLength >= 0 && static_cast<size_t>(newLength) < array.size()) array.resize(newLength);
        return array;
    }
    /// Removes the first occurrence by moving the last entry into its place; order is not kept.
    template <class T>
    static std::vector<T>& fastSplice(std::vector<T>& array, const T& element) {
        auto found = std::find(array.begin(), array.end(), element);
        if (found != array.end()) swapAndPop(array, static_cast<int>(found - array.begin()));
        return array;
    }
    /// Stores the last entry at the index, then pops.
    template <class T>
    static std::vector<T>& swapAndPop(std::vector<T>& array, int index) {
        if (index < 0 || static_cast<size_t>(index) >= array.size()) return array;
        if (static_cast<size_t>(index) != array.size() - 1) array[index] = std::move(array.back());
        array.pop_back();
        return array;
    }
    /// The rows' entries, row after row, in a new array.
    template <class T>
    static std::vector<T> flatten2DArray(const std::vector<std::vector<T>>& rows) {
        std::vector<T> flat;
        for (const auto& row : rows) flat.insert(flat.end(), row.begin(), row.end());
        return flat;
    }
    template <class T>
    static bool contains(const std::vector<T>& array, const T& element) {
        return std::find(array.begin(), array.end(), element) != array.end();
    }
    /// Both null: true; one null: false; else same entries in the same order.
    template <class T>
    static bool equals(const std::vector<T>* first, const std::vector<T>* second) {
        if (!first || !second) return first == second;
        return *first == *second;
    }
    /// The last entry, or the null value of T for a null or empty array.
    template <class T>
    static T last(const std::vector<T>* array) {
        return array && !array->empty() ? array->back() : T{};
    }
    /// Pushes onto the array, made first when null; keep the returned array.
    template <class T>
    static std::shared_ptr<std::vector<T>> safePush(std::shared_ptr<std::vector<T>> array, T element) {
        if (!array) array = std::make_shared<std::vector<T>>();
        array->push_back(std::move(element));
        return array;
    }

private:
    template <class T>
    static void clearEntry(T& entry) {
        if constexpr (std::is_same_v<T, lang::Dynamic>) {
            if (entry.kind() == lang::Dynamic::Kind::Array || entry.kind() == lang::Dynamic::Kind::List) {
                clearArray(&entry.array(), true);
            }
        } else if constexpr (requires { clearArray(&*entry, true); }) {
            if (entry) clearArray(&*entry, true);
        }
    }
};

}  // namespace arc

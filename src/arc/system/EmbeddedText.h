#pragma once

#include <string>

#include "lang/Object.h"

namespace arc {

/// A text built into the program, as a class: an instance's string form is the text. Readers that take "a level
/// class" make an instance by its class handle and read it through this base.
class EmbeddedTextBase : public lang::Object {
public:
    virtual std::string toString() const = 0;
};

/// The text class bound to one resource; a resource missing from the build reads as empty text.
template <const char* Resource>
class EmbeddedText : public EmbeddedTextBase {
public:
    std::string toString() const override { return loadEmbeddedText(Resource); }

private:
    static std::string loadEmbeddedText(const char* resource);
};

/// The built-in text of that resource name; empty when the build has none.
std::string embeddedText(const char* resource);

template <const char* Resource>
std::string EmbeddedText<Resource>::loadEmbeddedText(const char* resource) {
    return embeddedText(resource);
}

}  // namespace arc

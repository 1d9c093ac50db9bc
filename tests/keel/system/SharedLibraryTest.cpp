/*
 * Checks looking up functions by name in a shared library opened at run time. A failed lookup
 * surfaces as a lang::Error whose text names the library or function at fault, and opening a
 * missing library throws nothing until a function is asked for.
 */
#include "keel/system/SharedLibrary.h"

#include <gtest/gtest.h>

#include <cstring>

#include "lang/Error.h"

using keel::SharedLibrary;

namespace {

// An empty result means the lookup succeeded, so callers can compare texts instead of catching.
std::string failureOf(SharedLibrary& library, const char* name) {
    try {
        library.function(name);
    } catch (const lang::Error& error) {
        return error.what();
    }
    return "";
}

}  // namespace

TEST(SharedLibraryTest, LoadsAFunctionTypedAsItsPointer) {
    SharedLibrary library("libc.so.6");
    size_t (*length)(const char*) = nullptr;
    library.load(length, "strlen");
    ASSERT_NE(length, nullptr);
    EXPECT_EQ(length("veltrane"), 8u);
}

TEST(SharedLibraryTest, NamesWhatIsMissing) {
    SharedLibrary missing("libveltrane-none.so.0");
    EXPECT_NE(failureOf(missing, "strlen").find("libveltrane-none.so.0"), std::string::npos);
    // A library that opened keeps failing only for the names it lacks.
    SharedLibrary libc("libc.so.6");
    EXPECT_NE(failureOf(libc, "veltrane_no_such_function").find("veltrane_no_such_function"), std::string::npos);
    EXPECT_EQ(failureOf(libc, "strlen"), "");
}

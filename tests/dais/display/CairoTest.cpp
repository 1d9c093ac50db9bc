#include "dais/display/Cairo.h"

#include <gtest/gtest.h>

using dais::cairo;

// The table is filled from the library on first use; a drawing then calls through it like the library itself.
TEST(CairoTest, TheLoadedFunctionsDraw) {
    const dais::Cairo& functions = cairo();
    EXPECT_EQ(&functions, &cairo());
    cairo_surface_t* surface = functions.image_surface_create(CAIRO_FORMAT_ARGB32, 2, 1);
    cairo_t*         context = functions.create(surface);
    functions.set_source_rgba(context, 1, 0, 0, 1);
    functions.paint(context);
    functions.surface_flush(surface);
    const auto* pixels = reinterpret_cast<const uint32_t*>(functions.image_surface_get_data(surface));
    EXPECT_EQ(pixels[0], 0xFFFF0000u);
    EXPECT_EQ(pixels[1], 0xFFFF0000u);
    functions.destroy(context);
    functions.surface_destroy(surface);
}

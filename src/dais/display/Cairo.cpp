/*
 * Binds the cairo graphics library at run time instead of at link time. The first call of the
 * accessor opens the library and looks up its functions by name, filling a table of function
 * pointers; later calls hand out that same table.
 */
#include "dais/display/Cairo.h"

#include "keel/system/SharedLibrary.h"

namespace dais {
namespace {

Cairo loaded() {
    // The pointers filled in below are used long after this local object is gone, so the library
    // must stay mapped beyond its lifetime.
    keel::SharedLibrary library("libcairo.so.2");
    Cairo               functions;
    // A C symbol carries no signature, so the lookup by name cannot notice a member declared with
    // the wrong type; the declaration has to match cairo's own.
    library.load(functions.clip, "cairo_clip");
    library.load(functions.close_path, "cairo_close_path");
    library.load(functions.create, "cairo_create");
    library.load(functions.curve_to, "cairo_curve_to");
    library.load(functions.destroy, "cairo_destroy");
    library.load(functions.fill, "cairo_fill");
    library.load(functions.get_matrix, "cairo_get_matrix");
    library.load(functions.get_source, "cairo_get_source");
    library.load(functions.identity_matrix, "cairo_identity_matrix");
    library.load(functions.image_surface_create, "cairo_image_surface_create");
    library.load(functions.image_surface_get_data, "cairo_image_surface_get_data");
    library.load(functions.image_surface_get_stride, "cairo_image_surface_get_stride");
    library.load(functions.line_to, "cairo_line_to");
    library.load(functions.matrix_init, "cairo_matrix_init");
    library.load(functions.matrix_init_scale, "cairo_matrix_init_scale");
    library.load(functions.matrix_invert, "cairo_matrix_invert");
    library.load(functions.matrix_transform_point, "cairo_matrix_transform_point");
    library.load(functions.move_to, "cairo_move_to");
    library.load(functions.new_path, "cairo_new_path");
    library.load(functions.paint, "cairo_paint");
    library.load(functions.pattern_add_color_stop_rgba, "cairo_pattern_add_color_stop_rgba");
    library.load(functions.pattern_create_linear, "cairo_pattern_create_linear");
    library.load(functions.pattern_create_radial, "cairo_pattern_create_radial");
    library.load(functions.pattern_destroy, "cairo_pattern_destroy");
    library.load(functions.pattern_set_extend, "cairo_pattern_set_extend");
    library.load(functions.pattern_set_filter, "cairo_pattern_set_filter");
    // Cairo's pattern matrix maps user space to pattern space, so placing a pattern takes the
    // inverse of its placement matrix.
    library.load(functions.pattern_set_matrix, "cairo_pattern_set_matrix");
    library.load(functions.restore, "cairo_restore");
    library.load(functions.save, "cairo_save");
    library.load(functions.set_antialias, "cairo_set_antialias");
    library.load(functions.set_fill_rule, "cairo_set_fill_rule");
    library.load(functions.set_line_cap, "cairo_set_line_cap");
    library.load(functions.set_line_join, "cairo_set_line_join");
    library.load(functions.set_line_width, "cairo_set_line_width");
    library.load(functions.set_matrix, "cairo_set_matrix");
    library.load(functions.set_miter_limit, "cairo_set_miter_limit");
    library.load(functions.set_source, "cairo_set_source");
    library.load(functions.set_source_rgba, "cairo_set_source_rgba");
    library.load(functions.set_source_surface, "cairo_set_source_surface");
    library.load(functions.stroke, "cairo_stroke");
    library.load(functions.surface_destroy, "cairo_surface_destroy");
    // Flush belongs before direct access to a surface's pixels and mark_dirty after changing them,
    // or cairo may work with stale contents.
    library.load(functions.surface_flush, "cairo_surface_flush");
    library.load(functions.surface_mark_dirty, "cairo_surface_mark_dirty");
    return functions;
}

}  // namespace

const Cairo& cairo() {
    // Initialised once, even when several threads make the first call together. If loading throws,
    // nothing is stored and the next call tries again.
    static const Cairo functions = loaded();
    return functions;
}

}  // namespace dais

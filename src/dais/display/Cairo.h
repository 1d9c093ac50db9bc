#pragma once

#include <cairo.h>

namespace dais {

/// The vector library's functions that the rasterizer and the compositor call, each named as in the library without
/// its "cairo_" prefix. The library is opened on the first call of `cairo()`, not by the loader at start: the first
/// frame draws no vector shape, and the library with its dependencies takes a few milliseconds to load.
struct Cairo {
    decltype(&::cairo_clip)                        clip = nullptr;
    decltype(&::cairo_close_path)                  close_path = nullptr;
    decltype(&::cairo_create)                      create = nullptr;
    decltype(&::cairo_curve_to)                    curve_to = nullptr;
    decltype(&::cairo_destroy)                     destroy = nullptr;
    decltype(&::cairo_fill)                        fill = nullptr;
    decltype(&::cairo_get_matrix)                  get_matrix = nullptr;
    decltype(&::cairo_get_source)                  get_source = nullptr;
    decltype(&::cairo_identity_matrix)             identity_matrix = nullptr;
    decltype(&::cairo_image_surface_create)        image_surface_create = nullptr;
    decltype(&::cairo_image_surface_get_data)      image_surface_get_data = nullptr;
    decltype(&::cairo_image_surface_get_stride)    image_surface_get_stride = nullptr;
    decltype(&::cairo_line_to)                     line_to = nullptr;
    decltype(&::cairo_matrix_init)                 matrix_init = nullptr;
    decltype(&::cairo_matrix_init_scale)           matrix_init_scale = nullptr;
    decltype(&::cairo_matrix_invert)               matrix_invert = nullptr;
    decltype(&::cairo_matrix_transform_point)      matrix_transform_point = nullptr;
    decltype(&::cairo_move_to)                     move_to = nullptr;
    decltype(&::cairo_new_path)                    new_path = nullptr;
    decltype(&::cairo_paint)                       paint = nullptr;
    decltype(&::cairo_pattern_add_color_stop_rgba) pattern_add_color_stop_rgba = nullptr;
    decltype(&::cairo_pattern_create_linear)       pattern_create_linear = nullptr;
    decltype(&::cairo_pattern_create_radial)       pattern_create_radial = nullptr;
    decltype(&::cairo_pattern_destroy)             pattern_destroy = nullptr;
    decltype(&::cairo_pattern_set_extend)          pattern_set_extend = nullptr;
    decltype(&::cairo_pattern_set_filter)          pattern_set_filter = nullptr;
    decltype(&::cairo_pattern_set_matrix)          pattern_set_matrix = nullptr;
    decltype(&::cairo_restore)                     restore = nullptr;
    decltype(&::cairo_save)                        save = nullptr;
    decltype(&::cairo_set_antialias)               set_antialias = nullptr;
    decltype(&::cairo_set_fill_rule)               set_fill_rule = nullptr;
    decltype(&::cairo_set_line_cap)                set_line_cap = nullptr;
    decltype(&::cairo_set_line_join)               set_line_join = nullptr;
    decltype(&::cairo_set_line_width)              set_line_width = nullptr;
    decltype(&::cairo_set_matrix)                  set_matrix = nullptr;
    decltype(&::cairo_set_miter_limit)             set_miter_limit = nullptr;
    decltype(&::cairo_set_source)                  set_source = nullptr;
    decltype(&::cairo_set_source_rgba)             set_source_rgba = nullptr;
    decltype(&::cairo_set_source_surface)          set_source_surface = nullptr;
    decltype(&::cairo_stroke)                      stroke = nullptr;
    decltype(&::cairo_surface_destroy)             surface_destroy = nullptr;
    decltype(&::cairo_surface_flush)               surface_flush = nullptr;
    decltype(&::cairo_surface_mark_dirty)          surface_mark_dirty = nullptr;
};

/// The functions, loaded on the first call; throws lang::Error when the library or one of them is missing.
const Cairo& cairo();

}  // namespace dais

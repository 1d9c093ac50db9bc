#pragma once

namespace dais {

/// Which triangles `Graphics::drawTriangles` leaves out, by their winding on the screen:
/// POSITIVE drops those whose corners run clockwise, NEGATIVE those running counter-clockwise.
enum class TriangleCulling { NONE, POSITIVE, NEGATIVE };

}  // namespace dais

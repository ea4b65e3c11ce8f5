#pragma once
// The shape that tells each ball colour apart without its hue: plain geometry, in units of the ball's
// radius, so the painter can draw it crisply on every ball size and at every scale.
#include "rules/types.h"

namespace zanbo {

enum class mark_shape { none, plus, triangle, cross, frame, bar_across, ring, bar_upright };

// The mark of colour 1..7; none for anything else.
mark_shape mark_of(int colour);

// Signed distance from (x, y) to the shape's outline, in ball radii: negative inside. The ball's
// centre is the origin, y grows downwards. `none` is everywhere outside.
double mark_distance(mark_shape shape, double x, double y);

}  // namespace zanbo

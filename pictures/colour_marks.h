#pragma once
// The shapes that tell the ball colours apart without their hue (which colour has which: colour_table.h):
// plain geometry, in units of the ball's radius, so the painter can draw them crisply on every ball size
// and at every scale.

namespace zanbo {

enum class mark_shape { none, plus, triangle, cross, slash, bar_across, ring, bar_upright };

// Signed distance from (x, y) to the shape's outline, in ball radii: negative inside. The ball's
// centre is the origin, y grows downwards. `none` is everywhere outside.
double mark_distance(mark_shape shape, double x, double y);

}  // namespace zanbo

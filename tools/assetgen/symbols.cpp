// The twelve reel symbols with their one-second win animations (5 x 5 sheets
// of 200 x 160 frames, frame 0 is the symbol at rest), the scatter-award and
// wild-pick animations, the blank cell, the respin overlay and the payline
// borders.
#include <cmath>
#include <cstdio>
#include <string>

#include "tools/assetgen/assetgen.h"
#include "tools/assetgen/draw.h"

namespace zv::assetgen {

namespace {

// Renders reel-symbol artwork with cairo and queues the resulting PNG images as jobs.
// AddSymbolJobs only stores closures; the drawing happens when a job runs, and each job hands its
// images to the Sink it is given. For an animated sheet, SymbolSheet asks SymbolFrame for 25
// cells, and SymbolFrame turns the frame number into a time t and a strength e, lets DrawBody pick
// the vector routine, then stacks halo, glow, body, light sweep and sparkles. The drawing routines
// share one cairo context, so the current path, source, line style and transform left by one step
// carry into the next, and paint order decides what covers what.
constexpr int kCellW = 200, kCellH = 160;
// SymbolFrame divides by this to get t, and SymbolSheet lays the frames out in a fixed 5 x 5 grid,
// so a different count needs that grid changed too.
constexpr int kFrames = 25;

// Sets the source to a gradient between two circles with the same centre, from c0 at radius r0 to
// c1 at r1. It paints nothing itself; the caller fills or strokes afterwards.
void Radial(cairo_t* cr, double cx, double cy, double r0, double r1, Rgb c0, double a0, Rgb c1, double a1) {
  cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, r0, cx, cy, r1);
  cairo_pattern_add_color_stop_rgba(p, 0, c0.r, c0.g, c0.b, a0);
  cairo_pattern_add_color_stop_rgba(p, 1, c1.r, c1.g, c1.b, a1);
  cairo_set_source(cr, p);
  // The context holds its own reference to the pattern, so dropping ours here leaves the source
  // usable.
  cairo_pattern_destroy(p);
}

void Linear(cairo_t* cr, double x0, double y0, double x1, double y1, Rgb c0, Rgb c1) {
  cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
  cairo_pattern_add_color_stop_rgb(p, 0, c0.r, c0.g, c0.b);
  cairo_pattern_add_color_stop_rgb(p, 1, c1.r, c1.g, c1.b);
  cairo_set_source(cr, p);
  cairo_pattern_destroy(p);
}

// Strokes the current path and keeps it, so a caller that starts another shape must clear it with
// cairo_new_path first. Half of the width w falls inside the shape, which is why the fill comes
// before the outline. The line join, width and source stay changed afterwards.
void Outline(cairo_t* cr, double w, Rgb c = Hex(0x0a0a1c)) {
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_width(cr, w);
  SetColor(cr, c, 0.95);
  cairo_stroke_preserve(cr);
}

void Sparkle(cairo_t* cr, double x, double y, double size, double alpha, Rgb c = Hex(0xffffff)) {
  // Callers pass an alpha that fades with the animation, so an almost invisible or almost sizeless
  // sparkle is dropped before any path is built.
  if (alpha <= 0.01 || size <= 0.1) return;
  // The gradient reaches zero alpha at size * 1.6, the radius of the disc filled next, so the glow
  // has no visible edge.
  Radial(cr, x, y, 0, size * 1.6, c, alpha * 0.6, c, 0);
  cairo_arc(cr, x, y, size * 1.6, 0, 2 * M_PI);
  cairo_fill(cr);
  StarPath(cr, x, y, 4, size * 2.2, size * 0.28, 0);
  SetColor(cr, Hex(0xffffff), alpha);
  cairo_fill(cr);
}

double Envelope(double t) { return std::pow(std::sin(M_PI * t), 2.0); }

// ---- the symbols, drawn around (0, 0) -----------------------------------------

void DrawMoon(cairo_t* cr, double t, double e) {
  // Here, as in the other symbols, t is the position in the loop and e the envelope. Multiplying
  // the swing by e holds frame 0 at the rest pose and lets the last frame run back into it.
  cairo_rotate(cr, 0.12 * std::sin(2 * M_PI * t) * e);
  cairo_new_path(cr);
  cairo_arc(cr, 0, 0, 58, 0, 2 * M_PI);
  cairo_new_sub_path(cr);
  cairo_arc_negative(cr, 26, -14, 50, 2 * M_PI, 0);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  Radial(cr, -30, -10, 5, 75, Hex(0xffffff), 1, Hex(0x8c8fc8), 1);
  cairo_fill_preserve(cr);
  cairo_save(cr);
  // The clip keeps craters that overlap the edge inside the moon's shape, and cairo_restore lifts
  // it again.
  cairo_clip_preserve(cr);
  // craters
  const double cs[][3] = {{-38, -12, 8}, {-22, 28, 10}, {-44, 18, 5}, {-14, -38, 6}, {-2, 42, 5}, {-34, 38, 4}};
  for (auto& c : cs) {
    cairo_new_path(cr);
    cairo_arc(cr, c[0], c[1], c[2], 0, 2 * M_PI);
    Radial(cr, c[0] + c[2] * 0.3, c[1] + c[2] * 0.3, 0, c[2], Hex(0x8a8cc0), 0.9, Hex(0xb8bbe8), 0.6);
    cairo_fill(cr);
  }
  cairo_restore(cr);
  Outline(cr, 4);
  cairo_new_path(cr);
  // The fill rule was set to even-odd before the cairo_save, so the restore did not undo it; it
  // has to be put back by hand before the star is filled.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  // a small star the moon holds
  StarPath(cr, 34, 22, 5, 18 + 4 * e, 8 + 2 * e, 0.3 * t * 2 * M_PI);
  Radial(cr, 34, 22, 0, 20, Hex(0xffffff), 1, Hex(0xd0c0ff), 1);
  cairo_fill_preserve(cr);
  Outline(cr, 3);
  cairo_new_path(cr);
}

void DrawComet(cairo_t* cr, double t, double e) {
  // Length factor of the tail: exactly 1 at rest, flickering twice per loop, and longer by a tenth
  // at the peak, where the sine term is 0 and e is 1.
  double flick = 1.0 + 0.12 * std::sin(4 * M_PI * t) * e + 0.1 * e;
  cairo_save(cr);
  cairo_translate(cr, 34, -26);
  // After this turn the local x axis runs along the tail, so the curves below only need a length
  // along x and a width across y.
  cairo_rotate(cr, std::atan2(52, -72));  // tail towards the lower left
  for (int k = 0; k < 3; ++k) {
    // Three overlapping plumes of length 140, 112 and 84 and width 30, 22 and 14, set off sideways
    // by -10, 0 and 10 so that they fan out. The middle one gets the paler colour.
    double len = (140 - k * 28) * flick, wid = 30 - k * 8, off = (k - 1) * 10.0;
    cairo_new_path(cr);
    cairo_move_to(cr, 0, -wid * 0.75 + off * 0.2);
    cairo_curve_to(cr, len * 0.4, -wid * 0.7 + off, len * 0.8, off * 1.5 - 3, len, off * 2);
    cairo_curve_to(cr, len * 0.8, off * 1.5 + 3, len * 0.4, wid * 0.7 + off, 0, wid * 0.75 + off * 0.2);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, len, 0);
    Rgb c = k == 1 ? Hex(0xaef6ff) : Hex(0x3cc8f0);
    cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, 0.95);
    cairo_pattern_add_color_stop_rgba(p, 0.6, c.r * 0.6, c.g * 0.7, c.b, 0.55);
    // Zero alpha at the full length lets the tail dissolve instead of ending in a point.
    cairo_pattern_add_color_stop_rgba(p, 1, 0.1, 0.3, 0.8, 0.0);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
  }
  cairo_restore(cr);
  // head
  double hr = 24 + 3 * e;
  cairo_new_path(cr);
  cairo_arc(cr, 34, -26, hr + 14, 0, 2 * M_PI);
  // The glow is laid down before the head disc, which covers its inner part and leaves only the
  // ring of light outside.
  Radial(cr, 34, -26, hr * 0.5, hr + 14, Hex(0x9ff0ff), 0.7, Hex(0x20a0ff), 0);
  cairo_fill(cr);
  cairo_arc(cr, 34, -26, hr, 0, 2 * M_PI);
  // The gradient centre lies 6 units up and left of the head's centre, which makes the flat disc
  // read as a lit ball.
  Radial(cr, 28, -32, 2, hr, Hex(0xffffff), 1, Hex(0x34b6ea), 1);
  cairo_fill_preserve(cr);
  Outline(cr, 3.5, Hex(0x06203a));
  cairo_new_path(cr);
  // icy facets on the head
  cairo_move_to(cr, 24, -38);
  cairo_line_to(cr, 36, -44);
  cairo_line_to(cr, 46, -32);
  SetColor(cr, Hex(0xffffff), 0.6);
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
}

// Leaves a closed, lumpy outline as the current path and paints nothing. The shape depends only on
// r and seed, so a second call with the same values is meant to trace the same rock.
void AsteroidPath(cairo_t* cr, double r, uint32_t seed) {
  cairo_new_path(cr);
  const int n = 28;
  // Runs to n inclusive: the last point comes back to the angle of the first, so the outline meets
  // itself.
  for (int i = 0; i <= n; ++i) {
    double a = 2 * M_PI * i / n;
    // The noise is sampled along a circle rather than along the angle itself, so its value at a
    // full turn equals the value at 0 and the rock has no step at the seam.
    double rr = r * (0.82 + 0.22 * ValueNoise(std::cos(a) * 1.6 + 5, std::sin(a) * 1.6 + 5, seed));
    double x = rr * std::cos(a) * 1.12, y = rr * std::sin(a) * 0.9;
    if (i == 0) cairo_move_to(cr, x, y); else cairo_line_to(cr, x, y);
  }
  cairo_close_path(cr);
}

void DrawAsteroid(cairo_t* cr, double t, double e) {
  cairo_rotate(cr, -0.25 + 0.3 * std::sin(2 * M_PI * t) * e);
  AsteroidPath(cr, 62, 11);
  Radial(cr, -22, -20, 5, 85, Hex(0xd6a26a), 1, Hex(0x4a2c1a), 1);
  cairo_fill_preserve(cr);
  cairo_save(cr);
  // Uses up the path and confines the craters and cracks to the rock until cairo_restore.
  cairo_clip(cr);
  const double cs[][3] = {{-28, -8, 12}, {18, 18, 15}, {26, -24, 8}, {-8, 30, 7}, {-46, 20, 6}, {44, 4, 6}};
  for (auto& c : cs) {
    cairo_new_path(cr);
    cairo_arc(cr, c[0], c[1], c[2], 0, 2 * M_PI);
    Radial(cr, c[0] - c[2] * 0.3, c[1] - c[2] * 0.3, 0, c[2], Hex(0x3a2012), 0.85, Hex(0x8a5a34), 0.5);
    cairo_fill(cr);
    // Angles grow clockwise on screen, so this arc runs from the lower right through the bottom to
    // the left and gives each crater a light lower rim.
    cairo_arc(cr, c[0], c[1], c[2], 0.2 * M_PI, 1.1 * M_PI);
    SetColor(cr, Hex(0xf0c48a), 0.6);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
  }
  // glowing ember cracks brighten in the animation
  cairo_move_to(cr, -50, -30);
  cairo_line_to(cr, -20, -22);
  cairo_line_to(cr, -6, -40);
  cairo_move_to(cr, -20, -22);
  cairo_line_to(cr, 4, 2);
  cairo_line_to(cr, 40, 30);
  // Opacity goes from 0.55 at rest to 1 at the peak and the width from 3 to 5, so the cracks are
  // present on frame 0 as well.
  SetColor(cr, Mix(Hex(0xff7a1a), Hex(0xffe070), e), 0.55 + 0.45 * e);
  cairo_set_line_width(cr, 3 + 2 * e);
  cairo_stroke(cr);
  cairo_restore(cr);
  // The path has to be built again: the clip and the later fills consumed it, and cairo_restore
  // does not bring a path back. Radius and seed must match the first call or the outline would not
  // fit the fill. It comes last so the craters cannot paint over it.
  AsteroidPath(cr, 62, 11);
  Outline(cr, 4);
  cairo_new_path(cr);
}

void DrawSatellite(cairo_t* cr, double t, double e) {
  cairo_rotate(cr, -0.35 + 0.15 * std::sin(2 * M_PI * t) * e);
  // panels
  for (int side = -1; side <= 1; side += 2) {
    cairo_new_path(cr);
    // The panels mirror each other, spanning -92 to -26 and 26 to 92. The gap between them is
    // filled by the strut and the body painted later.
    cairo_rectangle(cr, side < 0 ? -92 : 26, -22, 66, 44);
    Linear(cr, 0, -22, 0, 22, Hex(0x5a8cff), Hex(0x1a2a9a));
    cairo_fill_preserve(cr);
    Outline(cr, 3.5);
    cairo_new_path(cr);
    cairo_set_line_width(cr, 1.5);
    SetColor(cr, Hex(0xb8d0ff), 0.7);
    for (int k = 1; k < 4; ++k) {
      // Three dividers at steps of 16.5 cut the 66-wide panel into four equal columns, for example
      // at 42.5, 59 and 75.5 on the right side.
      double x = (side < 0 ? -92 : 26) + k * 16.5;
      cairo_move_to(cr, x, -22);
      cairo_line_to(cr, x, 22);
    }
    cairo_move_to(cr, side < 0 ? -92 : 26, 0);
    cairo_line_to(cr, side < 0 ? -26 : 92, 0);
    cairo_stroke(cr);
    // glint travelling over the panel
    double gx = (side < 0 ? -92 : 26) + 66 * std::fmod(t * 1.0 + (side > 0 ? 0.5 : 0), 1.0);
    cairo_rectangle(cr, gx - 6, -22, 12, 44);
    // The glint's opacity follows e, so it is absent on frame 0. The half-loop offset in gx keeps
    // the two panels from flashing together.
    SetColor(cr, Hex(0xffffff), 0.35 * e);
    cairo_fill(cr);
  }
  // struts
  cairo_rectangle(cr, -28, -4, 56, 8);
  SetColor(cr, Hex(0x9aa0b8));
  cairo_fill_preserve(cr);
  Outline(cr, 2.5);
  cairo_new_path(cr);
  // body with gold foil
  RoundedRect(cr, -22, -30, 44, 60, 8);
  Linear(cr, -22, -30, 22, 30, Hex(0xffe08a), Hex(0xb07a18));
  cairo_fill_preserve(cr);
  Outline(cr, 3.5);
  cairo_new_path(cr);
  cairo_rectangle(cr, -12, -18, 24, 14);
  SetColor(cr, Hex(0x20304a));
  cairo_fill(cr);
  // dish and antenna
  cairo_arc(cr, 0, -42, 16, M_PI, 2 * M_PI);
  cairo_close_path(cr);
  Linear(cr, -16, -50, 16, -42, Hex(0xf4f6ff), Hex(0x8a90aa));
  cairo_fill_preserve(cr);
  Outline(cr, 3);
  cairo_new_path(cr);
  cairo_move_to(cr, 0, -42);
  cairo_line_to(cr, 0, -62);
  SetColor(cr, Hex(0xdde2f0));
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  // Two blinks per loop, a whole number, so the lamp is at full brightness at both ends and the
  // loop has no jump.
  double blink = 0.5 + 0.5 * std::cos(2 * M_PI * t * 2);
  Sparkle(cr, 0, -64, 3.5 + 2 * e, 0.5 + 0.5 * blink, Hex(0xff6060));
  // signal waves in the animation
  for (int k = 0; k < 3; ++k) {
    // Three waves a third of a cycle apart, each running twice per loop. With t = 0.2 and k = 1,
    // ph is 0.733, so the radius is 30 and the opacity 0.267 * e. Opacity reaches 0 as ph nears 1,
    // which hides the jump back to the small radius.
    double ph = std::fmod(t * 2 + k / 3.0, 1.0);
    cairo_new_path(cr);
    // Negative angles point up in cairo's coordinates, so the waves open upwards from the tip of
    // the antenna.
    cairo_arc(cr, 0, -62, 8 + ph * 30, -M_PI * 0.8, -M_PI * 0.2);
    SetColor(cr, Hex(0x9fe8ff), e * (1 - ph));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
  }
}

void DrawRocket(cairo_t* cr, double t, double e) {
  double shake = std::sin(2 * M_PI * t * 5) * 1.5 * e;
  // Shake and lift are applied before the rotation, so they act along the cell's own axes and not
  // along the tilted rocket. Everything after the rotation is drawn as if the rocket stood
  // upright, nose at y = -66.
  cairo_translate(cr, shake, -8 * e);
  cairo_rotate(cr, 0.6);
  // flame
  double fl = 1 + 0.35 * e + 0.15 * std::sin(2 * M_PI * t * 3) * e;
  for (int k = 0; k < 2; ++k) {
    // The long orange flame comes first and the short, pale core on top. Both start at y = 42,
    // just above the tail at y = 44, so the body painted later hides their base.
    double len = (k == 0 ? 48 : 30) * fl, wid = k == 0 ? 15 : 8;
    cairo_new_path(cr);
    cairo_move_to(cr, -wid, 42);
    cairo_curve_to(cr, -wid, 42 + len * 0.5, -2, 42 + len * 0.8, 0, 42 + len);
    cairo_curve_to(cr, 2, 42 + len * 0.8, wid, 42 + len * 0.5, wid, 42);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 42, 0, 42 + len);
    if (k == 0) {
      cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.55, 0.1, 1);
      cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.2, 0.0, 0);
    } else {
      cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 0.8, 1);
      cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.8, 0.2, 0);
    }
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
  }
  // fins
  for (int side = -1; side <= 1; side += 2) {
    cairo_new_path(cr);
    // Multiplying x by side mirrors the fin. Its inner edge reaches under the hull, which is
    // painted afterwards and covers the joint.
    cairo_move_to(cr, side * 14, 8);
    cairo_line_to(cr, side * 32, 36);
    cairo_line_to(cr, side * 30, 50);
    cairo_line_to(cr, side * 12, 40);
    cairo_close_path(cr);
    Linear(cr, side * 12, 8, side * 32, 50, Hex(0xff4a3a), Hex(0x9a0a1a));
    cairo_fill_preserve(cr);
    Outline(cr, 3.5);
    cairo_new_path(cr);
  }
  // body
  cairo_new_path(cr);
  cairo_move_to(cr, 0, -66);
  cairo_curve_to(cr, 22, -46, 22, 10, 14, 44);
  cairo_line_to(cr, -14, 44);
  cairo_curve_to(cr, -22, 10, -22, -46, 0, -66);
  cairo_close_path(cr);
  Linear(cr, -20, 0, 20, 0, Hex(0xffffff), Hex(0xa8b0c8));
  cairo_fill_preserve(cr);
  cairo_save(cr);
  // The clip cuts the two plain rectangles that follow to the hull's curve, making a pointed nose
  // cap and a tail band.
  cairo_clip(cr);
  cairo_rectangle(cr, -30, -70, 60, 24);
  Linear(cr, -20, 0, 20, 0, Hex(0xff5a48), Hex(0xa80a1a));
  cairo_fill(cr);
  cairo_rectangle(cr, -30, 30, 60, 16);
  // No new source is set, because filling leaves the red gradient of the nose cap in place.
  cairo_fill(cr);
  cairo_restore(cr);
  Outline(cr, 4);
  cairo_new_path(cr);
  // window
  cairo_arc(cr, 0, -16, 11, 0, 2 * M_PI);
  Radial(cr, -3, -19, 1, 12, Hex(0xbff4ff), 1, Hex(0x1a5a9a), 1);
  cairo_fill_preserve(cr);
  Outline(cr, 3.5);
  cairo_new_path(cr);
}

void DrawUfo(cairo_t* cr, double t, double e) {
  cairo_translate(cr, 0, -4 * std::sin(2 * M_PI * t) * e);
  // tractor beam in the animation
  if (e > 0.01) {
    cairo_new_path(cr);
    cairo_move_to(cr, -20, 14);
    cairo_line_to(cr, 20, 14);
    cairo_line_to(cr, 48, 76);
    cairo_line_to(cr, -48, 76);
    cairo_close_path(cr);
    // The beam fades out towards y = 76, and the saucer painted later covers its upper end. With e
    // at 0 on frame 0, the whole block is skipped.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 14, 0, 76);
    cairo_pattern_add_color_stop_rgba(p, 0, 1.0, 0.95, 0.6, 0.75 * e);
    cairo_pattern_add_color_stop_rgba(p, 1, 1.0, 0.9, 0.4, 0.0);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
  }
  // dome
  cairo_new_path(cr);
  cairo_arc(cr, 0, -8, 34, M_PI, 2 * M_PI);
  cairo_close_path(cr);
  Radial(cr, -10, -30, 2, 40, Hex(0xffd0ff), 0.95, Hex(0xd02aa0), 0.9);
  cairo_fill_preserve(cr);
  Outline(cr, 3.5);
  cairo_new_path(cr);
  // saucer
  cairo_save(cr);
  // The scale squashes a circle into an ellipse of 88 by 26.4. Restoring before the paint calls
  // keeps the path points but drops the scale, so the outline has the same width all round and the
  // gradient uses unscaled coordinates.
  cairo_scale(cr, 1, 0.3);
  cairo_arc(cr, 0, 0, 88, 0, 2 * M_PI);
  cairo_restore(cr);
  Linear(cr, 0, -26, 0, 26, Hex(0xf4f6ff), Hex(0x6a7088));
  cairo_fill_preserve(cr);
  Outline(cr, 4);
  cairo_new_path(cr);
  cairo_save(cr);
  cairo_scale(cr, 1, 0.3);
  cairo_arc(cr, 0, 0, 60, 0, M_PI);
  cairo_restore(cr);
  SetColor(cr, Hex(0x3a3f58), 0.8);
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  // running lights
  for (int k = 0; k < 7; ++k) {
    double a = M_PI * (k + 0.5) / 7.0;
    // Spreads the seven lamps from left to right along the front rim; k = 3 has an angle of a
    // quarter turn and sits in the middle at x = 0, y = 14.
    double x = -std::cos(a) * 72, y = std::sin(a) * 12 + 2;
    double on = 0.5 + 0.5 * std::cos(2 * M_PI * (t * 2 - k / 7.0));
    // On frame 0, where e is exactly 0, each lamp is fully lit. Otherwise the brightness moves
    // between 0.55 and 1, and its crest travels from left to right twice per loop.
    double lit = 0.55 + 0.45 * (e > 0 ? on : 1.0);
    cairo_arc(cr, x, y, 5.5, 0, 2 * M_PI);
    Radial(cr, x - 1, y - 1, 0, 6, Hex(0xffffff), 1, Mix(Hex(0x806000), Hex(0xffe040), lit), 1);
    cairo_fill(cr);
  }
}

void DrawAstronaut(cairo_t* cr, double t, double e) {
  cairo_rotate(cr, 0.1 * std::sin(2 * M_PI * t) * e);
  // backpack shoulders
  RoundedRect(cr, -60, 22, 120, 44, 18);
  Linear(cr, 0, 22, 0, 66, Hex(0xf0f2fa), Hex(0x9aa0b8));
  cairo_fill_preserve(cr);
  Outline(cr, 4);
  cairo_new_path(cr);
  cairo_rectangle(cr, -16, 36, 32, 14);
  SetColor(cr, Hex(0x2a8aff));
  cairo_fill(cr);
  cairo_arc(cr, 26, 44, 5, 0, 2 * M_PI);
  SetColor(cr, Hex(0xff4040));
  cairo_fill(cr);
  // helmet
  cairo_arc(cr, 0, -8, 54, 0, 2 * M_PI);
  // The helmet is painted after the suit so that it covers the suit's upper edge.
  Radial(cr, -18, -30, 5, 64, Hex(0xffffff), 1, Hex(0xa0a8c0), 1);
  cairo_fill_preserve(cr);
  Outline(cr, 4);
  cairo_new_path(cr);
  // visor
  cairo_save(cr);
  cairo_translate(cr, 2, -6);
  cairo_scale(cr, 1.25, 1.0);
  cairo_arc(cr, 0, 0, 32, 0, 2 * M_PI);
  cairo_restore(cr);
  Linear(cr, -30, -36, 30, 28, Hex(0xffd76a), Hex(0x8a3a08));
  cairo_fill_preserve(cr);
  Outline(cr, 3.5);
  cairo_save(cr);
  // Outline kept the visor's path, which now becomes the clip for the reflections. The outline has
  // to come first, since clipping consumes the path.
  cairo_clip(cr);
  // reflection sweep
  double sx = -70 + 150 * std::fmod(t + 0.0, 1.0);
  cairo_new_path(cr);
  cairo_move_to(cr, sx - 10, -50);
  cairo_line_to(cr, sx + 6, -50);
  cairo_line_to(cr, sx - 14, 40);
  cairo_line_to(cr, sx - 30, 40);
  cairo_close_path(cr);
  SetColor(cr, Hex(0xffffff), 0.55 * e);
  cairo_fill(cr);
  cairo_new_path(cr);
  cairo_arc(cr, -18, -22, 10, 0, 2 * M_PI);
  SetColor(cr, Hex(0xffffff), 0.45);
  cairo_fill(cr);
  // a tiny planet mirrored in the visor
  cairo_arc(cr, 16, 6, 7, 0, 2 * M_PI);
  SetColor(cr, Hex(0x5ad0ff), 0.7);
  cairo_fill(cr);
  cairo_restore(cr);
  cairo_new_path(cr);
}

void DrawAlien(cairo_t* cr, double t, double e) {
  // Closes the eyes for t strictly between 0.55 and 0.65, which at 25 frames means frames 14, 15
  // and 16. The two values serve only as a flag for the test against 0.5 further down.
  double blink = (t > 0.55 && t < 0.65) ? 0.15 : 1.0;
  cairo_translate(cr, 0, -3 * std::sin(2 * M_PI * t) * e);
  // antennae
  for (int side = -1; side <= 1; side += 2) {
    // Adding side to the phase shifts the two antennae against each other, so they do not sway in
    // unison.
    double wob = std::sin(2 * M_PI * t * 2 + side) * 6 * e;
    cairo_move_to(cr, side * 20, -46);
    cairo_curve_to(cr, side * 26, -60, side * 36 + wob, -64, side * 40 + wob, -70);
    SetColor(cr, Hex(0x0a0a1c));
    cairo_set_line_width(cr, 7);
    // The same curve is stroked twice, dark at width 7 and then green at 3.5, which leaves a dark
    // border of 1.75 on each side.
    cairo_stroke_preserve(cr);
    SetColor(cr, Hex(0x6ee04a));
    cairo_set_line_width(cr, 3.5);
    cairo_stroke(cr);
    cairo_arc(cr, side * 40 + wob, -70, 7, 0, 2 * M_PI);
    Radial(cr, side * 40 + wob - 2, -72, 0, 7, Hex(0xffffb0), 1, Hex(0xe0d020), 1);
    cairo_fill_preserve(cr);
    Outline(cr, 3);
    cairo_new_path(cr);
  }
  // head
  cairo_new_path(cr);
  cairo_move_to(cr, 0, 62);
  cairo_curve_to(cr, -30, 60, -58, 10, -56, -16);
  cairo_curve_to(cr, -54, -48, -28, -56, 0, -56);
  cairo_curve_to(cr, 28, -56, 54, -48, 56, -16);
  cairo_curve_to(cr, 58, 10, 30, 60, 0, 62);
  cairo_close_path(cr);
  Radial(cr, -16, -26, 5, 80, Hex(0xb6ff8a), 1, Hex(0x1e8a2a), 1);
  cairo_fill_preserve(cr);
  Outline(cr, 4);
  cairo_new_path(cr);
  // eyes; in the blink they close to thin curved lids
  for (int side = -1; side <= 1; side += 2) {
    cairo_save(cr);
    cairo_translate(cr, side * 22, -2);
    cairo_rotate(cr, side * 0.5);
    if (blink > 0.5) {
      cairo_scale(cr, 1.0, 0.62);
      cairo_arc(cr, 0, 0, 17, 0, 2 * M_PI);
      // The tilt and squash are needed only for the path. Undoing them here lets the gradient and
      // the highlight use head coordinates.
      cairo_restore(cr);
      Radial(cr, side * 22, -2, 2, 18, Hex(0x2a2a4a), 1, Hex(0x05050c), 1);
      cairo_fill(cr);
      cairo_arc(cr, side * 22 - 5, -6, 4, 0, 2 * M_PI);
      SetColor(cr, Hex(0xffffff), 0.85);
      cairo_fill(cr);
    } else {
      // The lower part of a circle, bulging downwards, so the closed eye reads as a lid.
      cairo_arc(cr, 0, -6, 16, 0.2 * M_PI, 0.8 * M_PI);
      cairo_restore(cr);
      SetColor(cr, Hex(0x05050c));
      cairo_set_line_width(cr, 4);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      cairo_stroke(cr);
    }
  }
  // smile
  cairo_arc(cr, 0, 26, 10 + 3 * e, 0.15 * M_PI, 0.85 * M_PI);
  SetColor(cr, Hex(0x0a2a10));
  cairo_set_line_width(cr, 3.5);
  cairo_stroke(cr);
}

void DrawBlackHole(cairo_t* cr, double t, double e) {
  double spin = 2 * M_PI * t;  // a whole turn per second loops cleanly
  // accretion disk: tilted rings of hot matter
  cairo_save(cr);
  // The squash stays active while the rings are stroked, so their lines also get thinner at the
  // near and far side, as a tilted disk would look.
  cairo_scale(cr, 1.0, 0.42);
  for (int k = 0; k < 5; ++k) {
    // Radii run from 86 down to 42 while the colour moves from deep orange outside to pale yellow
    // inside.
    double r = 86 - k * 11;
    cairo_new_path(cr);
    cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
    Rgb c = Mix(Hex(0xff5a0a), Hex(0xffe9a0), k / 4.0);
    SetColor(cr, c, 0.55 + 0.1 * k);
    cairo_set_line_width(cr, 12 - k);
    cairo_stroke(cr);
  }
  // bright clumps orbiting
  for (int k = 0; k < 10; ++k) {
    // Even clumps make two turns per loop and odd ones make one. Whole turns bring each clump back
    // to its start, and the offset of about a tenth of a turn spreads them round the disk.
    double a = spin * (k % 2 ? 1.0 : 2.0) + k * 0.628;
    double r = 50 + (k % 4) * 9;
    cairo_arc(cr, std::cos(a) * r, std::sin(a) * r, 5 + 2 * e, 0, 2 * M_PI);
    SetColor(cr, Hex(0xfff4d0), 0.35 + 0.5 * e);
    cairo_fill(cr);
  }
  cairo_restore(cr);
  // the event horizon with its photon ring
  cairo_arc(cr, 0, 0, 36, 0, 2 * M_PI);
  Radial(cr, 0, 0, 20, 44, Hex(0x000000), 1, Hex(0xffb040), 1);
  cairo_fill(cr);
  cairo_arc(cr, 0, 0, 30, 0, 2 * M_PI);
  SetColor(cr, Hex(0x000000));
  cairo_fill_preserve(cr);
  SetColor(cr, Hex(0xfff0c0), 0.9);
  cairo_set_line_width(cr, 2.5 + 1.5 * e);
  cairo_stroke(cr);
  // front half of the disk over the hole
  cairo_save(cr);
  // The clip is set before the squash, so its limits are in unscaled units. Only the lower half
  // gets through; painted after the dark disc, it makes the ring pass in front of the hole while
  // the first set of rings stays behind.
  cairo_rectangle(cr, -100, 0, 200, 60);
  cairo_clip(cr);
  cairo_scale(cr, 1.0, 0.42);
  for (int k = 0; k < 3; ++k) {
    cairo_new_path(cr);
    cairo_arc(cr, 0, 0, 64 - k * 10, 0, M_PI);
    SetColor(cr, Mix(Hex(0xff7a1a), Hex(0xfff0b0), k / 2.0), 0.9);
    cairo_set_line_width(cr, 9 - 2 * k);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

void DrawGalaxy(cairo_t* cr, double t, double e) {
  // The turn is weighted by e, so the galaxy swings from its rest angle of -0.4 and comes back to
  // it. At t = 0.5 it has moved by -pi / 3.
  double spin = -2 * M_PI * t / 3.0 * e - 0.4;
  cairo_save(cr);
  cairo_scale(cr, 1.15, 0.78);
  // Rotating after the scale turns the arms inside an ellipse that itself keeps still.
  cairo_rotate(cr, spin);
  cairo_arc(cr, 0, 0, 82, 0, 2 * M_PI);
  Radial(cr, 0, 0, 0, 82, Hex(0xe080ff), 0.8, Hex(0x3a0a6a), 0.0);
  cairo_fill(cr);
  for (int arm = 0; arm < 2; ++arm) {
    for (int i = 0; i < 70; ++i) {
      double s = i / 70.0;
      // The second arm starts half a turn from the first. Along an arm the angle grows by up to
      // 3.4 radians while the radius grows from 8 to about 73, which gives the spiral.
      double a = arm * M_PI + s * 3.4;
      double r = 8 + s * 66;
      double x = std::cos(a) * r, y = std::sin(a) * r;
      // The blobs shrink from 17 to about 4 and grow fainter outwards; they overlap, so the arm
      // looks like a continuous band.
      double sz = (1 - s) * 13 + 4.0;
      cairo_arc(cr, x, y, sz, 0, 2 * M_PI);
      Rgb c = Mix(Hex(0xfff0ff), Hex(0xff4ab8), s);
      SetColor(cr, c, 0.5 * (1 - s) + 0.2);
      cairo_fill(cr);
      // Adds a small star on blobs 4, 13, 22 and so on up to 67, eight per arm, moved outwards by
      // 6 percent from the blob.
      if (i % 9 == 4) {
        cairo_arc(cr, x * 1.06, y * 1.06, 2.2, 0, 2 * M_PI);
        SetColor(cr, Hex(0xaee8ff), 0.9);
        cairo_fill(cr);
      }
    }
  }
  cairo_restore(cr);
  cairo_arc(cr, 0, 0, 34 + 5 * e, 0, 2 * M_PI);
  Radial(cr, 0, 0, 0, 34 + 5 * e, Hex(0xffffff), 1, Hex(0xffa0e0), 0);
  cairo_fill(cr);
  // a bright nucleus with a small cross flare
  StarPath(cr, 0, 0, 4, 22 + 6 * e, 3, 0.25);
  SetColor(cr, Hex(0xffffff), 0.85);
  cairo_fill(cr);
}

// Returns the same style on each call, so between frames only the phase passed to PaintPlanet
// changes.
PlanetStyle ScatterPlanet() {
  PlanetStyle p;
  p.light = Hex(0x9fb8ff);
  p.dark = Hex(0x1a1060);
  p.band = Hex(0x6a4ae0);
  p.atmosphere = Hex(0x8ac0ff);
  p.bands = 7;
  p.turbulence = 0.7;
  p.seed = 42;
  return p;
}

// Draws one half of the tilted rings. DrawScatter calls it for the back half, paints the planet,
// then calls it for the front half, so the rings appear to go round the planet.
void Ring(cairo_t* cr, bool front, double tilt, double glow) {
  cairo_save(cr);
  cairo_rotate(cr, tilt);
  if (front) {
    // The clip is set after the rotation, so the cut follows the long axis of the rings and both
    // halves meet exactly at y = 0.
    cairo_rectangle(cr, -120, 0, 240, 80);
  } else {
    cairo_rectangle(cr, -120, -80, 240, 80);
  }
  cairo_clip(cr);
  cairo_scale(cr, 1.0, 0.26);
  const double radii[] = {90, 80, 70};
  for (int k = 0; k < 3; ++k) {
    cairo_new_path(cr);
    cairo_arc(cr, 0, 0, radii[k], 0, 2 * M_PI);
    SetColor(cr, Hex(0x0a0a1c), 0.9);
    cairo_set_line_width(cr, k == 0 ? 11 : 9);
    // A wide dark stroke stays under the narrower coloured one as a border; the path is kept
    // between the two.
    cairo_stroke_preserve(cr);
    Rgb c = Mix(Hex(0xffd060), Hex(0xfff4c8), k / 2.0);
    SetColor(cr, Mix(c, Hex(0xffffff), glow), 0.95);
    cairo_set_line_width(cr, k == 0 ? 6 : 5);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

void DrawScatter(cairo_t* cr, double t, double e, bool award) {
  (void)award;
  // One whole turn per loop, so the planet's rotation joins up at the loop's end.
  double phase = 2 * M_PI * t;
  // The sphere is painted per pixel into its own canvas and placed with the
  // current transform, so it scales with the animation like the vector parts.
  Ring(cr, false, -0.22, 0.5 * e);
  {
    // Radius 52 around (70, 70) leaves a margin of 18 on each side of the 140 x 140 canvas.
    Canvas sphere(140, 140);
    PaintPlanet(sphere, 70, 70, 52, ScatterPlanet(), phase);
    cairo_save(cr);
    cairo_set_source_surface(cr, sphere.surface(), -70, -70 - 4);
    cairo_paint(cr);
    // Besides the state, this drops the context's use of the sphere surface as its source before
    // the local canvas goes out of scope.
    cairo_restore(cr);
  }
  Ring(cr, true, -0.22, 0.5 * e);
  // label
  FancyText(cr, Face::SansBold, 22, 0, 66, "SCATTER", 0.5, Hex(0xfff6d0), Hex(0xffb020), Hex(0x2a0a00), 3,
            Hex(0xff9020), 0.35 + 0.5 * e);
}

void DrawWild(cairo_t* cr, double t, double e, bool sticky) {
  double rot = 2 * M_PI * t / 8.0;  // 8 rays: 1/8 turn per loop repeats exactly
  // rays
  for (int k = 0; k < 16; ++k) {
    // Even k gives eight long rays turning one way, odd k eight short ones turning the other way.
    // Within each set the rays are 45 degrees apart, which is also the turn per loop, so at the
    // end each ray stands where its neighbour began.
    double a = rot * (k % 2 ? -1 : 1) + k * M_PI / 8;
    double len = (k % 2 ? 62 : 84) * (1 + 0.12 * e);
    cairo_save(cr);
    cairo_rotate(cr, a);
    cairo_new_path(cr);
    cairo_move_to(cr, 0, -6);
    cairo_line_to(cr, len, 0);
    cairo_line_to(cr, 0, 6);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, len, 0);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.95, 0.7, 0.9);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.6, 0.1, 0);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
  }
  // corona
  cairo_arc(cr, 0, -6, 60, 0, 2 * M_PI);
  Radial(cr, 0, -6, 10, 60, Hex(0xfff6c0), 0.9, Hex(0xff8a00), 0);
  cairo_fill(cr);
  // the star
  StarPath(cr, 0, -6, 5, 50 + 4 * e, 22 + 2 * e, 0);
  Radial(cr, -8, -18, 3, 56, Hex(0xffffff), 1, Hex(0xffb418), 1);
  cairo_fill_preserve(cr);
  Outline(cr, 4, Hex(0x3a1400));
  cairo_new_path(cr);
  StarPath(cr, 0, -6, 5, 30, 13, 0);
  SetColor(cr, Hex(0xffffff), 0.5 + 0.4 * e);
  cairo_fill(cr);
  if (sticky) {
    // an energy cage that locks the wild on its cell
    for (int k = 0; k < 2; ++k) {
      // Two arcs half a turn apart, each 0.8 * pi long, leave two gaps that make the rotation
      // visible. They go round once per loop.
      double a0 = 2 * M_PI * t + k * M_PI;
      cairo_new_path(cr);
      cairo_save(cr);
      cairo_scale(cr, 1.3, 0.75);
      cairo_arc(cr, 0, -6, 62, a0, a0 + M_PI * 0.8);
      // Restored before stroking, so the flattened ring keeps an even line width.
      cairo_restore(cr);
      // Opacity is 0.27 at rest and 0.9 at the peak, so the cage is already visible on frame 0.
      SetColor(cr, Hex(0x7fe8ff), 0.9 * (0.3 + 0.7 * e));
      cairo_set_line_width(cr, 5);
      cairo_stroke(cr);
    }
  }
  FancyText(cr, Face::SansBold, 34, 0, 62, "WILD", 0.5, Hex(0xffffff), Hex(0xffc030), Hex(0x3a0a00), 3.5,
            Hex(0xff7000), 0.45 + 0.5 * e);
}

struct SymbolLook {
  Rgb glow;
};

// Glow colours indexed by symbol number, in the order of the cases in DrawBody. Entries 12 and 13
// repeat 10 and 11, since they are drawn with the same artwork.
const SymbolLook kLooks[14] = {
    {Hex(0xb8b8ff)}, {Hex(0x40d8ff)}, {Hex(0xd08040)}, {Hex(0x5a8cff)}, {Hex(0xff4030)},
    {Hex(0xff50d0)}, {Hex(0xffc050)}, {Hex(0x60ff60)}, {Hex(0xff8a20)}, {Hex(0xff60c8)},
    {Hex(0x8a90ff)}, {Hex(0xffb020)}, {Hex(0x8a90ff)}, {Hex(0xffb020)},
};

// Draws around the origin, so the caller must have moved and scaled the context. A number outside
// 0 to 13 draws nothing.
void DrawBody(cairo_t* cr, int symbol, double t, double e) {
  switch (symbol) {
    case 0: DrawMoon(cr, t, e); break;
    case 1: DrawComet(cr, t, e); break;
    case 2: DrawAsteroid(cr, t, e); break;
    case 3: DrawSatellite(cr, t, e); break;
    case 4: DrawRocket(cr, t, e); break;
    case 5: DrawUfo(cr, t, e); break;
    case 6: DrawAstronaut(cr, t, e); break;
    case 7: DrawAlien(cr, t, e); break;
    case 8: DrawBlackHole(cr, t, e); break;
    case 9: DrawGalaxy(cr, t, e); break;
    case 10: DrawScatter(cr, t, e, false); break;
    case 11: DrawWild(cr, t, e, false); break;
    case 12: DrawScatter(cr, t, e, true); break;
    case 13: DrawWild(cr, t, e, true); break;
  }
}

}  // namespace

// Renders one cell and returns it as an image. The symbol must be 0 to 13, because it indexes
// kLooks directly, and the frame is expected to be 0 to 24.
Image SymbolFrame(int symbol, int frame) {
  // The last frame gives 0.96 and not 1, so the loop does not show the rest pose twice in a row.
  double t = static_cast<double>(frame) / kFrames;
  double e = Envelope(t);
  const SymbolLook& look = kLooks[symbol];
  double scale = 1.0 + 0.07 * e;
  if (symbol == 12) scale = 1.0 + 0.1 * e;

  // The body gets a canvas of its own because it is used three times below: as the silhouette for
  // the glow, as the picture itself and as the mask for the light sweep.
  Canvas body(kCellW, kCellH);
  {
    cairo_t* cr = body.cr();
    cairo_translate(cr, kCellW / 2.0, kCellH / 2.0 - 2);
    // Scaling after the translate makes the symbol grow around its own centre at (100, 78). The
    // factor 0.88 leaves room in the cell for the glow and the enlargement.
    cairo_scale(cr, 0.88 * scale, 0.88 * scale);
    DrawBody(cr, symbol, t, e);
  }
  Canvas out(kCellW, kCellH);
  cairo_t* cr = out.cr();
  // soft halo in the symbol's colour, stronger while it celebrates
  Radial(cr, 100, 76, 0, 92 + 10 * e, look.glow, 0.16 + 0.34 * e, look.glow, 0);
  // Painting the whole cell is fine here: beyond the outer radius the gradient continues with its
  // last stop, which is fully transparent.
  cairo_paint(cr);
  if (symbol == 12) {
    // award: shock rings run outwards
    for (int k = 0; k < 3; ++k) {
      // Three rings a third of a cycle apart. At t = 0.5 the first has ph = 0.75, hence radius
      // 76.5, width 2.5 and opacity 0.225. They run 1.5 cycles per loop, which does not join up by
      // itself, but the factor e hides them at both ends.
      double ph = std::fmod(t * 1.5 + k / 3.0, 1.0);
      cairo_new_path(cr);
      cairo_save(cr);
      cairo_translate(cr, 100, 74);
      cairo_scale(cr, 1.25, 0.9);
      cairo_arc(cr, 0, 0, 30 + ph * 62, 0, 2 * M_PI);
      cairo_restore(cr);
      SetColor(cr, Hex(0xffe8a0), e * (1 - ph) * 0.9);
      cairo_set_line_width(cr, 6 * (1 - ph) + 1);
      cairo_stroke(cr);
    }
  }
  {
    // coloured glow from the body's silhouette
    Canvas glow(kCellW, kCellH);
    cairo_t* g = glow.cr();
    cairo_set_source_surface(g, body.surface(), 0, 0);
    cairo_paint(g);
    // With IN, the next paint keeps the alpha already on the canvas and replaces the colour,
    // leaving the body's shape in the glow colour.
    cairo_set_operator(g, CAIRO_OPERATOR_IN);
    SetColor(g, Mix(look.glow, Hex(0xffffff), 0.2 * e));
    cairo_paint(g);
    // Done before the body is painted, so the glow ends up behind it.
    PaintGlow(cr, glow, 12, 0.55 + 0.45 * e);
  }
  cairo_set_source_surface(cr, body.surface(), 0, 0);
  cairo_paint(cr);
  // a light sweep over the body in the middle of the animation
  if (e > 0.01) {
    // The centre of the band travels from -60, left of the cell, to 247 on the last frame, beyond
    // the right edge at 200.
    double sx = -60 + 320 * t;
    cairo_pattern_t* p = cairo_pattern_create_linear(sx - 40, 0, sx + 40, 40);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0);
    cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 1, 1, 0.45 * e);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
    cairo_set_source(cr, p);
    // Paints the band through the body's alpha, so the light falls on the symbol only and not on
    // the halo around it.
    cairo_mask_surface(cr, body.surface(), 0, 0);
    cairo_pattern_destroy(p);
    // sparkles orbiting the symbol
    for (int k = 0; k < 6; ++k) {
      double a = 2 * M_PI * (t + k / 6.0);
      double x = 100 + std::cos(a) * 82, y = 76 + std::sin(a) * 58;
      // Three whole twinkle cycles per loop, with an offset of 0.37 per sparkle so that the six do
      // not flash together.
      double tw = 0.5 + 0.5 * std::sin(2 * M_PI * (t * 3 + k * 0.37));
      Sparkle(cr, x, y, 2.5 + 2.5 * tw, e * (0.5 + 0.5 * tw), Mix(look.glow, Hex(0xffffff), 0.6));
    }
  }
  return out.ToImage();
}

namespace {

// Packs the frames row by row: frame 7 goes to column 2, row 1, so its corner is at (400, 160).
Image SymbolSheet(int symbol) {
  Image sheet(kCellW * 5, kCellH * 5);
  for (int f = 0; f < kFrames; ++f) {
    Image fr = SymbolFrame(symbol, f);
    int ox = (f % 5) * kCellW, oy = (f / 5) * kCellH;
    for (int y = 0; y < kCellH; ++y)
      std::copy_n(fr.At(0, y), kCellW * 4, sheet.At(ox, oy + y));
  }
  return sheet;
}

// The blank cell: a faint empty slot.
Image BlankCell() {
  Canvas c(kCellW, kCellH);
  cairo_t* cr = c.cr();
  // The inset of 8 leaves room for the border line, half of which lies outside the path.
  RoundedRect(cr, 8, 8, kCellW - 16, kCellH - 16, 14);
  SetColor(cr, Hex(0x0a1030), 0.35);
  cairo_fill_preserve(cr);
  SetColor(cr, Hex(0x6a8aff), 0.25);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  return c.ToImage();
}

// The respin overlay: 70 frames in rows of 9, each a 200 x 480 window stepping
// 200 x 160 through the sheet. Column c of the sheet holds the pattern scrolled
// by c / 9 of a cell, so window (row r, column c) = frame 9r + c shows the same
// upward stream, moved on by one ninth of a cell per frame.
Image RespinSheet() {
  // The height gives eight window positions, (1600 - 480) / 160 + 1, and with nine columns 72
  // slots, enough for the 70 frames.
  const int cols = 9, w = 1800, h = 1600;
  Canvas canvas(w, h);
  cairo_t* cr = canvas.cr();
  const double period = 160.0;
  for (int c = 0; c < cols; ++c) {
    // Each column is shifted by a further 17.8 pixels. Column 8 reaches 142.2, and the next frame,
    // column 0 one row down, supplies the full 160, so the motion goes on evenly across the row
    // change.
    double shift = c * period / cols;  // content(Y) = G(Y + shift)
    double x0 = c * 200.0;
    cairo_save(cr);
    cairo_rectangle(cr, x0, 0, 200, h);
    // Keeps each column's artwork out of its neighbours, which show another phase; the left rail,
    // for instance, starts 4 pixels before the column.
    cairo_clip(cr);
    // a light tint over the whole reel
    cairo_pattern_t* tint = cairo_pattern_create_linear(x0, 0, x0 + 200, 0);
    cairo_pattern_add_color_stop_rgba(tint, 0, 0.2, 0.5, 1.0, 0.35);
    cairo_pattern_add_color_stop_rgba(tint, 0.2, 0.2, 0.4, 1.0, 0.08);
    cairo_pattern_add_color_stop_rgba(tint, 0.8, 0.2, 0.4, 1.0, 0.08);
    cairo_pattern_add_color_stop_rgba(tint, 1, 0.2, 0.5, 1.0, 0.35);
    cairo_set_source(cr, tint);
    // The tint varies only in x, so it looks the same at each window height and does not disturb
    // the scrolling.
    cairo_paint(cr);
    cairo_pattern_destroy(tint);
    // chevrons pointing up, one per cell period (G is periodic in Y)
    for (double Y = -period * 2; Y < h + period * 2; Y += period) {
      double y = Y - shift;  // screen y of the chevron whose pattern position is Y
      for (int k = 0; k < 2; ++k) {
        // Each period holds a pair of chevrons, the second 34 lower and fainter, so it trails
        // behind the first as the stream rises.
        double yy = y + k * 34;
        cairo_new_path(cr);
        cairo_move_to(cr, x0 + 52, yy + 34);
        cairo_line_to(cr, x0 + 100, yy);
        cairo_line_to(cr, x0 + 148, yy + 34);
        SetColor(cr, Hex(0x9fe0ff), k == 0 ? 0.55 : 0.3);
        cairo_set_line_width(cr, 9);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
      }
    }
    // rising streaks: positions hashed per period so the stream is periodic too
    for (int lane = 0; lane < 14; ++lane) {
      double lx = x0 + 10 + lane * 13.5 + Hash01(lane, 3) * 6;
      // Starts and ends three periods outside the sheet, so the upward shift and the offsets leave
      // no empty strip at the top or bottom.
      for (double Y = -period * 3; Y < h + period * 3; Y += period) {
        // The hash takes the lane and a constant but not Y. A lane therefore repeats exactly every
        // 160 pixels, which the stepping windows rely on; mixing Y in would make the streaks jump
        // at each new row.
        double off = Hash01(lane, 7) * period;
        double len = 30 + Hash01(lane, 11) * 70;
        double y = Y + off - shift;
        cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + len);
        // Bright at the top and transparent at the bottom, so the streak has its tail behind it as
        // it moves up.
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.8);
        cairo_pattern_add_color_stop_rgba(p, 1, 0.4, 0.7, 1, 0);
        cairo_set_source(cr, p);
        cairo_rectangle(cr, lx, y, 1.5 + Hash01(lane, 13) * 2, len);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
      }
    }
    // glowing rails at both edges (the same in every window)
    for (int side = 0; side < 2; ++side) {
      double x = side ? x0 + 196 : x0 + 4;
      cairo_pattern_t* p = cairo_pattern_create_linear(x - 8, 0, x + 8, 0);
      cairo_pattern_add_color_stop_rgba(p, 0, 0.4, 0.8, 1, 0);
      cairo_pattern_add_color_stop_rgba(p, 0.5, 0.8, 0.95, 1, 0.9);
      cairo_pattern_add_color_stop_rgba(p, 1, 0.4, 0.8, 1, 0);
      cairo_set_source(cr, p);
      cairo_rectangle(cr, x - 8, 0, 16, h);
      cairo_fill(cr);
      cairo_pattern_destroy(p);
    }
    // a pulse that repeats every nine frames
    double pulse = 0.5 + 0.5 * std::cos(2 * M_PI * c / cols);
    cairo_rectangle(cr, x0, 0, 200, h);
    SetColor(cr, Hex(0x60a0ff), 0.06 + 0.08 * pulse);
    cairo_fill(cr);
    cairo_restore(cr);
  }
  return canvas.ToImage();
}

// Payline border: a glowing frame in the line's colour with its number.
Image Border(int line, Rgb col) {
  Canvas c(kCellW, kCellH);
  cairo_t* cr = c.cr();
  {
    // The glow is built on its own canvas and painted first, so the crisp frame lies on top of it.
    Canvas glow(kCellW, kCellH);
    cairo_t* g = glow.cr();
    RoundedRect(g, 7, 7, kCellW - 14, kCellH - 14, 16);
    SetColor(g, col);
    cairo_set_line_width(g, 8);
    cairo_stroke(g);
    PaintGlow(cr, glow, 8, 1.0);
  }
  RoundedRect(cr, 7, 7, kCellW - 14, kCellH - 14, 16);
  SetColor(cr, Hex(0x05050c), 0.8);
  cairo_set_line_width(cr, 8);
  // Three strokes on one path, 8, 5 and 1.5 wide, make a dark edge, the line colour and a light
  // core. The first two must keep the path for the next.
  cairo_stroke_preserve(cr);
  SetColor(cr, Mix(col, Hex(0xffffff), 0.15));
  cairo_set_line_width(cr, 5);
  cairo_stroke_preserve(cr);
  SetColor(cr, Mix(col, Hex(0xffffff), 0.7), 0.9);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  // number badge in the top-left corner
  cairo_arc(cr, 22, 22, 14, 0, 2 * M_PI);
  SetColor(cr, Hex(0x05050c), 0.9);
  cairo_fill_preserve(cr);
  SetColor(cr, col);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  char num[8];
  // The line index counts from 0 and the badge shows it from 1.
  std::snprintf(num, sizeof num, "%d", line + 1);
  // Two digits get the smaller font so that 10 still fits the badge. The font must be set before
  // the text is measured.
  SetFont(cr, Face::SansBold, line + 1 >= 10 ? 13 : 16);
  cairo_text_extents_t ext;
  cairo_text_extents(cr, num, &ext);
  // Text is placed by its left end and baseline, so half the advance is taken off x and half the
  // height added to y to centre it on (22, 22).
  cairo_move_to(cr, 22 - ext.x_advance / 2, 22 + ext.height / 2);
  SetColor(cr, Hex(0xffffff));
  cairo_show_text(cr, num);
  return c.ToImage();
}

}  // namespace

// A const at namespace scope is local to its file by default; this declaration ahead of the
// definition gives the table external linkage.
extern const uint32_t kLineColours[10];
const uint32_t kLineColours[10] = {0xc6000c, 0x00c3ca, 0xc87800, 0x21cb00, 0x6415d2,
                                   0x0058c7, 0xb800c8, 0xc1c600, 0x00cc59, 0x00c681};

void AddSymbolJobs(std::vector<Job>& jobs) {
  // The planet symbols are the slowest; they go first.
  for (int s : {10, 12, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 13}) {
    // The symbol number is captured by value, because the job runs after the loop variable is
    // gone. Each job renders and writes one complete sheet.
    jobs.push_back([s](Sink& sink) {
      char path[64];
      std::snprintf(path, sizeof path, "gfx/ani/%d.png", s);
      sink.Png(path, SymbolSheet(s));
    });
  }
  jobs.push_back([](Sink& sink) { sink.Png("gfx/ani/blankmed.png", BlankCell()); });
  jobs.push_back([](Sink& sink) { sink.Png("gfx/ani/respinsmall.png", RespinSheet()); });
  // All ten borders share one job. Index i picks the colour, while the file name uses i + 1 to
  // match the number on the badge.
  jobs.push_back([](Sink& sink) {
    for (int i = 0; i < 10; ++i) {
      char path[64];
      std::snprintf(path, sizeof path, "gfx/borders/%d.png", i + 1);
      sink.Png(path, Border(i, Hex(kLineColours[i])));
    }
  });
}

}  // namespace zv::assetgen

/*
 * Draws procedural pictures with cairo: text, simple shapes, nebula backgrounds with stars, and
 * shaded planets. Canvas owns the surface and context that the painting functions draw through.
 * Both large painters compute pixels into an Image, wrap it as a cairo surface and composite that
 * onto the canvas. Their texture comes from seeded hashes, which feed ValueNoise and then Fbm, so
 * the noise depends only on coordinates and seed. The font faces are shared state: InitFaces must
 * run before SetFont or GetFace is used.
 */
#include "tools/assetgen/draw.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace zv::assetgen {

namespace {

FT_Library g_ft = nullptr;
// Indexed by the numeric value of Face; an entry stays null until InitFaces fills it.
cairo_font_face_t* g_faces[static_cast<int>(Face::Count)] = {};

const char* FaceFile(Face f) {
  switch (f) {
    case Face::Sans: return "DejaVuSans.ttf";
    case Face::SansBold: return "DejaVuSans-Bold.ttf";
    case Face::SansCondensed: return "DejaVuSansCondensed.ttf";
    case Face::SansCondensedBold: return "DejaVuSansCondensed-Bold.ttf";
    case Face::SerifBold: return "DejaVuSerif-Bold.ttf";
    case Face::SansOblique: return "DejaVuSans-Oblique.ttf";
    case Face::SansBoldOblique: return "DejaVuSans-BoldOblique.ttf";
    default: return "DejaVuSans.ttf";
  }
}

// Horizontal box filter over a window of 2r+1 pixels, with edge pixels repeated beyond the ends. A
// running sum makes the cost per pixel independent of r. The four bytes are averaged separately,
// so channel order does not matter.
void BoxBlurH(std::vector<uint32_t>& px, int w, int h, int r) {
  std::vector<uint32_t> row(w);
  for (int y = 0; y < h; ++y) {
    uint32_t* p = &px[static_cast<size_t>(y) * w];
    unsigned sum[4] = {0, 0, 0, 0};
    int n = 2 * r + 1;
    auto get = [&](int x) { return p[std::clamp(x, 0, w - 1)]; };
    for (int x = -r; x <= r; ++x) {
      uint32_t v = get(x);
      for (int c = 0; c < 4; ++c) sum[c] += (v >> (8 * c)) & 0xFF;
    }
    for (int x = 0; x < w; ++x) {
      uint32_t out = 0;
      for (int c = 0; c < 4; ++c) out |= ((sum[c] / n) & 0xFF) << (8 * c);
      // Results go to a separate row because the window still has to subtract original pixels up
      // to r places behind x. Writing in place would subtract blurred values and corrupt the sums.
      row[x] = out;
      uint32_t add = get(x + r + 1), sub = get(x - r);
      // The difference may wrap below zero, but unsigned arithmetic brings the sum back to the
      // right value.
      for (int c = 0; c < 4; ++c) sum[c] += ((add >> (8 * c)) & 0xFF) - ((sub >> (8 * c)) & 0xFF);
    }
    std::copy(row.begin(), row.end(), p);
  }
}

// The result is h wide and w tall, so a second call needs w and h swapped. The two vectors must be
// different objects.
void Transpose(const std::vector<uint32_t>& in, std::vector<uint32_t>& out, int w, int h) {
  out.resize(in.size());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) out[static_cast<size_t>(x) * h + y] = in[static_cast<size_t>(y) * w + x];
}

}  // namespace

void InitFaces() {
  if (g_ft) return;
  if (FT_Init_FreeType(&g_ft)) throw std::runtime_error("FreeType does not start");
  for (int i = 0; i < static_cast<int>(Face::Count); ++i) {
    FT_Face face;
    std::string path = FacePath(static_cast<Face>(i));
    if (FT_New_Face(g_ft, path.c_str(), 0, &face)) throw std::runtime_error("cannot open font " + path);
    // The cairo face keeps using the FT_Face, so that must stay open and is not closed here.
    g_faces[i] = cairo_ft_font_face_create_for_ft_face(face, 0);
  }
}

// The pointer is borrowed from the table, so callers must not destroy it. Count is not a valid
// argument.
cairo_font_face_t* GetFace(Face face) { return g_faces[static_cast<int>(face)]; }

std::string FacePath(Face face) { return std::string(ZV_ASSETGEN_FONT_DIR) + "/" + FaceFile(face); }

Canvas::Canvas(int w, int h) : w_(w), h_(h) {
  surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cr_ = cairo_create(surface_);
  cairo_set_antialias(cr_, CAIRO_ANTIALIAS_GOOD);
}

Canvas::~Canvas() {
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

Image Canvas::ToImage() const { return ImageFromSurface(surface_); }

// Three box passes in each direction approximate a Gaussian. The vertical passes reuse BoxBlurH on
// a transposed copy. Pixels are premultiplied in this format, so averaging channels separately
// does not bleed colour out of transparent areas.
void Canvas::Blur(int radius) {
  if (radius <= 0) return;
  // Pending drawing must reach memory before the pixels are read directly; the matching mark_dirty
  // call tells cairo they were changed.
  cairo_surface_flush(surface_);
  int stride = cairo_image_surface_get_stride(surface_);
  uint8_t* data = cairo_image_surface_get_data(surface_);
  std::vector<uint32_t> px(static_cast<size_t>(w_) * h_), t;
  for (int y = 0; y < h_; ++y)
    std::copy_n(reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride), w_, &px[static_cast<size_t>(y) * w_]);
  // Radius 10 gives r = 5, so three passes spread a pixel up to 15 places each way. Radius 1 would
  // halve to 0 and is raised to 1.
  int r = std::max(1, radius / 2);
  for (int pass = 0; pass < 3; ++pass) BoxBlurH(px, w_, h_, r);
  Transpose(px, t, w_, h_);
  for (int pass = 0; pass < 3; ++pass) BoxBlurH(t, h_, w_, r);
  Transpose(t, px, h_, w_);
  for (int y = 0; y < h_; ++y)
    std::copy_n(&px[static_cast<size_t>(y) * w_], w_, reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride));
  cairo_surface_mark_dirty(surface_);
}

Rgb Hex(uint32_t rgb) {
  // For example, 0x8000FF becomes about (0.502, 0, 1).
  return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0};
}
Rgb Mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
void SetColor(cairo_t* cr, Rgb c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // Limits the radius so opposite corners cannot overlap: a 100 by 20 box with r = 30 uses 10 and
  // gets semicircular ends.
  r = std::min({r, w / 2, h / 2});
  // Without a new sub-path, the first arc would be joined by a line to the current point. The
  // straight sides come from cairo linking one arc to the next.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
  cairo_close_path(cr);
}

void StarPath(cairo_t* cr, double cx, double cy, int points, double outer, double inner, double rotation) {
  cairo_new_sub_path(cr);
  for (int i = 0; i < points * 2; ++i) {
    // Subtracting a quarter turn puts the first outer tip straight up at rotation 0. Five points
    // give ten vertices, 36 degrees apart, alternating between outer and inner radius.
    double a = rotation + M_PI * i / points - M_PI / 2;
    double rr = (i % 2 == 0) ? outer : inner;
    double x = cx + rr * std::cos(a), y = cy + rr * std::sin(a);
    if (i == 0) cairo_move_to(cr, x, y); else cairo_line_to(cr, x, y);
  }
  cairo_close_path(cr);
}

void SetFont(cairo_t* cr, Face face, double size) {
  cairo_set_font_face(cr, GetFace(face));
  cairo_set_font_size(cr, size);
  cairo_font_options_t* opt = cairo_font_options_create();
  // With hinting off, glyph outlines and advances are not snapped to whole pixels, so text keeps
  // its proportions at any size.
  cairo_font_options_set_hint_style(opt, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(opt, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_antialias(opt, CAIRO_ANTIALIAS_GRAY);
  cairo_set_font_options(cr, opt);
  cairo_font_options_destroy(opt);
}

double TextWidth(cairo_t* cr, const std::string& utf8) {
  cairo_text_extents_t ext;
  cairo_text_extents(cr, utf8.c_str(), &ext);
  // The advance includes leading and trailing spaces, unlike the ink width. It depends on the font
  // currently set on cr.
  return ext.x_advance;
}

void TextPathAt(cairo_t* cr, double x, double y, const std::string& utf8, double align) {
  double w = TextWidth(cr, utf8);
  // The align value is the fraction of the width placed left of x: 0 starts there, 0.5 centres, 1
  // ends there. Width 80 at x = 100 with 0.5 starts at 60. The y value is the baseline.
  cairo_move_to(cr, x - w * align, y);
  cairo_text_path(cr, utf8.c_str());
}

// Layers glow, outline and gradient fill from back to front. cairo_save does not cover the path,
// so any path the caller has pending is discarded.
void FancyText(cairo_t* cr, Face face, double size, double x, double y, const std::string& utf8,
               double align, Rgb top, Rgb bottom, Rgb outline, double outlineWidth, Rgb glow,
               double glowAlpha) {
  cairo_save(cr);
  SetFont(cr, face, size);
  if (glowAlpha > 0) {
    for (int i = 4; i >= 1; --i) {
      cairo_new_path(cr);
      TextPathAt(cr, x, y, utf8, align);
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      // Strokes run from widest to narrowest and overlap, so the glow builds up towards the
      // letters. Size 50 with outline 2 gives widths 18, 14.5, 11 and 7.5. Each stroke consumes
      // the path, hence the rebuild every time.
      cairo_set_line_width(cr, outlineWidth * 2 + size * 0.07 * i);
      SetColor(cr, glow, glowAlpha / 4.0);
      cairo_stroke(cr);
    }
  }
  cairo_new_path(cr);
  TextPathAt(cr, x, y, utf8, align);
  if (outlineWidth > 0) {
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // A stroke is centred on the edge and the fill later covers its inner half, so doubling the
    // width leaves outlineWidth visible outside. The path is preserved for that fill.
    cairo_set_line_width(cr, outlineWidth * 2);
    SetColor(cr, outline);
    cairo_stroke_preserve(cr);
  }
  // The gradient is tied to the baseline, not to the glyphs' extents: size 40 at y = 100 runs from
  // 70 to 102, whatever the text.
  cairo_pattern_t* grad = cairo_pattern_create_linear(0, y - size * 0.75, 0, y + size * 0.05);
  cairo_pattern_add_color_stop_rgb(grad, 0, top.r, top.g, top.b);
  cairo_pattern_add_color_stop_rgb(grad, 1, bottom.r, bottom.g, bottom.b);
  cairo_set_source(cr, grad);
  cairo_fill(cr);
  cairo_pattern_destroy(grad);
  cairo_restore(cr);
}

// Blurs the shape canvas in place, so its sharp contents are lost and a second call blurs it
// further.
void PaintGlow(cairo_t* cr, Canvas& shape, int radius, double alpha) {
  shape.Blur(radius);
  cairo_save(cr);
  cairo_set_source_surface(cr, shape.surface(), 0, 0);
  cairo_paint_with_alpha(cr, alpha);
  cairo_restore(cr);
}

// Every step is reversible, so distinct inputs give distinct outputs; 0 maps to 0.
uint32_t Hash32(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return x;
}

// Nesting the hashes makes the order of a, b and c matter. Dividing by 2^32 keeps the result in
// [0, 1).
double Hash01(uint32_t a, uint32_t b, uint32_t c) {
  return Hash32(a * 0x9E3779B1u ^ Hash32(b * 0x85EBCA77u ^ Hash32(c + 0x27D4EB2Fu))) / 4294967296.0;
}

double ValueNoise(double x, double y, uint32_t seed) {
  // floor, unlike a plain cast, rounds negatives down: -0.3 falls in cell -1 at offset 0.7, so the
  // noise stays continuous across zero.
  double fx = std::floor(x), fy = std::floor(y);
  int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
  double tx = x - fx, ty = y - fy;
  // Smoothstep flattens the slope at cell borders, hiding the grid: 0.25 becomes 0.15625 and 0.5
  // stays 0.5.
  tx = tx * tx * (3 - 2 * tx);
  ty = ty * ty * (3 - 2 * ty);
  auto h = [&](int a, int b) { return Hash01(static_cast<uint32_t>(a), static_cast<uint32_t>(b), seed); };
  double a = h(ix, iy), b = h(ix + 1, iy), c = h(ix, iy + 1), d = h(ix + 1, iy + 1);
  return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

// Adds octaves of halving strength and roughly doubling frequency, then divides by the total
// weight to stay in the 0 to 1 range. Three octaves weigh 0.875. At least one octave is needed, or
// the division is 0/0.
double Fbm(double x, double y, uint32_t seed, int octaves) {
  double sum = 0, amp = 0.5, norm = 0;
  for (int i = 0; i < octaves; ++i) {
    sum += amp * ValueNoise(x, y, seed + i * 101);
    norm += amp;
    x = x * 2.03 + 17.1;
    y = y * 2.03 - 9.7;
    amp *= 0.5;
  }
  return sum / norm;
}

void PaintSpace(Canvas& canvas, const SpaceStyle& st) {
  int w = canvas.width(), h = canvas.height();
  Image img(w, h);
  double sc = st.scale / 260.0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      double nx = x * sc, ny = y * sc;
      // This low-frequency noise displaces the lookups for the first two cloud layers, bending
      // them into swirls.
      double warp = Fbm(nx * 0.7, ny * 0.7, st.seed + 7, 3);
      double n1 = Fbm(nx + warp * 1.6, ny - warp * 1.2, st.seed, 5);
      double n2 = Fbm(nx * 1.3 - 4.0, ny * 1.3 + warp, st.seed + 31, 5);
      double n3 = Fbm(nx * 2.1 + 9.0, ny * 2.1 + 3.0, st.seed + 57, 4);
      // Noise below the threshold leaves no cloud, and the power softens the onset: n1 = 0.67
      // scales to 0.6 and gives about 0.44 before density.
      double a = std::pow(std::clamp((n1 - 0.42) * 2.4, 0.0, 1.0), 1.6) * st.density;
      double b = std::pow(std::clamp((n2 - 0.45) * 2.6, 0.0, 1.0), 1.8) * st.density;
      double c = std::pow(std::clamp((n3 - 0.52) * 3.0, 0.0, 1.0), 2.0) * st.density * 0.8;
      double dust = std::clamp((Fbm(nx * 3.0, ny * 3.0, st.seed + 91, 4) - 0.5) * 2.0, 0.0, 1.0);
      double r = st.base.r + st.cloudA.r * a + st.cloudB.r * b + st.cloudC.r * c;
      double g = st.base.g + st.cloudA.g * a + st.cloudB.g * b + st.cloudC.g * c;
      double bl = st.base.b + st.cloudA.b * a + st.cloudB.b * b + st.cloudC.b * c;
      // Dust only darkens where the first two cloud layers are present, so the plain background
      // keeps its base colour.
      double shade = 1.0 - 0.45 * dust * (a + b);
      uint8_t* p = img.At(x, y);
      p[0] = static_cast<uint8_t>(std::clamp(r * shade, 0.0, 1.0) * 255);
      p[1] = static_cast<uint8_t>(std::clamp(g * shade, 0.0, 1.0) * 255);
      p[2] = static_cast<uint8_t>(std::clamp(bl * shade, 0.0, 1.0) * 255);
      p[3] = 255;
    }
  }
  cairo_surface_t* s = SurfaceFromImage(img);
  cairo_t* cr = canvas.cr();
  cairo_save(cr);
  cairo_set_source_surface(cr, s, 0, 0);
  cairo_paint(cr);
  cairo_surface_destroy(s);
  Rng rng(st.seed * 7919 + 13);
  for (int i = 0; i < st.stars; ++i) {
    // Each star takes five draws in a fixed order, and the spike branch takes none. Adding or
    // reordering draws would change the stars that follow.
    double x = rng.Range(0, w), y = rng.Range(0, h);
    // The sixth power makes most stars tiny: a draw of 0.5 gives 0.016, and even 0.9 gives 0.53,
    // just short of the spike limit.
    double m = std::pow(rng.Uniform(), 6.0);
    double rad = 0.4 + m * 1.8;
    double tint = rng.Uniform();
    Rgb col = tint < 0.3 ? Hex(0xbfd8ff) : (tint < 0.45 ? Hex(0xffe2b8) : Hex(0xffffff));
    double alpha = 0.35 + 0.65 * rng.Uniform();
    cairo_pattern_t* g = cairo_pattern_create_radial(x, y, 0, x, y, rad * 3.0);
    cairo_pattern_add_color_stop_rgba(g, 0, col.r, col.g, col.b, alpha);
    cairo_pattern_add_color_stop_rgba(g, 0.3, col.r, col.g, col.b, alpha * 0.5);
    cairo_pattern_add_color_stop_rgba(g, 1, col.r, col.g, col.b, 0);
    cairo_set_source(cr, g);
    cairo_arc(cr, x, y, rad * 3.0, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    if (m > 0.55) {  // the brightest get diffraction spikes
      cairo_set_line_width(cr, 0.8);
      for (int k = 0; k < 2; ++k) {
        double len = rad * 7;
        cairo_pattern_t* lg = k == 0 ? cairo_pattern_create_linear(x - len, y, x + len, y)
                                     : cairo_pattern_create_linear(x, y - len, x, y + len);
        cairo_pattern_add_color_stop_rgba(lg, 0, col.r, col.g, col.b, 0);
        cairo_pattern_add_color_stop_rgba(lg, 0.5, col.r, col.g, col.b, alpha * 0.8);
        cairo_pattern_add_color_stop_rgba(lg, 1, col.r, col.g, col.b, 0);
        cairo_set_source(cr, lg);
        if (k == 0) { cairo_move_to(cr, x - len, y); cairo_line_to(cr, x + len, y); }
        else { cairo_move_to(cr, x, y - len); cairo_line_to(cr, x, y + len); }
        cairo_stroke(cr);
        cairo_pattern_destroy(lg);
      }
    }
  }
  cairo_restore(cr);
}

void PaintPlanet(Canvas& canvas, double cx, double cy, double r, const PlanetStyle& st, double phase,
                 double alpha) {
  // The box leaves a quarter radius for the halo, so a wider halo would be cut off. It is clipped
  // to the canvas, and the upper bounds are exclusive.
  int x0 = std::max(0, static_cast<int>(cx - r * 1.25)), x1 = std::min(canvas.width(), static_cast<int>(cx + r * 1.25) + 1);
  int y0 = std::max(0, static_cast<int>(cy - r * 1.25)), y1 = std::min(canvas.height(), static_cast<int>(cy + r * 1.25) + 1);
  if (x1 <= x0 || y1 <= y0) return;
  Image img(x1 - x0, y1 - y0);
  // Light from the upper left, slightly in front.
  double lx = -0.55, ly = -0.5, lz = 0.67;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      uint8_t* p = img.At(x - x0, y - y0);
      // several samples per pixel for a smooth rim
      double accR = 0, accG = 0, accB = 0, accA = 0;
      const int ns = std::max(1, st.samples), total = ns * ns;
      for (int s = 0; s < total; ++s) {
        // Sample positions are measured in planet radii from the centre, so the disc is d2 <= 1
        // and r must not be zero. With ns = 2 the samples sit at 0.25 and 0.75 of the pixel.
        double px = (x + (0.5 + s % ns) / ns - cx) / r, py = (y + (0.5 + s / ns) / ns - cy) / r;
        double d2 = px * px + py * py;
        if (d2 <= 1.0) {
          // Lifts the sample onto the front of a unit sphere, so (px, py, pz) is also the surface
          // normal used for lighting.
          double pz = std::sqrt(1.0 - d2);
          double lat = std::asin(std::clamp(py, -1.0, 1.0));
          double lon = std::atan2(px, pz) + phase;
          // sampled on a circle of longitude so a whole turn repeats exactly
          double v = lat * 2.0;
          double u1 = std::cos(lon) * 2.2 + v * 0.35, u2 = std::sin(lon) * 2.2 + v * 1.6;
          double n = Fbm(u1 + 10.0, u2 + 10.0, st.seed, 5);
          double u = u1 + u2;
          // Stripes follow latitude, while the noise shifts their phase so that the edges waver.
          double bandv = std::sin(lat * st.bands + n * st.turbulence * 6.0) * 0.5 + 0.5;
          Rgb c = Mix(st.dark, st.light, std::clamp(n * 1.3 - 0.15, 0.0, 1.0));
          c = Mix(c, st.band, bandv * 0.55);
          if (st.craters > 0) {
            double cr2 = Fbm(u * 4.0, v * 4.0, st.seed + 77, 3);
            double k = std::clamp((cr2 - 0.55) * 6.0, 0.0, 1.0) * st.craters;
            c = Mix(c, Mix(st.dark, Hex(0x000000), 0.3), k * 0.6);
          }
          // The light vector is almost unit length, so this is close to the cosine of the angle to
          // the light; the dark side clamps to 0.
          double diff = std::max(0.0, px * lx + py * ly + pz * lz);
          double lightv = 0.12 + 0.95 * std::pow(diff, 0.9);
          // Zero at the centre of the disc and 1 at its edge, which confines the atmosphere tint
          // to the rim.
          double rim = std::pow(1.0 - pz, 3.0);
          double spec = std::pow(std::max(0.0, diff), 24.0) * 0.25;
          double rr = c.r * lightv + st.atmosphere.r * rim * 0.9 + spec;
          double gg = c.g * lightv + st.atmosphere.g * rim * 0.9 + spec;
          double bb = c.b * lightv + st.atmosphere.b * rim * 0.9 + spec;
          // Clamping each sample before summing keeps one overbright highlight from outweighing
          // its neighbours in the average.
          accR += std::min(1.0, rr);
          accG += std::min(1.0, gg);
          accB += std::min(1.0, bb);
          accA += 1.0;
        } else {
          double d = std::sqrt(d2);
          double halo = std::max(0.0, 1.0 - (d - 1.0) / kPlanetHaloWidth);
          halo = halo * halo * 0.55;
          // the halo is brighter on the lit side
          double side = std::clamp(0.6 - (px * lx + py * ly) * 0.6, 0.2, 1.0);
          // Near the disc edge, the factor is about 1.06 facing the light and 0.5 directly
          // opposite.
          halo *= 1.2 - side * 0.7;
          accR += st.atmosphere.r * halo;
          accG += st.atmosphere.g * halo;
          accB += st.atmosphere.b * halo;
          accA += halo;
        }
      }
      double a = accA / total;
      if (a > 0) {
        // Dividing by accumulated coverage, not the sample count, keeps edge colours from
        // darkening. If one of four samples hits the disc and the rest add nothing, the pixel has
        // that sample's full colour at alpha 0.25.
        p[0] = static_cast<uint8_t>(std::clamp(accR / accA, 0.0, 1.0) * 255);
        p[1] = static_cast<uint8_t>(std::clamp(accG / accA, 0.0, 1.0) * 255);
        p[2] = static_cast<uint8_t>(std::clamp(accB / accA, 0.0, 1.0) * 255);
        p[3] = static_cast<uint8_t>(std::clamp(a * alpha, 0.0, 1.0) * 255);
      }
    }
  }
  cairo_surface_t* s = SurfaceFromImage(img);
  cairo_t* cr = canvas.cr();
  cairo_save(cr);
  // The image holds only the clipped box, so its corner goes back to x0, y0.
  cairo_set_source_surface(cr, s, x0, y0);
  cairo_paint(cr);
  cairo_restore(cr);
  cairo_surface_destroy(s);
}

}  // namespace zv::assetgen

#pragma once
// Drawing helpers shared by the picture makers: cairo canvases, the DejaVu
// faces, glows, noise and colours.
#include <cairo.h>

#include <cstdint>
#include <string>

#include "tools/assetgen/image.h"

namespace zv::assetgen {

enum class Face { Sans, SansBold, SansCondensed, SansCondensedBold, SerifBold, SansOblique, SansBoldOblique, Count };

// Loads the faces once; call before any thread draws.
void InitFaces();
cairo_font_face_t* GetFace(Face face);
// Path of a face's TrueType file (for FreeType users).
std::string FacePath(Face face);

// A canvas: an ARGB32 surface with its context.
class Canvas {
 public:
  Canvas(int w, int h);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  cairo_t* cr() const { return cr_; }
  cairo_surface_t* surface() const { return surface_; }
  int width() const { return w_; }
  int height() const { return h_; }
  Image ToImage() const;
  // Gaussian-like blur of the whole canvas (three box passes).
  void Blur(int radius);

 private:
  int w_, h_;
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

struct Rgb {
  double r, g, b;
};
Rgb Hex(uint32_t rgb);
Rgb Mix(Rgb a, Rgb b, double t);
void SetColor(cairo_t* cr, Rgb c, double alpha = 1.0);

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
void StarPath(cairo_t* cr, double cx, double cy, int points, double outer, double inner, double rotation);

// Text with cairo: align 0 left, 0.5 centre, 1 right (horizontally), y is the baseline.
void SetFont(cairo_t* cr, Face face, double size);
double TextWidth(cairo_t* cr, const std::string& utf8);
void TextPathAt(cairo_t* cr, double x, double y, const std::string& utf8, double align);
// Filled text with a dark outline and an optional soft glow.
void FancyText(cairo_t* cr, Face face, double size, double x, double y, const std::string& utf8,
               double align, Rgb top, Rgb bottom, Rgb outline, double outlineWidth, Rgb glow,
               double glowAlpha);

// Draws src onto the canvas blurred (a glow) at the given offset.
void PaintGlow(cairo_t* cr, Canvas& shape, int radius, double alpha);

// Deterministic noise.
uint32_t Hash32(uint32_t x);
double Hash01(uint32_t a, uint32_t b = 0, uint32_t c = 0);
double ValueNoise(double x, double y, uint32_t seed);
double Fbm(double x, double y, uint32_t seed, int octaves);

// A small deterministic generator for layouts (stars, sparks).
class Rng {
 public:
  explicit Rng(uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ull + 1) {}
  uint64_t Next() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 7;
    s_ ^= s_ << 17;
    return s_;
  }
  double Uniform() { return (Next() >> 11) * (1.0 / 9007199254740992.0); }
  double Range(double a, double b) { return a + (b - a) * Uniform(); }

 private:
  uint64_t s_;
};

// A deep-space backdrop: nebula clouds and stars, painted over the whole canvas.
struct SpaceStyle {
  Rgb base = Hex(0x05060f);
  Rgb cloudA = Hex(0x3a1a6e);
  Rgb cloudB = Hex(0x0e4a7a);
  Rgb cloudC = Hex(0x8a2a6a);
  double density = 1.0;
  double scale = 1.0;
  int stars = 900;
  uint32_t seed = 1;
};
void PaintSpace(Canvas& canvas, const SpaceStyle& style);

// A lit sphere with banded, noisy surface and atmosphere; phase turns it.
struct PlanetStyle {
  Rgb light = Hex(0x7fd8ff);
  Rgb dark = Hex(0x10306a);
  Rgb band = Hex(0x3a8acf);
  Rgb atmosphere = Hex(0x6ac8ff);
  double bands = 6.0;
  double turbulence = 0.6;
  double craters = 0.0;
  uint32_t seed = 3;
  int samples = 2;  // per pixel and axis
};
// The halo reaches this far beyond the rim, in radii.
inline constexpr double kPlanetHaloWidth = 0.22;
void PaintPlanet(Canvas& canvas, double cx, double cy, double r, const PlanetStyle& style,
                 double phase, double alpha = 1.0);

}  // namespace zv::assetgen

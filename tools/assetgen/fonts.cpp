/*
 * Renders the Windows-1252 characters of a TrueType face as outlined, shadowed pictures and packs
 * them with their metrics and kerning into one game font. GameFont picks a table entry and fills
 * in the face file. RenderBitmapFont then takes each glyph from FreeType coverage through
 * LetterGlyph and trimming to a place in the sheet, and EncodeBitmapFont turns the result into
 * file bytes. Each render opens its own FreeType library, and AddFontJobs queues one job per table
 * entry.
 */
#include "tools/assetgen/fonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "tools/assetgen/assetgen.h"
#include "tools/assetgen/draw.h"

namespace zv::assetgen {

// Only 0x80 to 0x9F differ from Unicode's first 256 code points, so the rest pass through
// unchanged. For example 0x80 gives 0x20AC, while 0x81 gives 0, which RenderBitmapFont takes as
// "no character".
uint32_t Cp1252ToUnicode(uint8_t c) {
  static const uint16_t high[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
  if (c >= 0x80 && c < 0xA0) return high[c - 0x80];
  return c;
}

namespace {

// Holds a glyph between drawing and packing, as the sheet's height is known only once all are
// drawn. A width of 0 marks a blank such as the space, which has an advance but no pixels.
struct RenderedGlyph {
  uint16_t code = 0;
  int left = 0, top = 0, advance = 0;  // bitmap placement against the pen at the baseline
  int w = 0, h = 0;                    // size of the finished glyph picture (with outline/shadow)
  int padLeft = 0, padTop = 0;         // its columns left of and rows above the bare glyph
  std::vector<uint8_t> rgba;
};

// A coverage plane of one glyph picture.
struct Plane {
  int w, h;
  std::vector<float> v;
  Plane(int w_, int h_) : w(w_), h(h_), v(static_cast<size_t>(w_) * h_, 0.f) {}
  // Reads outside the plane give 0, so the dilation, shadow and bevel can sample past the edges.
  // Ref has no such check and needs coordinates inside.
  float At(int x, int y) const { return x < 0 || y < 0 || x >= w || y >= h ? 0.f : v[static_cast<size_t>(y) * w + x]; }
  float& Ref(int x, int y) { return v[static_cast<size_t>(y) * w + x]; }
};

// The coverage grown by a disk of the radius, with a one-pixel soft edge.
Plane Dilate(const Plane& cov, float radius) {
  Plane out(cov.w, cov.h);
  // The soft edge ends half a pixel beyond the radius. For 1.25 this gives 2: a direct neighbour
  // weighs 0.75, a diagonal one about 0.34, and distance 2 gets no weight and is left out.
  int ir = static_cast<int>(std::ceil(radius + 0.5f));
  std::vector<std::pair<int, int>> offsets;
  std::vector<float> weights;
  for (int dy = -ir; dy <= ir; ++dy)
    for (int dx = -ir; dx <= ir; ++dx) {
      float wgt = std::clamp(radius + 0.5f - std::sqrt(static_cast<float>(dx * dx + dy * dy)), 0.f, 1.f);
      if (wgt > 0) {
        offsets.push_back({dx, dy});
        weights.push_back(wgt);
      }
    }
  for (int y = 0; y < cov.h; ++y)
    for (int x = 0; x < cov.w; ++x) {
      float m = 0.f;
      // Coverage and weights go no higher than 1, so the search can stop once the maximum gets
      // there.
      for (size_t k = 0; k < offsets.size() && m < 1.f; ++k)
        m = std::max(m, cov.At(x - offsets[k].first, y - offsets[k].second) * weights[k]);
      out.Ref(x, y) = m;
    }
  return out;
}

// Three box passes each way: close to a Gaussian of about the radius.
void Blur(Plane& p, float radius) {
  // The box half-width, at least 1: a radius of 4 gives lround(3.2) = 3, a window of 7 pixels.
  int r = std::max(1, static_cast<int>(std::lround(radius * 0.8f)));
  std::vector<float> line;
  for (int pass = 0; pass < 3; ++pass) {
    for (int axis = 0; axis < 2; ++axis) {
      int n = axis ? p.h : p.w, lines = axis ? p.w : p.h;
      line.resize(static_cast<size_t>(n));
      for (int l = 0; l < lines; ++l) {
        auto at = [&](int i) -> float& { return axis ? p.Ref(l, i) : p.Ref(i, l); };
        // The pass writes back into the plane, while the running sum still needs the old values
        // behind it, so it works from a copy of the line.
        for (int i = 0; i < n; ++i) line[static_cast<size_t>(i)] = at(i);
        float sum = 0;
        // Pixels outside count as 0 but the divisor stays 2r + 1, so the shadow fades towards the
        // plane's edges.
        for (int i = -r; i <= r; ++i) sum += i >= 0 && i < n ? line[static_cast<size_t>(i)] : 0.f;
        for (int i = 0; i < n; ++i) {
          at(i) = sum / static_cast<float>(2 * r + 1);
          // Slides the window on to i + 1: one pixel enters at the far end and one leaves at the
          // near end, so the cost doesn't grow with the radius.
          int add = i + r + 1, drop = i - r;
          if (add < n) sum += line[static_cast<size_t>(add)];
          if (drop >= 0) sum -= line[static_cast<size_t>(drop)];
        }
      }
    }
  }
}

// Margin to add on each side of the bare glyph. For SmallLook the outline takes ceil(1.75) = 2 and
// the shadow ceil(3.75) + 1 = 5, together 7.
int LookPad(const GlyphLook& look) {
  int outline = static_cast<int>(std::ceil(look.outline + 0.5f));
  if (look.shadowBlur <= 0) return outline;
  int shadow = static_cast<int>(std::ceil(2.5f * look.shadowBlur)) + std::max(std::abs(look.shadowDx), std::abs(look.shadowDy));
  return std::max(outline, outline + shadow);
}

// The finished picture of one glyph from its coverage: shadow under outline
// under the gradient fill, in straight alpha. gy0 and gy1 are the picture rows
// of the capitals' top and of the baseline, which the gradient spans.
std::vector<uint8_t> LetterGlyph(const Plane& cov, const GlyphLook& look, float gy0, float gy1) {
  Plane ring = look.outline > 0 ? Dilate(cov, look.outline) : Plane(cov.w, cov.h);
  Plane shadow(cov.w, cov.h);
  if (look.shadowBlur > 0) {
    // The shadow is cast by the outlined letter, not the bare one. Reading at minus the offset
    // moves it by plus the offset.
    for (int y = 0; y < cov.h; ++y)
      for (int x = 0; x < cov.w; ++x)
        shadow.Ref(x, y) = std::max(ring.At(x - look.shadowDx, y - look.shadowDy), cov.At(x - look.shadowDx, y - look.shadowDy));
    Blur(shadow, look.shadowBlur);
  }
  std::vector<uint8_t> rgba(static_cast<size_t>(cov.w) * cov.h * 4, 0);
  // How far below a pixel the bevel looks: a tenth of the capitals' height in whole pixels, so 47
  // rows give 4, and never less than 1.
  const int bevelReach = std::max(1, static_cast<int>(std::lround(gy1 - gy0) / 10));
  for (int y = 0; y < cov.h; ++y)
    for (int x = 0; x < cov.w; ++x) {
      float f = cov.At(x, y);
      float o = std::max(ring.At(x, y), f);
      float s = shadow.At(x, y) * look.shadowAlpha;
      // Measured at the pixel's centre. Parts above the capitals keep the top colour and
      // descenders the bottom one; the lower limit of 1 prevents a division by zero.
      float t = std::clamp((static_cast<float>(y) + 0.5f - gy0) / std::max(1.f, gy1 - gy0), 0.f, 1.f);
      // Darkens a covered pixel when the one bevelReach rows below is bare, which picks out the
      // lower edges of strokes. With a bevel of 0.25 such a pixel keeps 0.75 of its brightness.
      float shade = 1.f - look.bevel * std::clamp(f - cov.At(x, y + bevelReach), 0.f, 1.f);
      float out[3];
      // outline over shadow (both dark), then the fill over them
      float a1 = o + s * (1.f - o);
      // With f = 0.5, o = 0.5 and s = 0.6, the dark layers give a1 = 0.8 and the whole pixel 0.5 +
      // 0.8 * 0.5 = 0.9.
      float a = f + a1 * (1.f - f);
      for (int c = 0; c < 3; ++c) {
        float fill = (look.topRgb[c] + (look.bottomRgb[c] - look.topRgb[c]) * t) * shade;
        // The sums are weighted by alpha, so each is divided by its own alpha to get back to
        // straight colour; where nothing covers the pixel, black stands in.
        float under = a1 > 0 ? (look.outlineRgb[c] * o + look.shadowRgb[c] * s * (1.f - o)) / a1 : 0.f;
        out[c] = a > 0 ? (fill * f + under * a1 * (1.f - f)) / a : 0.f;
      }
      uint8_t* p = &rgba[(static_cast<size_t>(y) * cov.w + x) * 4];
      for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(std::lround(std::clamp(out[c], 0.f, 1.f) * 255));
      p[3] = static_cast<uint8_t>(std::lround(std::clamp(a, 0.f, 1.f) * 255));
    }
  return rgba;
}

}  // namespace

// Throws if FreeType or the face file doesn't open. A character the face lacks or can't render is
// skipped, so the glyph list may have gaps, but it stays in code order.
BitmapFont RenderBitmapFont(const BitmapFontSpec& spec) {
  FT_Library lib;
  if (FT_Init_FreeType(&lib)) throw std::runtime_error("FreeType does not start");
  FT_Face face;
  if (FT_New_Face(lib, spec.faceFile.c_str(), 0, &face)) throw std::runtime_error("cannot open " + spec.faceFile);
  FT_Set_Pixel_Sizes(face, 0, spec.pixelSize);
  // FreeType gives these in 1/64 pixel. The ascender is rounded up and the negative descender
  // down, so the line holds both: 950 and -241 become 15 and -4, a line height of 19.
  int ascender = static_cast<int>((face->size->metrics.ascender + 63) >> 6);
  int descender = static_cast<int>(face->size->metrics.descender >> 6);  // negative
  int lineHeight = ascender - descender;
  int pad = LookPad(spec.look);
  // the capitals' height, for the gradient
  int capTop = ascender;
  // FreeType calls return 0 on success. If H can't be loaded as an outline, the gradient starts at
  // the ascender instead.
  if (!FT_Load_Char(face, 'H', FT_LOAD_TARGET_LIGHT) && face->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
    FT_BBox box;
    FT_Outline_Get_CBox(&face->glyph->outline, &box);
    capTop = static_cast<int>((box.yMax + 32) >> 6);
  }

  std::vector<RenderedGlyph> rendered;
  // Indexed by character code, because FT_Get_Kerning below wants the face's glyph indices.
  std::vector<uint32_t> glyphIndex(256, 0);
  for (int code = 32; code <= 255; ++code) {
    uint32_t u = Cp1252ToUnicode(static_cast<uint8_t>(code));
    if (!u) continue;
    FT_UInt gi = FT_Get_Char_Index(face, u);
    // Index 0 is the face's "missing glyph" box, which must not go into the font.
    if (!gi) continue;
    if (FT_Load_Glyph(face, gi, FT_LOAD_TARGET_LIGHT)) continue;
    FT_GlyphSlot slot = face->glyph;
    if (spec.embolden > 0 && slot->format == FT_GLYPH_FORMAT_OUTLINE) {
      // Must come before FT_Render_Glyph, which turns the outline into pixels. A value of 96 adds
      // 1.5 pixels across and 0.75 upwards, and the advance grows by the same 1.5 so that letters
      // don't crowd.
      FT_Outline_EmboldenXY(&slot->outline, spec.embolden, spec.embolden / 2);
      slot->advance.x += spec.embolden;
    }
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_LIGHT)) continue;
    glyphIndex[code] = gi;
    const FT_Bitmap& bm = slot->bitmap;
    RenderedGlyph g;
    g.code = static_cast<uint16_t>(code);
    g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    int bw = static_cast<int>(bm.width), bh = static_cast<int>(bm.rows);
    // Blanks are kept for their advance; without them a space would have no width.
    if (bw == 0 || bh == 0) {
      g.w = g.h = 0;
      rendered.push_back(std::move(g));
      continue;
    }
    g.w = bw + 2 * pad;
    g.h = bh + 2 * pad;
    // The margin leaves room for outline and shadow. Rows are stepped by FreeType's pitch, which
    // can be larger than the width.
    Plane cov(g.w, g.h);
    for (int y = 0; y < bh; ++y)
      for (int x = 0; x < bw; ++x) cov.Ref(x + pad, y + pad) = bm.buffer[y * bm.pitch + x] / 255.f;
    // picture rows of the capitals' top and the baseline
    float gy0 = static_cast<float>(g.top - capTop + pad), gy1 = static_cast<float>(g.top + pad);
    // The bitmap's first row lies g.top rows above the baseline. With g.top and capTop 12 and pad
    // 7, the gradient runs from row 7 to row 19.
    std::vector<uint8_t> rgba = LetterGlyph(cov, spec.look, gy0, gy1);
    // trimmed to its visible pixels: the shadow's margin is only an upper bound
    int x0 = g.w, y0 = g.h, x1 = -1, y1 = -1;
    for (int y = 0; y < g.h; ++y)
      for (int x = 0; x < g.w; ++x)
        if (rgba[(static_cast<size_t>(y) * g.w + x) * 4 + 3]) {
          x0 = std::min(x0, x), y0 = std::min(y0, y);
          x1 = std::max(x1, x), y1 = std::max(y1, y);
        }
    int tw = x1 - x0 + 1, th = y1 - y0 + 1;
    g.rgba.resize(static_cast<size_t>(tw) * th * 4);
    for (int y = 0; y < th; ++y)
      std::copy_n(&rgba[(static_cast<size_t>(y + y0) * g.w + x0) * 4], tw * 4, &g.rgba[static_cast<size_t>(y) * tw * 4]);
    g.w = tw;
    g.h = th;
    // Trimming moves the picture's origin, so the margins are counted again from the first visible
    // pixel: pad 7 with x0 = 3 leaves 4 columns left of the bare glyph.
    g.padLeft = pad - x0;
    g.padTop = pad - y0;
    rendered.push_back(std::move(g));
  }

  // Shelf packing in code order, one pixel of air around each glyph.
  int x = 1, y = 1, shelf = 0;
  std::vector<std::pair<int, int>> pos(rendered.size(), {0, 0});
  for (size_t i = 0; i < rendered.size(); ++i) {
    const RenderedGlyph& g = rendered[i];
    // Blanks take no room in the sheet and keep the position 0, 0.
    if (g.w == 0) continue;
    // The extra 1 keeps a free column at the right edge. A new shelf starts below the tallest
    // glyph of the last one.
    if (x + g.w + 1 > spec.atlasWidth) {
      x = 1;
      y += shelf + 1;
      shelf = 0;
    }
    pos[i] = {x, y};
    x += g.w + 1;
    shelf = std::max(shelf, g.h);
  }
  int atlasH = y + shelf + 1;
  int h2 = 1;
  while (h2 < atlasH) h2 *= 2;  // power-of-two sheets suit every texture loader
  BitmapFont font;
  font.atlas = Image(spec.atlasWidth, h2);
  for (size_t i = 0; i < rendered.size(); ++i) {
    const RenderedGlyph& g = rendered[i];
    FontGlyph fg;
    fg.code = g.code;
    // The advance leaves out outline and shadow, so the pictures of neighbouring letters may
    // overlap.
    fg.outlayWidth = static_cast<int16_t>(g.advance);
    fg.outlayHeight = static_cast<int16_t>(lineHeight);
    if (g.w > 0) {
      fg.outlayX = static_cast<int16_t>(g.left - g.padLeft);
      // Turns a height above the baseline into a row below the line's top: ascender 15, top 12 and
      // padTop 2 give 1. A negative result means the margin reaches above the line.
      fg.outlayY = static_cast<int16_t>(ascender - g.top - g.padTop);
      fg.srcX = static_cast<int16_t>(pos[i].first);
      fg.srcY = static_cast<int16_t>(pos[i].second);
      fg.srcWidth = static_cast<int16_t>(g.w);
      fg.srcHeight = static_cast<int16_t>(g.h);
      for (int yy = 0; yy < g.h; ++yy)
        std::copy_n(&g.rgba[static_cast<size_t>(yy) * g.w * 4], g.w * 4, font.atlas.At(pos[i].first, pos[i].second + yy));
    }
    font.glyphs.push_back(fg);
  }
  if (FT_HAS_KERNING(face)) {
    // Tries every ordered pair, as "AV" and "VA" may differ. Pairs that round to 0 pixels are left
    // out to keep the table short.
    for (const RenderedGlyph& a : rendered)
      for (const RenderedGlyph& b : rendered) {
        FT_Vector k;
        if (FT_Get_Kerning(face, glyphIndex[a.code], glyphIndex[b.code], FT_KERNING_DEFAULT, &k)) continue;
        int amount = static_cast<int>(std::lround(k.x / 64.0));
        if (amount != 0) font.kerning.push_back({a.code, b.code, static_cast<int16_t>(amount)});
      }
  }
  // The face belongs to the library and goes first. The pixels were copied out of its glyph slot
  // earlier.
  FT_Done_Face(face);
  FT_Done_FreeType(lib);
  return font;
}

std::vector<uint8_t> EncodeBitmapFont(const BitmapFont& font) {
  return WriteBinaryFont(EncodePng(font.atlas), font.glyphs, font.kerning);
}

namespace {

// The spec's faceFile stays empty in the table; GameFont sets it on a copy.
struct GameFontEntry {
  const char* path;
  Face face;
  BitmapFontSpec spec;
};

GlyphLook SmallLook() {
  GlyphLook l;
  l.outline = 1.25f;
  l.shadowDx = 1;
  l.shadowDy = 1;
  l.shadowBlur = 1.5f;
  l.shadowAlpha = 0.9f;
  const float bottom[3] = {0.84f, 0.88f, 0.97f};
  std::copy_n(bottom, 3, l.bottomRgb);
  return l;
}

// The ticker and the large messages: silver-white letters on a deep outline
// with a soft shadow below, like a title rather than a plain caption.
GlyphLook LargeLook() {
  GlyphLook l;
  l.outline = 3.0f;
  l.outlineRgb[0] = 0.02f, l.outlineRgb[1] = 0.03f, l.outlineRgb[2] = 0.10f;
  // a blue glow around the outline, a little lower than the letters
  l.shadowDx = 0;
  l.shadowDy = 2;
  l.shadowBlur = 4.0f;
  l.shadowAlpha = 0.75f;
  l.shadowRgb[0] = 0.12f, l.shadowRgb[1] = 0.42f, l.shadowRgb[2] = 1.0f;
  const float bottom[3] = {0.60f, 0.73f, 0.95f};
  std::copy_n(bottom, 3, l.bottomRgb);
  l.bevel = 0.25f;
  return l;
}

// Starts from LargeLook, so the outline colour and the bevel carry over.
GlyphLook CaptionLook() {
  GlyphLook l = LargeLook();
  l.outline = 2.0f;
  l.shadowDx = 1;
  l.shadowDy = 2;
  l.shadowBlur = 2.0f;
  l.shadowAlpha = 0.8f;
  // Takes the default dark shadow colour back from a fresh GlyphLook, replacing the blue glow.
  std::copy_n(GlyphLook().shadowRgb, 3, l.shadowRgb);
  const float bottom[3] = {0.78f, 0.84f, 0.95f};
  std::copy_n(bottom, 3, l.bottomRgb);
  return l;
}

// The spec's values are in field order: face file, pixel size, look, sheet width and, for the
// 64-pixel font only, extra weight.
const GameFontEntry kGameFonts[] = {
    {"Gfx/Font/tahoma.tf", Face::Sans, {"", 16, SmallLook(), 512}},
    // condensed: the game's long 64-pixel lines must fit on the screen
    {"Gfx/Font/tahoma64.tf", Face::SansCondensed, {"", 64, LargeLook(), 1024, 96}},
    {"Gfx/Font/zorvane40.tf", Face::SansCondensedBold, {"", 40, CaptionLook(), 1024}},
};

}  // namespace

// The path must match a table entry exactly, including case, or this throws.
BitmapFont GameFont(const std::string& path) {
  for (const GameFontEntry& e : kGameFonts) {
    if (path != e.path) continue;
    BitmapFontSpec spec = e.spec;
    spec.faceFile = FacePath(e.face);
    return RenderBitmapFont(spec);
  }
  throw std::runtime_error("no game font " + path);
}

void AddFontJobs(std::vector<Job>& jobs) {
  for (const GameFontEntry& e : kGameFonts) {
    std::string path = e.path;
    // The path is captured by value because the job can run after this loop has ended.
    jobs.push_back([path](Sink& sink) {
      BitmapFont font = GameFont(path);
      sink.File(path, EncodeBitmapFont(font));
      sink.Preview(path + " glyphs", font.atlas);
    });
  }
}

}  // namespace zv::assetgen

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

uint32_t Cp1252ToUnicode(uint8_t c) {
  static const uint16_t high[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
  if (c >= 0x80 && c < 0xA0) return high[c - 0x80];
  return c;
}

namespace {

struct RenderedGlyph {
  uint16_t code;
  int left, top, advance;  // bitmap placement against the pen at the baseline
  int w, h;                // size of the finished glyph picture (with outline/shadow)
  int pad;
  std::vector<uint8_t> rgba;
};

}  // namespace

BitmapFont RenderBitmapFont(const BitmapFontSpec& spec) {
  FT_Library lib;
  if (FT_Init_FreeType(&lib)) throw std::runtime_error("FreeType does not start");
  FT_Face face;
  if (FT_New_Face(lib, spec.faceFile.c_str(), 0, &face)) throw std::runtime_error("cannot open " + spec.faceFile);
  FT_Set_Pixel_Sizes(face, 0, spec.pixelSize);
  int ascender = static_cast<int>((face->size->metrics.ascender + 63) >> 6);
  int descender = static_cast<int>(face->size->metrics.descender >> 6);  // negative
  int lineHeight = ascender - descender;
  int pad = spec.outline + (spec.shadow ? 1 : 0);

  std::vector<RenderedGlyph> rendered;
  std::vector<uint32_t> glyphIndex(256, 0);
  for (int code = 32; code <= 255; ++code) {
    uint32_t u = Cp1252ToUnicode(static_cast<uint8_t>(code));
    if (!u) continue;
    FT_UInt gi = FT_Get_Char_Index(face, u);
    if (!gi) continue;
    if (FT_Load_Glyph(face, gi, FT_LOAD_TARGET_LIGHT)) continue;
    FT_GlyphSlot slot = face->glyph;
    if (spec.embolden > 0 && slot->format == FT_GLYPH_FORMAT_OUTLINE) {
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
    g.pad = pad;
    int bw = static_cast<int>(bm.width), bh = static_cast<int>(bm.rows);
    if (bw == 0 || bh == 0) {
      g.w = g.h = 0;
      rendered.push_back(std::move(g));
      continue;
    }
    g.w = bw + 2 * pad;
    g.h = bh + 2 * pad;
    std::vector<float> cov(static_cast<size_t>(g.w) * g.h, 0.f);
    for (int y = 0; y < bh; ++y)
      for (int x = 0; x < bw; ++x)
        cov[static_cast<size_t>(y + pad) * g.w + x + pad] = bm.buffer[y * bm.pitch + x] / 255.f;
    // Outline: the coverage dilated over a disk, with a soft edge.
    std::vector<float> ring(cov.size(), 0.f);
    if (spec.outline > 0 || spec.shadow) {
      float rad = spec.outline > 0 ? static_cast<float>(spec.outline) : 0.f;
      int ir = static_cast<int>(std::ceil(rad)) + 1;
      for (int y = 0; y < g.h; ++y)
        for (int x = 0; x < g.w; ++x) {
          float m = 0.f;
          for (int dy = -ir; dy <= ir; ++dy)
            for (int dx = -ir; dx <= ir; ++dx) {
              int sx = x - dx, sy = y - dy;
              if (spec.shadow) { sx -= 1; sy -= 1; }
              if (sx < 0 || sy < 0 || sx >= g.w || sy >= g.h) continue;
              float d = std::sqrt(static_cast<float>(dx * dx + dy * dy));
              float wgt = std::clamp(rad + 0.5f - d, 0.f, 1.f);
              if (!spec.outline && (dx || dy)) wgt = 0.f;
              m = std::max(m, cov[static_cast<size_t>(sy) * g.w + sx] * wgt);
            }
          ring[static_cast<size_t>(y) * g.w + x] = m;
        }
    }
    g.rgba.assign(static_cast<size_t>(g.w) * g.h * 4, 0);
    for (int y = 0; y < g.h; ++y)
      for (int x = 0; x < g.w; ++x) {
        float a = cov[static_cast<size_t>(y) * g.w + x];
        float o = ring[static_cast<size_t>(y) * g.w + x] * (spec.shadow && !spec.outline ? 0.55f : 0.9f);
        // Fill colour: white, or a soft top-to-bottom gradient.
        float fill = 1.f;
        if (spec.gradient) {
          float gy = static_cast<float>(ascender - g.top + y - pad) / static_cast<float>(lineHeight);
          fill = 1.f - 0.16f * std::clamp(gy, 0.f, 1.f);
        }
        float outA = a + o * (1.f - a);
        float col = outA > 0 ? (fill * a + 0.06f * o * (1.f - a)) / outA : 0.f;
        uint8_t* p = &g.rgba[(static_cast<size_t>(y) * g.w + x) * 4];
        p[0] = p[1] = static_cast<uint8_t>(std::lround(std::clamp(col, 0.f, 1.f) * 255));
        p[2] = static_cast<uint8_t>(std::lround(std::clamp(col + (spec.gradient ? 0.02f : 0.f), 0.f, 1.f) * 255));
        p[3] = static_cast<uint8_t>(std::lround(std::clamp(outA, 0.f, 1.f) * 255));
      }
    rendered.push_back(std::move(g));
  }

  // Shelf packing in code order, one pixel of air around each glyph.
  int x = 1, y = 1, shelf = 0;
  std::vector<std::pair<int, int>> pos(rendered.size(), {0, 0});
  for (size_t i = 0; i < rendered.size(); ++i) {
    const RenderedGlyph& g = rendered[i];
    if (g.w == 0) continue;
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
    fg.outlayWidth = static_cast<int16_t>(g.advance);
    fg.outlayHeight = static_cast<int16_t>(lineHeight);
    if (g.w > 0) {
      fg.outlayX = static_cast<int16_t>(g.left - g.pad);
      fg.outlayY = static_cast<int16_t>(ascender - g.top - g.pad);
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
    for (const RenderedGlyph& a : rendered)
      for (const RenderedGlyph& b : rendered) {
        FT_Vector k;
        if (FT_Get_Kerning(face, glyphIndex[a.code], glyphIndex[b.code], FT_KERNING_DEFAULT, &k)) continue;
        int amount = static_cast<int>(std::lround(k.x / 64.0));
        if (amount != 0) font.kerning.push_back({a.code, b.code, static_cast<int16_t>(amount)});
      }
  }
  FT_Done_Face(face);
  FT_Done_FreeType(lib);
  return font;
}

std::vector<uint8_t> EncodeBitmapFont(const BitmapFont& font) {
  return WriteBinaryFont(EncodePng(font.atlas), font.glyphs, font.kerning);
}

namespace {

struct GameFontEntry {
  const char* path;
  Face face;
  BitmapFontSpec spec;
};

const GameFontEntry kGameFonts[] = {
    {"Gfx/Font/tahoma.tf", Face::Sans, {"", 16, 0, true, false, 512}},
    // condensed: the game's long 64-pixel lines must fit on the screen
    {"Gfx/Font/tahoma64.tf", Face::SansCondensed, {"", 64, 3, false, true, 1024, 96}},
    {"Gfx/Font/zorvane40.tf", Face::SansCondensedBold, {"", 40, 2, false, true, 1024}},
};

}  // namespace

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
    jobs.push_back([path](Sink& sink) {
      BitmapFont font = GameFont(path);
      sink.File(path, EncodeBitmapFont(font));
      sink.Preview(path + " glyphs", font.atlas);
    });
  }
}

}  // namespace zv::assetgen

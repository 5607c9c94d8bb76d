#pragma once
// Bitmap fonts rendered from the DejaVu faces into the game's binary font form.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/assetgen/font_writer.h"
#include "tools/assetgen/image.h"

namespace zv::assetgen {

// How the glyph pictures are lettered. The game multiplies them by the text
// colour, so the fill stays light (white at the top to a light tint at the
// bottom) and the outline and shadow stay dark under every colour.
struct GlyphLook {
  float outline = 0;                // dark outline width in pixels
  float outlineRgb[3] = {0.03f, 0.035f, 0.09f};
  int shadowDx = 0, shadowDy = 0;   // drop shadow offset; 0, 0 makes it a glow
  float shadowBlur = 0;             // 0: no shadow
  float shadowAlpha = 0;
  float shadowRgb[3] = {0.01f, 0.015f, 0.045f};
  float topRgb[3] = {1, 1, 1};      // fill at the top of the capitals
  float bottomRgb[3] = {1, 1, 1};   // fill at the baseline
  float bevel = 0;                  // darkening of the strokes' lower edges, 0 to 1
};

struct BitmapFontSpec {
  std::string faceFile;  // TrueType file
  int pixelSize = 16;
  GlyphLook look;
  int atlasWidth = 512;
  int embolden = 0;      // extra stroke weight in 1/64 pixel, widening each glyph by as much
};

struct BitmapFont {
  Image atlas;
  std::vector<FontGlyph> glyphs;
  std::vector<FontKerning> kerning;
};

// Unicode code point of a Windows-1252 byte; 0 where the code page has none.
uint32_t Cp1252ToUnicode(uint8_t code);

BitmapFont RenderBitmapFont(const BitmapFontSpec& spec);
std::vector<uint8_t> EncodeBitmapFont(const BitmapFont& font);

// One of the game's three fonts by its file name ("Gfx/Font/tahoma.tf" ...).
BitmapFont GameFont(const std::string& path);

}  // namespace zv::assetgen

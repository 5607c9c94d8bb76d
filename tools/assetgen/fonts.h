#pragma once
// Bitmap fonts rendered from the DejaVu faces into the game's binary font form.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/assetgen/font_writer.h"
#include "tools/assetgen/image.h"

namespace zv::assetgen {

struct BitmapFontSpec {
  std::string faceFile;  // TrueType file
  int pixelSize = 16;
  int outline = 0;       // dark outline width in pixels, baked into the glyphs
  bool shadow = false;   // a soft drop shadow one pixel down and right
  bool gradient = false; // white at the top to light grey at the bottom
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

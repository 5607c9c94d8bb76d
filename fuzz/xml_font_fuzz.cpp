// XML font files with their glyph picture, then the loaded font measured.
#include "fuzz_support.h"
#include "render/font.h"
#include "render/sprite.h"

using namespace zv;

namespace {

// A 16 x 16 BMP the hand-made seeds name as "glyphs.bmp".
void WriteGlyphPicture() {
  const int w = 16, h = 16;
  std::string bmp = "BM";
  auto put32 = [&bmp](uint32_t v) {
    for (int i = 0; i < 4; ++i) bmp += static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  auto put16 = [&bmp](uint16_t v) {
    bmp += static_cast<char>(v & 0xFF);
    bmp += static_cast<char>(v >> 8);
  };
  put32(54 + w * h * 4);
  put32(0);
  put32(54);
  put32(40);
  put32(w);
  put32(h);
  put16(1);
  put16(32);
  put32(0);
  put32(w * h * 4);
  put32(2835);
  put32(2835);
  put32(0);
  put32(0);
  bmp.append(static_cast<size_t>(w * h * 4), '\x7F');
  fuzz::WriteBytes(fuzz::ScratchFolder() + "glyphs.bmp", reinterpret_cast<const uint8_t*>(bmp.data()),
                   bmp.size());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::InitHeadless();
  WriteGlyphPicture();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string folder = fuzz::ScratchFolder();
  if (FontObject* font = LoadFontFromMemory(1, data, size, folder)) {
    float w = 0, h = 0;
    MeasureTextLine(font, "AV Wg 0123 \xE4\xFF", 1.0f, &w, &h);
  }
  ResetFontRegistry();
  ResetSpriteLayer();
  return 0;
}

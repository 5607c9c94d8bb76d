// XML font files with their glyph picture, then the loaded font measured.
#include "fuzz_support.h"
#include "render/font.h"
#include "render/sprite.h"

using namespace zv;

namespace {

// A 16 x 16 BMP the hand-made seeds name as "glyphs.bmp".
void WriteGlyphPicture() {
  const std::string bmp = fuzz::FlatBmp(16, 16);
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

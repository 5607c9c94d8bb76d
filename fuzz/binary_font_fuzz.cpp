// Binary font files, as the game loads any font file (the signature tells
// the forms apart; the seeds carry it), then the loaded font measured.
#include "fuzz_support.h"
#include "render/font.h"
#include "render/sprite.h"

using namespace zv;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::InitHeadless();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (FontObject* font = LoadFontFromMemory(1, data, size, fuzz::ScratchFolder())) {
    float w = 0, h = 0;
    MeasureTextLine(font, "AV Wg 0123 \xE4\xFF", 1.0f, &w, &h);
    GetKerning(font, ('A' << 8) | 'V');
  }
  ResetFontRegistry();
  ResetSpriteLayer();
  return 0;
}

// Pictures: PNG, JPEG and BMP decoding from memory, as the game's graphics
// and the design file's resources load them.
#include "fuzz_support.h"
#include "platform/gfx.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zv::fuzz::InitHeadless();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  plat::Image image;
  const bool decoded = plat::DecodeImage(data, size, image);
  if (decoded && image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4)
    __builtin_trap();
  // A JPEG is only checked when it loads and decoded when first drawn: the
  // check must let through exactly what decodes, at the size it decodes to.
  int width = 0, height = 0;
  if (plat::IsJpeg(data, size) &&
      (plat::CheckJpeg(data, size, width, height) != decoded ||
       (decoded && (width != image.width || height != image.height))))
    __builtin_trap();
  if (const plat::TextureId t = plat::LoadTextureFromMemory(data, size)) plat::FreeTexture(t);
  return 0;
}

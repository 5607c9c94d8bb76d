#pragma once
// Stand-in pictures and a font whose glyph c sits at x = 10 * c in a
// 2560-wide atlas, so a drawn quad tells its character by its u coordinate;
// every glyph is 10 x 16 and advances 10 at size 1.
#include <cstdint>

#include "platform/gfx.h"
#include "render/font.h"
#include "render/sprite.h"

namespace zv::testing {

constexpr int kAtlasWidth = 2560;

inline plat::TextureId MakeWhiteTexture(int w, int h) {
  plat::Image img;
  img.width = w;
  img.height = h;
  img.rgba.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0xFF);
  return plat::CreateTexture(img);
}

// Font object `number` over the atlas; returns the atlas texture.
inline plat::TextureId MakeAtlasFont(int32_t number) {
  FontObject* f = CreateTextObject(number, nullptr);
  for (int c = 32; c < 256; ++c) {
    GlyphRecord& g = f->data->glyphList.emplace_back();
    g = GlyphRecord{c, 0, 0, 10, 16, c * 10, 0, 10, 16};
    f->data->glyphs[static_cast<size_t>(c)] = &g;
  }
  f->data->texture = MakeWhiteTexture(kAtlasWidth, 16);
  f->data->quad = plat::CreateQuad(f->data->texture);
  return f->data->texture;
}

// Sprite `number` with one white frame of w x h; returns its texture.
inline plat::TextureId MakeGraphic(int32_t number, int w, int h) {
  const plat::TextureId t = MakeWhiteTexture(w, h);
  AddSpriteFrame(CreateSprite(number), t);
  return t;
}

}  // namespace zv::testing

#pragma once
// Records every quad the renderer draws, through the platform's draw hook.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/gfx.h"
#include "render/font.h"
#include "render/sprite.h"

namespace zv::test {

struct Box {
  float left, top, right, bottom;
};

// Screen extent of a drawn quad.
inline Box Extent(const plat::DrawnQuad& q) {
  Box b{q.corner[0].x, q.corner[0].y, q.corner[0].x, q.corner[0].y};
  for (const plat::QuadCorner& c : q.corner) {
    b.left = std::min(b.left, c.x);
    b.right = std::max(b.right, c.x);
    b.top = std::min(b.top, c.y);
    b.bottom = std::max(b.bottom, c.y);
  }
  return b;
}

// A plain texture of the given size (no screen is needed for its size).
inline plat::TextureId MakeTexture(int w, int h) {
  plat::Image img;
  img.width = w;
  img.height = h;
  img.rgba.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0xFF);
  return plat::CreateTexture(img);
}

// A 24-bit BMP file of the given size, for the memory loaders.
inline std::vector<uint8_t> MakeBmp(int w, int h) {
  const int row = (w * 3 + 3) & ~3;
  const uint32_t pixels = static_cast<uint32_t>(row * h);
  const uint32_t fileSize = 54 + pixels;
  std::vector<uint8_t> f(fileSize, 0);
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) f[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
  };
  auto put16 = [&](size_t at, uint16_t v) {
    f[at] = static_cast<uint8_t>(v);
    f[at + 1] = static_cast<uint8_t>(v >> 8);
  };
  f[0] = 'B';
  f[1] = 'M';
  put32(2, fileSize);
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<uint32_t>(w));
  put32(22, static_cast<uint32_t>(h));
  put16(26, 1);
  put16(28, 24);
  put32(34, pixels);
  for (size_t i = 54; i < f.size(); ++i) f[i] = 0x80;
  return f;
}

// Fixture: fresh sprite and font tables, and the quads drawn during a test.
class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSpriteLayer();
    ResetFontRegistry();
    plat::SetDrawHook([this](const plat::DrawnQuad& q) { drawn.push_back(q); });
  }
  void TearDown() override {
    plat::SetDrawHook(nullptr);
    ResetSpriteLayer();
    ResetFontRegistry();
  }
  std::vector<plat::DrawnQuad> drawn;
};

}  // namespace zv::test

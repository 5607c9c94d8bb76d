// Quads on a real back buffer (software renderer over the dummy driver),
// read back pixel by pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include <SDL.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/gfx.h"
#include "platform/internal.h"
#include "platform/window.h"
#include "support/media_maker.h"

namespace plat {
namespace {

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    ASSERT_TRUE(StartPlatform());
    ASSERT_TRUE(OpenAppWindow(0, 0, 0, 128, 64, "screen", WindowHidden));
    ASSERT_TRUE(OpenScreen(0, 128, 64));
    Image img;
    img.width = img.height = 4;
    img.rgba.assign(64, 255);
    for (int i = 0; i < 4; ++i) img.rgba[(3 * 4 + i) * 4 + 3] = 0;  // bottom row see-through
    white = CreateTexture(img);
    BeginScene();
  }
  void TearDown() override {
    FreeTexture(white);
    CloseScreen();
    StopPlatform();
  }
  // (r, g, b) of a back-buffer pixel as 0xRRGGBB.
  uint32_t At(int x, int y) {
    Image shot;
    EXPECT_TRUE(ReadScreen(shot));
    const uint8_t* p = &shot.rgba[(static_cast<size_t>(y) * shot.width + x) * 4];
    return (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
  }
  QuadId Quad(float x0, float y0, float x1, float y1, uint32_t colour) {
    QuadId q = CreateQuad(white);
    SetQuadCorners(q, x0, y0, 1, x1, y0, 1, x1, y1, 1, x0, y1, 1);
    for (QuadCorner& c : FindQuad(q)->corner) c.color = colour;
    return q;
  }
  TextureId white = 0;
};

TEST_F(ScreenTest, UprightQuadsTakeColourAndAlpha) {
  QuadId q = Quad(0, 0, 16, 16, 0xFF0000);
  DrawQuad(q, 0, 0, 255);
  DrawQuad(q, 32, 0, 128);
  DrawQuad(q, 64, 0, 0);
  EXPECT_EQ(At(8, 4), 0xFF0000u);
  uint32_t half = At(40, 4) >> 16;
  EXPECT_NEAR(static_cast<int>(half), 128, 2);
  EXPECT_EQ(At(72, 4), 0u) << "alpha 0 draws nothing";
  EXPECT_EQ(At(8, 14), 0u) << "the texture's own alpha counts too";
  EXPECT_EQ(At(20, 4), 0u);
  FreeQuad(q);
}

TEST_F(ScreenTest, MirroredAndTurnedQuadsAreDrawnToo) {
  // Right edge given first: a mirrored rectangle covers the same pixels.
  QuadId mirrored = Quad(16, 0, 0, 16, 0x00FF00);
  DrawQuad(mirrored, 0, 0, 255);
  EXPECT_EQ(At(8, 4), 0x00FF00u);
  // A diamond goes through the triangle path; its top corner red, the
  // others blue, so the colour runs from red to blue.
  QuadId diamond = CreateQuad(white);
  SetQuadCorners(diamond, 80, 0, 1, 100, 20, 1, 80, 40, 1, 60, 20, 1);
  for (QuadCorner& c : FindQuad(diamond)->corner) {
    c.color = 0x0000FF;
    c.v = std::min(c.v, 0.5f);  // the opaque rows only
  }
  FindQuad(diamond)->corner[0].color = 0xFF0000;
  DrawQuad(diamond, 0, 0, 255);
  EXPECT_EQ(At(80, 36), 0x0000FFu);
  uint32_t nearTop = At(80, 3);
  EXPECT_GT(nearTop >> 16, 150u) << std::hex << nearTop;
  EXPECT_EQ(At(62, 2), 0u);
  FreeQuad(mirrored);
  FreeQuad(diamond);
}

TEST_F(ScreenTest, QuadsInPerspectiveCoverTheirCorners) {
  QuadId q = Quad(0, 0, 60, 40, 0xFFFFFF);
  QuadRecord* r = FindQuad(q);
  r->corner[0].rhw = r->corner[2].rhw = 1.0f;
  r->corner[1].rhw = r->corner[3].rhw = 0.5f;  // the right edge further away
  for (QuadCorner& c : r->corner) c.v = std::min(c.v, 0.5f);
  DrawQuad(q, 0, 0, 255);
  EXPECT_EQ(At(2, 2), 0xFFFFFFu);
  EXPECT_EQ(At(57, 37), 0xFFFFFFu);
  EXPECT_EQ(At(62, 20), 0u);
  FreeQuad(q);
}

// A picture drawn frame after frame at one size and tint is drawn from a
// copy made at that size and tint: a change of either must show at once.
TEST_F(ScreenTest, ScaledTintedPicturesFollowTheirTintSizeAndAlphaFrameAfterFrame) {
  struct Frame {
    uint32_t colour;
    float right;  // the quad covers 0..right, 0..16 (the texture is 4 x 4)
    int alpha;
    uint32_t at4, at20;  // what (4, 4) and (20, 4) show
  } frames[] = {
      {0x00FF00, 16, 255, 0x00FF00, 0},        {0x00FF00, 16, 255, 0x00FF00, 0},
      {0x00FF00, 16, 255, 0x00FF00, 0},        {0xFF0000, 16, 255, 0xFF0000, 0},
      {0xFF0000, 16, 255, 0xFF0000, 0},        {0xFF0000, 24, 255, 0xFF0000, 0xFF0000},
      {0xFF0000, 24, 255, 0xFF0000, 0xFF0000}, {0xFF0000, 16, 128, 0x800000, 0},
      {0xFF0000, 16, 128, 0x800000, 0},        {0x0000FF, 16, 255, 0x0000FF, 0},
  };
  int n = 0;
  for (const Frame& f : frames) {
    SCOPED_TRACE(n++);
    BeginScene();
    QuadId q = Quad(0, 0, f.right, 16, f.colour);
    DrawQuad(q, 0, 0, f.alpha);
    FreeQuad(q);
    for (auto [x, want] : {std::pair{4, f.at4}, std::pair{20, f.at20}}) {
      const uint32_t got = At(x, 4);
      for (int shift : {16, 8, 0})  // the copy's blend rounds a level or two apart
        EXPECT_NEAR(static_cast<int>((got >> shift) & 0xFF), static_cast<int>((want >> shift) & 0xFF), 3)
            << std::hex << "at " << x << ": " << got;
    }
    EXPECT_EQ(At(4, 14), 0u) << "the texture's see-through row stays see-through";
  }
}

// A picture with wide see-through margins is kept without them; drawn, it
// must give exactly what its visible part gives drawn alone at the same
// place: at whole and fractional (also negative) places, tinted, faded, cut
// by its source rectangle, doubled in size (frame after frame, so also from
// the cached copy) and mirrored.
TEST_F(ScreenTest, PicturesWithSeeThroughMarginsDrawLikeTheirVisiblePart) {
  // Visible part: 6 x 5 of mixed colours and alphas, none wholly see-through
  // on its edges; the whole picture puts it at (9, 7) in 24 x 20.
  auto part = [](int x, int y) {
    return std::array<uint8_t, 4>{static_cast<uint8_t>(40 * x + 7), static_cast<uint8_t>(50 * y + 3),
                                  static_cast<uint8_t>(90 + 11 * x * y), static_cast<uint8_t>(60 + 30 * ((x + y) % 7))};
  };
  auto picture = [&](int w, int h, int ox, int oy) {
    Image img;
    img.width = w;
    img.height = h;
    img.rgba.assign(static_cast<size_t>(w) * h * 4, 0);
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 6; ++x)
        std::memcpy(&img.rgba[((static_cast<size_t>(y + oy)) * w + x + ox) * 4], part(x, y).data(), 4);
    return CreateTexture(img);
  };
  const TextureId whole = picture(24, 20, 9, 7), alone = picture(6, 5, 0, 0);
  Image ground;  // an opaque pattern below, so that every blend shows
  ground.width = 128;
  ground.height = 64;
  ground.rgba.resize(128 * 64 * 4);
  for (size_t i = 0; i < ground.rgba.size(); ++i) ground.rgba[i] = i % 4 == 3 ? 255 : static_cast<uint8_t>(i * 37 % 251);
  const TextureId below = CreateTexture(ground);

  struct Case {
    const char* what;
    float x, y, scale;
    uint32_t colour;
    int alpha;
    int u0, v0, u1, v1;  // the source rectangle in the whole picture's pixels
    bool mirrored = false;  // the visible part lies in the middle across, so it stays in place
  } cases[] = {
      {"plain", 10, 12, 1, 0xFFFFFF, 255, 0, 0, 24, 20},
      {"fractional place", 10.5f, 12.25f, 1, 0xFFFFFF, 255, 0, 0, 24, 20},
      {"negative fractional place", -0.5f, -0.25f, 1, 0xFFFFFF, 255, 0, 0, 24, 20},
      {"tinted", 30, 5, 1, 0x80C040, 255, 0, 0, 24, 20},
      {"faded", 50, 20, 1, 0xFFFFFF, 100, 0, 0, 24, 20},
      {"cut into the visible part", 40, 30, 1, 0xFFFFFF, 255, 11, 2, 24, 10},
      {"cut to the margin alone", 40, 30, 1, 0xFFFFFF, 255, 0, 0, 8, 20},
      {"doubled", 20, 10, 2, 0xFFFFFF, 255, 0, 0, 24, 20},
      {"doubled and tinted", 20, 10, 2, 0x40FF80, 200, 0, 0, 24, 20},
      {"mirrored", 70, 40, 1, 0xFFFFFF, 255, 0, 0, 24, 20, true},
  };
  auto draw = [](TextureId tex, float x0, float y0, float x1, float y1, float u0, float v0, float u1,
                 float v1, uint32_t colour, int alpha, bool mirrored) {
    if (mirrored) std::swap(u0, u1);
    QuadId q = CreateQuad(tex);
    SetQuadCorners(q, x0, y0, 1, x1, y0, 1, x1, y1, 1, x0, y1, 1);
    QuadCorner* c = FindQuad(q)->corner;
    for (int i = 0; i < 4; ++i) c[i].color = colour;
    c[0].u = c[2].u = u0;
    c[1].u = c[3].u = u1;
    c[0].v = c[1].v = v0;
    c[2].v = c[3].v = v1;
    DrawQuad(q, 0, 0, alpha);
    FreeQuad(q);
  };
  auto shot = [&](auto drawOver) {
    std::vector<uint8_t> frames;
    for (int frame = 0; frame < 3; ++frame) {  // later frames draw from cached copies
      BeginScene();
      draw(below, 0, 0, 128, 64, 0, 0, 1, 1, 0xFFFFFF, 255, false);
      drawOver();
      Image img;
      EXPECT_TRUE(ReadScreen(img));
      frames.insert(frames.end(), img.rgba.begin(), img.rgba.end());
    }
    return frames;
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    const auto got = shot([&] {
      draw(whole, k.x, k.y, k.x + (k.u1 - k.u0) * k.scale, k.y + (k.v1 - k.v0) * k.scale, k.u0 / 24.0f,
           k.v0 / 20.0f, k.u1 / 24.0f, k.v1 / 20.0f, k.colour, k.alpha, k.mirrored);
    });
    // The visible part's share of the source rectangle, at its place.
    const int u0 = std::max(k.u0, 9), v0 = std::max(k.v0, 7), u1 = std::min(k.u1, 15), v1 = std::min(k.v1, 12);
    const float px = k.scale == 1 ? std::trunc(k.x) : k.x, py = k.scale == 1 ? std::trunc(k.y) : k.y;
    const auto want = shot([&] {
      if (u0 >= u1 || v0 >= v1) return;
      draw(alone, px + (u0 - k.u0) * k.scale, py + (v0 - k.v0) * k.scale, px + (u1 - k.u0) * k.scale,
           py + (v1 - k.v0) * k.scale, (u0 - 9) / 6.0f, (v0 - 7) / 5.0f, (u1 - 9) / 6.0f, (v1 - 7) / 5.0f,
           k.colour, k.alpha, k.mirrored);
    });
    size_t diff = 0;
    while (diff < got.size() && got[diff] == want[diff]) ++diff;
    EXPECT_TRUE(got == want) << "first difference at frame " << diff / (128 * 64 * 4) << ", pixel ("
                             << diff / 4 % 128 << ", " << diff / 4 / 128 % 64 << ")";
  }
  FreeTexture(whole);
  FreeTexture(alone);
  FreeTexture(below);
}

// A picture with alpha of its own faded as a whole is drawn through a copy
// made here: it must give exactly SDL's fade into a copy blended on after,
// at every alpha of its own and of the fade, over changing backgrounds, also
// with see-through margins that are not kept and partly off the screen.
TEST_F(ScreenTest, FadedPicturesDrawLikeSdlsFadedCopy) {
  constexpr int kW = 31, kH = 20;  // an odd width: rows end off the four-pixel step
  Image pic;
  pic.width = kW;
  pic.height = kH;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const int i = y * kW + x;
      const uint8_t a = y < 2 || y >= kH - 2 ? 0 : static_cast<uint8_t>((y - 2) * kW + x);
      pic.rgba.insert(pic.rgba.end(), {static_cast<uint8_t>(i * 7), static_cast<uint8_t>(255 - i * 3),
                                       static_cast<uint8_t>(i * 13 + 40), a});
    }
  Image back;
  back.width = 128;
  back.height = 64;
  for (int i = 0; i < 128 * 64; ++i)
    back.rgba.insert(back.rgba.end(), {static_cast<uint8_t>(i * 5), static_cast<uint8_t>(i / 37),
                                       static_cast<uint8_t>(255 - i * 11), 255});
  const TextureId picture = CreateTexture(pic), background = CreateTexture(back);
  auto surface = [](const Image& img) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, img.width, img.height, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_ConvertPixels(img.width, img.height, SDL_PIXELFORMAT_ABGR8888, img.rgba.data(), img.width * 4,
                      SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch);
    return s;
  };
  for (int fade : {1, 2, 37, 100, 128, 200, 249, 250, 254}) {
    SCOPED_TRACE(fade);
    BeginScene();
    QuadId bq = CreateQuad(background), pq = CreateQuad(picture);
    DrawQuad(bq, 0, 0, 255);
    DrawQuad(pq, 5, 3, fade);
    DrawQuad(pq, 40, 30, fade);
    DrawQuad(pq, 52, 34, fade);  // over the one before
    DrawQuad(pq, 110, 50, fade);  // partly off the screen
    FreeQuad(bq);
    FreeQuad(pq);
    Image shot;
    ASSERT_TRUE(ReadScreen(shot));
    PresentScreen();
    // SDL's own: the faded copy, then blended.
    SDL_Surface* want = surface(back);
    SDL_Surface* src = surface(pic);
    SDL_Surface* faded = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_NONE);
    SDL_SetSurfaceAlphaMod(src, static_cast<Uint8>(fade));
    SDL_BlitSurface(src, nullptr, faded, nullptr);
    SDL_SetSurfaceBlendMode(faded, SDL_BLENDMODE_BLEND);
    for (SDL_Rect at : {SDL_Rect{5, 3, kW, kH}, SDL_Rect{40, 30, kW, kH}, SDL_Rect{52, 34, kW, kH},
                       SDL_Rect{110, 50, kW, kH}})
      SDL_BlitSurface(faded, nullptr, want, &at);
    std::vector<uint8_t> wanted(shot.rgba.size());
    SDL_ConvertPixels(128, 64, SDL_PIXELFORMAT_ARGB8888, want->pixels, want->pitch,
                      SDL_PIXELFORMAT_ABGR8888, wanted.data(), 128 * 4);
    for (SDL_Surface* s : {want, src, faded}) SDL_FreeSurface(s);
    int differing = 0;
    for (size_t i = 0; i < wanted.size(); ++i)
      if (i % 4 != 3 && wanted[i] != shot.rgba[i]) ++differing;
    EXPECT_EQ(differing, 0);
  }
  FreeTexture(picture);
  FreeTexture(background);
}

// Only the screen keeps the pixels of a picture decoded from a file's bytes;
// the next screen decodes the kept bytes again.
// Frames that begin as the one before them are partly copied back from it:
// each frame must still show exactly what it draws, also right after its
// beginning changes (the background, the place or fade of a picture on it,
// a picture that is no more).
TEST_F(ScreenTest, FramesThatBeginAlikeShowWhatEachDraws) {
  auto solid = [](int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    Image img;
    img.width = w;
    img.height = h;
    for (int i = 0; i < w * h; ++i) img.rgba.insert(img.rgba.end(), {r, g, b, a});
    return CreateTexture(img);
  };
  const TextureId blue = solid(128, 64, 0, 0, 255, 255), grey = solid(128, 64, 90, 90, 90, 255);
  const TextureId red = solid(8, 8, 255, 0, 0, 255);
  const TextureId glow = solid(8, 8, 0, 255, 0, 128);  // blended
  auto draw = [](TextureId t, float x, float y, float w, float h, int alpha) {
    QuadId q = CreateQuad(t);
    SetQuadCorners(q, x, y, 1, x + w, y, 1, x + w, y + h, 1, x, y + h, 1);
    DrawQuad(q, 0, 0, alpha);
    FreeQuad(q);
  };
  struct Frame {
    TextureId background;
    float redX, glowX;
    int glowAlpha;
  } frames[] = {
      {blue, 10, 40, 255}, {blue, 10, 40, 255}, {blue, 10, 40, 255}, {blue, 10, 40, 255},
      {blue, 60, 40, 255}, {blue, 60, 40, 255}, {blue, 60, 40, 255}, {blue, 60, 40, 255},
      {blue, 60, 40, 100}, {blue, 60, 40, 100}, {grey, 60, 40, 100}, {grey, 60, 40, 100},
      {grey, 60, 40, 100}, {grey, 60, -1, 0},   {grey, 60, -1, 0},   {grey, 60, 40, 100},
  };
  // What the same drawing gives on a screen without any earlier frame.
  auto expected = [&](const Frame& f) {
    CloseScreen();
    EXPECT_TRUE(OpenScreen(0, 128, 64));
    BeginScene();
    draw(f.background, 0, 0, 128, 64, 255);
    draw(red, f.redX, 20, 8, 8, 255);
    if (f.glowX >= 0) draw(glow, f.glowX, 20, 8, 8, f.glowAlpha);
    Image shot;
    EXPECT_TRUE(ReadScreen(shot));
    CloseScreen();
    EXPECT_TRUE(OpenScreen(0, 128, 64));
    return shot.rgba;
  };
  std::vector<std::vector<uint8_t>> want;
  for (const Frame& f : frames) want.push_back(expected(f));
  int n = 0;
  for (const Frame& f : frames) {
    SCOPED_TRACE(n);
    BeginScene();
    draw(f.background, 0, 0, 128, 64, 255);
    draw(red, f.redX, 20, 8, 8, 255);
    if (f.glowX >= 0) draw(glow, f.glowX, 20, 8, 8, f.glowAlpha);
    // Drawn after a picture the run does not take (a bent quad): not part
    // of what is copied back, and it must not stay on the next frame.
    if (n % 3 == 1) {
      QuadId bent = CreateQuad(red);
      SetQuadCorners(bent, 100, 2, 1, 120, 6, 1, 118, 14, 1, 98, 12, 1);
      DrawQuad(bent, 0, 0, 255);
      FreeQuad(bent);
      EXPECT_EQ(At(110, 8), 0xFF0000u);
    } else {
      Image shot;
      ASSERT_TRUE(ReadScreen(shot));
      EXPECT_TRUE(shot.rgba == want[static_cast<size_t>(n)]);
    }
    PresentScreen();
    ++n;
  }
  for (TextureId t : {blue, grey, red, glow}) FreeTexture(t);
}

TEST_F(ScreenTest, PicturesFromFileBytesComeBackAfterTheScreenIsReopened) {
  const std::vector<uint8_t> png = zv::test::PngOf(2, 1, {255, 0, 0, 255, 0, 0, 255, 255});
  const TextureId t = LoadTextureFromMemory(png.data(), png.size());
  ASSERT_NE(t, 0);
  EXPECT_FALSE(TextureKeepsPixels(t));
  for (int screen = 0; screen < 2; ++screen) {
    SCOPED_TRACE(screen);
    BeginScene();
    QuadId q = CreateQuad(t);
    SetQuadCorners(q, 0, 0, 1, 16, 0, 1, 16, 8, 1, 0, 8, 1);
    DrawQuad(q, 0, 0, 255);
    FreeQuad(q);
    EXPECT_EQ(At(4, 4), 0xFF0000u);
    EXPECT_EQ(At(12, 4), 0x0000FFu);
    CloseScreen();
    ASSERT_TRUE(OpenScreen(0, 128, 64));
  }
  FreeTexture(t);
}

// A JPEG is only checked when it loads and decoded when it is first drawn;
// on the software renderer its texture goes when it has not been drawn for a
// while, and the picture drawn again from the kept bytes is the same.
TEST_F(ScreenTest, AJpegIsMadeWhenDrawnAndAgainAfterItWasGivenBack) {
  std::vector<uint8_t> row(32 * 3);
  for (size_t x = 0; x < 32; ++x) {
    row[x * 3] = static_cast<uint8_t>(x * 8);
    row[x * 3 + 1] = static_cast<uint8_t>(255 - x * 8);
    row[x * 3 + 2] = 90;
  }
  const std::vector<uint8_t> jpeg = zv::test::JpegOfRows(32, 16, row);
  Image decoded;
  ASSERT_TRUE(DecodeImage(jpeg.data(), jpeg.size(), decoded));
  const TextureId t = LoadTextureFromMemory(jpeg.data(), jpeg.size());
  ASSERT_NE(t, 0);
  EXPECT_EQ(GetTextureWidth(t), 32);
  EXPECT_EQ(GetTextureHeight(t), 16);
  EXPECT_FALSE(TextureKeepsPixels(t));
  EXPECT_FALSE(TextureOnScreen(t)) << "not drawn yet";
  auto drawn = [&] {
    BeginScene();
    QuadId q = CreateQuad(t);
    SetQuadCorners(q, 0, 0, 1, 32, 0, 1, 32, 16, 1, 0, 16, 1);
    DrawQuad(q, 0, 0, 255);
    FreeQuad(q);
    Image shot;
    EXPECT_TRUE(ReadScreen(shot));
    PresentScreen();
    return shot;
  };
  // Where the picture lies, the screen shows the decoded pixels exactly.
  auto sameAsDecoded = [&](const Image& shot) {
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 32; ++x)
        for (int k = 0; k < 3; ++k) {
          const size_t at = (static_cast<size_t>(y) * shot.width + x) * 4 + k;
          if (shot.rgba[at] != decoded.rgba[(static_cast<size_t>(y) * 32 + x) * 4 + k]) return false;
        }
    return true;
  };
  const Image first = drawn();
  EXPECT_TRUE(TextureOnScreen(t));
  EXPECT_FALSE(TextureKeepsPixels(t));
  EXPECT_TRUE(sameAsDecoded(first));
  int frames = 0;
  for (; frames < 2000 && TextureOnScreen(t); ++frames) {
    BeginScene();
    PresentScreen();
  }
  EXPECT_FALSE(TextureOnScreen(t)) << "given back after " << frames << " frames without it";
  EXPECT_GT(frames, 60) << "kept while it is drawn now and then";
  const Image again = drawn();
  EXPECT_TRUE(TextureOnScreen(t));
  EXPECT_TRUE(again.rgba == first.rgba);
  FreeTexture(t);
}

TEST_F(ScreenTest, TexturesComeBackAfterTheScreenIsReopened) {
  CloseScreen();
  ASSERT_TRUE(OpenScreen(0, 128, 64));
  BeginScene();
  QuadId q = Quad(0, 0, 8, 8, 0xFFFFFF);
  DrawQuad(q, 0, 0, 255);
  EXPECT_EQ(At(4, 4), 0xFFFFFFu);
  FreeQuad(q);
}

// Where the only OpenGL draws on the processor the screen takes SDL's
// software renderer; finding that out must leave none of that OpenGL in the
// process (for llvmpipe: libLLVM, some 50 MiB, and a pool of threads, for
// the game's whole life).
TEST(ScreenChoice, TheSoftwareRendererLeavesNoOpenGlDriverLoaded) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (scripts/test.sh starts one)";
  ::setenv("SDL_VIDEODRIVER", "x11", 1);
  ::unsetenv("SDL_RENDER_DRIVER");
  ASSERT_TRUE(StartPlatform());
  ASSERT_TRUE(OpenAppWindow(0, 0, 0, 64, 64, "screen", WindowHidden));
  // The second screen waits for the answer the first may not have had.
  ASSERT_TRUE(OpenScreen(0, 64, 64));
  CloseScreen();
  ASSERT_TRUE(OpenScreen(0, 64, 64));
  SDL_RendererInfo info;
  ASSERT_EQ(SDL_GetRendererInfo(SDL_GetRenderer(internal::WindowHandle(0)), &info), 0);
  const std::string name = info.name;
  CloseScreen();
  StopPlatform();
  if (name != "software") GTEST_SKIP() << "an OpenGL on a graphics card draws here: " << name;
  std::ifstream maps("/proc/self/maps");
  std::stringstream all;
  all << maps.rdbuf();
  for (const char* driver : {"libLLVM", "_dri.so", "libGLX_mesa", "libgallium"})
    EXPECT_EQ(all.str().find(driver), std::string::npos) << driver << " is loaded";
}

}  // namespace
}  // namespace plat

// Picture decoding to RGBA rows: our own BMP reader, libpng and libjpeg.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <jpeglib.h>
#include <zlib.h>

#include "platform/gfx.h"
#include "support/media_maker.h"

namespace plat {
namespace {

void Put(std::vector<uint8_t>& b, size_t at, uint32_t v, int n) {
  for (int i = 0; i < n; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// A BMP file of w x h with the given bits per pixel; rows stay zero for the
// caller to fill (bottom-up unless topDown).
std::vector<uint8_t> BmpShell(int w, int h, int bpp, bool topDown, int paletteCount,
                              size_t& pixelOffset, size_t& stride) {
  stride = ((static_cast<size_t>(w) * bpp + 31) / 32) * 4;
  pixelOffset = 54 + paletteCount * 4;
  std::vector<uint8_t> b(pixelOffset + stride * h, 0);
  b[0] = 'B';
  b[1] = 'M';
  Put(b, 2, static_cast<uint32_t>(b.size()), 4);
  Put(b, 10, static_cast<uint32_t>(pixelOffset), 4);
  Put(b, 14, 40, 4);
  Put(b, 18, w, 4);
  Put(b, 22, static_cast<uint32_t>(topDown ? -h : h), 4);
  Put(b, 26, 1, 2);
  Put(b, 28, bpp, 2);
  Put(b, 46, paletteCount, 4);
  return b;
}

uint32_t Px(const Image& img, int x, int y) {
  const uint8_t* p = &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

TEST(BmpDecoding, RowOrderAndChannelsComeOutAsRgba) {
  for (bool topDown : {false, true}) {
    size_t off, stride;
    std::vector<uint8_t> b = BmpShell(2, 2, 24, topDown, 0, off, stride);
    // File row 0 holds red, green (BGR order); file row 1 blue, white.
    uint8_t row0[] = {0, 0, 255, 0, 255, 0};
    uint8_t row1[] = {255, 0, 0, 255, 255, 255};
    std::memcpy(&b[off], row0, 6);
    std::memcpy(&b[off + stride], row1, 6);
    Image img;
    ASSERT_TRUE(DecodeImage(b.data(), b.size(), img));
    ASSERT_EQ(img.width, 2);
    ASSERT_EQ(img.height, 2);
    int redRow = topDown ? 0 : 1;
    EXPECT_EQ(Px(img, 0, redRow), 0xFF0000FFu);
    EXPECT_EQ(Px(img, 1, redRow), 0x00FF00FFu);
    EXPECT_EQ(Px(img, 0, 1 - redRow), 0x0000FFFFu);
    EXPECT_EQ(Px(img, 1, 1 - redRow), 0xFFFFFFFFu);
  }
}

TEST(BmpDecoding, PaletteAndThirtyTwoBitPictures) {
  size_t off, stride;
  std::vector<uint8_t> pal = BmpShell(3, 1, 8, true, 2, off, stride);
  uint8_t entries[] = {0, 0, 0, 0, 10, 20, 30, 0};
  std::memcpy(&pal[54], entries, 8);
  pal[off] = 1;
  pal[off + 1] = 0;
  pal[off + 2] = 7;  // outside the palette: the first entry
  Image img;
  ASSERT_TRUE(DecodeImage(pal.data(), pal.size(), img));
  EXPECT_EQ(Px(img, 0, 0), 0x1E140AFFu);
  EXPECT_EQ(Px(img, 1, 0), 0x000000FFu);
  EXPECT_EQ(Px(img, 2, 0), 0x000000FFu);

  std::vector<uint8_t> b32 = BmpShell(1, 1, 32, true, 0, off, stride);
  uint8_t px[] = {1, 2, 3, 0};
  std::memcpy(&b32[off], px, 4);
  ASSERT_TRUE(DecodeImage(b32.data(), b32.size(), img));
  EXPECT_EQ(Px(img, 0, 0), 0x030201FFu);  // an unused fourth byte means opaque
}

TEST(BmpDecoding, DamagedOrOversizedFilesAreRefused) {
  size_t off, stride;
  std::vector<uint8_t> good = BmpShell(4, 4, 24, false, 0, off, stride);
  struct Case {
    const char* what;
    size_t at;
    uint32_t value;
    int bytes;
    size_t truncateTo;
  };
  const Case cases[] = {
      {"truncated pixels", 0, 0, 0, 60},
      {"huge width", 18, 0x7FFFFFFF, 4, 0},
      {"zero height", 22, 0, 4, 0},
      {"pixel offset past the end", 10, 0xFFFFFF00, 4, 0},
      {"run-length compressed", 30, 1, 4, 0},
      {"16 bits per pixel", 28, 16, 2, 0},
      {"palette past the end", 46, 200, 4, 0},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> b = good;
    if (c.bytes) Put(b, c.at, c.value, c.bytes);
    if (c.what[0] == 'p' && c.what[1] == 'a' && c.what[2] == 'l') Put(b, 28, 8, 2);
    if (c.truncateTo) b.resize(c.truncateTo);
    Image img;
    EXPECT_FALSE(DecodeImage(b.data(), b.size(), img)) << c.what;
  }
  Image img;
  EXPECT_FALSE(DecodeImage("BM", 2, img));
  EXPECT_FALSE(DecodeImage("GIF89a..", 8, img));
}

TEST(PngDecoding, PixelsAndAlphaSurviveTheRoundTrip) {
  std::vector<uint8_t> file = zv::test::PngOf(2, 1, {255, 0, 0, 128, 0, 0, 255, 255});
  const size_t size = file.size();
  Image img;
  ASSERT_TRUE(DecodeImage(file.data(), size, img));
  EXPECT_EQ(img.width, 2);
  EXPECT_EQ(Px(img, 0, 0), 0xFF000080u);
  EXPECT_EQ(Px(img, 1, 0), 0x0000FFFFu);
  file.resize(size / 2);
  EXPECT_FALSE(DecodeImage(file.data(), file.size(), img));
}

using zv::test::JpegOfRows;

// A grey JPEG of w x h, every pixel `grey`; progressive with the given scans.
std::vector<uint8_t> Jpeg(int w, int h, uint8_t grey = 200, const std::vector<jpeg_scan_info>& scans = {}) {
  return JpegOfRows(w, h, std::vector<uint8_t>(static_cast<size_t>(w), grey), scans);
}

// The JPEG with its frame header claiming w x h.
std::vector<uint8_t> JpegClaiming(std::vector<uint8_t> f, int w, int h) {
  for (size_t i = 2; i + 8 < f.size(); ++i) {
    if (f[i] == 0xFF && f[i + 1] == 0xC0) {
      f[i + 5] = static_cast<uint8_t>(h >> 8);
      f[i + 6] = static_cast<uint8_t>(h);
      f[i + 7] = static_cast<uint8_t>(w >> 8);
      f[i + 8] = static_cast<uint8_t>(w);
      break;
    }
  }
  return f;
}

std::vector<uint8_t> Png(int w, int h) {
  return zv::test::PngOf(w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h, 50), true);
}

// The PNG with its header claiming w x h (the header's checksum made anew).
std::vector<uint8_t> PngClaiming(std::vector<uint8_t> f, uint32_t w, uint32_t h) {
  for (int i = 0; i < 4; ++i) {
    f[16 + i] = static_cast<uint8_t>(w >> (24 - 8 * i));
    f[20 + i] = static_cast<uint8_t>(h >> (24 - 8 * i));
  }
  const uint32_t crc = static_cast<uint32_t>(crc32(0, &f[12], 17));
  for (int i = 0; i < 4; ++i) f[29 + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
  return f;
}

TEST(JpegDecoding, GreyPictureExpandsToOpaqueRgb) {
  std::vector<uint8_t> file = Jpeg(8, 8);
  Image img;
  ASSERT_TRUE(DecodeImage(file.data(), file.size(), img));
  EXPECT_EQ(img.width, 8);
  EXPECT_EQ(img.height, 8);
  const uint8_t* p = &img.rgba[0];
  EXPECT_NEAR(p[0], 200, 2);
  EXPECT_EQ(p[0], p[1]);
  EXPECT_EQ(p[1], p[2]);
  EXPECT_EQ(p[3], 255);
}

// The longest progression a grey picture can have: each coefficient in a
// scan of its own, then refined bit by bit.
std::vector<jpeg_scan_info> EveryCoefficientBitByBit() {
  std::vector<jpeg_scan_info> scans;
  for (int k = 0; k < 64; ++k) {
    for (int ah = 0; ah <= 10; ++ah) {
      jpeg_scan_info s{};
      s.comps_in_scan = 1;
      s.Ss = s.Se = k;
      s.Ah = ah == 0 ? 0 : 11 - ah;
      s.Al = 10 - ah;
      scans.push_back(s);
    }
  }
  return scans;
}

TEST(JpegDecoding, ProgressiveScansAreBoundedByThePixelsTheyPassOver) {
  const std::vector<jpeg_scan_info> longest = EveryCoefficientBitByBit();
  Image img;
  // A small picture may take every scan of them.
  std::vector<uint8_t> small = Jpeg(64, 64, 90, longest);
  ASSERT_TRUE(DecodeImage(small.data(), small.size(), img));
  EXPECT_NEAR(img.rgba[0], 90, 2);
  // Over 640 x 640 pixels the same 704 scans are more work than sixteen
  // passes over the largest picture.
  std::vector<uint8_t> large = Jpeg(640, 640, 90, longest);
  EXPECT_FALSE(DecodeImage(large.data(), large.size(), img));
  int w = 0, h = 0;
  EXPECT_TRUE(CheckJpeg(small.data(), small.size(), w, h));
  EXPECT_FALSE(CheckJpeg(large.data(), large.size(), w, h)) << "checked at an eighth, the same passes";
}

// Where `what` first stands in the file, 0 when nowhere.
size_t Find(const std::vector<uint8_t>& file, const std::vector<uint8_t>& what) {
  for (size_t i = 1; i + what.size() <= file.size(); ++i)
    if (std::memcmp(&file[i], what.data(), what.size()) == 0) return i;
  return 0;
}

std::vector<uint8_t> Cut(const std::vector<uint8_t>& file, size_t size) {
  return {file.begin(), file.begin() + static_cast<long>(size)};
}

TEST(PictureDecoding, CutOrDamagedPictureDataFails) {
  const std::vector<uint8_t> jpeg = Jpeg(64, 64, 10), png = Png(32, 32);
  const size_t scan = Find(jpeg, {0xFF, 0xDA}), idat = Find(png, {'I', 'D', 'A', 'T'});
  ASSERT_GT(scan, 0u);
  ASSERT_GT(idat, 0u);
  Image img;
  ASSERT_TRUE(DecodeImage(jpeg.data(), jpeg.size(), img));
  ASSERT_TRUE(DecodeImage(png.data(), png.size(), img));
  std::vector<uint8_t> jpegMarker = jpeg, pngDamaged = png;
  jpegMarker[scan + 30] = 0xFF;  // an end marker inside the picture data
  jpegMarker[scan + 31] = 0xD9;
  pngDamaged[idat + 6] ^= 0x55;
  // A text chunk before the picture data that claims 1.9 GB.
  std::vector<uint8_t> pngLongText(png.begin(), png.begin() + idat - 4);
  const uint8_t longText[] = {0x73, 0x73, 0x73, 0x25, 't', 'E', 'X', 't', 'a', 'b'};
  pngLongText.insert(pngLongText.end(), std::begin(longText), std::end(longText));
  const struct {
    const char* what;
    std::vector<uint8_t> file;
  } cases[] = {
      {"JPEG cut inside the picture data", Cut(jpeg, scan + 40)},
      {"JPEG cut before its end marker", Cut(jpeg, jpeg.size() - 2)},
      {"JPEG with a marker inside the picture data", jpegMarker},
      {"JPEG of the largest size without its data", JpegClaiming(Cut(jpeg, scan + 20), 4096, 4096)},
      {"PNG cut inside the picture data", Cut(png, idat + 8)},
      {"PNG cut inside the last chunk's checksum", Cut(png, png.size() - 14)},
      {"PNG with a damaged byte of picture data", pngDamaged},
      {"PNG whose text chunk claims more bytes than the file has", pngLongText},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(DecodeImage(c.file.data(), c.file.size(), img)) << c.what;
    int w = 0, h = 0;
    EXPECT_FALSE(CheckJpeg(c.file.data(), c.file.size(), w, h)) << c.what << ", checked at an eighth";
  }
}

TEST(PictureDecoding, SizesBeyondTheCapAreRefusedFromTheHeader) {
  size_t off, stride;
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
    bool decodes;
  };
  const Case cases[] = {
      {"PNG as wide as the cap", Png(4096, 1), true},
      {"PNG one pixel wider", Png(4097, 1), false},
      {"PNG of a few bytes claiming 8192 x 8192", PngClaiming(Png(1, 1), 8192, 8192), false},
      {"PNG claiming the cap without its data", PngClaiming(Png(1, 1), 4096, 4096), false},
      {"JPEG as high as the cap", Jpeg(8, 4096), true},
      {"JPEG one pixel higher", Jpeg(8, 4097), false},
      {"JPEG claiming 8192 x 8192", JpegClaiming(Jpeg(8, 8), 8192, 8192), false},
      {"BMP as wide as the cap", BmpShell(4096, 1, 24, false, 0, off, stride), true},
      {"BMP one pixel wider", BmpShell(4097, 1, 24, false, 0, off, stride), false},
  };
  for (const Case& c : cases) {
    Image img;
    EXPECT_EQ(DecodeImage(c.file.data(), c.file.size(), img), c.decodes) << c.what;
    int w = 0, h = 0;
    if (IsJpeg(c.file.data(), c.file.size()))
      EXPECT_EQ(CheckJpeg(c.file.data(), c.file.size(), w, h), c.decodes) << c.what << ", checked";
  }
}

// A colour JPEG: red on the left half, blue on the right.
std::vector<uint8_t> ColourJpeg(int w, int h) {
  std::vector<uint8_t> row(static_cast<size_t>(w) * 3, 0);
  for (int x = 0; x < w; ++x) row[static_cast<size_t>(x) * 3 + (x < w / 2 ? 0 : 2)] = 255;
  return JpegOfRows(w, h, row);
}

// Textures are decoded straight into B, G, R, A: every decoder must give the
// same pixels as in R, G, B, A with red and blue trading places.
TEST(PictureDecoding, TextureOrderIsTheSamePixelsWithRedAndBlueExchanged) {
  const std::vector<uint8_t> png = zv::test::PngOf(2, 1, {255, 10, 0, 128, 0, 20, 255, 255});
  size_t offset = 0, stride = 0;
  std::vector<uint8_t> bmp = BmpShell(2, 1, 24, false, 0, offset, stride);
  bmp[offset + 2] = 255;  // B, G, R: red, then blue
  bmp[offset + 3] = 255;
  struct Case {
    const char* format;
    std::vector<uint8_t> file;
  } cases[] = {{"PNG", png}, {"BMP", bmp}, {"JPEG", ColourJpeg(16, 8)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    Image rgba, bgra;
    ASSERT_TRUE(DecodeImage(c.file.data(), c.file.size(), rgba));
    ASSERT_TRUE(DecodeImage(c.file.data(), c.file.size(), bgra, PixelOrder::Bgra));
    EXPECT_EQ(rgba.order, PixelOrder::Rgba);
    EXPECT_EQ(bgra.order, PixelOrder::Bgra);
    ASSERT_EQ(bgra.rgba.size(), rgba.rgba.size());
    EXPECT_GT(rgba.rgba[0], 200) << "the first pixel is red";
    for (size_t i = 0; i < rgba.rgba.size(); i += 4) {
      ASSERT_EQ(bgra.rgba[i], rgba.rgba[i + 2]) << i / 4;
      ASSERT_EQ(bgra.rgba[i + 1], rgba.rgba[i + 1]) << i / 4;
      ASSERT_EQ(bgra.rgba[i + 2], rgba.rgba[i]) << i / 4;
      ASSERT_EQ(bgra.rgba[i + 3], rgba.rgba[i + 3]) << i / 4;
    }
  }
}

TEST(Textures, KeepTheirSizeWithoutAScreen) {
  Image img;
  img.width = 3;
  img.height = 2;
  img.rgba.assign(3 * 2 * 4, 255);
  TextureId t = CreateTexture(img);
  ASSERT_NE(t, 0);
  EXPECT_EQ(GetTextureWidth(t), 3);
  EXPECT_EQ(GetTextureHeight(t), 2);
  img.rgba.resize(5);
  EXPECT_EQ(CreateTexture(img), 0);
  FreeTexture(t);
  EXPECT_EQ(GetTextureWidth(t), 0);
}

TEST(Quads, CornersTakeTheirOrderDepthAndAlpha) {
  Image img;
  img.width = img.height = 4;
  img.rgba.assign(64, 255);
  TextureId t = CreateTexture(img);
  QuadId q = CreateQuad(t);
  SetQuadCorners(q, 1, 2, 2, 3, 4, 1, 5, 6, 4, 7, 8, 0);
  std::vector<DrawnQuad> drawn;
  SetDrawHook([&](const DrawnQuad& d) { drawn.push_back(d); });
  DrawQuad(q, 10, 20, 0x180);  // only the low 8 bits count
  SetDrawHook(nullptr);
  ASSERT_EQ(drawn.size(), 1u);
  const DrawnQuad& d = drawn[0];
  // Stored TL, TR, BL, BR; given TL, TR, BR, BL.
  EXPECT_FLOAT_EQ(d.corner[0].x, 11);
  EXPECT_FLOAT_EQ(d.corner[1].y, 24);
  EXPECT_FLOAT_EQ(d.corner[3].x, 15);
  EXPECT_FLOAT_EQ(d.corner[2].y, 28);
  EXPECT_FLOAT_EQ(d.corner[0].rhw, 0.5f);
  EXPECT_FLOAT_EQ(d.corner[3].rhw, 0.25f);
  EXPECT_FLOAT_EQ(d.corner[2].rhw, 1.0f);  // depth 0 stays at 1
  for (const QuadCorner& c : d.corner) EXPECT_EQ(c.color >> 24, 0x80u);
  FreeQuad(q);
  EXPECT_EQ(FindQuad(q), nullptr);
  FreeTexture(t);
}

// The check reads the picture's whole size from a picture of any size, also
// one that is no multiple of eight, and takes only JPEGs.
TEST(JpegDecoding, TheCheckGivesTheFullSizeAndTakesOnlyJpegs) {
  for (auto [w, h] : {std::pair{1, 1}, std::pair{13, 7}, std::pair{1013, 500}}) {
    const std::vector<uint8_t> file = ColourJpeg(w, h);
    int gotW = 0, gotH = 0;
    ASSERT_TRUE(CheckJpeg(file.data(), file.size(), gotW, gotH)) << w << " x " << h;
    EXPECT_EQ(gotW, w);
    EXPECT_EQ(gotH, h);
  }
  const std::vector<uint8_t> png = Png(4, 4);
  int w = 0, h = 0;
  EXPECT_FALSE(CheckJpeg(png.data(), png.size(), w, h));
}

}  // namespace
}  // namespace plat

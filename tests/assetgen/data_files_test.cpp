// Checks the generated data folder: every file the game loads is there under
// its exact name, decodes, and has the geometry the game draws it with.
#include <gtest/gtest.h>
#include <jpeglib.h>
#include <png.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include "tools/assetgen/assetgen.h"
#include "tools/assetgen/draw.h"
#include "tools/assetgen/text_boxes.h"

namespace fs = std::filesystem;

namespace {

std::string DataDir() {
  const char* d = std::getenv("ZV_DATA_DIR");
  return d ? d : "data";
}

std::vector<uint8_t> ReadAll(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // straight alpha
  uint8_t Alpha(int x, int y) const { return rgba[(static_cast<size_t>(y) * width + x) * 4 + 3]; }
  const uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

bool DecodePng(const std::vector<uint8_t>& bytes, Picture& out) {
  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&img, bytes.data(), bytes.size())) return false;
  img.format = PNG_FORMAT_RGBA;
  out.width = static_cast<int>(img.width);
  out.height = static_cast<int>(img.height);
  out.rgba.resize(PNG_IMAGE_SIZE(img));
  bool ok = png_image_finish_read(&img, nullptr, out.rgba.data(), 0, nullptr) != 0;
  png_image_free(&img);
  return ok;
}

bool DecodeJpeg(const std::vector<uint8_t>& bytes, Picture& out) {
  if (bytes.size() < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8) return false;
  jpeg_decompress_struct cinfo;
  jpeg_error_mgr jerr;
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, bytes.data(), bytes.size());
  if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&cinfo);
  out.width = static_cast<int>(cinfo.output_width);
  out.height = static_cast<int>(cinfo.output_height);
  out.rgba.assign(static_cast<size_t>(out.width) * out.height * 4, 255);
  std::vector<uint8_t> row(static_cast<size_t>(out.width) * 3);
  while (cinfo.output_scanline < cinfo.output_height) {
    int y = static_cast<int>(cinfo.output_scanline);
    JSAMPROW r = row.data();
    jpeg_read_scanlines(&cinfo, &r, 1);
    for (int x = 0; x < out.width; ++x)
      for (int c = 0; c < 3; ++c) out.rgba[(static_cast<size_t>(y) * out.width + x) * 4 + c] = row[x * 3 + c];
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return true;
}

Picture LoadPicture(const std::string& rel) {
  Picture p;
  std::vector<uint8_t> bytes = ReadAll(fs::path(DataDir()) / rel);
  bool ok = rel.ends_with(".jpg") ? DecodeJpeg(bytes, p) : DecodePng(bytes, p);
  EXPECT_TRUE(ok) << rel << " does not decode";
  return p;
}

// Mean absolute difference of two equally sized regions (all four channels).
double RegionDifference(const Picture& a, int ax, int ay, const Picture& b, int bx, int by, int w, int h) {
  double sum = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint8_t* p = a.At(ax + x, ay + y);
      const uint8_t* q = b.At(bx + x, by + y);
      for (int c = 0; c < 4; ++c) sum += std::abs(p[c] * (c == 3 ? 1 : p[3] / 255.0) - q[c] * (c == 3 ? 1 : q[3] / 255.0));
    }
  return sum / (static_cast<double>(w) * h * 4);
}

int OpaquePixels(const Picture& p, int x0, int y0, int w, int h, int minAlpha = 128) {
  int n = 0;
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) n += p.Alpha(x, y) >= minAlpha;
  return n;
}

struct PictureCase {
  std::string path;
  int width, height;  // 0: any size up to the limit below
};

std::vector<PictureCase> PictureCases() {
  std::vector<PictureCase> v;
  for (int i = 0; i <= 13; ++i) v.push_back({"gfx/ani/" + std::to_string(i) + ".png", 1000, 800});
  v.push_back({"gfx/ani/blankmed.png", 200, 160});
  v.push_back({"gfx/ani/respinsmall.png", 1800, 1600});
  for (int i = 1; i <= 10; ++i) v.push_back({"gfx/borders/" + std::to_string(i) + ".png", 200, 160});
  for (int i = 2; i <= 5; ++i) v.push_back({"Gfx/Powers/" + std::to_string(i) + ".png", 72, 72});
  v.push_back({"Gfx/rahmen_innen.jpg", 1280, 768});
  v.push_back({"Gfx/punktetabelle.jpg", 1280, 768});
  v.push_back({"Gfx/punktetabelle2.jpg", 1280, 768});
  for (int i = 0; i <= 15; ++i) v.push_back({"Gfx/risiko/" + std::to_string(i) + ".png", 181, 807});
  v.push_back({"Gfx/risiko/risikoleiter.png", 181, 807});
  for (int i = 1; i <= 12; ++i) v.push_back({"Gfx/minigame/minigame" + std::to_string(i) + ".jpg", 1013, 500});
  v.push_back({"Gfx/overlay.png", 0, 0});
  v.push_back({"Gfx/maus.png", 0, 0});
  for (const char* n : {"particle_fire", "particle_flare", "particle_yellow", "particle_fire1", "particle_fire2"})
    v.push_back({std::string("Gfx/particle/") + n + ".png", 0, 0});
  v.push_back({"Gfx/bigwin.png", 0, 0});
  v.push_back({"Gfx/bigwin_window.png", 0, 0});
  v.push_back({"Gfx/bigwin_window2.png", 0, 0});
  v.push_back({"Gfx/highscore.png", 300, 300});
  v.push_back({"Gfx/titelscreen.png", 400, 200});
  return v;
}

TEST(DataFiles, EveryPictureIsPresentDecodesAndHasItsSize) {
  for (const PictureCase& c : PictureCases()) {
    SCOPED_TRACE(c.path);
    fs::path p = fs::path(DataDir()) / c.path;
    // the exact spelling, not a case-blind match
    ASSERT_TRUE(fs::is_regular_file(p)) << "missing";
    Picture pic = LoadPicture(c.path);
    if (c.width) {
      EXPECT_EQ(pic.width, c.width);
      EXPECT_EQ(pic.height, c.height);
    } else {
      EXPECT_GT(pic.width, 0);
      EXPECT_LE(pic.width, 1280);
      EXPECT_LE(pic.height, 768);
    }
    EXPECT_GT(OpaquePixels(pic, 0, 0, pic.width, pic.height, 40), 0) << "an empty picture";
  }
}

// The reels show frame 0 of a symbol sheet; the 25 frames are the win
// animation, which must move and come back to the rest picture.
TEST(DataFiles, SymbolSheetsAnimateAndLoopToTheirRestFrame) {
  for (int s = 0; s <= 13; ++s) {
    SCOPED_TRACE("symbol " + std::to_string(s));
    Picture sheet = LoadPicture("gfx/ani/" + std::to_string(s) + ".png");
    ASSERT_EQ(sheet.width, 1000);
    EXPECT_GT(OpaquePixels(sheet, 0, 0, 200, 160), 200 * 160 / 12) << "frame 0 shows too little";
    // the middle of the animation differs clearly from the rest picture
    EXPECT_GT(RegionDifference(sheet, 0, 0, sheet, 2 * 200, 2 * 160, 200, 160), 4.0);
    // the last frame is close to frame 0, so the one-second loop does not jump
    double endJump = RegionDifference(sheet, 4 * 200, 4 * 160, sheet, 0, 0, 200, 160);
    double midJump = RegionDifference(sheet, 2 * 200, 2 * 160, sheet, 0, 0, 200, 160);
    EXPECT_LT(endJump, midJump * 0.6);
    // every frame keeps its picture inside its own cell: the edge rows are clear
    for (int f = 0; f < 25; ++f) {
      int ox = (f % 5) * 200, oy = (f / 5) * 160;
      EXPECT_EQ(OpaquePixels(sheet, ox, oy, 200, 1, 200), 0) << "frame " << f << " touches its top edge";
    }
  }
}

TEST(DataFiles, SymbolsAtRestDifferFromEachOther) {
  std::vector<Picture> sheets;
  for (int s = 0; s <= 11; ++s) sheets.push_back(LoadPicture("gfx/ani/" + std::to_string(s) + ".png"));
  for (int a = 0; a < 12; ++a)
    for (int b = a + 1; b < 12; ++b)
      EXPECT_GT(RegionDifference(sheets[a], 0, 0, sheets[b], 0, 0, 200, 160), 8.0)
          << "symbols " << a << " and " << b << " look alike";
}

// The respin overlay is read as 70 windows of 200 x 480, frame f at
// ((f mod 9) x 200, (f div 9) x 160); every window must show the overlay.
TEST(DataFiles, RespinOverlayWindowsAllShowTheOverlayAndMove) {
  Picture sheet = LoadPicture("gfx/ani/respinsmall.png");
  ASSERT_EQ(sheet.width, 1800);
  ASSERT_EQ(sheet.height, 1600);
  double prevDiff = 0;
  for (int f = 0; f < 70; ++f) {
    int x = (f % 9) * 200, y = (f / 9) * 160;
    ASSERT_LE(y + 480, sheet.height) << "frame " << f;
    EXPECT_GT(OpaquePixels(sheet, x, y, 200, 480, 20), 200 * 480 / 2) << "frame " << f << " is mostly empty";
    if (f > 0) {
      int px = ((f - 1) % 9) * 200, py = ((f - 1) / 9) * 160;
      prevDiff = RegionDifference(sheet, px, py, sheet, x, y, 200, 480);
      EXPECT_GT(prevDiff, 0.5) << "frame " << f << " does not move";
    }
  }
}

struct LineColour {
  int r, g, b;
};

TEST(DataFiles, PaylineBordersAreHollowFramesInTheLineColours) {
  const LineColour colours[10] = {{198, 0, 12},  {0, 195, 202}, {200, 120, 0}, {33, 203, 0},  {100, 21, 210},
                                  {0, 88, 199},  {184, 0, 200}, {193, 198, 0}, {0, 204, 89}, {0, 198, 129}};
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE("border " + std::to_string(i + 1));
    Picture p = LoadPicture("gfx/borders/" + std::to_string(i + 1) + ".png");
    ASSERT_EQ(p.width, 200);
    EXPECT_EQ(OpaquePixels(p, 40, 40, 120, 80, 1), 0) << "the inside must stay transparent";
    // on the frame's right edge, half way down, the line's colour shows
    const uint8_t* px = p.At(200 - 7 - 2, 80);
    EXPECT_GT(px[3], 200);
    double dr = px[0] - colours[i].r, dg = px[1] - colours[i].g, db = px[2] - colours[i].b;
    EXPECT_LT(std::sqrt(dr * dr + dg * dg + db * db), 90.0);
  }
}

// Overlay N lights rung N of the ladder; rung 15 is at the top.
TEST(DataFiles, LadderOverlaysLightTheirOwnRungFromBottomToTop) {
  double prevY = 1e9;
  for (int step = 0; step <= 15; ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    Picture p = LoadPicture("Gfx/risiko/" + std::to_string(step) + ".png");
    double sumY = 0;
    int n = 0;
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x)
        if (p.Alpha(x, y) > 200) {
          sumY += y;
          ++n;
        }
    ASSERT_GT(n, 0);
    double cy = sumY / n;
    EXPECT_LT(cy, prevY);
    prevY = cy;
  }
}

// ---- fonts -------------------------------------------------------------------------

uint32_t Crc32(const uint8_t* d, size_t n) {
  uint32_t c = 0xFFFFFFFFu;
  for (size_t i = 0; i < n; ++i) {
    c ^= d[i];
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
  }
  return c ^ 0xFFFFFFFFu;
}

uint32_t U32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
int16_t I16(const uint8_t* p) { return static_cast<int16_t>(p[0] | (p[1] << 8)); }

struct FontGlyphEntry {
  int code, ox, oy, ow, oh, sx, sy, sw, sh;
};

struct ParsedFont {
  bool signature = false, ended = false, crcOk = true;
  std::vector<uint8_t> image;
  std::vector<FontGlyphEntry> glyphs;
  std::vector<std::array<int, 3>> kerning;
};

ParsedFont ParseFont(const std::vector<uint8_t>& f) {
  ParsedFont out;
  static const uint8_t sig[8] = {0x54, 0x83, 0x7C, 0x31, 0x2E, 0x34, 0x30, 0x7C};
  out.signature = f.size() >= 8 && std::equal(sig, sig + 8, f.begin());
  size_t pos = 8;
  while (out.signature && pos + 8 <= f.size()) {
    uint32_t size = U32(&f[pos]), crc = U32(&f[pos + 4]);
    if (size < 4 || pos + 8 + size > f.size()) break;
    const uint8_t* data = &f[pos + 8];
    if (Crc32(data, size) != crc) {
      out.crcOk = false;
      break;
    }
    uint32_t type = U32(data);
    const uint8_t* body = data + 4;
    size_t bodyLen = size - 4;
    if (type == 0) {
      out.ended = true;
      break;
    }
    if (type == 1) out.image.assign(body, body + bodyLen);
    if (type == 2 && bodyLen >= 4) {
      uint32_t n = U32(body);
      EXPECT_EQ(4 + n * 18, bodyLen);
      for (uint32_t i = 0; i < n && 4 + (i + 1) * 18 <= bodyLen; ++i) {
        const uint8_t* e = body + 4 + i * 18;
        out.glyphs.push_back({e[0] | (e[1] << 8), I16(e + 2), I16(e + 4), I16(e + 6), I16(e + 8), I16(e + 10),
                              I16(e + 12), I16(e + 14), I16(e + 16)});
      }
    }
    if (type == 3 && bodyLen >= 4) {
      uint32_t n = U32(body);
      EXPECT_EQ(4 + n * 6, bodyLen);
      for (uint32_t i = 0; i < n && 4 + (i + 1) * 6 <= bodyLen; ++i) {
        const uint8_t* e = body + 4 + i * 6;
        out.kerning.push_back({e[0] | (e[1] << 8), e[2] | (e[3] << 8), I16(e + 4)});
      }
    }
    pos += 8 + size;
  }
  return out;
}

struct FontCase {
  std::string path;
  int minLineHeight, maxLineHeight;
};

TEST(DataFiles, FontsHaveValidChunksAndCoverTheGamesCharacters) {
  const FontCase cases[] = {
      {"Gfx/Font/tahoma.tf", 16, 24}, {"Gfx/Font/tahoma64.tf", 64, 84}, {"Gfx/Font/zorvane40.tf", 40, 56}};
  // Every Windows-1252 character from 32 to 255 the code page defines.
  std::vector<int> wanted;
  for (int c = 32; c <= 255; ++c)
    if (c != 0x7F && c != 0x81 && c != 0x8D && c != 0x8F && c != 0x90 && c != 0x9D) wanted.push_back(c);
  for (const FontCase& fc : cases) {
    SCOPED_TRACE(fc.path);
    ParsedFont font = ParseFont(ReadAll(fs::path(DataDir()) / fc.path));
    ASSERT_TRUE(font.signature);
    EXPECT_TRUE(font.crcOk);
    EXPECT_TRUE(font.ended) << "no end chunk";
    Picture sheet;
    ASSERT_TRUE(DecodePng(font.image, sheet)) << "glyph picture does not decode";
    std::vector<const FontGlyphEntry*> byCode(256, nullptr);
    for (const FontGlyphEntry& g : font.glyphs) {
      ASSERT_LE(g.code, 255);
      byCode[g.code] = &g;
      EXPECT_GE(g.sx, 0);
      EXPECT_GE(g.sy, 0);
      EXPECT_LE(g.sx + g.sw, sheet.width) << "glyph " << g.code;
      EXPECT_LE(g.sy + g.sh, sheet.height) << "glyph " << g.code;
      EXPECT_GT(g.ow, 0) << "glyph " << g.code << " has no advance";
    }
    for (int c : wanted) EXPECT_NE(byCode[c], nullptr) << "no glyph for " << c;
    ASSERT_NE(byCode[' '], nullptr);
    int line = byCode[' ']->oh;
    EXPECT_GE(line, fc.minLineHeight);
    EXPECT_LE(line, fc.maxLineHeight);
    for (const FontGlyphEntry& g : font.glyphs) EXPECT_EQ(g.oh, line) << "glyph " << g.code;
    // letters sit inside the line box and draw something
    for (int c : {0x41 /* A */, 0x67 /* g */, 0x57 /* W */, 0xE4 /* a umlaut */, 0xDF /* sharp s */, 0x30 /* 0 */}) {
      const FontGlyphEntry* g = byCode[c];
      ASSERT_NE(g, nullptr);
      EXPECT_GT(g->sw * g->sh, 0);
      // the letter with its outline; the soft shadow may reach further
      int top = g->sh, bottom = -1;
      for (int y = 0; y < g->sh; ++y)
        if (OpaquePixels(sheet, g->sx, g->sy + y, g->sw, 1, 128) > 0) {
          top = std::min(top, y);
          bottom = y;
        }
      ASSERT_GE(bottom, 0) << c << " draws nothing";
      EXPECT_GE(g->oy + top, -4) << c;
      EXPECT_LE(g->oy + bottom + 1, line + 4) << c;
    }
    // the face's kerning comes along, e.g. the tight pair A V
    bool av = false;
    for (auto& k : font.kerning) av |= (k[0] == 'A' && k[1] == 'V' && k[2] < 0);
    EXPECT_TRUE(av);
  }
}

// Width of a one-line text as the game measures it: advances plus kerning.
double TextWidth(const ParsedFont& font, const std::string& cp1252, double size) {
  std::vector<const FontGlyphEntry*> byCode(256, nullptr);
  for (const FontGlyphEntry& g : font.glyphs) byCode[g.code] = &g;
  double w = 0;
  for (size_t i = 0; i < cp1252.size(); ++i) {
    int c = static_cast<uint8_t>(cp1252[i]);
    if (!byCode[c]) continue;
    w += byCode[c]->ow;
    int next = i + 1 < cp1252.size() ? static_cast<uint8_t>(cp1252[i + 1]) : 0;
    for (auto& k : font.kerning)
      if (k[0] == c && k[1] == next) {
        w += k[2];
        break;
      }
  }
  return w * size;
}

// The longest texts the game draws at fixed places must stay on the screen
// (or on the 400-pixel title picture).
TEST(DataFiles, LongTextsFitWhereTheGameDrawsThem) {
  struct Case {
    std::string font, text;
    double x, size, right;
  };
  const Case cases[] = {
      {"tahoma64", "3+ Scatter gives Freegames", 256, 1.0, 1280},
      {"tahoma64", "You can play with extra Wild", 256, 1.0, 1280},
      {"tahoma64", "30 von 30 - Free Games:", 384, 1.0, 1280},
      {"tahoma64", "30 von 30 - Freispiele:", 384, 1.0, 1280},
      {"tahoma64", "zu wenig Spielpunkte zum spielen!", 192, 1.0, 1280},
      {"tahoma64", "Zorvane", 110, 1.0, 400},
      {"tahoma64", "Highscore", 426 + 50, 0.7, 426 + 300},
      {"tahoma64", "9999.99", 576, 1.0, 1280},
      {"tahoma", "Punktespeicher:", 102, 1.0, 254},
      {"tahoma", "Zeit:4.9 Sek.", 1004, 0.6, 1108},
      {"tahoma", "Enter Your Name:", 426 + 80, 1.0, 426 + 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ParsedFont font = ParseFont(ReadAll(fs::path(DataDir()) / ("Gfx/Font/" + c.font + ".tf")));
    EXPECT_LE(c.x + TextWidth(font, c.text, c.size), c.right);
  }
}

// Where a text's visible pixels land as the game draws it: left-aligned at x,
// vertically aligned by ay (0 top, 0.5 centre) on y, with kerning. Pixels
// fainter than minAlpha (the outer edge of the soft shadow) do not count.
struct Extent {
  double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
};

// Calls visit(x, y) with the top left corner of each visible pixel (drawn
// size x size).
template <class Visit>
void ForEachTextPixel(const ParsedFont& font, const Picture& sheet, const std::string& text, double x, double y,
                      double size, double ay, int minAlpha, Visit visit) {
  std::vector<const FontGlyphEntry*> byCode(256, nullptr);
  for (const FontGlyphEntry& g : font.glyphs) byCode[g.code] = &g;
  double top = y + std::round(-ay * byCode[' ']->oh * size), pen = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const FontGlyphEntry* g = byCode[static_cast<uint8_t>(text[i])];
    if (!g) continue;
    for (int py = 0; py < g->sh; ++py)
      for (int px = 0; px < g->sw; ++px)
        if (sheet.Alpha(g->sx + px, g->sy + py) >= minAlpha)
          visit(x + pen + (g->ox + px) * size, top + (g->oy + py) * size);
    pen += g->ow * size;
    int next = i + 1 < text.size() ? static_cast<uint8_t>(text[i + 1]) : 0;
    for (auto& k : font.kerning)
      if (k[0] == g->code && k[1] == next) pen += k[2] * size;
  }
}

Extent TextExtent(const ParsedFont& font, const Picture& sheet, const std::string& text, double x, double y,
                  double size, double ay, int minAlpha = 64) {
  Extent e;
  ForEachTextPixel(font, sheet, text, x, y, size, ay, minAlpha, [&](double gx, double gy) {
    e.x0 = std::min(e.x0, gx);
    e.y0 = std::min(e.y0, gy);
    e.x1 = std::max(e.x1, gx + size);
    e.y1 = std::max(e.y1, gy + size);
  });
  return e;
}

struct LoadedFont {
  ParsedFont font;
  Picture sheet;
};

LoadedFont LoadFont(const std::string& name) {
  LoadedFont f;
  f.font = ParseFont(ReadAll(fs::path(DataDir()) / ("Gfx/Font/" + name + ".tf")));
  EXPECT_TRUE(DecodePng(f.font.image, f.sheet));
  return f;
}

// The extent lies inside the box, at least `margin` pixels from each side.
void ExpectInside(const Extent& e, const zv::assetgen::TextBox& b, double margin) {
  EXPECT_GE(e.x0, b.x + margin);
  EXPECT_LE(e.x1, b.Right() - margin);
  EXPECT_GE(e.y0, b.y + margin);
  EXPECT_LE(e.y1, b.Bottom() - margin);
}

// The time over the ladder, in font 7 at size 0.6 from (LadderX + 4,
// LadderY + 5), centred on y; the ladder picture is drawn at 108 x 484.
TEST(TextFit, LadderTimeSitsOnItsPlate) {
  LoadedFont small = LoadFont("tahoma");
  Picture ladder = LoadPicture("Gfx/risiko/risikoleiter.png");
  const double sx = 181.0 / 108, sy = 807.0 / 484;
  for (const char* text : {"Zeit:5.0 Sek.", "Zeit:0.0 Sek."}) {
    SCOPED_TRACE(text);
    Extent screen = TextExtent(small.font, small.sheet, text, 4, 5, 0.6, 0.5);
    Extent pic{screen.x0 * sx, screen.y0 * sy, screen.x1 * sx, screen.y1 * sy};
    // the plate's top is the picture's edge: no margin there
    zv::assetgen::TextBox plate = zv::assetgen::kLadderTimePlate;
    EXPECT_GE(pic.y0, 0.0);
    EXPECT_GE(pic.x0, plate.x + 2);
    EXPECT_LE(pic.x1, plate.Right() - 2);
    EXPECT_LE(pic.y1, plate.Bottom() - 2);
    // and the picture really has the dark plate under the whole text
    for (int y = static_cast<int>(pic.y0); y < static_cast<int>(std::ceil(pic.y1)); ++y)
      for (int x = static_cast<int>(pic.x0); x < static_cast<int>(std::ceil(pic.x1)); ++x) {
        const uint8_t* p = ladder.At(x, y);
        ASSERT_GE(p[3], 200) << x << "," << y;
        ASSERT_LT(p[0] + p[1] + p[2], 3 * 70) << x << "," << y;
      }
  }
}

// Level, date and time in font 7 at size 0.8, centred on their rows.
TEST(TextFit, LevelDateAndTimeSitInTheHudBox) {
  LoadedFont small = LoadFont("tahoma");
  const struct {
    const char* text;
    double y;
  } rows[] = {{"Level: 5", 599}, {"Level: 1", 599}, {"2088/12/28", 614}, {"23:58:58", 629}, {"00:00:00", 629}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.text);
    ExpectInside(TextExtent(small.font, small.sheet, r.text, 1164, r.y, 0.8, 0.5), zv::assetgen::kHudLevelBox, 4);
  }
}

// The paytable's pays at the largest bet (level 21 of 10 lines, 2.10) in
// font 8. Its vertical alignment is centred, or top after a floating text
// has been shown: both must fit.
TEST(TextFit, PaytableAmountsAtTheLargestBetSitInTheirGroups) {
  LoadedFont font = LoadFont("tahoma");
  using zv::assetgen::TextBox;
  const struct {
    double x, y;
    const char* prefix;
    int k;
    const TextBox& box;
  } rows[] = {
      {652, 330, "3 x ", 1, zv::assetgen::kPayLowSymbols},     {652, 345, "4 x ", 4, zv::assetgen::kPayLowSymbols},
      {652, 360, "5 x ", 20, zv::assetgen::kPayLowSymbols},    {729, 514, "3 x ", 3, zv::assetgen::kPayTopSymbols},
      {729, 529, "4 x ", 12, zv::assetgen::kPayTopSymbols},    {729, 545, "5 x ", 60, zv::assetgen::kPayTopSymbols},
      {960, 414, "3 x ", 2, zv::assetgen::kPayMiddleSymbols},  {960, 430, "4 x ", 8, zv::assetgen::kPayMiddleSymbols},
      {960, 445, "5 x ", 40, zv::assetgen::kPayMiddleSymbols}, {1011, 238, "2 x ", 2, zv::assetgen::kPayScatter},
      {1011, 253, "3 x ", 20, zv::assetgen::kPayScatter},      {1011, 268, "4 x ", 80, zv::assetgen::kPayScatter},
      {1011, 284, "5 x ", 400, zv::assetgen::kPayScatter},
  };
  const int bet = 21 * 10;
  for (const auto& r : rows) {
    char text[64];
    std::snprintf(text, sizeof text, "%s%.2f P", r.prefix, static_cast<float>(bet) / 2 * r.k / 100);
    SCOPED_TRACE(text);
    for (double ay : {0.5, 0.0}) ExpectInside(TextExtent(font.font, font.sheet, text, r.x, r.y, 1.0, ay), r.box, 6);
  }
}

// The title screen's texts as the game writes them on the 400 x 200 picture,
// centred on y: "Zorvane" in font 11 at (110, 80) and the hint in font 7 at
// (170, 180). No pixel of them, outline included, may touch the planet or
// its halo.
TEST(TextFit, TitleTextsStayClearOfThePlanet) {
  const struct {
    const char* font;
    const char* text;
    double x, y, size;
  } texts[] = {{"tahoma64", "Zorvane", 110, 80, 1.0}, {"tahoma", "ESC - SKIP", 170, 180, 0.7}};
  const zv::assetgen::Disc& planet = zv::assetgen::kTitlePlanet;
  const double reach = planet.r * (1 + zv::assetgen::kPlanetHaloWidth), gap = 2;
  for (const auto& t : texts) {
    SCOPED_TRACE(t.text);
    LoadedFont font = LoadFont(t.font);
    double nearest = 1e9;
    ForEachTextPixel(font.font, font.sheet, t.text, t.x, t.y, t.size, 0.5, 64, [&](double x, double y) {
      // the pixel's corner nearest to the centre
      double dx = std::max({planet.cx - (x + t.size), x - planet.cx, 0.0});
      double dy = std::max({planet.cy - (y + t.size), y - planet.cy, 0.0});
      nearest = std::min(nearest, std::hypot(dx, dy));
    });
    EXPECT_GE(nearest, reach + gap);
  }
}

// ---- sounds ------------------------------------------------------------------------

struct Sound {
  int rate = 0, channels = 0;
  std::vector<float> mono;  // channels averaged
  double peak = 0, rms = 0;
  std::vector<float> left, right;
};

bool DecodeOgg(const std::string& rel, Sound& out) {
  OggVorbis_File vf;
  std::string path = (fs::path(DataDir()) / rel).string();
  if (ov_fopen(path.c_str(), &vf) != 0) return false;
  vorbis_info* vi = ov_info(&vf, -1);
  out.rate = static_cast<int>(vi->rate);
  out.channels = vi->channels;
  float** pcm;
  int section;
  long n;
  while ((n = ov_read_float(&vf, &pcm, 4096, &section)) > 0) {
    for (long i = 0; i < n; ++i) {
      float l = pcm[0][i], r = out.channels > 1 ? pcm[1][i] : l;
      out.left.push_back(l);
      out.right.push_back(r);
      out.mono.push_back(0.5f * (l + r));
      out.peak = std::max(out.peak, static_cast<double>(std::max(std::abs(l), std::abs(r))));
      out.rms += 0.5 * (l * l + r * r);
    }
  }
  ov_clear(&vf);
  if (out.mono.empty()) return false;
  out.rms = std::sqrt(out.rms / out.mono.size());
  return n == 0;
}

struct SoundCase {
  std::string path;
  double minSeconds, maxSeconds;
  bool loop;
  bool music;
};

TEST(DataFiles, SoundsDecodeAtCdRateWithSensibleLengthsAndLevels) {
  std::vector<SoundCase> cases = {
      {"Sound/intro.ogg", 10, 20, false, true},      {"Sound/back011.ogg", 3.0, 4.5, false, true},
      {"Sound/back012.ogg", 3.0, 4.5, false, true},  {"Sound/back02.ogg", 6, 40, true, true},
      {"Sound/backmini.ogg", 4, 40, true, true},     {"Sound/Planet.ogg", 0.3, 3, false, false},
      {"Sound/Planet2.ogg", 0.3, 3, false, false},   {"Sound/Trommel3.ogg", 0.3, 3, false, false},
      {"Sound/Trommel4.ogg", 0.3, 3, false, false},  {"Sound/klick.ogg", 0.01, 0.5, false, false},
      {"Sound/ExtraWalze.ogg", 0.5, 4, true, false},
  };
  for (int k = 1; k <= 4; ++k) cases.push_back({"Sound/Leiter" + std::to_string(k) + ".ogg", 0.05, 0.6, false, false});
  for (int k = 1; k <= 10; ++k) {
    char name[64];
    std::snprintf(name, sizeof name, "Sound/Gewinn%02d.ogg", k);
    cases.push_back({name, 0.3, 2.5, false, false});
  }
  double musicMin = 1, musicMax = 0;
  for (const SoundCase& c : cases) {
    SCOPED_TRACE(c.path);
    ASSERT_TRUE(fs::is_regular_file(fs::path(DataDir()) / c.path)) << "missing";
    Sound s;
    ASSERT_TRUE(DecodeOgg(c.path, s)) << "does not decode";
    EXPECT_EQ(s.rate, 44100);
    double secs = static_cast<double>(s.mono.size()) / s.rate;
    EXPECT_GE(secs, c.minSeconds);
    EXPECT_LE(secs, c.maxSeconds);
    EXPECT_LE(s.peak, 1.0) << "clips";
    EXPECT_GT(s.rms, 0.01) << "nearly silent";
    if (c.music) {
      musicMin = std::min(musicMin, s.rms);
      musicMax = std::max(musicMax, s.rms);
    }
    size_t n = s.mono.size();
    // typical step between neighbouring samples, for judging the seams
    double step = 0;
    for (size_t i = 1; i < n; ++i) step += std::abs(s.mono[i] - s.mono[i - 1]);
    step /= (n - 1);
    if (c.loop) {
      // the end runs into the start without a click
      for (const std::vector<float>* ch : {&s.left, &s.right})
        EXPECT_LT(std::abs(ch->back() - ch->front()), std::max(8 * step, 0.02));
    } else {
      // one-shots start and end in silence
      EXPECT_LT(std::abs(s.mono.front()), 0.02);
      EXPECT_LT(std::abs(s.mono.back()), 0.02);
    }
  }
  // the music tracks are balanced against each other (within 6 dB)
  EXPECT_LT(musicMax / musicMin, 2.0);
}

// The strongest pitch of a stretch of sound, scanned in quarter-tone steps.
double DominantHz(const std::vector<float>& x, size_t from, size_t to, int rate) {
  double best = 0, bestHz = 0;
  for (double midi = 48; midi <= 108; midi += 0.5) {
    double hz = 440.0 * std::pow(2.0, (midi - 69) / 12.0), re = 0, im = 0;
    for (size_t i = from; i < to; ++i) {
      double w = 0.5 - 0.5 * std::cos(2 * M_PI * (i - from) / (to - from));
      re += x[i] * w * std::cos(2 * M_PI * hz * i / rate);
      im += x[i] * w * std::sin(2 * M_PI * hz * i / rate);
    }
    double m = re * re + im * im;
    if (m > best) {
      best = m;
      bestHz = hz;
    }
  }
  return bestHz;
}

TEST(DataFiles, WinSoundsRiseInPitch) {
  double prev = 0;
  for (int k = 1; k <= 10; ++k) {
    char name[64];
    std::snprintf(name, sizeof name, "Sound/Gewinn%02d.ogg", k);
    Sound s;
    ASSERT_TRUE(DecodeOgg(name, s));
    size_t from = static_cast<size_t>(0.15 * s.rate), to = std::min(s.mono.size(), from + s.rate / 5);
    double hz = DominantHz(s.mono, from, to, s.rate);
    EXPECT_GT(hz, prev) << name;
    prev = hz;
  }
}

// ---- video -------------------------------------------------------------------------

// The intro file opened with the decoders the game uses; its pictures come
// out in display order.
class IntroFile {
 public:
  IntroFile() {
    std::string path = (fs::path(DataDir()) / "Intro.mpg").string();
    if (!fs::is_regular_file(path) || avformat_open_input(&fmt_, path.c_str(), nullptr, nullptr) != 0) return;
    if (avformat_find_stream_info(fmt_, nullptr) < 0) return;
    stream_ = av_find_best_stream(fmt_, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (stream_ < 0) return;
    par_ = fmt_->streams[stream_]->codecpar;
    const AVCodec* dec = avcodec_find_decoder(par_->codec_id);
    ctx_ = avcodec_alloc_context3(dec);
    avcodec_parameters_to_context(ctx_, par_);
    if (avcodec_open2(ctx_, dec, nullptr) != 0) par_ = nullptr;
  }
  ~IntroFile() {
    avcodec_free_context(&ctx_);
    avformat_close_input(&fmt_);
  }
  IntroFile(const IntroFile&) = delete;
  IntroFile& operator=(const IntroFile&) = delete;

  // null when the file is missing or holds no decodable video
  const AVCodecParameters* Parameters() const { return par_; }

  template <class Each>
  void ForEachPicture(Each each) {
    AVPacket* pkt = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    while (av_read_frame(fmt_, pkt) >= 0) {
      if (pkt->stream_index == stream_ && avcodec_send_packet(ctx_, pkt) >= 0)
        while (avcodec_receive_frame(ctx_, frame) >= 0) each(*frame);
      av_packet_unref(pkt);
    }
    avcodec_send_packet(ctx_, nullptr);
    while (avcodec_receive_frame(ctx_, frame) >= 0) each(*frame);
    av_frame_free(&frame);
    av_packet_free(&pkt);
  }

 private:
  AVFormatContext* fmt_ = nullptr;
  AVCodecContext* ctx_ = nullptr;
  const AVCodecParameters* par_ = nullptr;
  int stream_ = -1;
};

TEST(DataFiles, IntroIsAnEightSecondMpeg1Video) {
  IntroFile intro;
  const AVCodecParameters* par = intro.Parameters();
  ASSERT_NE(par, nullptr);
  EXPECT_EQ(par->codec_id, AV_CODEC_ID_MPEG1VIDEO);
  EXPECT_EQ(par->width, 640);
  EXPECT_EQ(par->height, 384);
  int frames = 0;
  intro.ForEachPicture([&](const AVFrame&) { ++frames; });
  EXPECT_EQ(frames, 200);  // 8 s at 25 frames a second
}

double Psnr(double squaredErrors, size_t samples) {
  return squaredErrors > 0 ? 10 * std::log10(255.0 * 255.0 * samples / squaredErrors) : 99.0;
}

// Squared differences between two planes of w x h 8-bit samples.
double SquaredErrors(const uint8_t* a, int aStride, const uint8_t* b, int bStride, int w, int h) {
  double sum = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      double d = static_cast<double>(a[y * aStride + x]) - b[y * bStride + x];
      sum += d * d;
    }
  return sum;
}

// Block artefacts around the title lettering and on the gradients came from a
// starved encoder. Each decoded frame is compared with the picture it was made
// from in the form MPEG-1 carries it (4:2:0, converted by the scaler, all
// three planes). A frame turned back into RGB also carries the loss of the
// halved colour resolution, which no encoder setting changes; that figure is
// logged only.
TEST(DataFiles, EveryIntroFrameDecodesCloseToItsPicture) {
  IntroFile intro;
  ASSERT_NE(intro.Parameters(), nullptr);
  const std::vector<zv::assetgen::Image> pictures = zv::assetgen::IntroPictures();
  const int w = pictures.front().width, h = pictures.front().height;
  const int flags = SWS_BICUBIC | SWS_ACCURATE_RND | SWS_BITEXACT;
  SwsContext* toYuv = sws_getContext(w, h, AV_PIX_FMT_RGBA, w, h, AV_PIX_FMT_YUV420P, flags, nullptr, nullptr, nullptr);
  SwsContext* toRgba = sws_getContext(w, h, AV_PIX_FMT_YUV420P, w, h, AV_PIX_FMT_RGBA, flags, nullptr, nullptr, nullptr);
  ASSERT_TRUE(toYuv && toRgba);
  AVFrame* source = av_frame_alloc();
  source->format = AV_PIX_FMT_YUV420P;
  source->width = w;
  source->height = h;
  ASSERT_GE(av_frame_get_buffer(source, 0), 0);
  std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
  size_t f = 0;
  struct Figure {
    double worst = 99, sum = 0;
    size_t worstFrame = 0;
    void Add(double db, size_t frame) {
      sum += db;
      if (db < worst) {
        worst = db;
        worstFrame = frame;
      }
    }
  } planes, rgb;
  intro.ForEachPicture([&](const AVFrame& frame) {
    ASSERT_LT(f, pictures.size());
    ASSERT_EQ(frame.width, w);
    ASSERT_EQ(frame.height, h);
    const uint8_t* src[1] = {pictures[f].rgba.data()};
    const int srcStride[1] = {w * 4};
    sws_scale(toYuv, src, srcStride, 0, h, source->data, source->linesize);
    double errors = 0;
    for (int p = 0; p < 3; ++p)
      errors += SquaredErrors(frame.data[p], frame.linesize[p], source->data[p], source->linesize[p], p ? w / 2 : w,
                              p ? h / 2 : h);
    double db = Psnr(errors, static_cast<size_t>(w) * h * 3 / 2);
    EXPECT_GE(db, 38.0) << "frame " << f;
    planes.Add(db, f);
    uint8_t* dst[1] = {rgba.data()};
    sws_scale(toRgba, frame.data, frame.linesize, 0, h, dst, srcStride);
    // red, green and blue of each pixel; the alpha bytes are 255 on both sides
    rgb.Add(Psnr(SquaredErrors(rgba.data(), w * 4, pictures[f].rgba.data(), w * 4, w * 4, h),
                 static_cast<size_t>(w) * h * 3),
            f);
    ++f;
  });
  av_frame_free(&source);
  sws_freeContext(toYuv);
  sws_freeContext(toRgba);
  EXPECT_EQ(f, pictures.size());
  if (f == 0) return;
  std::printf("intro PSNR over %zu frames: 4:2:0 planes worst %.2f dB (frame %zu), mean %.2f dB; "
              "back in RGB worst %.2f dB (frame %zu), mean %.2f dB\n",
              f, planes.worst, planes.worstFrame, planes.sum / f, rgb.worst, rgb.worstFrame, rgb.sum / f);
}

}  // namespace

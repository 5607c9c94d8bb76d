// Review pictures: the generated art composed the way the game lays it out,
// with stand-in texts and buttons, so the layout can be judged at a glance.
#include <cstdio>
#include <string>

#include "tools/assetgen/assetgen.h"
#include "tools/assetgen/draw.h"
#include "tools/assetgen/fonts.h"

namespace zv::assetgen {

namespace {

// Composes one 1280 x 768 mock screen from a map of finished pictures, picked by a variant number.
// MockScreen is the entry point: it pastes pictures with Put, writes with GameText and lays Button
// boxes over them. Later calls cover earlier ones, so the order of the calls is the stacking
// order. Variant 1 is a page of its own and returns early; the other variants share the reel grid
// and the HUD texts and differ in what lies between and on top.
void Put(cairo_t* cr, const std::map<std::string, Image>& pics, const std::string& name, double x, double y,
         double w = -1, double h = -1, double sx = 0, double sy = 0, double sw = -1, double sh = -1) {
  auto it = pics.find(name);
  // A name that is not in the map draws nothing, so a partial set of pictures still gives a usable
  // mock.
  if (it == pics.end()) return;
  const Image& img = it->second;
  // Negative sizes mean "not given". The source size falls back to the whole picture first and the
  // target size then to the source size, so this order matters: with neither given, the scale is
  // 1.
  if (sw < 0) sw = img.width;
  if (sh < 0) sh = img.height;
  if (w < 0) w = sw;
  if (h < 0) h = sh;
  cairo_surface_t* s = SurfaceFromImage(img);
  cairo_save(cr);
  // The clip is set before the scaling, in screen units. Without it the neighbouring cells of a
  // sheet would show around the target rectangle.
  cairo_rectangle(cr, x, y, w, h);
  cairo_clip(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, w / sw, h / sh);
  // The offset counts in source pixels because the scale is already in force. With sx 400 and sy
  // 320, the sheet's pixel (400, 320) lands on (x, y).
  cairo_set_source_surface(cr, s, -sx, -sy);
  cairo_paint(cr);
  cairo_restore(cr);
  cairo_surface_destroy(s);
}

// Text as the game draws it: the bitmap font's glyphs, tinted, aligned
// left (or by alignX) and centred vertically on y.
void GameText(cairo_t* cr, double x, double y, const std::string& utf8, double px, Rgb c = Hex(0xffffff),
              double alignX = 0) {
  // Both fonts load once, on the first call, and stay alive, so the glyph pointers taken below
  // remain valid.
  static const BitmapFont small = GameFont("Gfx/Font/tahoma.tf");
  static const BitmapFont large = GameFont("Gfx/Font/tahoma64.tf");
  const BitmapFont& font = px >= 40 ? large : small;
  // Scale from the font's nominal height: px 16 gives 1 with the small font, and 64 * 0.7 = 44.8
  // gives 0.7 with the large one.
  double size = px / (px >= 40 ? 64.0 : 16.0);
  // the texts here are ASCII or Latin-1, which equals Windows-1252 there
  std::vector<int> codes;
  for (size_t i = 0; i < utf8.size(); ++i) {
    unsigned char b = utf8[i];
    // Joins a two-byte UTF-8 sequence into one code: C3 BC becomes (3 << 6) | 0x3C = 252, the u
    // umlaut. Longer sequences are not handled.
    if (b >= 0xC0 && i + 1 < utf8.size()) codes.push_back(((b & 0x1F) << 6) | (utf8[++i] & 0x3F));
    else codes.push_back(b);
  }
  std::vector<const FontGlyph*> byCode(256, nullptr);
  // Lookup by character code. The table has 256 slots, so glyph codes must stay below that.
  for (const FontGlyph& g : font.glyphs) byCode[g.code] = &g;
  double width = 0;
  // Characters without a glyph add no width here and are skipped again when drawing, so alignment
  // and drawn text agree.
  for (int code : codes)
    if (code < 256 && byCode[code]) width += byCode[code]->outlayWidth * size;
  double line = byCode[' '] ? byCode[' ']->outlayHeight * size : px;
  double penX = x - alignX * width, top = y - line / 2;
  // tint: the white glyph sheet multiplied by the colour, as quads do
  Image tinted = font.atlas;
  for (size_t i = 0; i < tinted.rgba.size(); i += 4) {
    tinted.rgba[i] = static_cast<uint8_t>(tinted.rgba[i] * c.r);
    tinted.rgba[i + 1] = static_cast<uint8_t>(tinted.rgba[i + 1] * c.g);
    tinted.rgba[i + 2] = static_cast<uint8_t>(tinted.rgba[i + 2] * c.b);
  }
  cairo_surface_t* sheet = SurfaceFromImage(tinted);
  for (int code : codes) {
    const FontGlyph* g = code < 256 ? byCode[code] : nullptr;
    if (!g) continue;
    // A glyph with no picture, such as a blank, draws nothing but still moves the pen below.
    if (g->srcWidth > 0) {
      cairo_save(cr);
      cairo_translate(cr, penX + g->outlayX * size, top + g->outlayY * size);
      cairo_scale(cr, size, size);
      cairo_rectangle(cr, 0, 0, g->srcWidth, g->srcHeight);
      cairo_clip(cr);
      cairo_set_source_surface(cr, sheet, -g->srcX, -g->srcY);
      cairo_paint(cr);
      cairo_restore(cr);
    }
    penX += g->outlayWidth * size;
  }
  cairo_surface_destroy(sheet);
}

void Button(cairo_t* cr, double x, double y, double w, double h, const std::string& label) {
  RoundedRect(cr, x, y, w, h, 6);
  SetColor(cr, Hex(0x203080), 0.9);
  cairo_fill_preserve(cr);
  SetColor(cr, Hex(0x9fd0ff));
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  GameText(cr, x + w / 2, y + h / 2, label, 16, Hex(0xffffff), 0.5);
}

}  // namespace

Image MockScreen(const std::map<std::string, Image>& pics, int variant) {
  Canvas c(1280, 768);
  cairo_t* cr = c.cr();
  if (variant == 1) {
    Put(cr, pics, "Gfx/punktetabelle.jpg", 0, 0);
    const double col[13][2] = {{652, 330}, {652, 345}, {652, 360}, {729, 514}, {729, 529}, {729, 545}, {960, 414},
                               {960, 430}, {960, 445}, {1011, 238}, {1011, 253}, {1011, 268}, {1011, 284}};
    // the pays at the largest bet (2.10), the widest texts the page shows
    const int k[13] = {1, 4, 20, 3, 12, 60, 2, 8, 40, 2, 20, 80, 400};
    const char* prefix[13] = {"3 x ", "4 x ", "5 x ", "3 x ", "4 x ", "5 x ", "3 x ", "4 x ", "5 x ",
                              "2 x ", "3 x ", "4 x ", "5 x "};
    for (int i = 0; i < 13; ++i) {
      char txt[32];
      // The bet is held in hundredths: 210 / 2.0 * 400 / 100 gives "5 x 420.00 P", the widest
      // entry.
      std::snprintf(txt, sizeof txt, "%s%.2f P", prefix[i], 210 / 2.0 * k[i] / 100);
      GameText(cr, col[i][0], col[i][1], txt, 16);
    }
    GameText(cr, 38, 629, "2026/12/18", 16);
    GameText(cr, 38, 645, "20:30:00", 16);
    GameText(cr, 512, 38, "Zorvane", 64);
    Button(cr, 80, 670, 150, 60, "Back");
    return c.ToImage();
  }
  Put(cr, pics, "Gfx/rahmen_innen.jpg", 0, 0);
  // Indexed by reel first, then row; the numbers are picture file names.
  static const int grid[5][3] = {{7, 10, 3}, {11, 10, 0}, {5, 4, 8}, {9, 6, 1}, {2, 11, 7}};
  for (int r = 0; r < 5; ++r)
    for (int k = 0; k < 3; ++k) {
      char name[32];
      std::snprintf(name, sizeof name, "gfx/ani/%d.png", grid[r][k]);
      Put(cr, pics, name, 118 + r * 200, 145 + k * 160, 200, 160, 0, 0, 200, 160);
    }
  if (variant == 0) {
    for (int r = 0; r < 3; ++r) Put(cr, pics, "gfx/borders/2.png", 118 + r * 200, 305);
    Put(cr, pics, "gfx/ani/10.png", 118, 305, 200, 160, 400, 320, 200, 160);
    // The ladder and its lit rung have the same picture size, so the same target rectangle puts
    // the rung exactly in place.
    Put(cr, pics, "Gfx/risiko/risikoleiter.png", 1000, 140, 108, 484);
    Put(cr, pics, "Gfx/risiko/7.png", 1000, 140, 108, 484);
    GameText(cr, 1004, 145, "Zeit:4.9 Sek.", 16 * 0.6);
    Put(cr, pics, "Gfx/Powers/2.png", 1132, 280);
    Put(cr, pics, "Gfx/Powers/4.png", 1132, 364);
    Put(cr, pics, "Gfx/Powers/5.png", 1132, 445);
  } else {
    Put(cr, pics, "gfx/ani/respinsmall.png", 718, 145, 200, 480, 400, 320, 200, 480);
    Put(cr, pics, "gfx/ani/respinsmall.png", 918, 145, 200, 480, 600, 320, 200, 480);
    Put(cr, pics, "Gfx/highscore.png", 426, 256, 300, 300);
    GameText(cr, 476, 296, "Highscore", 64 * 0.7);
    for (int i = 0; i < 9; ++i) {
      char row[64];
      std::snprintf(row, sizeof row, "%d - Spieler%d - %d.00", i + 1, i + 1, 900 - i * 70);
      GameText(cr, 506, 256 + 60 + 20 * (i + 1), row, 16);
    }
  }
  GameText(cr, 256, 38, "3+ Scatter gives Freegames", 64);
  Button(cr, 80, 70, 90, 30, "Paytable");
  Button(cr, 180, 70, 90, 30, "Minigame");
  Button(cr, 280, 70, 100, 30, "Highscore");
  Button(cr, 390, 70, 100, 30, "Fun Mode");
  Button(cr, 500, 70, 50, 30, "Info");
  Button(cr, 560, 70, 100, 30, "Extra Wild");
  Button(cr, 820, 680, 100, 40, "Spin");
  Button(cr, 950, 680, 120, 40, "Gamble");
  GameText(cr, 102, 660, "Punktespeicher:", 16);
  // With alignX 1.0 the x is the right edge, so longer amounts grow to the left.
  GameText(cr, 243, 698, "1234.50", 16, Hex(0xffffff), 1.0);
  GameText(cr, 345, 660, "Punkte:", 16);
  GameText(cr, 499, 698, "2.40", 16, Hex(0xffffff), 1.0);
  GameText(cr, 652, 660, "Einsatz:", 16);
  GameText(cr, 710, 700, "0.50", 16, Hex(0xffffff), 0.5);
  GameText(cr, 1164, 599, "Level: 5", 16 * 0.8);
  GameText(cr, 1164, 614, "2026/12/18", 16 * 0.8);
  GameText(cr, 1164, 629, "20:30:00", 16 * 0.8);
  GameText(cr, 0, 737, "Zorvane v2.5 - 2026", 16);
  if (variant == 2) {  // the big win is drawn after the HUD
    Put(cr, pics, "Gfx/bigwin.png", 256, 307);
    Put(cr, pics, "Gfx/bigwin_window.png", 192, 653);
    GameText(cr, 384, 691, "WIN:", 64);
    GameText(cr, 576, 691, "123.45", 64, Hex(0xff2020));
  }
  Put(cr, pics, "Gfx/maus.png", 700, 400);
  return c.ToImage();
}

}  // namespace zv::assetgen

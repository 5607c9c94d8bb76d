// Full-screen pictures and panels: the background with the reel window, the
// paytables, the risk ladder, the prize pictures, the level icons, pointer,
// particles, big-win pictures, the high-score panel and the title picture.
#include <cmath>
#include <cstdio>
#include <string>

#include "tools/assetgen/assetgen.h"
#include "tools/assetgen/draw.h"
#include "tools/assetgen/text_boxes.h"

namespace zv::assetgen {

// Paints the screen-sized pictures, panels and small sprites with cairo and hands them to a Sink
// under fixed file names. AddScreenJobs is the way in: it queues closures, and a picture is
// painted when its closure runs. A painter builds a Canvas, lays background, panels, symbols and
// text over one another in that order of depth, and returns the result as an Image. The small
// helpers share the caller's cairo context, so path, dash and line cap carry over from one step to
// the next unless they are used up or reset. Boxes such as kHudLevelBox come from text_boxes.h and
// fix where panels must stand.
extern const uint32_t kLineColours[10];

namespace {

// Size of the full-screen canvases. HeaderBar also spans kW, so it suits canvases of this width.
constexpr int kW = 1280, kH = 768;
// The reel window of the layout: five 200 x 160 cells by three rows.
constexpr int kReelX = 118, kReelY = 145, kReelW = 1000, kReelH = 480;

void PutImage(cairo_t* cr, const Image& img, double x, double y, double scale, double alpha = 1.0) {
  cairo_surface_t* s = SurfaceFromImage(img);
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, scale, scale);
  cairo_set_source_surface(cr, s, 0, 0);
  // The filter belongs to the current source pattern, so it must be set after the source surface;
  // setting another source would drop it.
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BEST);
  cairo_paint_with_alpha(cr, alpha);
  cairo_restore(cr);
  cairo_surface_destroy(s);
}

void Text(cairo_t* cr, Face face, double size, double x, double y, const std::string& s, double align, Rgb c,
          double alpha = 1.0) {
  SetFont(cr, face, size);
  // Drops any path the caller left behind, which the first fill would otherwise paint along with
  // the shadow.
  cairo_new_path(cr);
  TextPathAt(cr, x + 1.5, y + 1.5, s, align);
  // The shadow fades with the text: alpha 0.9 gives 0.54. It lies 1.5 pixels down and right and
  // must be filled before the coloured text.
  SetColor(cr, Hex(0x000000), 0.6 * alpha);
  cairo_fill(cr);
  TextPathAt(cr, x, y, s, align);
  SetColor(cr, c, alpha);
  cairo_fill(cr);
}

// A glassy panel with a glowing rim.
void Panel(cairo_t* cr, double x, double y, double w, double h, double r, Rgb rim, double fillAlpha = 0.72,
           double rimAlpha = 0.9) {
  RoundedRect(cr, x, y, w, h, r);
  // The gradient is given in canvas coordinates, not relative to the path, so it has to start at
  // the panel's own y to run from its top to its bottom.
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
  cairo_pattern_add_color_stop_rgba(p, 0, 0.07, 0.08, 0.2, fillAlpha);
  cairo_pattern_add_color_stop_rgba(p, 1, 0.02, 0.02, 0.08, fillAlpha);
  cairo_set_source(cr, p);
  // The path is kept through the fill and the first stroke, so one outline serves three passes.
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  // A wide, faint stroke under a narrow, bright one makes the glow. With the default rimAlpha the
  // wide one has 0.9 * 0.35 = 0.315.
  SetColor(cr, rim, rimAlpha * 0.35);
  cairo_set_line_width(cr, 6);
  cairo_stroke_preserve(cr);
  SetColor(cr, Mix(rim, Hex(0xffffff), 0.3), rimAlpha);
  cairo_set_line_width(cr, 1.6);
  cairo_stroke(cr);
}

// A bevelled metal frame around a rectangle (outer rectangle given).
void MetalFrame(cairo_t* cr, double x, double y, double w, double h, double thick, Rgb glow) {
  // Save and restore keep the even-odd rule local; later fills on this context need the default
  // rule.
  cairo_save(cr);
  RoundedRect(cr, x, y, w, h, 14);
  // Second outline in the same path. Under the even-odd rule the area inside both counts twice and
  // stays empty, which leaves a ring of width thick and does not paint over the contents.
  RoundedRect(cr, x + thick, y + thick, w - 2 * thick, h - 2 * thick, 6);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
  cairo_pattern_add_color_stop_rgb(p, 0, 0.62, 0.66, 0.78);
  cairo_pattern_add_color_stop_rgb(p, 0.08, 0.3, 0.33, 0.45);
  cairo_pattern_add_color_stop_rgb(p, 0.5, 0.16, 0.18, 0.28);
  cairo_pattern_add_color_stop_rgb(p, 0.92, 0.3, 0.33, 0.45);
  cairo_pattern_add_color_stop_rgb(p, 1, 0.55, 0.6, 0.72);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  cairo_restore(cr);
  RoundedRect(cr, x + 0.5, y + 0.5, w - 1, h - 1, 14);
  SetColor(cr, Hex(0x05050a), 0.9);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  // inner glowing edge
  RoundedRect(cr, x + thick - 1.5, y + thick - 1.5, w - 2 * thick + 3, h - 2 * thick + 3, 7);
  // Same two-stroke glow as in Panel, here along the opening, so it spreads over both the metal
  // and the contents' edge.
  SetColor(cr, glow, 0.35);
  cairo_set_line_width(cr, 6);
  cairo_stroke_preserve(cr);
  SetColor(cr, Mix(glow, Hex(0xffffff), 0.4), 0.95);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  // rivets
  for (double rx : {x + thick / 2, x + w - thick / 2})
    for (double ry : {y + thick / 2, y + h - thick / 2}) {
      // Rivets sit in the middle of the metal at the four corners: for thick 14 they are 7 pixels
      // in from the edges with a radius of about 3.
      cairo_arc(cr, rx, ry, thick * 0.22, 0, 2 * M_PI);
      SetColor(cr, Hex(0xd8def0));
      cairo_fill_preserve(cr);
      SetColor(cr, Hex(0x101018));
      cairo_set_line_width(cr, 1);
      cairo_stroke(cr);
    }
}

// A recessed display box for HUD amounts.
void Display(cairo_t* cr, double x, double y, double w, double h, Rgb rim) {
  // Darker than Panel and with a fixed opacity of 0.92, so that light amounts stand out against
  // it.
  RoundedRect(cr, x, y, w, h, 8);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
  cairo_pattern_add_color_stop_rgba(p, 0, 0.0, 0.0, 0.03, 0.92);
  cairo_pattern_add_color_stop_rgba(p, 1, 0.04, 0.06, 0.16, 0.92);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  SetColor(cr, rim, 0.85);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
}

// Common sky settings. Background takes them as they are, while Paytable changes the seed and
// density on its own copy.
SpaceStyle MainSpace() {
  SpaceStyle s;
  s.seed = 11;
  s.stars = 1100;
  return s;
}

void HeaderBar(cairo_t* cr, double bottom) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, bottom);
  cairo_pattern_add_color_stop_rgba(p, 0, 0.0, 0.0, 0.04, 0.82);
  cairo_pattern_add_color_stop_rgba(p, 1, 0.03, 0.04, 0.14, 0.6);
  cairo_set_source(cr, p);
  cairo_rectangle(cr, 0, 0, kW, bottom);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  // The second gradient runs sideways, so the glowing line fades out towards both screen edges.
  cairo_pattern_t* line = cairo_pattern_create_linear(0, 0, kW, 0);
  cairo_pattern_add_color_stop_rgba(line, 0, 0.3, 0.8, 1.0, 0.0);
  cairo_pattern_add_color_stop_rgba(line, 0.5, 0.5, 0.9, 1.0, 0.95);
  cairo_pattern_add_color_stop_rgba(line, 1, 0.3, 0.8, 1.0, 0.0);
  cairo_set_source(cr, line);
  // The line straddles the bar's lower edge: for bottom 110 it covers y 108.5 to 111.
  cairo_rectangle(cr, 0, bottom - 1.5, kW, 2.5);
  cairo_fill(cr);
  cairo_pattern_destroy(line);
}

// Everything here is baked into one opaque picture, so the boxes must match the places where
// amounts and icons are drawn later. Moving a box means moving the matching text positions too,
// such as those in MockScreen.
Image Background() {
  Canvas c(kW, kH);
  PaintSpace(c, MainSpace());
  cairo_t* cr = c.cr();
  // a distant planet peeking in at the lower left, behind everything
  {
    PlanetStyle p;
    p.light = Hex(0xffb27a);
    p.dark = Hex(0x4a1a20);
    p.band = Hex(0xd0603a);
    p.atmosphere = Hex(0xff9a6a);
    p.seed = 5;
    PaintPlanet(c, 40, 520, 120, p, 0.7, 0.85);
  }
  HeaderBar(cr, 110);
  // reel window: frame, then a dark glass panel with cell guides
  MetalFrame(cr, kReelX - 14, kReelY - 14, kReelW + 28, kReelH + 28, 14, Hex(0x40c8ff));
  // The frame starts 14 pixels outside the window and is 14 thick, so its opening is exactly this
  // rectangle. Change the margin and the thickness together, or a gap or an overlap appears.
  cairo_rectangle(cr, kReelX, kReelY, kReelW, kReelH);
  cairo_pattern_t* glass = cairo_pattern_create_linear(0, kReelY, 0, kReelY + kReelH);
  cairo_pattern_add_color_stop_rgba(glass, 0, 0.02, 0.03, 0.1, 0.9);
  cairo_pattern_add_color_stop_rgba(glass, 0.5, 0.04, 0.05, 0.16, 0.84);
  cairo_pattern_add_color_stop_rgba(glass, 1, 0.02, 0.03, 0.1, 0.9);
  cairo_set_source(cr, glass);
  cairo_fill(cr);
  cairo_pattern_destroy(glass);
  // Shades each reel dark at its sides and faintly blue in the middle, which makes the flat column
  // look rounded.
  for (int r = 0; r < 5; ++r) {
    double x = kReelX + r * 200;
    cairo_rectangle(cr, x, kReelY, 200, kReelH);
    cairo_pattern_t* col = cairo_pattern_create_linear(x, 0, x + 200, 0);
    cairo_pattern_add_color_stop_rgba(col, 0, 0.0, 0.0, 0.0, 0.35);
    cairo_pattern_add_color_stop_rgba(col, 0.5, 0.3, 0.4, 0.8, 0.06);
    cairo_pattern_add_color_stop_rgba(col, 1, 0.0, 0.0, 0.0, 0.35);
    cairo_set_source(cr, col);
    cairo_fill(cr);
    cairo_pattern_destroy(col);
    // Reel 0 has no separator, because its left side is the metal frame. The others get a 2 pixel
    // bar centred on the border, for example x 317 to 319 for reel 1.
    if (r > 0) {
      cairo_rectangle(cr, x - 1, kReelY, 2, kReelH);
      SetColor(cr, Hex(0x5a7ad0), 0.35);
      cairo_fill(cr);
    }
  }
  for (int row = 1; row < 3; ++row) {
    // Half a pixel up centres the 1 pixel guide on the border between two rows.
    cairo_rectangle(cr, kReelX, kReelY + row * 160 - 0.5, kReelW, 1);
    SetColor(cr, Hex(0x5a7ad0), 0.12);
    cairo_fill(cr);
  }
  // side panel for the level and its feature icons
  Panel(cr, 1127, 240, 148, kHudLevelBox.Bottom() + 8 - 240, 12, Hex(0x9a6aff));
  Text(cr, Face::SansBold, 14, 1201, 264, "FEATURES", 0.5, Hex(0xc8b8ff));
  // Top-left corners of the icon places. The centre is 36 further in, half of PowerIcon's 72
  // pixels, and an icon drawn at the same corner hides the dashed ring: its rim reaches 34.5 from
  // the centre, the ring just 32.75.
  const double slots[][2] = {{1132, 280}, {1139, 364}, {1139, 445}};
  for (auto& s : slots) {
    cairo_arc(cr, s[0] + 36, s[1] + 36, 32, 0, 2 * M_PI);
    SetColor(cr, Hex(0x000000), 0.35);
    cairo_fill_preserve(cr);
    SetColor(cr, Hex(0x6a5aaa), 0.5);
    cairo_set_line_width(cr, 1.5);
    static const double dash[2] = {4, 4};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_stroke(cr);
    // The dash pattern stays in the context after a stroke; without this reset the panel and
    // display outlines below would be dashed too.
    cairo_set_dash(cr, nullptr, 0, 0);
  }
  // The side panel's height is worked out from this box, so it ends 8 pixels below it even if the
  // box moves.
  const TextBox& lv = kHudLevelBox;
  Display(cr, lv.x, lv.y, lv.w, lv.h, Hex(0x6a5aaa));
  // bottom HUD deck
  Panel(cr, 80, 640, 1020, 88, 14, Hex(0x40c8ff), 0.78);
  // The three boxes for the amounts. MockScreen right-aligns its sums at x 243 and 499, about 10
  // pixels inside the right edges 254 and 509.
  Display(cr, 92, 648, 162, 70, Hex(0x40c8ff));
  Display(cr, 335, 648, 174, 70, Hex(0xffc040));
  Display(cr, 642, 648, 146, 74, Hex(0x9a6aff));
  // credit strip
  cairo_rectangle(cr, 0, 728, kW, 40);
  // The strip fills y 728 to 768 and starts where the deck ends, 640 + 88 = 728.
  SetColor(cr, Hex(0x000000), 0.55);
  cairo_fill(cr);
  return c.ToImage();
}

// The texts of one paytable language. Both tables fill it by position, so a field added or moved
// here must be added or moved in kGerman and kEnglish alike; two swapped strings would still
// compile.
struct PaytableTexts {
  const char* title;
  const char* subtitle;
  const char* low;
  const char* mid;
  const char* high;
  const char* scatter1;
  const char* scatter2;
  const char* scatter3;
  const char* wild1;
  const char* wild2;
  const char* levelsTitle;
  // Entry 0 belongs to level 2 and entry 3 to level 5, since the first level has no feature text.
  const char* levels[4];
  const char* lines;
  const char* extra[3];
};

const PaytableTexts kGerman = {
    "GEWINNTABELLE",
    "Gewinne beim aktuellen Einsatz",
    "Kleine Symbole",
    "Mittlere Symbole",
    "Top-Symbole",
    "SCATTER zahlt überall",
    "3 / 4 / 5 Scatter: 10 / 20 / 30 Freispiele",
    "2 Scatter: Level-Aufstieg",
    "WILD ersetzt jedes Symbol",
    "Freispiele: Wilds bleiben stehen",
    "LEVEL-FEATURES",
    {"Level 2: Respin", "Level 3: Random Wild", "Level 4: Expanding Wild", "Level 5: Gewinne x2"},
    "10 Gewinnlinien – Gewinne zählen von links nach rechts",
    {"EXTRA WILD", "Scatter zählt auch als", "Wild (Einsatz x2)"},
};

// Keeps the order of kGerman field by field. Strings share fixed positions in both languages, so a
// longer translation has to fit the same space.
const PaytableTexts kEnglish = {
    "PAYTABLE",
    "Wins at the current bet",
    "Low symbols",
    "Middle symbols",
    "Top symbols",
    "SCATTER pays anywhere",
    "3 / 4 / 5 scatters: 10 / 20 / 30 free games",
    "2 scatters: level up",
    "WILD substitutes for every symbol",
    "Free games: wilds stick",
    "LEVEL FEATURES",
    {"Level 2: Respin", "Level 3: Random Wild", "Level 4: Expanding Wild", "Level 5: Wins x2"},
    "10 paylines – wins count from left to right",
    {"EXTRA WILD", "Scatters also count as", "wilds (bet x2)"},
};

// The symbol pictures at rest, drawn smaller for the paytable.
void Symbols(cairo_t* cr, std::initializer_list<int> symbols, double x, double y, double scale, double gap) {
  for (int s : symbols) {
    // Asks SymbolFrame for frame 0 of each symbol, so the paytable follows any change to the reel
    // art by itself.
    PutImage(cr, SymbolFrame(s, 0), x, y, scale);
    // A symbol is 200 wide before scaling. At scale 0.5 and gap 2 the step is 102, so four symbols
    // from x 232 end at 638, short of the pays at 652.
    x += 200 * scale + gap;
  }
}

// A mini 5 x 3 grid with one payline drawn through it.
void LineDiagram(cairo_t* cr, double x, double y, int line) {
  // One entry per payline, giving the row (0 is the top) for each of the five reels. {0, 1, 2, 1,
  // 0} draws a V. The index also picks the colour, so line must be 0 to 9.
  static const int rows[10][5] = {{0, 0, 0, 0, 0}, {1, 1, 1, 1, 1}, {2, 2, 2, 2, 2}, {0, 1, 2, 1, 0},
                                  {2, 1, 0, 1, 2}, {1, 2, 2, 2, 1}, {1, 0, 0, 0, 1}, {2, 2, 1, 0, 0},
                                  {0, 0, 1, 2, 2}, {2, 1, 1, 1, 0}};
  const double cw = 15, ch = 12;
  Rgb col = Hex(kLineColours[line]);
  RoundedRect(cr, x - 3, y - 3, cw * 5 + 6, ch * 3 + 6, 4);
  SetColor(cr, Hex(0x000010), 0.7);
  cairo_fill_preserve(cr);
  SetColor(cr, col, 0.7);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  for (int r = 0; r < 5; ++r)
    for (int k = 0; k < 3; ++k) {
      // Leaves 1 pixel free on every side, so neighbouring 15 x 12 cells show as 13 x 10 blocks
      // with 2 pixels between them.
      cairo_rectangle(cr, x + r * cw + 1, y + k * ch + 1, cw - 2, ch - 2);
      bool on = rows[line][r] == k;
      SetColor(cr, on ? col : Hex(0x2a3050), on ? 1.0 : 0.6);
      cairo_fill(cr);
    }
  // Room for two digits and the terminator; the highest label is "10".
  char num[4];
  std::snprintf(num, sizeof num, "%d", line + 1);
  Text(cr, Face::SansBold, 12, x + cw * 2.5, y + ch * 3 + 17, num, 0.5, col);
}

// Takes the place from a shared TextBox, unlike the wild and level panels in Paytable, which use
// literal coordinates.
void PayPanel(cairo_t* cr, const TextBox& b, Rgb rim) { Panel(cr, b.x, b.y, b.w, b.h, 12, rim, 0.6); }

// One layout for both languages; tx supplies just the words. The pays themselves are not in the
// picture, so the space to the right of the pay groups must stay free for them.
Image Paytable(const PaytableTexts& tx) {
  Canvas c(kW, kH);
  SpaceStyle st = MainSpace();
  st.seed = 23;
  st.density = 0.8;
  PaintSpace(c, st);
  cairo_t* cr = c.cr();
  HeaderBar(cr, 110);
  // The title sits at y 168, clear of the header bar, which ends at 110.
  FancyText(cr, Face::SansBold, 44, 640, 168, tx.title, 0.5, Hex(0xffffff), Hex(0xffc040), Hex(0x1a0a00), 3,
            Hex(0xff9020), 0.5);
  Text(cr, Face::Sans, 17, 640, 196, tx.subtitle, 0.5, Hex(0xc8d8ff));

  // Pay groups; the game writes the pays to the right of each group.
  // Low symbols 0-3: pays at x 652, y 330 / 345 / 360.
  PayPanel(cr, kPayLowSymbols, Hex(0x40c8ff));
  Symbols(cr, {0, 1, 2, 3}, 232, 302, 0.5, 2);
  Text(cr, Face::SansBold, 12, 232, 312, tx.low, 0.0, Hex(0x9fdcff), 0.9);
  // Middle symbols 6-9: pays at x 960, y 414 / 430 / 445.
  PayPanel(cr, kPayMiddleSymbols, Hex(0xd070ff));
  // With the same step of 102 the row ends at 946, 14 pixels before the pays at x 960.
  Symbols(cr, {6, 7, 8, 9}, 540, 396, 0.5, 2);
  Text(cr, Face::SansBold, 12, 540, 406, tx.mid, 0.0, Hex(0xe8b0ff), 0.9);
  // Top symbols 4 and 5: pays at x 729, y 514 / 529 / 545.
  PayPanel(cr, kPayTopSymbols, Hex(0xff6040));
  // Two symbols at scale 0.6 and gap 12 step by 132 and end at 704, which leaves room before the
  // pays at 729.
  Symbols(cr, {4, 5}, 452, 490, 0.6, 12);
  Text(cr, Face::SansBold, 12, 452, 500, tx.high, 0.0, Hex(0xffb0a0), 0.9);
  // Scatter: pays at x 1011, y 238 .. 284.
  PayPanel(cr, kPayScatter, Hex(0xffc040));
  PutImage(cr, SymbolFrame(10, 0), 846, 218, 0.54);
  // Wild
  Panel(cr, 40, 420, 386, 150, 12, Hex(0xffc040), 0.6);
  // At scale 0.7 the symbol is 140 wide and ends at x 184, just left of the texts at 190.
  PutImage(cr, SymbolFrame(11, 0), 44, 436, 0.7);
  Text(cr, Face::SansBold, 14, 190, 482, tx.wild1, 0.0, Hex(0xffffff));
  Text(cr, Face::Sans, 13, 190, 506, tx.wild2, 0.0, Hex(0xffe0a0));
  // scatter rules
  Text(cr, Face::SansBold, 15, 60, 240, tx.scatter1, 0.0, Hex(0xffffff));
  Text(cr, Face::Sans, 14, 60, 264, tx.scatter2, 0.0, Hex(0xffe0a0));
  Text(cr, Face::Sans, 14, 60, 286, tx.scatter3, 0.0, Hex(0xffe0a0));
  // Extra Wild
  Text(cr, Face::SansBold, 14, 60, 330, tx.extra[0], 0.0, Hex(0x9fdcff));
  Text(cr, Face::Sans, 13, 60, 352, tx.extra[1], 0.0, Hex(0xffffff));
  Text(cr, Face::Sans, 13, 60, 372, tx.extra[2], 0.0, Hex(0xffffff));
  // level features
  Panel(cr, 880, 478, 250, 116, 12, Hex(0x9a6aff), 0.6);
  Text(cr, Face::SansBold, 14, 896, 500, tx.levelsTitle, 0.0, Hex(0xc8b8ff));
  // Four lines, 20 apart, from y 522 to 582; the panel ends at 594, so a fifth would need a taller
  // panel.
  for (int i = 0; i < 4; ++i)
    Text(cr, Face::Sans, 13, 896, 522 + i * 20, tx.levels[i], 0.0, Hex(0xffffff));
  // the ten paylines along the bottom
  Text(cr, Face::Sans, 14, 760, 615, tx.lines, 0.5, Hex(0xc8d8ff));
  // With a step of 96 and a box 81 wide, neighbours keep 15 pixels apart. The last one starts at x
  // 1154 and still fits the screen.
  for (int i = 0; i < 10; ++i) LineDiagram(cr, 290 + i * 96, 630, i);
  cairo_rectangle(cr, 0, 728, kW, 40);
  SetColor(cr, Hex(0x000000), 0.55);
  cairo_fill(cr);
  return c.ToImage();
}

// ---- risk ladder ---------------------------------------------------------------

constexpr int kLadW = 181, kLadH = 807;
// Indexed by step, with 0 at the foot of the ladder and 15 at the top. Ladder and LadderStep both
// read it, so a lit rung shows the same amount as the dim one under it.
const char* kStepText[16] = {"0",     "0.15",  "0.30",  "0.60",  "0.80",  "1.20",  "2.40",   "4.00",
                             "8.00",  "12.00", "20.00", "32.00", "52.00", "84.00", "140.00", "200.00"};

// Place of a rung in the ladder picture, returned through the references. Rungs count upwards
// while y grows downwards: step 15 is at y 46 and step 1 at 46 + 14 * 48 = 718, with 4 pixels
// between neighbours. Step 0 is a lower rung at the foot. Ladder and LadderStep must both use it,
// or the lit rung would not cover the dim one.
void RungRect(int step, double& x, double& y, double& w, double& h) {
  if (step == 0) {
    x = 24, y = 768, w = 133, h = 34;
  } else {
    x = 24, y = 46 + (15 - step) * 48, w = 133, h = 44;
  }
}

// Steps 1 to 14 run from blue to violet: step 1 gives 0 / 13 and step 14 gives 13 / 13. The two
// ends have their own colours and stay out of the ramp.
Rgb StepColour(int step) {
  if (step == 0) return Hex(0xff3040);
  if (step == 15) return Hex(0xffc030);
  return Mix(Hex(0x3a8aff), Hex(0xd040ff), (step - 1) / 13.0);
}

// The ladder with its rungs unlit, painted back to front: body, rails, time plate, then rungs. The
// lit state comes from laying a LadderStep picture of the same size over it.
Image Ladder() {
  Canvas c(kLadW, kLadH);
  cairo_t* cr = c.cr();
  // The body starts 2 pixels under the time plate, so the area beside the plate is left unpainted.
  const double bodyTop = kLadderTimePlate.Bottom() + 2;
  RoundedRect(cr, 1, bodyTop, kLadW - 2, kLadH - 1 - bodyTop, 16);
  cairo_pattern_t* bg = cairo_pattern_create_linear(0, 0, 0, kLadH);
  cairo_pattern_add_color_stop_rgba(bg, 0, 0.05, 0.04, 0.14, 0.94);
  cairo_pattern_add_color_stop_rgba(bg, 1, 0.02, 0.02, 0.07, 0.94);
  cairo_set_source(cr, bg);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(bg);
  SetColor(cr, Hex(0x9a6aff), 0.9);
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  // rails
  for (double x : {10.0, 161.0}) {
    // The rail is 760 long and ends at y 804, just past the foot of rung 0 at 802. The rails stand
    // at x 10 to 20 and 161 to 171, beside the rungs at 24 to 157.
    RoundedRect(cr, x, 44, 10, 762 - 44 + 42, 5);
    {
      cairo_pattern_t* p = cairo_pattern_create_linear(x, 0, x + 10, 0);
      cairo_pattern_add_color_stop_rgb(p, 0, 0.3, 0.32, 0.45);
      cairo_pattern_add_color_stop_rgb(p, 0.5, 0.8, 0.84, 0.95);
      cairo_pattern_add_color_stop_rgb(p, 1, 0.25, 0.27, 0.38);
      cairo_set_source(cr, p);
      cairo_fill(cr);
      cairo_pattern_destroy(p);
    }
  }
  // The plate where the game writes the time left hangs from the top edge:
  // the text starts there.
  {
    const TextBox& p = kLadderTimePlate;
    const double r = 8;
    cairo_new_path(cr);
    cairo_move_to(cr, p.x, p.y);
    cairo_line_to(cr, p.Right(), p.y);
    // cairo_arc joins its start to the current point with a straight line, so two arcs and the
    // closing step give the sides and the bottom. The upper corners stay square because the plate
    // touches the picture's edge.
    cairo_arc(cr, p.Right() - r, p.Bottom() - r, r, 0, M_PI / 2);
    cairo_arc(cr, p.x + r, p.Bottom() - r, r, M_PI / 2, M_PI);
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, p.y, 0, p.Bottom());
    cairo_pattern_add_color_stop_rgba(g, 0, 0.0, 0.0, 0.02, 0.96);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.05, 0.04, 0.16, 0.96);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    // the rim on the sides and the bottom only
    cairo_new_path(cr);
    // An open path: down the left, around the bottom and up the right. Left unclosed, it gets no
    // stroke along the top. The inset of 0.75 is half the line width and keeps the stroke within
    // the plate.
    cairo_move_to(cr, p.x + 0.75, p.y);
    // Angles grow clockwise on screen, so going from the left side (pi) to the bottom (pi / 2)
    // needs the negative arc; cairo_arc would take the long way round.
    cairo_arc_negative(cr, p.x + r, p.Bottom() - r, r - 0.75, M_PI, M_PI / 2);
    cairo_arc_negative(cr, p.Right() - r, p.Bottom() - r, r - 0.75, M_PI / 2, 0);
    cairo_line_to(cr, p.Right() - 0.75, p.y);
    SetColor(cr, Hex(0x9a6aff), 0.9);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // a small clock at the plate's right end, clear of the text
    double cx = p.Right() - 16, cy = p.y + p.h / 2 - 0.5;
    cairo_arc(cr, cx, cy, 7, 0, 2 * M_PI);
    SetColor(cr, Hex(0xc8b8ff), 0.85);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    // Both hands are one path through the clock's centre, with round caps for the ends.
    cairo_move_to(cr, cx, cy - 4.5);
    cairo_line_to(cr, cx, cy);
    cairo_line_to(cr, cx + 3.5, cy + 1.5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    // The cap style stays in the context, so it is put back for the strokes that follow.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  }
  for (int step = 0; step <= 15; ++step) {
    double x, y, w, h;
    RungRect(step, x, y, w, h);
    Rgb col = StepColour(step);
    RoundedRect(cr, x, y, w, h, 8);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
    // Mixed well towards black, so the resting rungs look dim next to the LadderStep versions,
    // which are mixed towards white.
    Rgb d = Mix(col, Hex(0x000000), 0.72);
    Rgb l = Mix(col, Hex(0x000000), 0.5);
    cairo_pattern_add_color_stop_rgb(p, 0, l.r, l.g, l.b);
    cairo_pattern_add_color_stop_rgb(p, 1, d.r, d.g, d.b);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    SetColor(cr, col, 0.7);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // The top rung has slightly larger figures. The extra 9 brings the text down to the optical
    // middle of the rung, since y here is not the centre of the letters.
    Text(cr, Face::SansBold, step == 15 ? 27 : 25, x + w / 2, y + h / 2 + 9, kStepText[step], 0.5,
         Mix(col, Hex(0xffffff), 0.55), 0.85);
  }
  return c.ToImage();
}

// One lit rung on a canvas as large as the whole ladder. That wastes space, but the picture can be
// drawn at the ladder's own position and scale, with no offset for the step.
Image LadderStep(int step) {
  Canvas c(kLadW, kLadH);
  cairo_t* cr = c.cr();
  double x, y, w, h;
  RungRect(step, x, y, w, h);
  Rgb col = StepColour(step);
  {
    // The glow's shape goes on its own canvas, 2 pixels larger than the rung on each side, and is
    // painted first so that the crisp rung covers its middle.
    Canvas glow(kLadW, kLadH);
    RoundedRect(glow.cr(), x - 2, y - 2, w + 4, h + 4, 9);
    SetColor(glow.cr(), Mix(col, Hex(0xffffff), 0.3));
    cairo_fill(glow.cr());
    PaintGlow(cr, glow, 12, 1.0);
  }
  RoundedRect(cr, x, y, w, h, 8);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
  Rgb top = Mix(col, Hex(0xffffff), 0.75), bottom = Mix(col, Hex(0xffffff), 0.2);
  cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
  cairo_pattern_add_color_stop_rgb(p, 1, bottom.r, bottom.g, bottom.b);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  SetColor(cr, Hex(0xffffff), 0.95);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  SetFont(cr, Face::SansBold, step == 15 ? 28 : 26);
  cairo_new_path(cr);
  TextPathAt(cr, x + w / 2, y + h / 2 + 9.5, kStepText[step], 0.5);
  SetColor(cr, Hex(0x0a0620));
  cairo_fill(cr);
  // side arrows pointing at the lit rung
  for (int side = 0; side < 2; ++side) {
    // The tip is 2 pixels from the rung and the base 14 further out: x 22 and 8 on the left, 159
    // and 173 on the right, within the width of 181.
    double ax = side ? x + w + 2 : x - 2, dir = side ? 1 : -1;
    cairo_move_to(cr, ax + dir * 14, y + h / 2 - 9);
    cairo_line_to(cr, ax, y + h / 2);
    cairo_line_to(cr, ax + dir * 14, y + h / 2 + 9);
    cairo_close_path(cr);
    SetColor(cr, Hex(0xffffff));
    cairo_fill(cr);
  }
  return c.ToImage();
}

// ---- prize draw ----------------------------------------------------------------

PlanetStyle PrizePlanet(int i) {
  // Columns are light, dark, band and atmosphere, in the order they are read below. Row 0 has no
  // planet in PrizePicture, but its band colour still tints that picture's sky. The index must be
  // 0 to 11.
  static const uint32_t cols[12][4] = {
      {0x404040, 0x101010, 0x202020, 0x808080}, {0xd8c8b0, 0x5a4a3a, 0xa08a6a, 0xf0e0c0},
      {0x8af0ff, 0x0a4a6a, 0x3ab0d0, 0x9af0ff}, {0xffb070, 0x6a2010, 0xe06030, 0xffa070},
      {0x9aff8a, 0x0a4a1a, 0x40c060, 0xa0ffb0}, {0xffe08a, 0x7a4a0a, 0xd0a040, 0xfff0b0},
      {0xff8ad0, 0x5a0a4a, 0xd040a0, 0xffa0e0}, {0xa0b0ff, 0x1a1a6a, 0x5a6ae0, 0xb0c0ff},
      {0xff7060, 0x4a0a0a, 0xc03020, 0xff9080}, {0x80ffe0, 0x0a4a40, 0x30c0a0, 0xa0fff0},
      {0xe0a0ff, 0x3a0a6a, 0x9040e0, 0xe0b0ff}, {0xfff0a0, 0x8a5a00, 0xffc020, 0xfff6c0}};
  PlanetStyle p;
  p.light = Hex(cols[i][0]);
  p.dark = Hex(cols[i][1]);
  p.band = Hex(cols[i][2]);
  p.atmosphere = Hex(cols[i][3]);
  // Varies the look by index, so a prize gets the same planet on every run: i = 7 gives 4 + 2 *
  // 1.5 = 7 bands and a turbulence of 0.64.
  p.bands = 4 + (i % 5) * 1.5;
  p.turbulence = 0.4 + 0.08 * (i % 4);
  p.craters = (i == 1 || i == 3) ? 1.0 : 0.0;
  p.seed = 100 + i * 7;
  return p;
}

// Picture for a prize of i points, 0 to 11. The left side, around (280, 250), shows the size of
// the prize by a larger planet, rings and moons; the right side holds the amount.
Image PrizePicture(int i) {
  const int w = 1013, h = 500;
  Canvas c(w, h);
  SpaceStyle st;
  st.seed = 300 + i;
  st.cloudA = Mix(PrizePlanet(i).band, Hex(0x000000), 0.5);
  st.stars = 500;
  PaintSpace(c, st);
  cairo_t* cr = c.cr();
  // Radius grows from 126 for prize 1 to 186 for prize 11.
  double pr = 120 + i * 6;
  if (i == 0) {
    // nothing won: a black hole swallowing the light
    cairo_save(cr);
    cairo_translate(cr, 280, 250);
    cairo_scale(cr, 2.4, 2.4);
    cairo_arc(cr, 0, 0, 80, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0, 0, 0, 0);
    cairo_restore(cr);
    for (int k = 0; k < 8; ++k) {
      cairo_save(cr);
      cairo_translate(cr, 280, 250);
      cairo_scale(cr, 1.0, 0.35);
      cairo_arc(cr, 0, 0, 200 - k * 16, 0, 2 * M_PI);
      // The circle is flattened while the path is built, but the stroke comes after the restore,
      // so the line keeps an even width of 10. Radii shrink from 200 to 88 while the colour gets
      // brighter and denser inwards.
      cairo_restore(cr);
      SetColor(cr, Mix(Hex(0x5a2a8a), Hex(0xffa0ff), k / 7.0), 0.25 + 0.05 * k);
      cairo_set_line_width(cr, 10);
      cairo_stroke(cr);
    }
    // Painted after the rings, so it covers the parts of them that cross the middle.
    cairo_arc(cr, 280, 250, 78, 0, 2 * M_PI);
    SetColor(cr, Hex(0x000000));
    cairo_fill_preserve(cr);
    SetColor(cr, Hex(0xe0b0ff), 0.9);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
  } else {
    PaintPlanet(c, 280, 250, pr, PrizePlanet(i), i * 0.9);
    if (i >= 6) {
      // the bigger prizes wear rings
      cairo_save(cr);
      cairo_translate(cr, 280, 250);
      cairo_rotate(cr, -0.3);
      // Clips to the half below the tilted axis, so the ring passes in front of the planet. The
      // clip must be set after the rotation to tilt with the ring.
      cairo_rectangle(cr, -400, 0, 800, 300);
      cairo_clip(cr);
      cairo_scale(cr, 1.0, 0.25);
      for (int k = 0; k < 3; ++k) {
        cairo_new_path(cr);
        // Here the stroke happens under the flattening scale, so the ring is thin in front and
        // wide at its ends, as a flat disc looks from the side.
        cairo_arc(cr, 0, 0, pr * 1.55 - k * 16, 0, 2 * M_PI);
        SetColor(cr, Mix(PrizePlanet(i).atmosphere, Hex(0xffffff), 0.3), 0.75);
        cairo_set_line_width(cr, 10 - k * 2);
        cairo_stroke(cr);
      }
      cairo_restore(cr);
    }
    // moons, one per two points
    for (int m = 0; m < i / 2; ++m) {
      // Integer division gives 0 moons for prize 1 and 5 for prize 11. They spread clockwise from
      // the upper right, and even for the largest planet they stay left of the text panel at x
      // 560.
      double a = -0.6 + m * 0.55;
      double mx = 280 + std::cos(a) * (pr + 60), my = 250 + std::sin(a) * (pr + 40);
      cairo_arc(cr, mx, my, 12, 0, 2 * M_PI);
      // The gradient's inner circle is shifted up and left, which lights the moon from that side.
      cairo_pattern_t* g = cairo_pattern_create_radial(mx - 4, my - 4, 1, mx, my, 12);
      cairo_pattern_add_color_stop_rgb(g, 0, 1, 1, 1);
      cairo_pattern_add_color_stop_rgb(g, 1, 0.4, 0.42, 0.55);
      cairo_set_source(cr, g);
      cairo_fill(cr);
      cairo_pattern_destroy(g);
    }
  }
  // prize text
  char amount[32];
  std::snprintf(amount, sizeof amount, "%d.00 P", i);
  Panel(cr, 560, 120, 410, 260, 24, i == 0 ? Hex(0x9a6aff) : Hex(0xffc040), 0.55);
  FancyText(cr, Face::SansBold, 40, 765, 190, "BONUS", 0.5, Hex(0xffffff), Hex(0xb8c8ff), Hex(0x000010), 2,
            Hex(0x6a8aff), 0.4);
  // From 10 points on the amount has one more digit and takes the smaller size. Both texts are
  // centred on x 765, the middle of the panel (560 + 410 / 2).
  FancyText(cr, Face::SansBold, i >= 10 ? 88 : 96, 765, 310, amount, 0.5, Hex(0xfffbe0),
            i == 0 ? Hex(0xb090ff) : Hex(0xffb020), Hex(0x1a0800), 4, i == 0 ? Hex(0x8050ff) : Hex(0xff8000),
            0.55);
  // frame
  MetalFrame(cr, 0, 0, w, h, 12, i == 0 ? Hex(0x9a6aff) : Hex(0xffc040));
  return c.ToImage();
}

// ---- level icons ---------------------------------------------------------------

Image PowerIcon(int level) {
  const int s = 72;
  Canvas c(s, s);
  cairo_t* cr = c.cr();
  // Indexed directly by level. The first two entries just fill the places of levels 0 and 1;
  // AddScreenJobs asks for 2 to 5.
  static const uint32_t cols[6] = {0, 0, 0x40d0ff, 0x60ff70, 0xc070ff, 0xffc030};
  Rgb col = Hex(cols[level]);
  cairo_arc(cr, 36, 36, 33, 0, 2 * M_PI);
  cairo_pattern_t* p = cairo_pattern_create_radial(28, 26, 2, 36, 36, 34);
  Rgb hi = Mix(col, Hex(0x000000), 0.35), lo = Mix(col, Hex(0x000000), 0.85);
  cairo_pattern_add_color_stop_rgb(p, 0, hi.r, hi.g, hi.b);
  cairo_pattern_add_color_stop_rgb(p, 1, lo.r, lo.g, lo.b);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  SetColor(cr, col);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  Rgb fg = Mix(col, Hex(0xffffff), 0.6);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  switch (level) {
    case 2:  // respin: two chasing arrows
      for (int k = 0; k < 2; ++k) {
        // Each arc spans half a turn less 0.7 radians, so a gap is left between one arc and the
        // next for the arrowheads.
        double a0 = k * M_PI + 0.35, a1 = a0 + M_PI - 0.7;
        cairo_new_path(cr);
        cairo_arc(cr, 36, 36, 19, a0, a1);
        SetColor(cr, fg);
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
        double hx = 36 + 19 * std::cos(a1), hy = 36 + 19 * std::sin(a1);
        // (tx, ty) is the direction of travel at the arc's end. The tip lies 9 ahead along it and
        // the base reaches 8 to either side across it, so the head fits whatever angle the arc
        // ends at.
        double tx = -std::sin(a1), ty = std::cos(a1);
        cairo_move_to(cr, hx + tx * 9, hy + ty * 9);
        cairo_line_to(cr, hx - ty * 8, hy + tx * 8);
        cairo_line_to(cr, hx + ty * 8, hy - tx * 8);
        cairo_close_path(cr);
        cairo_fill(cr);
      }
      break;
    case 3:  // random wild: a star with a question mark
      StarPath(cr, 36, 36, 5, 24, 11, 0);
      SetColor(cr, fg);
      cairo_fill(cr);
      SetFont(cr, Face::SansBold, 20);
      cairo_new_path(cr);
      // Drawn after the star and in a dark tone, because it lies on top of the light shape.
      TextPathAt(cr, 36, 44, "?", 0.5);
      SetColor(cr, Mix(col, Hex(0x000000), 0.7));
      cairo_fill(cr);
      break;
    case 4:  // expanding wild: a star with arrows up and down
      StarPath(cr, 36, 36, 5, 15, 7, 0);
      SetColor(cr, fg);
      cairo_fill(cr);
      // Runs for -1 and 1, mirroring one triangle: tips at y 6 and 66, bases at 16 and 56. The
      // colour is still the star's.
      for (int dir = -1; dir <= 1; dir += 2) {
        cairo_move_to(cr, 36, 36 + dir * 30);
        cairo_line_to(cr, 28, 36 + dir * 20);
        cairo_line_to(cr, 44, 36 + dir * 20);
        cairo_close_path(cr);
        cairo_fill(cr);
      }
      break;
    case 5:  // double wins
      FancyText(cr, Face::SansBold, 30, 36, 47, "x2", 0.5, Hex(0xffffff), fg, Hex(0x201000), 2, col, 0.0);
      break;
  }
  return c.ToImage();
}

// ---- small pictures --------------------------------------------------------------

Image OverlayBacking() {
  const int w = 512, h = 256;
  Canvas c(w, h);
  cairo_t* cr = c.cr();
  {
    // A soft, larger shape goes down first; the sharp panel, 8 pixels further in, leaves it
    // visible as a dark halo around the rim.
    Canvas soft(w, h);
    RoundedRect(soft.cr(), 18, 18, w - 36, h - 36, 40);
    SetColor(soft.cr(), Hex(0x050818), 0.85);
    cairo_fill(soft.cr());
    PaintGlow(cr, soft, 24, 1.0);
  }
  RoundedRect(cr, 26, 26, w - 52, h - 52, 34);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 26, 0, h - 26);
  cairo_pattern_add_color_stop_rgba(p, 0, 0.12, 0.14, 0.34, 0.8);
  cairo_pattern_add_color_stop_rgba(p, 1, 0.03, 0.03, 0.12, 0.85);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  SetColor(cr, Hex(0x60c8ff), 0.9);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  return c.ToImage();
}

Image Pointer() {
  Canvas c(32, 32);
  cairo_t* cr = c.cr();
  // The tip is at (1, 1), so a pointer placed by its top-left corner points at nearly that spot.
  // The one pixel leaves room for the outline.
  cairo_move_to(cr, 1, 1);
  cairo_line_to(cr, 1, 25);
  cairo_line_to(cr, 7.5, 19.5);
  cairo_line_to(cr, 12, 29);
  cairo_line_to(cr, 16, 27);
  cairo_line_to(cr, 11.5, 18);
  cairo_line_to(cr, 20, 18);
  cairo_close_path(cr);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 12, 28);
  cairo_pattern_add_color_stop_rgb(p, 0, 1, 1, 1);
  cairo_pattern_add_color_stop_rgb(p, 1, 0.45, 0.85, 1);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  SetColor(cr, Hex(0x06102a));
  cairo_set_line_width(cr, 1.6);
  // Mitred corners keep the tip sharp.
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
  cairo_stroke(cr);
  return c.ToImage();
}

// The kinds 0 to 4 follow the names array in AddScreenJobs. The shapes are white or nearly so,
// which lets a colour multiplied onto them come through.
Image Particle(int kind) {
  const int s = 64;
  Canvas c(s, s);
  cairo_t* cr = c.cr();
  double cx = 32, cy = 32;
  // Opacity drops from a at the centre to 0.45 * a at 35 percent of the radius and to 0 at the
  // rim, so the edge of the circle does not show. It works in the current transform, which the
  // ember case relies on.
  auto blob = [&](double x, double y, double r, double a) {
    cairo_pattern_t* g = cairo_pattern_create_radial(x, y, 0, x, y, r);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, a);
    cairo_pattern_add_color_stop_rgba(g, 0.35, 1, 1, 1, a * 0.45);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0);
    cairo_set_source(cr, g);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
  };
  switch (kind) {
    case 0:  // fire: a soft round glow
      blob(cx, cy, 31, 1.0);
      break;
    case 1:  // flare: bright core with four rays
      blob(cx, cy, 20, 1.0);
      // Draws the same thin diamond twice, the second time turned by 90 degrees. The gradient
      // fades at both tips and turns with the shape, because it is created after the rotation.
      for (int k = 0; k < 2; ++k) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, k * M_PI / 2);
        cairo_pattern_t* g = cairo_pattern_create_linear(-31, 0, 31, 0);
        cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0);
        cairo_pattern_add_color_stop_rgba(g, 0.5, 1, 1, 1, 1);
        cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0);
        cairo_set_source(cr, g);
        cairo_move_to(cr, -31, 0);
        cairo_line_to(cr, 0, -2.2);
        cairo_line_to(cr, 31, 0);
        cairo_line_to(cr, 0, 2.2);
        cairo_close_path(cr);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        cairo_restore(cr);
      }
      break;
    case 2:  // "yellow": a warm-white spark, tinted by the game
      blob(cx, cy, 30, 0.7);
      blob(cx, cy, 9, 1.0);
      StarPath(cr, cx, cy, 4, 24, 3, M_PI / 4);
      SetColor(cr, Hex(0xfffbe8), 0.7);
      cairo_fill(cr);
      break;
    case 3:  // fire1: a puff of three soft lobes
      // The lobes overlap, so their opacities add up to a denser middle with an uneven outline.
      blob(cx - 8, cy + 4, 20, 0.8);
      blob(cx + 9, cy + 2, 18, 0.75);
      blob(cx, cy - 8, 19, 0.85);
      break;
    case 4:  // fire2: an elongated ember
      cairo_save(cr);
      cairo_translate(cr, cx, cy);
      cairo_scale(cr, 0.55, 1.0);
      // Drawn at the origin because the context is already moved to the centre. The scale of 0.55
      // makes the round blob about 17 wide to either side and 31 high.
      blob(0, 0, 31, 1.0);
      cairo_restore(cr);
      blob(cx, cy + 4, 10, 0.9);
      break;
  }
  return c.ToImage();
}

Image BigWinBanner() {
  Canvas c(700, 120);
  cairo_t* cr = c.cr();
  {
    // Same canvas size, font and text position as the letters below, so the halo lines up with
    // them. The 10 pixel stroke widens the letters by 5 on each side before the glow is made.
    Canvas glow(700, 120);
    SetFont(glow.cr(), Face::SansBold, 96);
    TextPathAt(glow.cr(), 350, 96, "BIG WIN", 0.5);
    SetColor(glow.cr(), Hex(0xff9020));
    cairo_set_line_width(glow.cr(), 10);
    cairo_stroke_preserve(glow.cr());
    cairo_fill(glow.cr());
    PaintGlow(cr, glow, 18, 0.9);
  }
  FancyText(cr, Face::SansBold, 96, 350, 96, "BIG WIN", 0.5, Hex(0xfffbe0), Hex(0xffa010), Hex(0x3a1000), 4,
            Hex(0xffc040), 0.0);
  // a bright rim on the letters' upper half
  SetFont(cr, Face::SansBold, 96);
  cairo_new_path(cr);
  TextPathAt(cr, 350, 96, "BIG WIN", 0.5);
  cairo_save(cr);
  // The letters become the clip, so the band from y 20 to 46 brightens just the parts inside them.
  // The restore afterwards lifts the clip.
  cairo_clip(cr);
  cairo_rectangle(cr, 0, 20, 700, 26);
  SetColor(cr, Hex(0xffffff), 0.35);
  cairo_fill(cr);
  cairo_restore(cr);
  return c.ToImage();
}

// The rim colour is the one difference between the two windows that AddScreenJobs writes.
Image BigWinWindow(Rgb rim) {
  Canvas c(700, 90);
  cairo_t* cr = c.cr();
  // nearly opaque: it stands over the HUD's own amounts
  Panel(cr, 4, 4, 692, 82, 20, rim, 0.96);
  RoundedRect(cr, 12, 12, 676, 66, 14);
  SetColor(cr, rim, 0.5);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  for (double x : {24.0, 676.0}) {
    StarPath(cr, x, 45, 4, 9, 2.5, 0);
    SetColor(cr, Mix(rim, Hex(0xffffff), 0.5));
    cairo_fill(cr);
  }
  return c.ToImage();
}

// Two canvases are used: the first holds the square starry sky and serves as paint, the second is
// the picture that is returned.
Image HighscorePanel() {
  Canvas c(300, 300);
  SpaceStyle st;
  st.seed = 77;
  st.stars = 120;
  st.density = 0.6;
  PaintSpace(c, st);
  cairo_t* cr = c.cr();
  Canvas frame(300, 300);
  cairo_t* fr = frame.cr();
  // keep the panel's rounded outline: everything outside it transparent
  RoundedRect(fr, 2, 2, 296, 296, 18);
  // The sky becomes the fill for a rounded rectangle, so the corners of the returned picture stay
  // free of it. The dark layer after it calms the stars behind the names.
  cairo_set_source_surface(fr, c.surface(), 0, 0);
  cairo_fill(fr);
  RoundedRect(fr, 2, 2, 296, 296, 18);
  SetColor(fr, Hex(0x02030a), 0.55);
  cairo_fill(fr);
  // header band for the title
  RoundedRect(fr, 12, 14, 276, 52, 10);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 14, 0, 66);
  cairo_pattern_add_color_stop_rgba(p, 0, 0.25, 0.35, 0.8, 0.55);
  cairo_pattern_add_color_stop_rgba(p, 1, 0.05, 0.08, 0.25, 0.55);
  cairo_set_source(fr, p);
  cairo_fill(fr);
  cairo_pattern_destroy(p);
  StarPath(fr, 32, 40, 5, 12, 5, 0);
  SetColor(fr, Hex(0xffc030));
  cairo_fill(fr);
  for (int i = 0; i < 10; ++i) {
    double y = 70 + 20 * (i + 1) + 10;
    // Dividers run from y 100 to 280 in steps of 20. The limit would stop further ones from
    // reaching the rim if the count were raised.
    if (y > 288) break;
    cairo_rectangle(fr, 20, y, 260, 1);
    SetColor(fr, Hex(0x6a8aff), 0.18);
    cairo_fill(fr);
  }
  // The rim comes last, so that sky, header band and dividers cannot cover it.
  RoundedRect(fr, 2, 2, 296, 296, 18);
  SetColor(fr, Hex(0x40c8ff), 0.35);
  cairo_set_line_width(fr, 6);
  cairo_stroke_preserve(fr);
  SetColor(fr, Hex(0xa0e8ff));
  cairo_set_line_width(fr, 2);
  cairo_stroke(fr);
  (void)cr;
  return frame.ToImage();
}

Image TitlePicture() {
  Canvas c(400, 200);
  SpaceStyle st;
  st.seed = 5;
  st.stars = 150;
  st.scale = 0.6;
  PaintSpace(c, st);
  cairo_t* cr = c.cr();
  PlanetStyle p;
  p.light = Hex(0x9fb8ff);
  p.dark = Hex(0x1a1060);
  p.band = Hex(0x6a4ae0);
  p.atmosphere = Hex(0x8ac0ff);
  p.seed = 42;
  // the ring's far half goes behind the planet, the near half over it
  const Disc& planet = kTitlePlanet;
  // Pass 0 draws the half of the ring above the tilted axis; pass 1 paints the planet over it and
  // then adds the lower half.
  for (int front = 0; front < 2; ++front) {
    if (front) PaintPlanet(c, planet.cx, planet.cy, planet.r, p, 0.4);
    cairo_save(cr);
    cairo_translate(cr, planet.cx, planet.cy);
    cairo_rotate(cr, -0.22);
    // Clipping to one side of the axis splits the ring. Both passes must use the same rotation, or
    // the halves would not meet at the ends.
    cairo_rectangle(cr, -200, front ? 0 : -100, 400, 100);
    cairo_clip(cr);
    cairo_scale(cr, 1.0, 0.26);
    for (int k = 0; k < 3; ++k) {
      cairo_new_path(cr);
      // Three bands at 1.6, 1.42 and 1.24 times the planet's radius. They scale with kTitlePlanet,
      // so the ring follows if the planet moves or grows.
      cairo_arc(cr, 0, 0, planet.r * (1.6 - k * 0.18), 0, 2 * M_PI);
      SetColor(cr, Mix(Hex(0xffd060), Hex(0xfff4c8), k / 2.0), 0.9);
      cairo_set_line_width(cr, planet.r * 0.08);
      cairo_stroke(cr);
    }
    cairo_restore(cr);
  }
  // a comet streak over the top
  cairo_pattern_t* g = cairo_pattern_create_linear(40, 20, 200, 40);
  cairo_pattern_add_color_stop_rgba(g, 0, 0.6, 0.9, 1, 0);
  cairo_pattern_add_color_stop_rgba(g, 1, 0.9, 1, 1, 0.9);
  cairo_set_source(cr, g);
  // A thin wedge from a point at the left to an edge 4 pixels high, with the gradient going from
  // clear to bright; the small disc that follows is the comet's head.
  cairo_move_to(cr, 40, 20);
  cairo_line_to(cr, 200, 38);
  cairo_line_to(cr, 200, 42);
  cairo_close_path(cr);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  cairo_arc(cr, 201, 40, 3, 0, 2 * M_PI);
  SetColor(cr, Hex(0xffffff));
  cairo_fill(cr);
  // keep the title area calm so the game's own text reads well
  cairo_pattern_t* v = cairo_pattern_create_radial(200, 80, 10, 200, 80, 170);
  cairo_pattern_add_color_stop_rgba(v, 0, 0, 0, 0.05, 0.45);
  cairo_pattern_add_color_stop_rgba(v, 1, 0, 0, 0.05, 0.0);
  cairo_set_source(cr, v);
  // Painting the whole canvas is fine here: beyond the radius of 170 the gradient keeps its outer
  // stop, which has no opacity.
  cairo_paint(cr);
  cairo_pattern_destroy(v);
  cairo_pattern_t* band = cairo_pattern_create_linear(0, 150, 0, 200);
  cairo_pattern_add_color_stop_rgba(band, 0, 0, 0, 0, 0);
  cairo_pattern_add_color_stop_rgba(band, 1, 0, 0, 0, 0.6);
  cairo_set_source(cr, band);
  cairo_rectangle(cr, 0, 150, 400, 50);
  cairo_fill(cr);
  cairo_pattern_destroy(band);
  // The outline lies right on the canvas edge, so half of the 2 pixel stroke falls outside and 1
  // pixel shows.
  cairo_rectangle(cr, 0, 0, 400, 200);
  SetColor(cr, Hex(0x40c8ff), 0.8);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  return c.ToImage();
}

}  // namespace

// Appends to the list and paints nothing itself. The jobs share no captured state and do not
// depend on one another's results. The file names are the link to users of the pictures, such as
// MockScreen, and must stay the same there.
void AddScreenJobs(std::vector<Job>& jobs) {
  jobs.push_back([](Sink& s) { s.Jpeg("Gfx/rahmen_innen.jpg", Background(), 93); });
  jobs.push_back([](Sink& s) { s.Jpeg("Gfx/punktetabelle.jpg", Paytable(kGerman), 93); });
  jobs.push_back([](Sink& s) { s.Jpeg("Gfx/punktetabelle2.jpg", Paytable(kEnglish), 93); });
  // The ladder and its 16 lit rungs share one job because they belong together as one set.
  jobs.push_back([](Sink& s) {
    s.Png("Gfx/risiko/risikoleiter.png", Ladder());
    for (int i = 0; i <= 15; ++i) {
      char path[64];
      std::snprintf(path, sizeof path, "Gfx/risiko/%d.png", i);
      s.Png(path, LadderStep(i));
    }
  });
  for (int i = 0; i < 12; ++i) {
    // The index is captured by value, because the loop variable is gone by the time the job runs.
    jobs.push_back([i](Sink& s) {
      char path[64];
      // File numbers start at 1 while prizes start at 0: minigame1.jpg shows 0.00 P and
      // minigame12.jpg shows 11.00 P.
      std::snprintf(path, sizeof path, "Gfx/minigame/minigame%d.jpg", i + 1);
      s.Jpeg(path, PrizePicture(i), 90);
    });
  }
  jobs.push_back([](Sink& s) {
    for (int level = 2; level <= 5; ++level) {
      char path[64];
      std::snprintf(path, sizeof path, "Gfx/Powers/%d.png", level);
      s.Png(path, PowerIcon(level));
    }
    s.Png("Gfx/overlay.png", OverlayBacking());
    s.Png("Gfx/maus.png", Pointer());
    // The position in this list is the kind passed to Particle, so reordering the names would save
    // shapes under the wrong files.
    const char* names[5] = {"particle_fire", "particle_flare", "particle_yellow", "particle_fire1",
                            "particle_fire2"};
    for (int k = 0; k < 5; ++k) s.Png(std::string("Gfx/particle/") + names[k] + ".png", Particle(k));
    s.Png("Gfx/bigwin.png", BigWinBanner());
    s.Png("Gfx/bigwin_window.png", BigWinWindow(Hex(0xffc040)));
    s.Png("Gfx/bigwin_window2.png", BigWinWindow(Hex(0xd070ff)));
    s.Png("Gfx/highscore.png", HighscorePanel());
    s.Png("Gfx/titelscreen.png", TitlePicture());
  });
}

}  // namespace zv::assetgen

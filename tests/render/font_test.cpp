/*
 * Builds small fonts, by hand with AddGlyph and GiveImage or from font files assembled in memory
 * and read through Load, and checks how they are kept, measured, read and drawn. A font object
 * carries the style, while its data, which clones share, carries the glyphs, the kerning and the
 * texture. Fonts are found by number, so making font 1 again replaces the one before. Drawing is
 * judged by the quads collected in drawn, one for each visible glyph in text order; a test that
 * draws twice must clear the list or count on from the first call.
 */
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "quad_recorder.h"
#include "support/media_maker.h"
#include "tools/assetgen/font_writer.h"

namespace zv::test {
namespace {

using assetgen::FontGlyph;
using assetgen::FontKerning;

// Takes the code, then the outlay box (x, y, width, height), which sets advance and line height,
// then the source box in the image, which sets the size drawn. The table slot points into
// glyphList, so that list must keep its elements in place as it grows. Adding a code again moves
// the slot to the new record.
void AddGlyph(FontObject* f, int code, int ox, int oy, int ow, int oh, int sx, int sy, int sw,
              int sh) {
  GlyphRecord& g = f->data->glyphList.emplace_back();
  g = GlyphRecord{code, ox, oy, ow, oh, sx, sy, sw, sh};
  f->data->glyphs[static_cast<size_t>(code)] = &g;
}

// Needed before a font can draw; measuring works without it. The quad is made from the texture, so
// the texture comes first.
void GiveImage(FontObject* f, int w = 128, int h = 128) {
  f->data->texture = MakeTexture(w, h);
  f->data->quad = plat::CreateQuad(f->data->texture);
}

class FontTest : public RenderTest {
 protected:
  // A: advance 10, B: 12, V: 10, space: advance 5, line height 20; spacing 1;
  // the pair (A, B) is -3.
  FontObject* MeasureFont(int32_t number = 1) {
    // Each glyph adds its advance plus the spacing, and a pair adds its kerning: AB is 10 + 1 - 3
    // + 12 + 1 = 21 wide. The spacing belongs to this object, the glyphs and the pair to its data.
    FontObject* f = CreateTextObject(number, nullptr);
    AddGlyph(f, 'A', 0, 0, 10, 20, 0, 0, 10, 16);
    AddGlyph(f, 'B', 0, 0, 12, 20, 10, 0, 12, 16);
    AddGlyph(f, 'V', 0, 0, 10, 20, 22, 0, 10, 16);
    AddGlyph(f, ' ', 0, 0, 5, 20, 40, 0, 1, 1);
    f->letterSpacing = 1;
    AddKerningPair(f->number, 'A', 'B', -3);
    return f;
  }
};

TEST_F(FontTest, AlignSizeAndSpacingSetters) {
  FontObject* f = CreateTextObject(1, nullptr);
  SetFontAlign(1, 0, 0.5f);
  EXPECT_FLOAT_EQ(f->alignX, 0);
  EXPECT_FLOAT_EQ(f->alignY, 0.5f);
  // A negative value leaves that direction as it is: the -1 here and the -65535 below both keep
  // what was set before.
  SetFontAlign(1, 0.5f, -1);
  EXPECT_FLOAT_EQ(f->alignY, 0.5f);
  EXPECT_FLOAT_EQ(f->alignX, 0.5f);
  SetFontAlign(1, -65535, 1);
  EXPECT_FLOAT_EQ(f->alignX, 0.5f);
  EXPECT_FLOAT_EQ(f->alignY, 1);
  // The last argument decides whether the size is taken: with 0 it stays 1, with 1 it becomes 0.8.
  SetFontSize(1, 0.8f, 0);
  EXPECT_FLOAT_EQ(f->size, 1);
  SetFontSize(1, 0.8f, 1);
  EXPECT_FLOAT_EQ(f->size, 0.8f);
  SetFontSpacing(1, 2, -65535);
  EXPECT_FLOAT_EQ(f->letterSpacing, 2);
  // -65535 keeps the letter spacing at 2, and the 7 for the second setting does not spill into it.
  SetFontSpacing(1, -65535, 7);
  EXPECT_FLOAT_EQ(f->letterSpacing, 2);
}

TEST_F(FontTest, NewObjectsTakeTheDefaultStyle) {
  EXPECT_FLOAT_EQ(Fonts.defaultObject.size, 1);
  EXPECT_EQ(Fonts.defaultObject.transparency, 255);
  EXPECT_EQ(Fonts.defaultObject.colour, -1);
  EXPECT_FLOAT_EQ(Fonts.defaultObject.perspective, 400);
  // For a setter, -1 means the default object, whose style later fonts start with. For
  // CreateTextObject, -1 asks for a number of its own choice, which lies above 0xFFFF and so
  // cannot meet a number chosen by a caller.
  SetFontColour(-1, 0x123456);
  FontObject* f = CreateTextObject(-1, nullptr);
  EXPECT_EQ(f->colour, 0x123456);
  EXPECT_GT(f->number, 0xFFFF);
  EXPECT_EQ(GetTextObject(f->number), f);
}

TEST_F(FontTest, KerningPairsFirstAddedWinsAndCodesUseLowByte) {
  FontObject* f = CreateTextObject(1, nullptr);
  AddKerningPair(1, 65, 86, -3);
  // The lookup code holds the first character in the upper 16 bits and the second in the lower, so
  // the order matters: 86 before 65 is a different pair and has no kerning.
  EXPECT_EQ(GetKerning(1, 65 * 65536 + 86), -3);
  EXPECT_EQ(GetKerning(1, 86 * 65536 + 65), 0);
  AddKerningPair(1, 65, 86, -5);
  EXPECT_EQ(GetKerning(1, 65 * 65536 + 86), -3);
  // Only the low byte counts: 321 - 256 = 65, so this is stored as the pair (65, 87).
  AddKerningPair(1, 321, 87, 1);
  EXPECT_EQ(GetKerning(1, 65 * 65536 + 87), 1);
  // Two codes in one bucket: 701 apart.
  const int64_t c1 = 10 * 65536 + 20, c2 = 12 * 65536 + 35;
  // c1 is 655380 and c2 is 786467. They differ by 131087 = 187 * 701, so both fall into the same
  // bucket and must be told apart within its chain.
  ASSERT_EQ(c1 % 701, c2 % 701);
  AddKerningPair(1, 10, 20, 4);
  AddKerningPair(1, 12, 35, 6);
  EXPECT_EQ(GetKerning(1, c1), 4);
  EXPECT_EQ(GetKerning(1, c2), 6);
  // All five additions are in the list, including the second (65, 86), which a lookup never
  // returns.
  EXPECT_EQ(f->data->kerningList.size(), 5u);
}

TEST_F(FontTest, CloneSharesGlyphsAndCopiesCurrentStyle) {
  FontObject* src = MeasureFont(1);
  GiveImage(src);
  SetFontColour(1, 0x0000FF);
  FontObject* clone = CloneFont(1, -1);
  ASSERT_NE(clone, nullptr);
  // The same pointer, not an equal copy: glyphs added through one font appear in both. The style
  // is copied, so the colour set on the clone below leaves the source alone.
  EXPECT_EQ(clone->data, src->data);
  EXPECT_EQ(clone->colour, 0x0000FF);
  SetFontColour(clone->number, 0x00FF00);
  EXPECT_EQ(src->colour, 0x0000FF);
  // Each -65535 means that the font's own setting is used, so the quad must show the clone's
  // colour.
  DrawText(clone->number, 0, 0, "A", -65535, -65535, -65535, -65535);
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].corner[0].color & 0xFFFFFF, 0x00FF00u);
}

TEST_F(FontTest, SharedDataLivesUntilTheLastUserIsFreed) {
  FontObject* src = MeasureFont(1);
  GiveImage(src);
  const plat::TextureId tex = src->data->texture;
  FontObject* clone = CloneFont(1, 2);
  FreeFont(1);
  // The width serves as a sign of life: 128 while the clone still uses the texture, 0 once the
  // last user is gone and the texture is freed.
  EXPECT_EQ(plat::GetTextureWidth(tex), 128);
  DrawText(2, 0, 0, "AB", -65535, -65535, -65535, -65535);
  EXPECT_EQ(drawn.size(), 2u);
  EXPECT_EQ(Fonts.fontData.size(), 1u);
  FreeFont(clone->number);
  EXPECT_EQ(plat::GetTextureWidth(tex), 0);
  EXPECT_TRUE(Fonts.fontData.empty());
}

TEST_F(FontTest, RecreatingANumberFreesTheOldFont) {
  MeasureFont(7);
  CreateTextObject(7, nullptr);
  EXPECT_EQ(Fonts.fonts.size(), 1u);
  EXPECT_EQ(Fonts.fontData.size(), 1u);
  // Numbers chosen by the caller end at 0xFFFF. A larger one gives nullptr, and for CloneFont too.
  EXPECT_EQ(CreateTextObject(70000, nullptr), nullptr);
  EXPECT_EQ(CloneFont(7, 70000), nullptr);
  // Cloning onto the source's own number keeps the glyph data alive.
  FontObject* f = MeasureFont(8);
  GiveImage(f);
  // Taking number 8 frees the font that holds it, which is also the source. Its data and style
  // must outlast that, or the clone would point to freed glyphs.
  FontObject* again = CloneFont(8, 8);
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again->data->glyphs['A'], nullptr);
  EXPECT_FLOAT_EQ(again->letterSpacing, 1);
}

TEST_F(FontTest, UnknownHandlesDoNothing) {
  CreateTextObject(-1, nullptr);
  // A live handle of another kind of object: it exists, but must not be taken for a font.
  const int32_t spriteHandle = CreateSprite(-1)->number;
  // -1 is left out on purpose, since it names the default object and would be accepted by the
  // setters.
  for (int32_t bogus : {spriteHandle, 0x10000 + 77, 0x7FFFFFFF, -7, 500}) {
    EXPECT_EQ(GetTextObject(bogus), nullptr);
    SetFontColour(bogus, 1);
    SetFontAlign(bogus, 1, 1);
    FreeFont(bogus);
    EXPECT_EQ(AddKerningPair(bogus, 1, 2, 3), nullptr);
    EXPECT_EQ(GetKerning(bogus, 1), 0);
    EXPECT_FLOAT_EQ(GetTextWidth(bogus, "AB", 1), 0);
    DrawText(bogus, 0, 0, "AB", 255, 0, 1, 0);
  }
  EXPECT_TRUE(drawn.empty());
}

TEST_F(FontTest, MeasuringExamples) {
  MeasureFont(1);
  struct Case {
    const char* text;
    float scale;
    float width, height;
  } cases[] = {
      {"AB", 1, 21, 20},   {"AB", 2, 42, 40},   {"A\nBB", 1, 26, 40}, {"A\n", 1, 11, 20},
      {"\nA", 1, 11, 40},  {"A\n\nB", 1, 13, 60}, {"", 1, 0, 0},      {"A\x01", 1, 11, 20},
      {" ", 1, 6, 20},
  };
  // The width is that of the widest line: in "A\nBB" the lines measure 11 and 26. A line feed at
  // the end opens no further line, so "A\n" is 20 high, while one at the start or an empty line
  // between counts in full. A byte without a glyph adds nothing, not even spacing.
  for (const Case& c : cases) {
    float w = -1, h = -1;
    LayoutText(1, c.text, &w, &h, c.scale);
    EXPECT_FLOAT_EQ(w, c.width) << c.text;
    EXPECT_FLOAT_EQ(h, c.height) << c.text;
  }
  EXPECT_FLOAT_EQ(GetTextWidth(1, std::string("AB"), 1), 21);
  EXPECT_FLOAT_EQ(GetTextHeight(1, "A\nB", 1), 40);
  SetFontSize(1, 2, 1);
  // The unscaled width 21 times the font's size 2.
  EXPECT_FLOAT_EQ(GetTextWidth(1, "AB", -65535.0f), 42) << "unset scale takes the font's size";
  EXPECT_FLOAT_EQ(GetTextWidth(1, nullptr, 1), 0);
}

TEST_F(FontTest, MeasureLineCountsItsBytes) {
  FontObject* f = MeasureFont(1);
  float w = 0, h = 0;
  // The count includes the line feed, so a caller can step by it to the start of the next line.
  // Bytes without a glyph count too, and the outputs may be null. 0 means there is nothing left to
  // measure.
  EXPECT_EQ(MeasureTextLine(f, "AB\nA", 1, &w, &h), 3);
  EXPECT_EQ(MeasureTextLine(f, "A\x01", 1, nullptr, nullptr), 2);
  EXPECT_EQ(MeasureTextLine(f, "", 1, &w, &h), 0);
  EXPECT_EQ(MeasureTextLine(f, nullptr, 1, &w, &h), 0);
  f->kerningOn = 0;
  // Without the kerning of -3 the width is 10 + 1 + 12 + 1 = 24.
  EXPECT_FLOAT_EQ(GetTextWidth(1, "AB", 1), 24);
}

TEST_F(FontTest, NoSpaceGlyphMeansNoHeight) {
  FontObject* f = CreateTextObject(1, nullptr);
  AddGlyph(f, 'A', 0, 0, 10, 20, 0, 0, 10, 16);
  // The line height comes from the space glyph alone; the height of 20 given to A is not used in
  // its place.
  EXPECT_FLOAT_EQ(GetTextHeight(1, "A\nA", 1), 0);
  EXPECT_FLOAT_EQ(GetTextWidth(-1, "A", 1), 0) << "the default object has no glyphs";
}

// ---- Binary reader ----

std::vector<uint8_t> Bmp(int w, int h) { return MakeBmp(w, h); }

// With the default number each load replaces font 1, so a test may load many files in a row and
// look only at the newest.
FontObject* Load(const std::vector<uint8_t>& file, int32_t number = 1) {
  return LoadFontFromMemory(number, file.data(), file.size(), "Gfx/Font/");
}

TEST_F(FontTest, RoundTripThroughTheDataToolsWriter) {
  // Code 255 is the highest one-byte code, and its negative offsets show that the fields are read
  // as signed numbers. The space glyph's height of 22 differs from A's 20 so that the height check
  // below can tell which one was used.
  std::vector<FontGlyph> glyphs = {{65, 1, 2, 9, 20, 10, 0, 8, 16}, {32, 0, 0, 5, 22, 0, 0, 1, 1},
                                   {255, -1, -2, 7, 20, 30, 40, 6, 15}};
  std::vector<FontKerning> kern = {{65, 86, -3}, {86, 65, 2}};
  FontObject* f = Load(assetgen::WriteBinaryFont(Bmp(64, 32), glyphs, kern));
  ASSERT_NE(f, nullptr);
  ASSERT_NE(f->data->texture, 0);
  EXPECT_NE(f->data->quad, 0);
  EXPECT_EQ(plat::GetTextureWidth(f->data->texture), 64);
  for (const FontGlyph& g : glyphs) {
    const GlyphRecord* r = f->data->glyphs[g.code];
    ASSERT_NE(r, nullptr) << g.code;
    EXPECT_EQ(r->code, g.code);
    const int want[8] = {g.outlayX, g.outlayY, g.outlayWidth, g.outlayHeight,
                         g.srcX,    g.srcY,    g.srcWidth,    g.srcHeight};
    const int got[8] = {r->outlayX,  r->outlayY,  r->outlayWidth,  r->outlayHeight,
                        r->sourceX, r->sourceY, r->sourceWidth, r->sourceHeight};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(got[i], want[i]) << g.code << " field " << i;
  }
  EXPECT_EQ(GetKerning(1, 65 * 65536 + 86), -3);
  EXPECT_EQ(GetKerning(1, 86 * 65536 + 65), 2);
  EXPECT_FLOAT_EQ(GetTextHeight(1, "A", 1), 22);
}

TEST_F(FontTest, SmallestFileGivesAnEmptyFont) {
  std::vector<uint8_t> file = assetgen::FontFileStart();
  const uint8_t end[] = {0x04, 0, 0, 0, 0x1C, 0xDF, 0x44, 0x21, 0, 0, 0, 0};
  file.insert(file.end(), std::begin(end), std::end(end));
  FontObject* f = Load(file);
  // A file without any content still gives a font object; it has no glyphs and no texture.
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->data->glyphList.empty());
  EXPECT_EQ(f->data->texture, 0);
}

TEST_F(FontTest, GlyphTableRules) {
  // Code 300 skipped, the second entry for 65 wins, a table before the image.
  std::vector<uint8_t> file = assetgen::FontFileStart();
  assetgen::AppendFontChunk(file, assetgen::kFontChunkGlyphs,
                            assetgen::FontGlyphTableBody({{65, 0, 0, 3, 20, 0, 0, 1, 1},
                                                          {300, 0, 0, 4, 20, 0, 0, 1, 1},
                                                          {66, 0, 0, 5, 20, 0, 0, 1, 1},
                                                          {65, 0, 0, 6, 20, 0, 0, 1, 1}}));
  // A chunk of type 7, which the reader does not know. The image and the kerning behind it must
  // still be read.
  assetgen::AppendFontChunk(file, 7, {1, 2, 3});
  assetgen::AppendFontChunk(file, assetgen::kFontChunkImage, Bmp(8, 8));
  assetgen::AppendFontChunk(file, assetgen::kFontChunkKerning,
                            assetgen::FontKerningTableBody({{65, 86, -3}}));
  assetgen::AppendFontChunk(file, assetgen::kFontChunkEnd, {});
  FontObject* f = Load(file);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->data->glyphs[65]->outlayWidth, 6);
  EXPECT_EQ(f->data->glyphs[66]->outlayWidth, 5);
  // Both entries for 65 and the one for 66 are stored, but code 300 is not. The table slot for 65
  // points to the later entry, hence the width of 6.
  EXPECT_EQ(f->data->glyphList.size(), 3u);
  EXPECT_NE(f->data->texture, 0) << "an unknown chunk is skipped";
  EXPECT_EQ(GetKerning(1, 65 * 65536 + 86), -3);
}

TEST_F(FontTest, ARepeatedKerningPairIsKeptOnceInItsChain) {
  // A file repeating one pair 100,000 times, then a pair of the same bucket.
  std::vector<FontKerning> pairs(100000, FontKerning{65, 86, -3});
  // A different amount in the second entry shows which one counts: the first, so the lookup gives
  // -3.
  pairs[1].amount = -9;
  const int64_t code = 65 * 65536 + 86, neighbour = 8 * 65536 + 9;
  // The codes are 4259926 and 524297. Their difference, 3735629, is 5329 * 701, so with 701
  // buckets they share one.
  ASSERT_EQ(code % kKerningBuckets, neighbour % kKerningBuckets);
  pairs.push_back({8, 9, 4});
  std::vector<uint8_t> file = assetgen::FontFileStart();
  assetgen::AppendFontChunk(file, assetgen::kFontChunkKerning, assetgen::FontKerningTableBody(pairs));
  assetgen::AppendFontChunk(file, assetgen::kFontChunkEnd, {});
  FontObject* f = Load(file);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(GetKerning(f, code), -3);
  EXPECT_EQ(GetKerning(f, neighbour), 4);
  // The list keeps all 100001 entries of the file; only the chain leaves the repeats out. Were
  // they chained, every addition would walk past those before it, and the time would grow with the
  // square of the count.
  EXPECT_EQ(f->data->kerningList.size(), pairs.size());
  // Adding and looking up walk one chain, and it holds two entries.
  int chain = 0;
  for (const KerningEntry* e = f->data->buckets[static_cast<size_t>(code % kKerningBuckets)]; e; e = e->next)
    ++chain;
  EXPECT_EQ(chain, 2);
}

TEST_F(FontTest, DamagedAndHostileFilesStopReadingSafely) {
  const std::vector<uint8_t> image = Bmp(8, 8);
  // A sound file with image, glyph table and kerning, which several cases below copy and then
  // damage in one place.
  std::vector<uint8_t> good = assetgen::WriteBinaryFont(image, {{65, 0, 0, 3, 20, 0, 0, 1, 1}},
                                                        {{65, 66, 1}});
  const size_t glyphChunk = 8 + 12 + image.size();  // signature, image chunk header + type, body

  struct Case {
    const char* name;
    std::vector<uint8_t> file;
    bool image, glyphs;
  };
  std::vector<Case> cases;
  {
    std::vector<uint8_t> f = good;
    // The 12 bytes skip the chunk's header and the next 4 the entry count, so the third byte of
    // the first entry is changed. The checksum then no longer fits and the table is refused, but
    // the image read before it stays.
    f[glyphChunk + 12 + 6] ^= 0x40;  // a byte of the glyph entry
    cases.push_back({"checksum mismatch", f, true, false});
  }
  {
    std::vector<uint8_t> f = good;
    // Leaves 10 of the 12 header bytes, so the header itself must be checked against the end of
    // the file.
    f.resize(glyphChunk + 10);
    cases.push_back({"cut inside a chunk header", f, true, false});
  }
  {
    std::vector<uint8_t> f = assetgen::FontFileStart();
    assetgen::AppendFontChunk(f, assetgen::kFontChunkImage, image);
    std::vector<uint8_t> body;
    assetgen::PutU32(body, 0x40000000u);  // count far beyond the body
    // Room for the count and a single entry of 18 bytes, against more than a billion promised.
    body.resize(4 + 18, 0);
    assetgen::AppendFontChunk(f, assetgen::kFontChunkGlyphs, body);
    cases.push_back({"glyph count overruns", f, true, false});
  }
  {
    std::vector<uint8_t> f = assetgen::FontFileStart();
    std::vector<uint8_t> body;
    // The count promises entries, but the body ends right after it. Reading stops there, so the
    // sound glyph table that follows is not read either.
    assetgen::PutU32(body, 0xFFFFFFFFu);
    assetgen::AppendFontChunk(f, assetgen::kFontChunkKerning, body);
    assetgen::AppendFontChunk(f, assetgen::kFontChunkGlyphs,
                              assetgen::FontGlyphTableBody({{65, 0, 0, 3, 20, 0, 0, 1, 1}}));
    cases.push_back({"kerning count overruns", f, false, false});
  }
  {
    std::vector<uint8_t> f = assetgen::FontFileStart();
    assetgen::PutU32(f, 0xFFFFFFF8u);  // size that wraps a 32-bit offset
    assetgen::PutU32(f, 0);
    assetgen::PutU32(f, 2);
    cases.push_back({"chunk size past the end", f, false, false});
  }
  {
    std::vector<uint8_t> f = assetgen::FontFileStart();
    // The size includes the 4 bytes of the chunk type, so a smaller one cannot be a real chunk.
    assetgen::PutU32(f, 2);  // size below 4
    assetgen::PutU32(f, 0);
    cases.push_back({"chunk size below four", f, false, false});
  }
  {
    std::vector<uint8_t> f = assetgen::FontFileStart();
    // The chunk itself is sound and only its content is no picture. Reading therefore goes on, and
    // the glyphs behind it are loaded.
    assetgen::AppendFontChunk(f, assetgen::kFontChunkImage, {0x89, 'P', 'N', 'G', 1, 2});
    assetgen::AppendFontChunk(f, assetgen::kFontChunkGlyphs,
                              assetgen::FontGlyphTableBody({{65, 0, 0, 3, 20, 0, 0, 1, 1}}));
    cases.push_back({"undecodable image", f, false, true});
  }
  {
    std::vector<uint8_t> f = good;
    // 12 bytes are a whole end chunk, as its body is empty. The end of the data ends the reading
    // just as well, and everything read is kept.
    f.resize(f.size() - 12);  // no end chunk
    cases.push_back({"no end chunk", f, true, true});
  }
  for (const Case& c : cases) {
    FontObject* f = Load(c.file);
    // Damage never makes the load fail; the font holds whatever was read up to the stop.
    ASSERT_NE(f, nullptr) << c.name;
    EXPECT_EQ(f->data->texture != 0, c.image) << c.name;
    EXPECT_EQ(f->data->glyphs[65] != nullptr, c.glyphs) << c.name;
    DrawText(1, 0, 0, "AAA", 255, 0, 1, 0);  // never reads beyond the data
  }
}

// A later image chunk replaces an earlier one: the last is the one decoded,
// whether or not it decodes, and a reading that stops early keeps the last
// image before the stop.
TEST_F(FontTest, TheLastImageChunkIsTheGlyphImage) {
  const std::vector<uint8_t> broken = {0x89, 'P', 'N', 'G', 1, 2};
  const std::vector<uint8_t> glyphs = assetgen::FontGlyphTableBody({{65, 0, 0, 3, 20, 0, 0, 1, 1}});
  struct Case {
    const char* name;
    std::vector<std::vector<uint8_t>> images;
    bool damagedTableAfter;  // a glyph table chunk with a wrong checksum ends the reading
    int width;               // of the glyph image; 0: none
  } cases[] = {
      {"two pictures", {Bmp(16, 8), Bmp(8, 4)}, false, 8},
      {"a picture, then one that does not decode", {Bmp(16, 8), broken}, false, 0},
      {"one that does not decode, then a picture", {broken, Bmp(8, 4)}, false, 8},
      {"the reading stops after the pictures", {Bmp(16, 8), Bmp(24, 4)}, true, 24},
  };
  // The broken picture in the second case gives width 0, not the 16 of the one before. In the last
  // case the width is 24: the 32 wide picture lies behind the stop.
  for (const Case& c : cases) {
    std::vector<uint8_t> file = assetgen::FontFileStart();
    for (const auto& image : c.images) assetgen::AppendFontChunk(file, assetgen::kFontChunkImage, image);
    // Remembered before the table is appended, so that a byte inside that chunk can be found and
    // changed afterwards.
    const size_t table = file.size();
    assetgen::AppendFontChunk(file, assetgen::kFontChunkGlyphs, glyphs);
    if (c.damagedTableAfter) {
      file[table + 12 + 6] ^= 0x40;
      assetgen::AppendFontChunk(file, assetgen::kFontChunkImage, Bmp(32, 4));  // past the stop: not read
    }
    FontObject* f = Load(file);
    ASSERT_NE(f, nullptr) << c.name;
    EXPECT_EQ(plat::GetTextureWidth(f->data->texture), c.width) << c.name;
    EXPECT_EQ(f->data->glyphs[65] != nullptr, !c.damagedTableAfter) << c.name;
  }
}

// A small file of many large pictures costs one decoding: 200 picture
// chunks read in about the time of one picture chunk in a file of the same
// size (the times are printed, not judged).
TEST_F(FontTest, TwoHundredPictureChunksCostOneDecoding) {
  // One colour packs into a small file, but at four bytes a pixel the decoded picture takes 64
  // MiB. Decoding all 200 would show clearly in the printed time.
  const std::vector<uint8_t> picture = FlatPng(4096, 4096);
  ASSERT_FALSE(picture.empty());
  const std::vector<uint8_t> glyphs = assetgen::FontGlyphTableBody({{65, 0, 0, 3, 20, 0, 0, 1, 1}});
  std::vector<uint8_t> many = assetgen::FontFileStart();
  for (int i = 0; i < 200; ++i) assetgen::AppendFontChunk(many, assetgen::kFontChunkImage, picture);
  assetgen::AppendFontChunk(many, assetgen::kFontChunkGlyphs, glyphs);
  assetgen::AppendFontChunk(many, assetgen::kFontChunkEnd, {});
  // One picture, the rest of the size in a chunk of a type that is skipped.
  std::vector<uint8_t> one = assetgen::FontFileStart();
  assetgen::AppendFontChunk(one, assetgen::kFontChunkImage, picture);
  // Stands in for the other 199 picture chunks, each the picture plus a 12 byte header. The filler
  // has one such header of its own, which is taken off again.
  assetgen::AppendFontChunk(one, 7, std::vector<uint8_t>(199 * (picture.size() + 12) - 12, 0));
  assetgen::AppendFontChunk(one, assetgen::kFontChunkGlyphs, glyphs);
  assetgen::AppendFontChunk(one, assetgen::kFontChunkEnd, {});
  ASSERT_EQ(many.size(), one.size());
  // The pairs hold pointers, so the large files are not copied into the list.
  for (const auto& [name, file] : {std::pair{"200 picture chunks", &many}, std::pair{"1 picture chunk", &one}}) {
    const auto start = std::chrono::steady_clock::now();
    FontObject* f = Load(*file);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("%s, %zu bytes: read in %.0f ms\n", name, file->size(), ms);
    ASSERT_NE(f, nullptr) << name;
    EXPECT_EQ(plat::GetTextureWidth(f->data->texture), 4096) << name;
    EXPECT_NE(f->data->glyphs[65], nullptr) << name;
  }
}

// ---- Drawing ----

class TextDrawTest : public FontTest {
 protected:
  FontObject* DrawFont() {
    FontObject* f = MeasureFont(1);
    // Without spacing, the positions in the drawing tests are sums of the advances and the kerning
    // alone.
    f->letterSpacing = 0;
    GiveImage(f);
    return f;
  }
};

TEST_F(TextDrawTest, AbsentTextOrMissingImageDrawsNothing) {
  DrawFont();
  DrawText(1, 0, 0, nullptr, 255, 0, 1, 0);
  MeasureFont(2);
  // Font 2 has glyphs but no image. The default object, drawn next, has neither.
  DrawText(2, 0, 0, "AB", 255, 0, 1, 0);
  DrawText(-1, 0, 0, "AB", 255, 0, 1, 0);
  EXPECT_TRUE(drawn.empty());
  EXPECT_FLOAT_EQ(GetTextWidth(2, "AB", 1), 21) << "a font without image still measures";
}

TEST_F(TextDrawTest, DefaultAlignmentPutsTopLeftAtThePoint) {
  DrawFont();
  DrawText(1, 50, 60, "AB", 128, 0x0000FF, -65535, -65535);
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_FLOAT_EQ(drawn[0].corner[0].x, 50);
  EXPECT_FLOAT_EQ(drawn[0].corner[0].y, 60);
  EXPECT_FLOAT_EQ(drawn[0].corner[3].x, 60);  // source width 10
  EXPECT_FLOAT_EQ(drawn[0].corner[3].y, 76);  // source height 16
  // B follows after A's advance 10 and the kerning -3.
  EXPECT_FLOAT_EQ(drawn[1].corner[0].x, 57);
  // Transparency 128 becomes the alpha 0x80. The font colour has red in its lowest byte, while the
  // corner has it below the alpha, so 0x0000FF turns into FF0000.
  EXPECT_EQ(drawn[0].corner[0].color, 0x80FF0000u);
  // 400 is the default perspective; text that is not turned lies at depth 0.
  EXPECT_NEAR(drawn[0].corner[0].rhw, 1.0f / 400, 1e-9);
  // B's source box starts at x 10 of an image 128 wide.
  EXPECT_FLOAT_EQ(drawn[1].corner[0].u, 10.0f / 128);
}

TEST_F(TextDrawTest, KerningFlagOffKeepsFullAdvance) {
  FontObject* f = DrawFont();
  AddKerningPair(1, 'A', 'V', -3);
  DrawText(1, 0, 0, "AV", 255, 0, 1, 0);
  f->kerningOn = 0;
  DrawText(1, 0, 0, "AV", 255, 0, 1, 0);
  ASSERT_EQ(drawn.size(), 4u);
  // The list still holds the first call's quads, so 1 is the V with kerning (10 - 3 = 7) and 3 is
  // the V without it.
  EXPECT_FLOAT_EQ(drawn[1].corner[0].x, 7);
  EXPECT_FLOAT_EQ(drawn[3].corner[0].x, 10);
}

TEST_F(TextDrawTest, VerticalCentringOfTwoLines) {
  DrawFont();
  SetFontAlign(1, 0, 0.5f);
  DrawText(1, 0, 100, "A\nA", 255, 0, 1, 0);
  ASSERT_EQ(drawn.size(), 2u);
  // Two lines of 20 make 40, and half of that is taken off y 100. The whole block is centred, not
  // each line.
  EXPECT_FLOAT_EQ(drawn[0].corner[0].y, 80);
  EXPECT_FLOAT_EQ(drawn[1].corner[0].y, 100);
}

TEST_F(TextDrawTest, HorizontalCentringAlignsEachLine) {
  FontObject* f = DrawFont();
  AddGlyph(f, 'C', 0, 0, 10, 20, 0, 0, 10, 16);
  SetFontAlign(1, 0.5f, 0);
  DrawText(1, 200, 0, "C\nCCC", 255, 0, 1, 0);
  ASSERT_EQ(drawn.size(), 4u);
  // Each line is shifted by half its own width: C is 10 wide and starts at 200 - 5 = 195, CCC is
  // 30 wide and starts at 185, which puts its third glyph at 205.
  EXPECT_FLOAT_EQ(drawn[0].corner[0].x, 195);
  EXPECT_FLOAT_EQ(drawn[1].corner[0].x, 185);
  EXPECT_FLOAT_EQ(drawn[3].corner[0].x, 205);
}

TEST_F(TextDrawTest, SizeScalesQuadsAdvanceAndLines) {
  DrawFont();
  DrawText(1, 0, 0, "A\nB", 255, 0, 2, 0);
  ASSERT_EQ(drawn.size(), 2u);
  // The size 2 doubles the source box of 10 x 16 as well as the line height, so B starts at y 40.
  Box a = Extent(drawn[0]);
  EXPECT_FLOAT_EQ(a.right - a.left, 20);
  EXPECT_FLOAT_EQ(a.bottom - a.top, 32);
  EXPECT_FLOAT_EQ(drawn[1].corner[0].y, 40);
}

TEST_F(TextDrawTest, ItalicSlantsTheBottomEdgeLeft) {
  DrawFont();
  DrawText(1, 0, 0, "A", 255, 0, 1, 45);
  ASSERT_EQ(drawn.size(), 1u);
  const plat::DrawnQuad& q = drawn[0];  // TL, TR, BL, BR
  // The slant is the glyph's height times the tangent of the angle: 16 * 1 at 45 degrees. Both
  // sides move alike, so the glyph keeps its width.
  EXPECT_NEAR(q.corner[0].x - q.corner[2].x, 16, 1e-4);
  EXPECT_NEAR(q.corner[1].x - q.corner[3].x, 16, 1e-4);
}

TEST_F(TextDrawTest, ByteWithoutGlyphTakesNoSpaceAndLineFeedGlyphIsDrawn) {
  FontObject* f = DrawFont();
  DrawText(1, 0, 0, "A\r\nB", 255, 0, 1, 0);
  // Neither the carriage return nor the line feed has a glyph yet, so only A and B give quads.
  ASSERT_EQ(drawn.size(), 2u);
  AddGlyph(f, 10, 0, 0, 4, 20, 50, 0, 4, 16);
  drawn.clear();
  DrawText(1, 0, 0, "A\nB", 255, 0, 1, 0);
  ASSERT_EQ(drawn.size(), 3u);
  // The line feed's glyph stands at the end of the first line, after A's advance of 10. The break
  // comes after it, so B starts again at x 0, one line lower.
  EXPECT_FLOAT_EQ(drawn[1].corner[0].x, 10);
  EXPECT_FLOAT_EQ(drawn[1].corner[0].y, 0);
  EXPECT_FLOAT_EQ(drawn[2].corner[0].x, 0);
  EXPECT_FLOAT_EQ(drawn[2].corner[0].y, 20);
}

TEST_F(TextDrawTest, BentCentredTextCurvesDownSymmetrically) {
  FontObject* f = DrawFont();
  AddGlyph(f, 'C', 0, 0, 10, 20, 0, 0, 10, 16);
  SetFontAlign(1, 0.5f, 0);
  SetFontBendRadius(1, 200);
  // The line is 40 wide and centred, so it starts at pen -20, and the pens after the four glyphs
  // are -10, 0, 10 and 20. Divided by the radius they are the angles: 10 / 200 = 0.05 and 20 / 200
  // = 0.1.
  DrawText(1, 500, 100, "CCCC", 255, 0, 1, 0);
  ASSERT_EQ(drawn.size(), 4u);
  // Each glyph's top-right corner (the pen after it) lies on the circle of
  // radius 200 around (500, 300), at arc length pen x from the top: the
  // pens at -10 and +10 mirror each other, and the outer ones lie lower.
  float tx[4], ty[4];
  for (int i = 0; i < 4; ++i) {
    tx[i] = drawn[static_cast<size_t>(i)].corner[1].x;
    ty[i] = drawn[static_cast<size_t>(i)].corner[1].y;
    EXPECT_NEAR(std::hypot(tx[i] - 500, ty[i] - 300), 200, 1e-3) << i;
  }
  EXPECT_NEAR(tx[1], 500, 1e-4);
  EXPECT_NEAR(ty[1], 100, 1e-4);
  EXPECT_NEAR(500 - tx[0], tx[2] - 500, 1e-3);
  EXPECT_NEAR(ty[0], ty[2], 1e-3);
  EXPECT_NEAR(tx[2] - 500, 200 * std::sin(0.05f), 1e-3);
  // At angle 0.05 the arc has dropped by 200 * (1 - cos 0.05), about 0.25, and at 0.1 by about 1,
  // so both limits leave some room.
  EXPECT_GT(ty[0], 100.1f);
  EXPECT_GT(ty[3], ty[2] + 0.1f);
  // Each glyph is turned with the arc: its top edge follows the tangent.
  const plat::DrawnQuad& last = drawn[3];
  EXPECT_NEAR(std::atan2(last.corner[1].y - last.corner[0].y, last.corner[1].x - last.corner[0].x),
              0.1f, 1e-4);
  // Straight without a radius.
  drawn.clear();
  SetFontBendRadius(1, 0);
  DrawText(1, 500, 100, "CCCC", 255, 0, 1, 0);
  for (const plat::DrawnQuad& q : drawn) EXPECT_FLOAT_EQ(q.corner[0].y, 100);
}

TEST_F(TextDrawTest, BendOnTheCentreLineDoesNotDivideByZero) {
  FontObject* f = DrawFont();
  f->bendRadius = 20;  // the second line's pen y equals the radius
  DrawText(1, 0, 0, "A\nAB", 255, 0, 1, 0);
  // Nothing is left out to avoid the division: all three glyphs still give quads, with finite
  // corners.
  ASSERT_EQ(drawn.size(), 3u);
  for (const plat::DrawnQuad& q : drawn)
    for (const plat::QuadCorner& c : q.corner) {
      EXPECT_TRUE(std::isfinite(c.x));
      EXPECT_TRUE(std::isfinite(c.y));
    }
}

TEST_F(TextDrawTest, RotationTurnsTextClockwiseAboutThePoint) {
  DrawFont();
  // The first angle turns the text within the picture plane, about the point given to DrawText and
  // not about the glyph's middle.
  SetFontRotation(1, 90, 0, 0);
  DrawText(1, 100, 100, "A", 255, 0, 1, 0);
  ASSERT_EQ(drawn.size(), 1u);
  Box b = Extent(drawn[0]);
  // The 10 x 16 glyph turned a quarter clockwise: it hangs left of the point, below it.
  EXPECT_NEAR(b.left, 84, 1e-3);
  EXPECT_NEAR(b.right, 100, 1e-3);
  EXPECT_NEAR(b.top, 100, 1e-3);
  EXPECT_NEAR(b.bottom, 110, 1e-3);
}

TEST_F(TextDrawTest, PerspectiveOnTheViewerPlaneStaysFinite) {
  FontObject* f = DrawFont();
  SetFontRotation(1, 0, 90, 0);  // x feeds the depth fully
  // The left corners of A have x 0 and thus depth 0; with a perspective of 0 they lie exactly
  // where the viewer is, and a plain division would not give a finite position.
  f->perspective = 0;
  DrawText(1, 0, 0, "AB", 255, 0, 1, 0);
  for (const plat::DrawnQuad& q : drawn)
    for (const plat::QuadCorner& c : q.corner) EXPECT_TRUE(std::isfinite(c.x));
}

}  // namespace
}  // namespace zv::test

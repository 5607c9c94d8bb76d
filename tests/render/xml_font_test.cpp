/*
 * Loads fonts from XML held in memory and checks the glyph table, kerning, text measurements and
 * drawn quads that result. The fixture first writes a 64 x 32 picture to a temporary folder,
 * because a document's Image name is looked up in the folder passed to the loader. Each document
 * is then loaded as font 1, the number that the measuring and drawing calls use.
 */
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "quad_recorder.h"

namespace zv::test {
namespace {

class XmlFontTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    // mkdtemp writes the final name over the X characters, so this has to be a writable array and
    // not a pointer to a literal.
    char tmpl[] = "/tmp/zv_xmlfont_XXXXXX";
    // File names are appended directly to the folder, so it needs the closing slash.
    folder = std::string(mkdtemp(tmpl)) + "/";
    std::vector<uint8_t> bmp = MakeBmp(64, 32);
    FILE* f = std::fopen((folder + "glyphs.bmp").c_str(), "wb");
    std::fwrite(bmp.data(), 1, bmp.size(), f);
    // Closing flushes the picture to disk before any test loads it.
    std::fclose(f);
  }
  void TearDown() override {
    std::error_code ec;
    // The error_code form reports failure without throwing, so the base cleanup below still runs.
    std::filesystem::remove_all(folder, ec);
    RenderTest::TearDown();
  }
  FontObject* Load(const std::string& xml) {
    return LoadFontFromMemory(1, xml.data(), xml.size(), folder);
  }
  std::string folder;
};

// Most entries exercise one parsing rule: an index outside 0 to 255, a second Source in one
// Character, a hexadecimal index ($42 is 66, the letter B), a Character nested too deep, and a
// repeated index. The kerning pair's Left of 321 is reduced to a byte, 321 - 256 = 65, whereas a
// Character index is never wrapped that way.
const char* kFont = R"(<?xml version="1.0"?>
<Typeface Version="1.4" Image="glyphs.bmp">
  <Font Name="Tahoma" Size="12" Style="0"/>
  <Comment>made by hand</Comment>
  <!-- a comment -->
  <Character Index="300"><Source X="1" Y="1" Width="1" Height="1"/></Character>
  <Character Index="-1"><Source X="1" Y="1" Width="1" Height="1"/></Character>
  <Character Index="65">
    <Source X="10" Y="0" Width="8" Height="16"/>
    <Outlay X="0" Y="2" Width="9" Height="20"/>
    <Source X="99" Y="99" Width="99" Height="99"/>
  </Character>
  <Character Index="$42"><Source X="20" Y="0" Width="6" Height="16"/></Character>
  <KerningPair Left="321" Right="86" Amount="-2"/>
  <Other><Character Index="67"><Source X="1" Y="1" Width="1" Height="1"/></Character></Other>
  <Character Index="68"><Source X="1" Y="1" Width="1" Height="1"/></Character>
  <Character Index="68"><Source X="2" Y="2" Width="2" Height="2"/></Character>
</Typeface>)";

TEST_F(XmlFontTest, ReadsGlyphsKerningAndImage) {
  FontObject* f = Load(kFont);
  ASSERT_NE(f, nullptr);
  FontData* d = f->data;
  EXPECT_NE(d->texture, 0);
  EXPECT_EQ(plat::GetTextureWidth(d->texture), 64);
  const GlyphRecord* a = d->glyphs[65];
  ASSERT_NE(a, nullptr);
  const int want[8] = {0, 2, 9, 20, 10, 0, 8, 16};
  // Matching the first Source's 10, 0, 8, 16 also shows that the second one, full of 99s, was
  // ignored.
  const int got[8] = {a->outlayX,  a->outlayY,  a->outlayWidth,  a->outlayHeight,
                      a->sourceX, a->sourceY, a->sourceWidth, a->sourceHeight};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(got[i], want[i]) << "field " << i;
  // No Outlay: no advance, still drawn from its source.
  const GlyphRecord* b = d->glyphs[66];
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->outlayWidth, 0);
  EXPECT_EQ(b->sourceWidth, 6);
  EXPECT_EQ(d->glyphs[67], nullptr) << "a Character deeper than the root's children";
  ASSERT_NE(d->glyphs[68], nullptr);
  EXPECT_EQ(d->glyphs[68]->sourceX, 2) << "a later Character replaces the earlier";
  EXPECT_EQ(d->glyphs[44], nullptr) << "index 300 must not wrap onto a code";
  // The four are 65, 66 and both records for 68: the replaced one leaves the lookup table but
  // stays in the list.
  EXPECT_EQ(d->glyphList.size(), 4u);
  // The pair is passed as one number, left code times 65536 plus right code.
  EXPECT_EQ(GetKerning(1, 65 * 65536 + 86), -2);
  DrawText(1, 0, 0, "B", 255, 0, 1, 0);
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_FLOAT_EQ(drawn[0].corner[0].u, 20.0f / 64);
}

TEST_F(XmlFontTest, CutOffOrBrokenDocumentKeepsWhatCameBefore) {
  const std::string whole =
      "<Typeface Image=\"glyphs.bmp\">"
      "<Character Index=\"65\"><Source Width=\"1\"/></Character>"
      "<Character Index=\"66\"><Source Width=\"1\"/></Character>"
      "<Character Index=\"67\"><Source Width=\"1\"/></Character>"
      "</Typeface>";
  const size_t third = whole.find("<Character Index=\"67\"");
  struct Case {
    const char* name;
    std::string text;
  } cases[] = {
      {"cut inside the third", whole.substr(0, third + 30)},
      {"syntax error in the third", whole.substr(0, third) + "<Character Index=\"67\"<<>" +
                                        whole.substr(third + 22)},
  };
  for (const Case& c : cases) {
    FontObject* f = Load(c.text);
    ASSERT_NE(f, nullptr) << c.name;
    EXPECT_NE(f->data->glyphs[65], nullptr) << c.name;
    EXPECT_NE(f->data->glyphs[66], nullptr) << c.name;
    EXPECT_EQ(f->data->glyphs[67], nullptr) << c.name;
  }
}

TEST_F(XmlFontTest, RootNameAndVersionDoNotMatterAndNoImageMeansNoDrawing) {
  FontObject* f = Load(R"(<Whatever><Character Index="65"><Source Width="4" Height="4"/>
      <Outlay Width="5" Height="7"/></Character><Character Index="32"><Outlay Height="7"/></Character></Whatever>)");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->data->texture, 0);
  EXPECT_EQ(f->data->quad, 0);
  // Each A advances by its Outlay width of 5, giving 10 for two.
  EXPECT_FLOAT_EQ(GetTextWidth(1, "AA", 1), 10) << "measures without an image";
  EXPECT_FLOAT_EQ(GetTextHeight(1, "A", 1), 7);
  DrawText(1, 0, 0, "AA", 255, 0, 1, 0);
  EXPECT_TRUE(drawn.empty());
  // Text with no elements still yields a font, just one without glyphs.
  FontObject* g = Load("not xml at all");
  ASSERT_NE(g, nullptr);
  EXPECT_TRUE(g->data->glyphList.empty());
}

}  // namespace
}  // namespace zv::test

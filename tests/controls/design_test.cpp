// The design file: resources read once per file, the attribute readers'
// defaults, control types and the fatal texts of a broken file.
#include <cstdio>
#include <fstream>
#include <set>

#include "control_fixture.h"
#include "controls/xml.h"
#include "shell/base/fatal.h"
#include "support/media_maker.h"

namespace zv::test {
namespace {

using ControlDesignTest = ControlTest;

// `levels` copies of open, then as many of close, between head and tail.
std::string Nested(const std::string& head, const std::string& open, const std::string& close, int levels,
                   const std::string& tail) {
  // With "<e>", "</e>" and 3 levels the middle part is <e><e><e></e></e></e>; zero levels leave
  // just head and tail.
  std::string xml = head;
  for (int i = 0; i < levels; ++i) xml += open;
  for (int i = 0; i < levels; ++i) xml += close;
  return xml + tail;
}
// The sound thread of the fixture makes forking unsafe: children start afresh.
class ControlDesignDeathTest : public ControlTest {
 protected:
  void SetUp() override {
    // The style has to be set before an EXPECT_EXIT is reached. In this style the child runs the
    // test program anew, so it goes through SetUp and the test body again up to its own
    // EXPECT_EXIT, with a temporary folder and design file of its own.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ControlTest::SetUp();
  }
};

TEST_F(ControlDesignTest, AGraphicFileNamedTwiceIsReadOnceAndEachNameGetsItsOwnSprite) {
  Load("<D><Resources Directory=\"pics\">"
       "<Graphic Name=\"A\" File=\"overlay.png\" X=\"10\" Y=\"20\" Width=\"30\" Height=\"40\" Left=\"4\" Color=\"$00FF00\"/>"
       "<Graphic Name=\"B\" File=\"overlay.png\"/>"
       "</Resources></D>");
  ControlLayerRecord& L = ControlLayer;
  // Both elements carry the same File text and so share one cache entry. The sprites still have to
  // differ, because rectangle and borders are kept in the sprite's frame: A is clipped at 10 with
  // a left border of 4, while B has no borders at all.
  EXPECT_EQ(L.GraphicFileCache.size(), 1u);
  const GraphicResource& a = *L.GraphicResources.at("A");
  const GraphicResource& b = *L.GraphicResources.at("B");
  EXPECT_NE(a.Sprite, b.Sprite);
  EXPECT_EQ(a.X, 10);
  EXPECT_EQ(a.Height, 40);
  // The $ prefix marks a hexadecimal number in an attribute.
  EXPECT_EQ(a.Color, 0x00FF00);
  // Without a rectangle the whole picture counts.
  EXPECT_EQ(b.X, 0);
  EXPECT_EQ(b.Width, 512);
  EXPECT_EQ(b.Height, 256);
  EXPECT_EQ(b.Color, 0xFFFFFF);
  const SpriteFrame& fa = SpriteById(a.Sprite)->frames[0];
  EXPECT_EQ(fa.clipX, 10);
  EXPECT_EQ(fa.clipHeight, 40);
  EXPECT_EQ(fa.borderLeft, 4);
  EXPECT_EQ(SpriteById(b.Sprite)->frames[0].bordersOn, 0);
}

// The resident memory of this process in KiB, from /proc.
long ResidentKiB(const char* field = "VmRSS:") {
  std::ifstream status("/proc/self/status");
  std::string line;
  // The field name must stand at the very start of the line. stol skips the padding and stops at
  // the unit, so "VmRSS:   1234 kB" gives 1234.
  while (std::getline(status, line))
    if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::string(field).size()));
  // Reached when the field is absent or /proc cannot be read; callers get -1, not an exception.
  return -1;
}

// The cache stays keyed by the File text, but a text that names a file
// already loaded under another spelling takes the object loaded for it:
// 1000 spellings of one picture decode it once.
TEST_F(ControlDesignTest, ThousandSpellingsOfOnePictureLoadItOnce) {
  std::string xml = "<D><Resources Directory=\"pics\">";
  for (int i = 0; i < 1000; ++i) {
    std::string dots;
    // Each pair of names shares a prefix of i / 2 times "./" and differs in case: 0 is
    // overlay.png, 1 OVERLAY.png, 2 ./overlay.png, 3 ./OVERLAY.png. That makes 500 prefixes times
    // two cases, so all 1000 texts are distinct.
    for (int k = 0; k < i / 2; ++k) dots += "./";
    xml += "<Graphic Name=\"G" + std::to_string(i) + "\" File=\"" + dots + (i % 2 ? "OVERLAY.png" : "overlay.png") +
           "\"/>";
  }
  xml += "</Resources></D>";
  const long before = ResidentKiB();
  Load(xml);
  // The memory figures are only printed; what decides the test is the number of different sprites
  // in the cache.
  std::printf("1000 spellings of overlay.png (512 x 256): resident %ld KiB before the load, %ld KiB after\n", before,
              ResidentKiB());
  const ControlLayerRecord& L = ControlLayer;
  // Each spelling keeps an entry of its own, so a repeated text is found by its key alone; the
  // entries merely hold the same sprite id.
  EXPECT_EQ(L.GraphicFileCache.size(), 1000u);
  std::set<int32_t> sprites;
  for (const auto& [file, sprite] : L.GraphicFileCache) sprites.insert(sprite);
  EXPECT_EQ(sprites.size(), 1u);
  EXPECT_EQ(L.GraphicResources.at("G999")->Width, 512);
}

// Typefaces and sounds alike, and whatever the folder of the Resources
// element that names the file; other files stay apart.
TEST_F(ControlDesignTest, OtherSpellingsOfALoadedFileTakeItsLoad) {
  Load("<D><Resources Directory=\"pics\">"
       "<Typeface Name=\"A\" File=\"Font/tahoma.tf\"/><Typeface Name=\"B\" File=\"./font/TAHOMA.tf\"/>"
       "<Typeface Name=\"C\" File=\"Font/zorvane40.tf\"/>"
       "<Graphic Name=\"P\" File=\"maus.png\"/><Graphic Name=\"Q\" File=\"overlay.png\"/>"
       "</Resources><Resources Directory=\"snd\">"
       "<Sound Name=\"S\" File=\"klick.ogg\"/><Sound Name=\"T\" File=\"./Klick.ogg\"/>"
       "<Sound Name=\"U\" File=\"Planet.ogg\"/>"
       "</Resources><Resources><Graphic Name=\"R\" File=\"pics/maus.png\"/>"
       "<Typeface Name=\"D\" File=\"pics/Font/tahoma.tf\"/></Resources></D>");
  const ControlLayerRecord& L = ControlLayer;
  // The keys are the File texts as written, without the Directory. That is why the picture is
  // found both as "maus.png", from the element with Directory pics, and as "pics/maus.png", from
  // the element without one.
  EXPECT_EQ(L.FontFileCache.at("./font/TAHOMA.tf"), L.FontFileCache.at("Font/tahoma.tf"));
  EXPECT_EQ(L.FontFileCache.at("pics/Font/tahoma.tf"), L.FontFileCache.at("Font/tahoma.tf"));
  EXPECT_NE(L.FontFileCache.at("Font/zorvane40.tf"), L.FontFileCache.at("Font/tahoma.tf"));
  EXPECT_EQ(L.GraphicFileCache.at("pics/maus.png"), L.GraphicFileCache.at("maus.png"));
  EXPECT_NE(L.GraphicFileCache.at("overlay.png"), L.GraphicFileCache.at("maus.png"));
  EXPECT_EQ(L.SoundResources.at("T")->Sound, L.SoundResources.at("S")->Sound);
  EXPECT_NE(L.SoundResources.at("U")->Sound, L.SoundResources.at("S")->Sound);
  // Each typeface still has a font object of its own.
  EXPECT_NE(L.TypefaceResources.at("B")->Font, L.TypefaceResources.at("A")->Font);
}

TEST_F(ControlDesignTest, ALaterGraphicOfTheSameNameReplacesTheEarlier) {
  Load("<D><Resources Directory=\"pics\">"
       "<Graphic Name=\"A\" File=\"overlay.png\" Width=\"7\"/>"
       "<Graphic Name=\"A\" File=\"maus.png\"/>"
       "</Resources></D>");
  // The replaced graphic's file stays in the cache; only the entry under the name changes hands.
  EXPECT_EQ(ControlLayer.GraphicFileCache.size(), 2u);
  EXPECT_EQ(ControlLayer.GraphicResources.size(), 1u);
  // The Width of 7 must not survive from the earlier element: the new graphic has no rectangle and
  // takes the full width of its own picture.
  EXPECT_EQ(ControlLayer.GraphicResources.at("A")->Width, GetSpriteFrameWidth(ControlLayer.GraphicFileCache.at("maus.png")));
}

TEST_F(ControlDesignTest, TypefaceIdsGrowTheTableAndALaterTypefaceTakesTheEntryOver) {
  // The C++ literal puts two backslashes before pics into the XML, and the fonts must still be
  // found. "$10" and "16" are the same number, so One and Two compete for one table entry.
  Load("<D><Resources Directory=\"\\\\pics\">"
       "<Typeface Name=\"One\" File=\"Font/tahoma.tf\" ID=\"$10\" Size=\"2.0\" Color=\"$123456\"/>"
       "<Typeface Name=\"Two\" File=\"Font/tahoma.tf\" ID=\"16\"/>"
       "<Typeface Name=\"Three\" File=\"Font/tahoma.tf\"/>"
       "</Resources></D>");
  ControlLayerRecord& L = ControlLayer;
  EXPECT_EQ(L.FontFileCache.size(), 1u);
  // The table reaches just past the highest ID, 16 + 1 entries. Three has no ID and does not
  // lengthen it.
  ASSERT_EQ(L.TypefaceIdTable.size(), 17u);
  EXPECT_EQ(L.TypefaceIdTable[16], L.TypefaceResources.at("Two").get());
  // Losing the table entry does not harm One: it stays reachable by name and keeps its font object
  // with the size of 2.0.
  const FontObject* one = GetTextObject(L.TypefaceResources.at("One")->Font);
  ASSERT_NE(one, nullptr);
  EXPECT_FLOAT_EQ(one->size, 2.0f);
  EXPECT_NE(L.TypefaceResources.at("One")->Font, L.TypefaceResources.at("Three")->Font);
}

TEST_F(ControlDesignTest, TheHighestTypefaceIdIsTaken) {
  // The high ID comes first on purpose for the check: the later ID 0 has to land in the table
  // already grown to 65536 entries without shrinking it.
  Load("<D><Resources Directory=\"pics\"><Typeface Name=\"A\" File=\"Font/tahoma.tf\" ID=\"65535\"/>"
       "<Typeface Name=\"B\" File=\"Font/tahoma.tf\" ID=\"0\"/></Resources></D>");
  ASSERT_EQ(ControlLayer.TypefaceIdTable.size(), 65536u);
  EXPECT_EQ(ControlLayer.TypefaceIdTable[65535], ControlLayer.TypefaceResources.at("A").get());
  EXPECT_EQ(ControlLayer.TypefaceIdTable[0], ControlLayer.TypefaceResources.at("B").get());
}

TEST_F(ControlDesignTest, NestingStopsBelowTheDeepestAllowedLevel) {
  // Far deeper than allowed: refused where the first level too many opens,
  // without building the rest.
  std::unique_ptr<XmlDocument> deep = ParseXml(Nested("", "<e>", "</e>", 100000, ""));
  EXPECT_NE(deep->Status, 0);
  EXPECT_EQ(deep->ErrorText, "zu tief verschachtelt");
  EXPECT_EQ(deep->ErrorLine, 1);
  // An opening tag is three characters wide, so the allowed levels fill columns 1 to 3 *
  // kMaxXmlDepth and the first refused one starts in the next column.
  EXPECT_EQ(deep->ErrorColumn, 3 * kMaxXmlDepth + 1);

  // At the limit the document stands, and the deepest path is built on demand.
  std::unique_ptr<XmlDocument> full = ParseXml(Nested("", "<e>", "</e>", kMaxXmlDepth, ""));
  ASSERT_EQ(full->Status, 0);
  // The walk uses plain pointers into the tree; full owns the nodes and has to outlive n.
  const XmlNode* n = full->Root.get();
  while (!n->Children.empty()) n = n->Children.back().get();
  std::string want;
  for (int i = 0; i < kMaxXmlDepth; ++i) want += "/e";
  // No element here has a sibling, so no step of the path carries an index such as the [2] in
  // /D/Resources[2].
  EXPECT_EQ(n->Path(), want);

  // Item templates as deep as the limit allows load.
  Load(Nested("<D><ControlType Name=\"T\" Parameters=\"X.i\">", "<Content Type=\"Items\">", "</Content>",
              kMaxXmlDepth - 2, "</ControlType></D>"));
  EXPECT_EQ(ControlLayer.ItemTemplates.size(), static_cast<size_t>(kMaxXmlDepth - 2));
}

TEST_F(ControlDesignTest, SoundsShareOneLoadAndKeepTheirVolume) {
  Load("<D><Resources Directory=\"snd\">"
       "<Sound Name=\"Loud\" File=\"klick.ogg\"/><Sound Name=\"Soft\" File=\"klick.ogg\" Volume=\"20\"/>"
       "</Resources></D>");
  ControlLayerRecord& L = ControlLayer;
  EXPECT_EQ(L.SoundFileCache.size(), 1u);
  // The shared handle is the loaded sound. The volume belongs to the named resource, so Soft at 20
  // leaves Loud at the default of 100.
  EXPECT_EQ(L.SoundResources.at("Loud")->Sound, L.SoundResources.at("Soft")->Sound);
  EXPECT_EQ(L.SoundResources.at("Loud")->Volume, 100);
  EXPECT_EQ(L.SoundResources.at("Soft")->Volume, 20);
}

TEST_F(ControlDesignTest, ResourceVariablesAndPiBecomeGlobalsOfEveryExpression) {
  // The type stands before the Resources element that declares Scale, yet its term may use the
  // variable, because resources are read first.
  Load("<D><ControlType Name=\"T\" Parameters=\"A.f\"><Evaluate Term=\"A = Pi * Scale\"/></ControlType>"
       "<Resources Variables=\"Scale.f = 2.0\"/></D>");
  ASSERT_EQ(CreateControl(3, "T", "0.0"), 3);
  // A is created as 0.0 and read only after a draw, when the Evaluate term must have replaced it
  // with Pi * Scale, about 6.283.
  DrawControl(-1, 0, 0);
  // The expected text goes through FloatToText as well, so this compares the value and does not
  // pin the number format.
  EXPECT_EQ(GetControlVariable(3, "A"), FloatToText(3.1415927f * 2.0f));
}

TEST_F(ControlDesignTest, AreasTakeTheirDefaultsAndBindingsFindOnlyEarlierDesigns) {
  Load(OneType("X.i", "",
               "<EventArea><Event Type=\"MouseClick\" Design=\"Late\" Name=\"Go\"/></EventArea>"
               "<Design Name=\"Late\"/>"
               "<EventArea X=\"X\"><Event Type=\"MouseUp\" Design=\"Late\"/><Event Type=\"Nonsense\"/></EventArea>"));
  ControlType& t = *ControlLayer.ControlTypes.at("T");
  ASSERT_EQ(t.EventAreas.size(), 2u);
  const EventAreaRecord& first = t.EventAreas[0];
  EXPECT_EQ(first.Used, 1);
  // An area without a rectangle starts at -32768 and is 65535 wide, which reaches to 32767. These
  // defaults are constants, so they evaluate without a control's variables.
  EXPECT_EQ(EvalScriptNodeInt(first.X, nullptr), -0x8000);
  EXPECT_EQ(EvalScriptNodeInt(first.Width, nullptr), 0xFFFF);
  // The first area stands before the design it names. The reference stays null instead of being
  // filled in later, and loading does not fail.
  EXPECT_EQ(first.Bindings[0]->DesignRef, nullptr);
  // MouseClick and MouseUp, checked below, give the same flag.
  EXPECT_EQ(first.Bindings[0]->EventFlag, 32);
  EXPECT_EQ(first.Bindings[0]->Name, "Go");
  const EventAreaRecord& second = t.EventAreas[1];
  EXPECT_EQ(second.Bindings[0]->DesignRef, t.Designs.at("Late").get());
  EXPECT_EQ(second.Bindings[0]->EventFlag, 32);
  // AreaIndex is the position of the owning area in EventAreas, counted from 0.
  EXPECT_EQ(second.Bindings[0]->AreaIndex, 1);
  // An unknown event type still makes a binding, but with flag 0 and without a load error.
  EXPECT_EQ(second.Bindings[1]->EventFlag, 0);
}

TEST_F(ControlDesignTest, ATypeWithoutAreasKeepsOneUnusedEntry) {
  Load(OneType("X.i", "", ""));
  const ControlType& t = *ControlLayer.ControlTypes.at("T");
  ASSERT_EQ(t.EventAreas.size(), 1u);
  // EventAreas is therefore not empty even for a type without areas; a size of 1 does not prove
  // that there is one, and Used has to be looked at.
  EXPECT_EQ(t.EventAreas[0].Used, 0);
}

TEST_F(ControlDesignTest, OneClipAttributeSetsTheClipAndTakesTheGraphicsRectangleForTheRest) {
  // The first item names both a graphic and a typeface, and the graphic decides its kind. The
  // second names only the typeface.
  Load(OneType("X.i", "",
               "<Design Name=\"D\"><I Graphic=\"G\" Typeface=\"F\" ClipY=\"3\"/><I Typeface=\"F\"/></Design>",
               "<Graphic Name=\"G\" File=\"overlay.png\" X=\"5\" Y=\"6\" Width=\"70\" Height=\"80\"/>"
               "<Typeface Name=\"F\" File=\"Font/tahoma.tf\"/>"));
  const Design& d = *ControlLayer.ControlTypes.at("T")->Designs.at("D");
  ASSERT_EQ(d.size(), 2u);
  EXPECT_EQ(d[0].Kind, kItemGraphic);
  EXPECT_EQ(d[0].Flags, kClipSet);
  // Width, height and X come from the graphic's rectangle (70, 80, 5), while the item's own ClipY
  // of 3 wins over the rectangle's Y of 6.
  EXPECT_EQ(EvalScriptNodeInt(d[0].ClipWidthOrAlignH, nullptr), 70);
  EXPECT_EQ(EvalScriptNodeInt(d[0].ClipHeightOrAlignV, nullptr), 80);
  EXPECT_EQ(EvalScriptNodeInt(d[0].ClipXOrItalic, nullptr), 5);
  EXPECT_EQ(EvalScriptNodeInt(d[0].ClipYOrSize, nullptr), 3);
  EXPECT_EQ(d[1].Kind, kItemTypeface);
  EXPECT_EQ(d[1].Flags, 0);
  // The same field is the clip's Y for a graphic and the size for a typeface, so Kind must be
  // known before it is read. A size or colour left out evaluates to -65535.
  EXPECT_FLOAT_EQ(EvalScriptNodeFloat(d[1].ClipYOrSize, nullptr), -65535.0f);
  EXPECT_EQ(EvalScriptNodeInt(d[1].Color, nullptr), -65535);
  EXPECT_EQ(EvalScriptNodeText(d[1].Text, nullptr), "");
}

TEST_F(ControlDesignTest, TypesDeclareParametersThenImplicitsThenVariablesAndTemplatesLinkTheirParent) {
  Load("<D><ControlType Name=\"T\" Parameters=\"X.i, Text.s\" Variables=\"Glow.i\">"
       "<Content Type=\"Items\" Parameters=\"Row.i\"/></ControlType></D>");
  const ControlType& t = *ControlLayer.ControlTypes.at("T");
  // The slots run X 0, Text 1, Disable 2, the time 3, Glow 4. A further implicit variable would
  // shift the slots of each declared variable after it.
  EXPECT_EQ(GetVariableIndex(t.Scope, "X", nullptr), 0);
  EXPECT_EQ(GetVariableIndex(t.Scope, "Disable", nullptr), 2);
  EXPECT_EQ(t.TimeSlot, 3);
  EXPECT_EQ(GetVariableIndex(t.Scope, "Glow", nullptr), 4);
  EXPECT_EQ(t.ItemSlot, 0);
  ASSERT_EQ(t.ContentKind, 2);
  ASSERT_NE(t.ItemTemplate, nullptr);
  EXPECT_EQ(ControlLayer.ItemTemplates.size(), 1u);
  // The enclosing type's five variables come first as link variables.
  EXPECT_EQ(GetVariableIndex(t.ItemTemplate->Scope, "Row", nullptr), 5);
  // The template's time follows Row directly at 6, with no slot between them for a Disable, and
  // the item number comes last at 7.
  EXPECT_EQ(t.ItemTemplate->TimeSlot, 6);
  EXPECT_EQ(t.ItemTemplate->ItemSlot, 7);
}

TEST_F(ControlDesignTest, ResourcesAreReadBeforeAnyTypeWhereverTheyStand) {
  // The note and the unknown element Other inside Resources have to be passed over without a
  // refusal.
  Load("<D><ControlType Name=\"T\" Parameters=\"X.i\"><Design Name=\"D\"><I Graphic=\"G\"/></Design></ControlType>"
       "<Resources Directory=\"pics\"><!-- a note --><Graphic Name=\"G\" File=\"maus.png\"/><Other/></Resources></D>");
  const Design& d = *ControlLayer.ControlTypes.at("T")->Designs.at("D");
  // The item holds a pointer to the graphic resource itself, so the resource has to exist when the
  // design is read and must live as long as the item uses it.
  EXPECT_EQ(d[0].Graphic, ControlLayer.GraphicResources.at("G").get());
}

TEST_F(ControlDesignTest, TheGamesDesignFileMakesTheTwelveControls) {
  // This leaves the fixture's folder for the real data, so the design file's own picture and font
  // paths apply. TearDown clears the root again.
  plat::SetDataRoot(std::getenv("ZV_DATA_DIR"));
  ASSERT_EQ(LoadDesignFile("Gfx/Controls.xml"), std::nullopt);
  for (const char* type : {"Button", "Buttonsmall", "Buttonsmalltoggle", "Buttonohne"})
    EXPECT_EQ(ControlLayer.ControlTypes.count(type), 1u) << type;
  ASSERT_EQ(CreateControl(1, "Button", "820,680,100,40,'Spin'"), 1);
  ASSERT_EQ(CreateControl(7, "Buttonsmall", "490,500,90,30,'Return',100,$0000FF,$FFFFFF"), 7);
  ASSERT_EQ(CreateControl(12, "Buttonsmalltoggle", "390,70,100,30,'Fun Mode'"), 12);
  ASSERT_EQ(CreateControl(13, "Buttonohne", "640,680,140,40,''"), 13);
  EXPECT_EQ(GetControlVariable(1, "Text"), "Spin");
  // The variable was given as $0000FF; read back as text it is decimal.
  EXPECT_EQ(GetControlVariable(7, "Accent"), "255");
  // The lamp starts lit, so the 0 expected after the click proves a change and not just the
  // starting value.
  SetControlVariable(12, "State", "1");
  EXPECT_EQ(GetControlVariable(12, "State"), "1");
  // A click on the toggle turns its lamp over.
  Frame(400, 80, 0);
  // A click takes three frames: pointer over the control with the button up, then down, then up
  // again. The point 400,80 lies inside the toggle, which covers 390 to 490 and 70 to 100.
  Frame(400, 80, 1);
  Frame(400, 80, 0);
  // Draining also empties the queue, so that the check of Spin further down sees its own event
  // alone.
  EXPECT_EQ(Drain(), std::vector<int32_t>{12});
  EXPECT_EQ(GetControlVariable(12, "State"), "0");
  for (int32_t n : {1, 7, 12, 13}) EXPECT_NE(ControlById(n)->CurrentDesign, nullptr) << n;
  DrawControl(-1, 0, 0);
  EXPECT_FALSE(drawn.empty());
  // A click on Spin queues control 1.
  Frame(850, 700, 0);
  Frame(850, 700, 1);
  Frame(850, 700, 0);
  EXPECT_EQ(Drain(), std::vector<int32_t>{1});
  // The game's own scripts stay far inside an evaluation's work budget.
  EXPECT_GT(Engine().WorkPeak, 0);
  // The peak counts only if something was counted, hence the check above zero; after that it must
  // stay under one percent of the budget.
  EXPECT_LT(Engine().WorkPeak, kScriptWorkBudget / 100);
}

TEST_F(ControlDesignDeathTest, BrokenFilesEndWithTheirTexts) {
  // The box text is searched for within stderr, so an entry may stop early, as "Position 3, " does
  // to leave the column open. Entries ending in "\n]" pin the end too. For the nested item
  // templates, D and ControlType leave room for 254 Content tags of 22 characters, so the refused
  // one opens at 254 * 22 + 1 = 5589 on the third line.
  struct Case {
    const char* name;
    std::string xml;  // empty: no file at all
    std::string box;
  } cases[] = {
      {"missing", "", "Designdatei 'Design.xml' konnte nicht geladen werden!"},
      {"not well-formed", "<D>\n<Resources>\n  <Gra", "Designdatei 'Design.xml' enth\xE4lt einen XML-Syntax-Fehler:\n  Position 3, "},
      {"picture", "<D><Resources><Graphic File=\"sub/none.png\"/></Resources></D>",
       "Pfad: /D/Resources/Graphic.File\nGrafik 'none.png' konnte nicht geladen werden!"},
      {"picture without file", "<D><Resources/><Resources><Graphic/></Resources></D>",
       "Pfad: /D/Resources[2]/Graphic.File\nGrafik '' konnte nicht geladen werden!"},
      {"font", "<D><Resources Directory=\"pics\"><Typeface File=\"Font/none.tf\"/></Resources></D>",
       "Pfad: /D/Resources/Typeface.File\nSchrift 'none.tf' konnte nicht geladen werden!"},
      {"sound", "<D><Resources Directory=\"pics\"><Sound File=\"maus.png\"/></Resources></D>",
       "Pfad: /D/Resources/Sound.File\nSound 'maus.png' konnte nicht geladen werden!"},
      {"expression",
       "<D><ControlType Name=\"T\" Parameters=\"X.i\"><Design Name=\"D\"/><Design Name=\"E\"><I Sprite3D=\"1\"/>"
       "<I Sprite3D=\"1\" X=\"X +\"/></Design></ControlType></D>",
       "!Scriptfehler!\nPfad: /D/ControlType/Design[2]/I[2].X\nFehler: Syntaktischer Fehler"},
      {"resource variables", "<D><Resources Variables=\"a.i = \"/></D>",
       "!Scriptfehler!\nPfad: /D/Resources.Variables\nFehler: "},
      // The 257th level opens at column 3 * 256 + 1.
      {"nested too deep", Nested("<D>", "<e>", "</e>", 30000, "</D>"),
       "Designdatei 'Design.xml' enth\xE4lt einen XML-Syntax-Fehler:\n  Position 1, 769 : zu tief verschachtelt\n]"},
      {"item templates nested too deep",
       Nested("<D>\n<ControlType Name=\"T\">\n", "<Content Type=\"Items\">", "</Content>", 30000,
              "</ControlType></D>"),
       "Designdatei 'Design.xml' enth\xE4lt einen XML-Syntax-Fehler:\n  Position 3, 5589 : zu tief verschachtelt\n]"},
  };
  for (const Case& c : cases) {
    const std::string path = c.xml.empty() ? "ui/Design.xml" : Write(c.xml);
    // Earlier cases write the same file name, so the case without a file has to remove what may be
    // left of it.
    if (c.xml.empty()) std::remove((root_ + "/ui/Design.xml").c_str());
    std::string pattern;
    for (char ch : "box[Zorvane|" + c.box) {
      // The text is matched as a regular expression; a backslash before each special character
      // makes "[2]" or "." stand for itself.
      if (std::string("[]|().*+?\\^$").find(ch) != std::string::npos) pattern += '\\';
      pattern += ch;
    }
    // The hook is set inside the child, because only stderr can be matched. A refusal ends the
    // child with code 0; if the file loads after all, the call returns and exit code 3 fails the
    // case.
    EXPECT_EXIT(
        {
          BoxesToStderr();
          FatalErrorExitTitledIf(LoadDesignFile(path));
          std::exit(3);
        },
        ::testing::ExitedWithCode(0), pattern)
        << c.name;
  }
}

// The loader itself shows no box and ends nothing: it hands its first
// failure's whole text back, and the caller goes on (the start-up then shows
// it, as above).
TEST_F(ControlDesignTest, TheLoaderReturnsItsFailureAndShowsNoBox) {
  std::vector<std::string> boxes;
  // The hook writes into a local vector by reference and TearDown does not clear it, so it has to
  // be taken off before this test returns.
  plat::SetMessageBoxHook([&](const std::string&, const std::string& text) { boxes.push_back(text); });
  struct Case {
    const char* name;
    std::string xml;  // empty: no file at all
    std::string refusal;
  } cases[] = {
      {"missing", "", "Designdatei 'Design.xml' konnte nicht geladen werden!"},
      {"not well-formed", "<D>\n<A>\n  </B>\n</D>",
       "Designdatei 'Design.xml' enth\xE4lt einen XML-Syntax-Fehler:\n  Position 3, 5 : mismatched tag\n"},
      {"picture", "<D><Resources><Graphic File=\"sub/none.png\"/></Resources></D>",
       "Pfad: /D/Resources/Graphic.File\nGrafik 'none.png' konnte nicht geladen werden!"},
      {"expression deep in a type",
       "<D><ControlType Name=\"T\" Parameters=\"X.i\"><Design Name=\"E\"><I Sprite3D=\"1\" X=\"X +\"/>"
       "</Design></ControlType></D>",
       "!Scriptfehler!\nPfad: /D/ControlType/Design/I.X\n"
       "Fehler: Syntaktischer Fehler: Fehlender Parameter zum Operator: \"+\""},
  };
  for (const Case& c : cases) {
    const std::string path = c.xml.empty() ? "ui/Design.xml" : Write(c.xml);
    if (c.xml.empty()) std::remove((root_ + "/ui/Design.xml").c_str());
    // Unlike the death tests this compares the whole text, so the final line break after
    // "mismatched tag" counts as well. A file that loads gives no value and fails the comparison.
    EXPECT_EQ(LoadDesignFile(path), c.refusal) << c.name;
  }
  EXPECT_TRUE(boxes.empty());
  plat::SetMessageBoxHook(nullptr);
  // A sound design after a refusal still loads.
  Load(OneType("X.i", "", "<Design Name=\"D\"><I Sprite3D=\"1\"/></Design>"));
  EXPECT_EQ(ControlLayer.ControlTypes.count("T"), 1u);
}

// The design's pictures together may take 512 MiB decoded: eight different
// 4096 x 4096 pictures (64 MiB each) load, the ninth ends the start with
// its Graphic's text.
TEST_F(ControlDesignDeathTest, PicturesPastTheirSharedBudgetEndWithTheGraphicsText) {
  // One picture is 4096 * 4096 * 4 bytes, or 64 MiB, so eight reach 512 MiB exactly and must still
  // be accepted. The same bytes are saved under nine names, since a repeated file would be taken
  // from the cache and not add to the total.
  const std::vector<uint8_t> picture = FlatPng(4096, 4096);
  std::string xml = "<D><Resources>";
  for (int i = 0; i < 9; ++i) {
    const std::string name = "big" + std::to_string(i) + ".png";
    std::ofstream(root_ + "/ui/" + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(picture.data()), static_cast<std::streamsize>(picture.size()));
    xml += "<Graphic Name=\"G" + std::to_string(i) + "\" File=\"" + name + "\"/>";
  }
  const std::string path = Write(xml + "</Resources></D>");
  // The path counts elements from 1 and the file names count from 0, so the ninth Graphic is
  // big8.png. This pattern is escaped by hand.
  EXPECT_EXIT(
      {
        BoxesToStderr();
        FatalErrorExitTitledIf(LoadDesignFile(path));
        std::exit(3);
      },
      ::testing::ExitedWithCode(0),
      "box\\[Zorvane\\|Pfad: /D/Resources/Graphic\\[9\\]\\.File\nGrafik 'big8\\.png' konnte nicht geladen werden!\\]");
}

TEST_F(ControlDesignDeathTest, TypefaceIdsOutsideSixteenBitsAreDesignFileErrors) {
  // 65536 and -1 are the nearest values on either side of the allowed range; the other two are far
  // out, where a table sized by the ID would be enormous or its size would wrap.
  for (const char* id : {"$7FFFFFFF", "65536", "-1", "$FFFFFFFF"}) {
    const std::string path = Write(std::string("<D><Resources Directory=\"pics\">\n") +
                                   "  <Typeface Name=\"A\" File=\"Font/tahoma.tf\"/>\n" +
                                   "  <Typeface Name=\"B\" File=\"Font/tahoma.tf\" ID=\"" + id + "\"/>\n" +
                                   "</Resources></D>");
    EXPECT_EXIT(
        {
          BoxesToStderr();
          FatalErrorExitTitledIf(LoadDesignFile(path));
          std::exit(3);
        },
        ::testing::ExitedWithCode(0),
        "box\\[Zorvane\\|Designdatei 'Design.xml' enth\xE4lt einen XML-Syntax-Fehler:\n"
        "  Position 3, 3 : Typeface-ID au\xDF" "erhalb 0\x96" "65535\n\\]")
        << id;
  }
}

TEST_F(ControlDesignDeathTest, TheSyntaxErrorNamesItsLineAndColumn) {
  // The third line is two blanks and "</B>", so column 5 is the name B behind the "</", not the
  // bracket that opens the tag.
  const std::string path = Write("<D>\n<A>\n  </B>\n</D>");
  EXPECT_EXIT(
      {
        BoxesToStderr();
        FatalErrorExitTitledIf(LoadDesignFile(path));
        std::exit(3);
      },
      ::testing::ExitedWithCode(0), "XML-Syntax-Fehler:\n  Position 3, 5 : mismatched tag\n\\]");
}

}  // namespace
}  // namespace zv::test

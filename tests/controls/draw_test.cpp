// Drawing of controls through the platform's draw hook: designs, item loops,
// clips, text placement and what hidden or conditional controls draw.
#include <cmath>

#include "control_fixture.h"

namespace zv::test {
namespace {

using ControlDrawTest = ControlTest;

// The graphic is 2 by 2 pixels, while items that test positions ask for 4 by 4, so a measured
// width of 4 shows that the item's own size wins.
const char* kPixel = "<Graphic Name=\"P\" File=\"particle/particle_flare.png\" X=\"31\" Y=\"31\" Width=\"2\" Height=\"2\"/>";

// Takes the smallest x of all four corners, so the result holds whatever order the corners are
// listed in. Top and Right work the same way.
float Left(const plat::DrawnQuad& q) {
  return std::min(std::min(q.corner[0].x, q.corner[1].x), std::min(q.corner[2].x, q.corner[3].x));
}
float Top(const plat::DrawnQuad& q) {
  return std::min(std::min(q.corner[0].y, q.corner[1].y), std::min(q.corner[2].y, q.corner[3].y));
}
float Right(const plat::DrawnQuad& q) {
  return std::max(std::max(q.corner[0].x, q.corner[1].x), std::max(q.corner[2].x, q.corner[3].x));
}

// Begin sets N to 0, and each pass tests the Condition, draws, then runs the Iteration. N = 0 to 4
// draws at 100, 110, 120, 130 and 140; N = 5 fails the test, which leaves five quads.
TEST_F(ControlDrawTest, AnItemLoopDrawsOneCopyPerPass) {
  // The less-than sign is written as an entity because a bare one is not allowed inside an XML
  // attribute value.
  Load(OneType("X.i, N.i", "",
               "<Design Name=\"D\"><I Graphic=\"P\" Begin=\"N = 0\" Condition=\"N &lt; 5\" Iteration=\"N = N + 1\" "
               "X=\"X + N * 10\" Y=\"7\" Width=\"4\" Height=\"4\"/></Design><Visible Design=\"D\"/>",
               kPixel));
  CreateControl(1, "T", "100, 0");
  DrawControl(-1, 0, 0);
  ASSERT_EQ(drawn.size(), 5u);
  for (size_t k = 0; k < 5; ++k) {
    EXPECT_FLOAT_EQ(Left(drawn[k]), 100.0f + 10.0f * static_cast<float>(k));
    EXPECT_FLOAT_EQ(Top(drawn[k]), 7.0f);
    EXPECT_FLOAT_EQ(Right(drawn[k]) - Left(drawn[k]), 4.0f);
  }
}

// A constant true Condition does not repeat an item that has no Iteration. The second item has an
// Iteration but no Condition to end it, so a built-in limit must stop it; the test pins only a
// range for that limit.
TEST_F(ControlDrawTest, ItemsWithoutIterationDrawOnceAndEndlessLoopsStop) {
  Load(OneType("X.i", "",
               "<Design Name=\"D\"><I Graphic=\"P\" Condition=\"1\"/><I Graphic=\"P\" Iteration=\"X = X + 1\"/></Design>"
               "<Visible Design=\"D\"/>",
               kPixel));
  CreateControl(1, "T", "0");
  DrawControl(-1, 0, 0);
  EXPECT_GT(drawn.size(), 2u);
  EXPECT_LT(drawn.size(), 100000u);
  // X starts at 0 and goes up by one on each pass of the second item. The first item adds the one
  // extra quad, hence the minus one.
  EXPECT_EQ(Int(1, "X"), static_cast<int32_t>(drawn.size()) - 1);
}

TEST_F(ControlDrawTest, HiddenControlsSkipEvaluateAndFailedConditionsDrawNothing) {
  Load(OneType("Runs.i, Show.i", "",
               "<Evaluate Term=\"Runs = Runs + 1\"/><Condition Term=\"Show\"/>"
               "<Design Name=\"D\"><I Graphic=\"P\"/></Design><Visible Design=\"D\"/>",
               kPixel));
  CreateControl(1, "T", "0, 1");
  // Runs carries over from step to step because the control is made only once. A hidden control
  // (state 1) leaves Runs at 1, while a shown one whose Condition is 0 still runs its Evaluate,
  // giving 2, and draws nothing.
  struct Step {
    int32_t state, show;
    int32_t runs;
    size_t quads;
  } steps[] = {{0, 1, 1, 1}, {1, 1, 1, 0}, {0, 0, 2, 0}, {0, 1, 3, 1}};
  for (const Step& s : steps) {
    // Quads pile up in this list across draws, so it is emptied to make each count belong to one
    // step.
    drawn.clear();
    SetControlState(1, s.state);
    SetControlVariable(1, "Show", std::to_string(s.show));
    DrawControl(-1, 0, 0);
    EXPECT_EQ(Int(1, "Runs"), s.runs) << s.state << s.show;
    EXPECT_EQ(drawn.size(), s.quads) << s.state << s.show;
  }
}

// Drawing comes in two halves: the step runs the scripts and keeps the results in a picture, and
// the picture can then be drawn repeatedly. Runs is 1 after the step, so the items lie at 100, 110
// and 120.
TEST_F(ControlDrawTest, ThePictureDrawsWhatTheStepEvaluatedAndRunsNoScript) {
  Load(OneType("Runs.i, N.i", "",
               "<Evaluate Term=\"Runs = Runs + 1\"/>"
               "<Design Name=\"D\"><I Graphic=\"P\" Begin=\"N = 0\" Condition=\"N &lt; 3\" Iteration=\"N = N + 1\" "
               "X=\"Runs * 100 + N * 10\" Y=\"7\" Width=\"4\" Height=\"4\"/></Design><Visible Design=\"D\"/>",
               kPixel));
  CreateControl(1, "T", "0, 0");
  const ControlPicture picture = StepControlDrawing(-1, 0, 0);
  EXPECT_TRUE(drawn.empty()) << "the step draws nothing";
  EXPECT_EQ(Int(1, "Runs"), 1);
  EXPECT_EQ(Int(1, "N"), 3);
  // Changing N after the step shows that the positions were fixed there. An X worked out again
  // while drawing would give 1 * 100 + 9 * 10 = 190.
  SetControlVariable(1, "N", "9");
  for (int pass = 0; pass < 2; ++pass) {
    drawn.clear();
    DrawControlPicture(picture);
    ASSERT_EQ(drawn.size(), 3u);
    for (size_t k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(Left(drawn[k]), 100.0f + 10.0f * static_cast<float>(k));
    EXPECT_EQ(Int(1, "Runs"), 1) << "the draw runs no Evaluate";
    EXPECT_EQ(Int(1, "N"), 9) << "nor an item's Begin or Iteration";
  }
}

// The item's clip of 10 by 5 applies to that one draw. It works on the frame of the sprite that
// belongs to the graphic, so without putting the old rectangle back, later users of the graphic
// would be cut too.
TEST_F(ControlDrawTest, AClippedDrawPutsTheGraphicsOwnRectangleBack) {
  Load(OneType("X.i", "",
               "<Design Name=\"D\"><I Graphic=\"G\" ClipWidth=\"10\" ClipHeight=\"5\"/></Design><Visible Design=\"D\"/>",
               "<Graphic Name=\"G\" File=\"overlay.png\" X=\"20\" Y=\"30\" Width=\"100\" Height=\"50\"/>"));
  CreateControl(1, "T", "0");
  DrawControl(-1, 0, 0);
  ASSERT_EQ(drawn.size(), 1u);
  const SpriteFrame& f = SpriteById(ControlLayer.GraphicResources.at("G")->Sprite)->frames[0];
  EXPECT_EQ(f.clipX, 20);
  EXPECT_EQ(f.clipY, 30);
  EXPECT_EQ(f.clipWidth, 100);
  EXPECT_EQ(f.clipHeight, 50);
}

// With just X given, the width comes from the graphic: 5 + 40 = 45 for the right edge. The colour
// is compared in its lower 24 bits.
TEST_F(ControlDrawTest, AGraphicLeftUnsetKeepsItsOwnSizeAndColour) {
  Load(OneType("X.i", "", "<Design Name=\"D\"><I Graphic=\"G\" X=\"5\"/></Design><Visible Design=\"D\"/>",
               "<Graphic Name=\"G\" File=\"overlay.png\" Width=\"40\" Height=\"30\" Color=\"$102030\"/>"));
  CreateControl(1, "T", "0");
  DrawControl(-1, 0, 0);
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_FLOAT_EQ(Left(drawn[0]), 5.0f);
  EXPECT_FLOAT_EQ(Right(drawn[0]), 45.0f);
  EXPECT_EQ(SpriteById(ControlLayer.GraphicResources.at("G")->Sprite)->frames[0].colour & 0xFFFFFF, 0x102030);
}

TEST_F(ControlDrawTest, TextIsCentredByItsAlignmentAndLetterSpacingDoesNotCarryOver) {
  Load(OneType("X.i", "",
               "<Design Name=\"D\"><I Typeface=\"F\" X=\"200\" Y=\"100\" AlignH=\"0.5\" AlignV=\"0.5\" Text=\"'HH'\" LetterSpace=\"4.0\"/>"
               "</Design><Visible Design=\"D\"/>",
               "<Typeface Name=\"F\" File=\"Font/tahoma.tf\" ID=\"1\"/>"));
  CreateControl(1, "T", "0");
  const int32_t font = ControlLayer.TypefaceResources.at("F")->Font;
  DrawControl(-1, 0, 0);
  ASSERT_FALSE(drawn.empty());
  // Both start beyond any real position, so the first quad replaces them and the loop ends with
  // the outer edges of the whole text.
  float left = 1e9f, right = -1e9f;
  for (const auto& q : drawn) {
    left = std::min(left, Left(q));
    right = std::max(right, Right(q));
  }
  EXPECT_NEAR((left + right) / 2.0f, 200.0f, 3.0f);
  // The item asked for a spacing of 4.0 on a text object that is looked up by font. A value left
  // behind would widen other texts and their measured widths.
  EXPECT_FLOAT_EQ(GetTextObject(font)->letterSpacing, 0.0f);
  // TextWidth measures in the typeface of that ID.
  ScriptRecord* width = CompileScript(-1, "TextWidth(1, 'HH')", kWantFloat, -1);
  ASSERT_NE(width, nullptr);
  EXPECT_FLOAT_EQ(EvalScriptNodeFloat(width, nullptr), GetTextWidth(font, "HH", kUnsetFloat));
}

TEST_F(ControlDrawTest, SetCursorGoesToTheNearestBoundary) {
  Load("<D><Resources Directory=\"pics\"><Typeface Name=\"F\" File=\"Font/tahoma.tf\" ID=\"2\"/></Resources></D>");
  const int32_t font = ControlLayer.TypefaceResources.at("F")->Font;
  const float one = GetTextWidth(font, "W", kUnsetFloat);
  const float all = GetTextWidth(font, "WWW", kUnsetFloat);
  // Positions before the text give 0 and positions past its end give its length, 3. One pixel
  // beyond the first W is still nearer to boundary 1 than to boundary 2.
  struct Case {
    int32_t x;
    int32_t cursor;
  } cases[] = {{-5, 0}, {0, 0}, {static_cast<int32_t>(one) + 1, 1}, {static_cast<int32_t>(all) + 20, 3}};
  for (const Case& c : cases) {
    ScriptRecord* s = CompileScript(-1, "SetCursor(2, 'WWW', " + std::to_string(c.x) + ")", 0, -1);
    ASSERT_NE(s, nullptr);
    EvalScriptNodeAny(s, nullptr);
    EXPECT_EQ(ControlLayer.EditCursor, c.cursor) << c.x;
  }
}

TEST_F(ControlDrawTest, ItemContentGivesAnEmptyItemHolderThatCountItemsCounts) {
  Load(OneType("X.i, Count.i", "",
               "<Content Type=\"Items\" Parameters=\"Y.i\"/><Evaluate Term=\"Count = CountItems()\"/>"));
  // Count starts at 9, so the 0 at the end can only come from the Evaluate having run.
  CreateControl(1, "T", "0, 9");
  ASSERT_NE(ControlById(1)->ItemHolder, nullptr);
  DrawControl(-1, 0, 0);
  EXPECT_EQ(Int(1, "Count"), 0);
}

}  // namespace
}  // namespace zv::test

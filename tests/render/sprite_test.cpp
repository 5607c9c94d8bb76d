/*
 * Drives the sprite layer through its number-based functions and checks what comes out in one of
 * three places: the sprite and frame fields, the corner values stored in a frame's quad record, or
 * the quads caught by the draw hook. The recorder fixture empties the sprite table before each
 * test, so numbers such as 1 can be reused freely. Setters change the stored state first and
 * DrawSprite then turns it into quads. Captured quads pile up within a test, so their count covers
 * every draw made so far.
 */
#include <cmath>
#include <numbers>

#include "quad_recorder.h"

namespace zv::test {
namespace {

// Sprites made here belong to the layer's table, not to the test; a pointer from Make is good only
// until its number is freed or made again.
class SpriteTest : public RenderTest {
 protected:
  // A sprite under `number` with one frame of a w x h texture.
  SpriteObject* Make(int32_t number, int w, int h) {
    // A number already in use gets a new object, so the table-driven tests can call Make(1, ...)
    // on each pass without carrying over the previous row's settings.
    SpriteObject* s = CreateSprite(number);
    // The first frame also gives the sprite its width and height, so an 8 x 8 texture is drawn 8 x
    // 8 until SetSpriteSize says otherwise.
    AddSpriteFrame(s, MakeTexture(w, h));
    return s;
  }
};

// A y of -1 copies the x passed in the same call, and -65535 leaves that axis alone. The last row
// combines them: with x unset there is nothing to copy, so y stays 0.2 instead of taking the
// stored x of 0.1.
TEST_F(SpriteTest, OriginTakesMinusOneAsSameAndUnsetAsKeep) {
  struct Case {
    float x, y, wantX, wantY;
  } cases[] = {
      {0.5f, -1.0f, 0.5f, 0.5f},
      {-65535.0f, 0.25f, 0.1f, 0.25f},
      {0.3f, -65535.0f, 0.3f, 0.2f},
      {-65535.0f, -1.0f, 0.1f, 0.2f},
  };
  for (const Case& c : cases) {
    SpriteObject* s = Make(1, 8, 8);
    // Two different starting values let the checks tell a kept axis from a copied one.
    SetSpriteOrigin(1, 0.1f, 0.2f);
    SetSpriteOrigin(1, c.x, c.y);
    EXPECT_FLOAT_EQ(s->originX, c.wantX) << c.x << "," << c.y;
    EXPECT_FLOAT_EQ(s->originY, c.wantY) << c.x << "," << c.y;
  }
}

TEST_F(SpriteTest, SizeMinusOneHeightMakesSquare) {
  SpriteObject* s = Make(1, 8, 8);
  SetSpriteSize(1, 100, -1);
  EXPECT_FLOAT_EQ(s->width, 100);
  EXPECT_FLOAT_EQ(s->height, 100);
  // An explicit height ends the square: 40 is stored as given, not replaced by the width of 30.
  SetSpriteSize(1, 30, 40);
  EXPECT_FLOAT_EQ(s->height, 40);
}

TEST_F(SpriteTest, BordersFillInMissingSidesAndRoundToEven) {
  struct Case {
    float t, r, b, l;
    int on, top, right, bottom, left;
  } cases[] = {
      {8, -1, -1, -1, 1, 8, 8, 8, 8},
      {8, 4, -1, -1, 1, 8, 4, 8, 4},
      {2.5f, 3.5f, 0, 0, 1, 2, 4, 0, 0},
      {0, 0, 0, 0, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    Make(1, 64, 64);
    SetSpriteBorders(1, c.t, c.r, c.b, c.l, 0);
    // Looked up again on each pass because Make has just replaced the object under number 1.
    const SpriteFrame& f = SpriteById(1)->frames[0];
    EXPECT_EQ(f.bordersOn, c.on) << c.t << "," << c.r;
    if (!c.on) continue;
    EXPECT_EQ(f.borderTop, c.top);
    EXPECT_EQ(f.borderRight, c.right);
    EXPECT_EQ(f.borderBottom, c.bottom);
    EXPECT_EQ(f.borderLeft, c.left);
  }
}

TEST_F(SpriteTest, BordersOffRestoresClipTextureCoordinates) {
  Make(1, 100, 100);
  SetSpriteClip(1, 10, 20, 50, 40, 0);
  plat::QuadRecord* q = SpriteById(1)->frames[0].Corners();
  ASSERT_NE(q, nullptr);
  q->corner[0].u = 0.9f;  // scribbled by an earlier draw
  SetSpriteBorders(1, 0, 0, 0, 0, 0);
  // The corners are rebuilt from the clip, not from the whole image: left is 10 / 100 = 0.1 and
  // bottom is (20 + 40) / 100 = 0.6.
  EXPECT_FLOAT_EQ(q->corner[0].u, 0.1f);
  EXPECT_FLOAT_EQ(q->corner[3].v, 0.6f);
}

TEST_F(SpriteTest, ClipWholeImageOrRoundedRectangle) {
  Make(1, 100, 200);
  SetSpriteClip(1, 10, 20, 30.5f, 40.5f, 0);
  const SpriteFrame& f = SpriteById(1)->frames[0];
  EXPECT_EQ(f.clipX, 10);
  EXPECT_EQ(f.clipY, 20);
  // Both halves round down here because 30 and 40 are the even neighbours.
  EXPECT_EQ(f.clipWidth, 30);
  EXPECT_EQ(f.clipHeight, 40);
  // An x of -1 selects the whole image and the other three numbers are ignored, so the y of 5 does
  // not survive.
  SetSpriteClip(1, -1, 5, 5, 5, 0);
  EXPECT_EQ(f.clipX, 0);
  EXPECT_EQ(f.clipY, 0);
  EXPECT_EQ(f.clipWidth, 100);
  EXPECT_EQ(f.clipHeight, 200);
}

// Texture coordinates are clip edges divided by the image size on each axis, so the same 50 pixels
// give 50 / 100 = 0.5 across but 50 / 200 = 0.25 down.
TEST_F(SpriteTest, ClipWritesTextureCoordinatesAndDisplaySize) {
  Make(1, 100, 200);
  SetSpriteClip(1, 0, 0, 50, 50, 0);
  plat::QuadRecord* q = SpriteById(1)->frames[0].Corners();
  ASSERT_NE(q, nullptr);
  // Corners TL, TR, BL, BR.
  EXPECT_FLOAT_EQ(q->corner[0].u, 0);
  EXPECT_FLOAT_EQ(q->corner[0].v, 0);
  EXPECT_FLOAT_EQ(q->corner[1].u, 0.5f);
  EXPECT_FLOAT_EQ(q->corner[1].v, 0);
  EXPECT_FLOAT_EQ(q->corner[2].u, 0);
  EXPECT_FLOAT_EQ(q->corner[2].v, 0.25f);
  EXPECT_FLOAT_EQ(q->corner[3].u, 0.5f);
  EXPECT_FLOAT_EQ(q->corner[3].v, 0.25f);
  EXPECT_EQ(q->displayWidth, 50);
  EXPECT_EQ(q->displayHeight, 50);
}

TEST_F(SpriteTest, QuadColourSwapsRedAndBlue) {
  Make(1, 4, 4);
  plat::QuadRecord* q = SpriteById(1)->frames[0].Corners();
  SetQuadColour(q, 0x0000FF);
  for (const plat::QuadCorner& c : q->corner) EXPECT_EQ(c.color, 0x00FF0000u);
  // The top byte of the input is dropped, so 0xFF123456 becomes 0x00563412. Opacity comes from
  // DrawSprite's last argument instead.
  SetQuadColour(q, static_cast<int32_t>(0xFF123456));
  for (const plat::QuadCorner& c : q->corner) EXPECT_EQ(c.color, 0x00563412u);
}

TEST_F(SpriteTest, NumbersReplaceOutOfRangeCreatesNothing) {
  SpriteObject* first = Make(5, 4, 4);
  // The texture id is saved now because the next Make puts another object under number 5 and
  // releases this one's texture.
  const plat::TextureId firstTex = first->frames[0].Texture();
  SpriteObject* second = Make(5, 8, 8);
  EXPECT_EQ(SpriteById(5), second);
  EXPECT_EQ(Sprites.sprites.size(), 1u);
  EXPECT_EQ(plat::GetTextureWidth(firstTex), 0) << "the replaced object's texture is freed";
  // Rejected numbers must leave the table as it was. -2 is refused although -1 is accepted as a
  // request for an unnumbered object.
  EXPECT_EQ(CreateSprite(70000), nullptr);
  EXPECT_EQ(CreateSprite(-2), nullptr);
  EXPECT_EQ(Sprites.sprites.size(), 1u);
}

TEST_F(SpriteTest, UnnumberedObjectsGetCheckedHandles) {
  SpriteObject* a = Make(-1, 4, 4);
  SpriteObject* b = Make(-1, 4, 4);
  // Handles start above 0xFFFF, so they cannot collide with numbers chosen by the caller.
  EXPECT_GT(a->number, 0xFFFF);
  EXPECT_NE(a->number, b->number);
  EXPECT_EQ(SpriteById(a->number), a);
  // As a lookup, -1 names the shared default object, not the unnumbered sprites created with it.
  EXPECT_EQ(SpriteById(-1), &Sprites.defaultObject);
  // Numbers that name no object do nothing, whatever their value.
  for (int32_t bogus : {a->number + 1000, 0x7FFFFFFF, -5, 9999}) {
    EXPECT_EQ(SpriteById(bogus), nullptr) << bogus;
    EXPECT_EQ(DrawSprite(bogus, 0, 0, 255), 0);
    SetSpriteClip(bogus, 0, 0, 1, 1, 0);
    SetSpriteOrigin(bogus, 1, 1);
    FreeSprite(bogus);
    EXPECT_EQ(GetSpriteFrameWidth(bogus, 0), 0);
  }
  EXPECT_TRUE(drawn.empty());
  // Copied first, since the object must not be read once it has been freed.
  const int32_t handleA = a->number;
  FreeSprite(handleA);
  EXPECT_EQ(SpriteById(handleA), nullptr) << "a freed handle is not found again";
  EXPECT_EQ(SpriteById(b->number), b);
}

// The getters report the texture's own 40 x 30, whatever clip or display size is set. A frame
// index past the end or below zero gives 0.
TEST_F(SpriteTest, FrameGettersGiveImageSizeAndZeroForMissingFrame) {
  Make(3, 40, 30);
  SetSpriteClip(3, 0, 0, 10, 10, 0);
  SetSpriteSize(3, 200, 100);
  EXPECT_EQ(GetSpriteFrameWidth(3, 0), 40);
  EXPECT_EQ(GetSpriteFrameHeight(3, 0), 30);
  EXPECT_EQ(GetSpriteFrameWidth(3, 1), 0);
  EXPECT_EQ(GetSpriteFrameHeight(3, -1), 0);
  SetSpriteClip(3, 1, 1, 1, 1, 4);  // no such frame: nothing changes
  EXPECT_EQ(SpriteById(3)->frames[0].clipWidth, 10);
}

TEST_F(SpriteTest, LoadedSpriteIsDrawnAtImageSize) {
  std::vector<uint8_t> bmp = MakeBmp(24, 10);
  SpriteObject* s = LoadSpriteFromMemory(2, bmp.data(), bmp.size());
  ASSERT_NE(s, nullptr);
  EXPECT_FLOAT_EQ(s->width, 24);
  EXPECT_FLOAT_EQ(s->height, 10);
  const uint8_t junk[] = {1, 2, 3, 4, 5};
  // Number 2 is in use at this point, so the load has to decode the picture before it replaces
  // anything.
  EXPECT_EQ(LoadSpriteFromMemory(2, junk, sizeof junk), nullptr);
  EXPECT_EQ(SpriteById(2), s) << "a picture that does not decode leaves the old object";
  EXPECT_EQ(LoadSpriteFromMemory(3, nullptr, 0), nullptr);
}

// The origin is a fraction of the size: half of 64 x 32 is 32 and 16, so drawing at (100, 100)
// spans 68 to 132 across and 84 to 116 down.
TEST_F(SpriteTest, CentredSpriteCoversItsSizeAroundThePoint) {
  Make(1, 64, 32);
  SetSpriteOrigin(1, 0.5f, -1);
  DrawSprite(1, 100, 100, 200);
  ASSERT_EQ(drawn.size(), 1u);
  Box b = Extent(drawn[0]);
  EXPECT_FLOAT_EQ(b.left, 68);
  EXPECT_FLOAT_EQ(b.right, 132);
  EXPECT_FLOAT_EQ(b.top, 84);
  EXPECT_FLOAT_EQ(b.bottom, 116);
  EXPECT_FLOAT_EQ(drawn[0].corner[0].x, 68);  // TL
  EXPECT_FLOAT_EQ(drawn[0].corner[3].y, 116);  // BR
  // An unturned sprite lies at depth 1000, and rhw is the reciprocal of that depth.
  EXPECT_NEAR(drawn[0].corner[0].rhw, 1.0f / 1000, 1e-9);
  EXPECT_EQ(drawn[0].corner[0].color >> 24, 200u);
  // Drawing also stores the position in the sprite object.
  EXPECT_FLOAT_EQ(SpriteById(1)->positionX, 100);
}

// A width of -100 extends left from x = 200 to x = 100, and the image is flipped with it.
TEST_F(SpriteTest, NegativeWidthDrawsMirroredNotCulled) {
  Make(1, 10, 10);
  SetSpriteSize(1, -100, 50);
  DrawSprite(1, 200, 10, 255);
  ASSERT_EQ(drawn.size(), 1u);
  const plat::DrawnQuad& q = drawn[0];
  Box b = Extent(q);
  EXPECT_FLOAT_EQ(b.left, 100);
  EXPECT_FLOAT_EQ(b.right, 200);
  // The screen's left edge shows the image's right edge.
  for (const plat::QuadCorner& c : q.corner) {
    if (c.x == 100) {
      EXPECT_FLOAT_EQ(c.u, 1.0f);
    } else {
      EXPECT_FLOAT_EQ(c.u, 0.0f);
    }
  }
  // Corners still run clockwise on the screen, so nothing discards the quad.
  const float s = (q.corner[1].x - q.corner[0].x) * (q.corner[2].y - q.corner[0].y) -
                  (q.corner[1].y - q.corner[0].y) * (q.corner[2].x - q.corner[0].x);
  // This is the cross product of the edges from corner 0 to corners 1 and 2. With y growing
  // downwards a positive value means clockwise: corners (100, 10), (200, 10) and (100, 60) give
  // 100 * 50 = 5000.
  EXPECT_GT(s, 0);
}

TEST_F(SpriteTest, NinePartFrameKeepsCornersAtBorderSize) {
  Make(1, 64, 64);
  SetSpriteSize(1, 200, 50);
  // One border of 10 fills all four sides, which splits the sprite into nine cells.
  SetSpriteBorders(1, 10, -1, -1, -1, 0);
  DrawSprite(1, 0, 0, 255);
  ASSERT_EQ(drawn.size(), 9u);
  // Cells row by row: x edges 0 10 190 200, y edges 0 10 40 50; image edges 0 10 54 64.
  const float xs[4] = {0, 10, 190, 200}, ys[4] = {0, 10, 40, 50};
  // Image edges depend on the 64-pixel texture and not on the drawn size, so the middle column
  // stretches 44 image pixels over 180 screen pixels.
  const float ts[4] = {0, 10.f / 64, 54.f / 64, 1};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      const plat::DrawnQuad& q = drawn[static_cast<size_t>(r * 3 + c)];
      Box b = Extent(q);
      EXPECT_FLOAT_EQ(b.left, xs[c]) << r << c;
      EXPECT_FLOAT_EQ(b.right, xs[c + 1]) << r << c;
      EXPECT_FLOAT_EQ(b.top, ys[r]) << r << c;
      EXPECT_FLOAT_EQ(b.bottom, ys[r + 1]) << r << c;
      EXPECT_FLOAT_EQ(q.corner[0].u, ts[c]) << r << c;
      EXPECT_FLOAT_EQ(q.corner[3].u, ts[c + 1]) << r << c;
      EXPECT_FLOAT_EQ(q.corner[0].v, ts[r]) << r << c;
      EXPECT_FLOAT_EQ(q.corner[3].v, ts[r + 1]) << r << c;
    }
}

TEST_F(SpriteTest, NinePartFrameUsesTheClip) {
  Make(1, 100, 100);
  SetSpriteClip(1, 20, 30, 40, 40, 0);
  SetSpriteBorders(1, 5, -1, -1, -1, 0);
  SetSpriteSize(1, 40, 40);
  DrawSprite(1, 0, 0, 255);
  ASSERT_EQ(drawn.size(), 9u);
  // Cells are cut inside the clip: the first runs from 20 / 100 to (20 + 5) / 100, and the last
  // ends at (20 + 40) / 100 across and (30 + 40) / 100 down.
  EXPECT_FLOAT_EQ(drawn[0].corner[0].u, 0.20f);
  EXPECT_FLOAT_EQ(drawn[0].corner[3].u, 0.25f);
  EXPECT_FLOAT_EQ(drawn[8].corner[3].u, 0.60f);
  EXPECT_FLOAT_EQ(drawn[8].corner[3].v, 0.70f);
}

TEST_F(SpriteTest, CloneDrawsItsOwnClipOverSharedQuad) {
  SpriteObject* src = Make(1, 20, 10);
  SetSpriteClip(1, 10, 0, 10, 10, 0);
  SpriteObject* clone = CloneSprite(1, -1);
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->frames[0].Quad(), src->frames[0].Quad());
  SetSpriteClip(clone->number, 0, 0, 10, 10, 0);
  // The source is clipped last, so the shared quad holds its coordinates. The clone must put its
  // own clip back when drawn, or it would show u = 0.5 at its left edge.
  SetSpriteClip(1, 10, 0, 10, 10, 0);
  DrawSprite(1, 0, 0, 255);
  DrawSprite(clone->number, 0, 0, 255);
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_FLOAT_EQ(drawn[0].corner[0].u, 0.5f);
  EXPECT_FLOAT_EQ(drawn[1].corner[0].u, 0.0f);
  EXPECT_FLOAT_EQ(drawn[1].corner[1].u, 0.5f);
}

// Clones share one texture, and its width reads 0 once freed, so the width tells whether the
// texture is still alive.
TEST_F(SpriteTest, SharedTextureLivesUntilTheLastCloneIsFreed) {
  SpriteObject* src = Make(1, 20, 10);
  const plat::TextureId tex = src->frames[0].Texture();
  SpriteObject* clone = CloneSprite(1, 2);
  FreeSprite(1);
  EXPECT_EQ(plat::GetTextureWidth(tex), 20);
  DrawSprite(2, 0, 0, 255);
  EXPECT_EQ(drawn.size(), 1u);
  EXPECT_EQ(clone->number, 2);
  FreeSprite(2);
  EXPECT_EQ(plat::GetTextureWidth(tex), 0);
}

TEST_F(SpriteTest, CloneOntoItsOwnNumberKeepsTheFrames) {
  Make(4, 16, 8);
  // Source and target are the same entry, so the frames must survive the replacement of the object
  // they came from.
  SpriteObject* again = CloneSprite(4, 4);
  ASSERT_NE(again, nullptr);
  ASSERT_EQ(again->frames.size(), 1u);
  DrawSprite(4, 0, 0, 255);
  EXPECT_EQ(drawn.size(), 1u);
}

TEST_F(SpriteTest, TwoFramesDrawInOrderWithOneSize) {
  SpriteObject* s = Make(1, 10, 10);
  AddSpriteFrame(s, MakeTexture(30, 30));
  EXPECT_FLOAT_EQ(s->width, 10) << "only the first frame sets the size";
  DrawSprite(1, 5, 5, 255);
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[0].texture, s->frames[0].Texture());
  EXPECT_EQ(drawn[1].texture, s->frames[1].Texture());
  // The 30 x 30 second frame is drawn at the sprite's size of 10, ending at 5 + 10 = 15.
  EXPECT_FLOAT_EQ(Extent(drawn[1]).right, 15);
}

TEST_F(SpriteTest, ViewRotationTurnsAboutTheScreenCorner) {
  const float pi = std::numbers::pi_v<float>;
  // Angles are in degrees, and 90 in the first argument carries the x axis onto the y axis.
  SetViewRotation(90, 0, 0);
  Vec3 p{1, 0, 0};
  const float id[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  TransformSpritePoint(p, id, Vec3{}, 1000);
  EXPECT_NEAR(p.x, 0, 1e-5);
  EXPECT_NEAR(p.y, 1, 1e-5);

  SetViewRotation(0, 180, 0);
  Make(1, 10, 10);
  DrawSprite(1, 100, 0, 255);
  ASSERT_EQ(drawn.size(), 1u) << "a view turned around still draws";
  Box b = Extent(drawn[0]);
  // The half turn negates x about the screen's corner, not the sprite's centre: 100 to 110 becomes
  // -110 to -100.
  EXPECT_NEAR(b.left, -110, 1e-3);
  EXPECT_NEAR(b.right, -100, 1e-3);

  float x = 1, y = 0;
  // RotatePoint takes radians, unlike SetViewRotation, and changes both coordinates in place.
  RotatePoint(x, y, pi / 2);
  EXPECT_NEAR(x, 0, 1e-6);
  EXPECT_NEAR(y, 1, 1e-6);
}

TEST_F(SpriteTest, IdentityTransformKeepsSize) {
  Vec3 p{3, 4, 0};
  const float id[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  // The last argument is added to z, and a point at exactly that depth keeps its scale: 3 + 10 =
  // 13 and 4 + 20 = 24.
  TransformSpritePoint(p, id, Vec3{10, 20, 0}, 1000);
  EXPECT_FLOAT_EQ(p.x, 13);
  EXPECT_FLOAT_EQ(p.y, 24);
  EXPECT_FLOAT_EQ(p.z, 1000);
}

TEST_F(SpriteTest, ZeroDepthPointDoesNotDivideByZero) {
  Vec3 p{5, 5, 0};
  const float id[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  // The position's z of -1000 cancels the depth of 1000, leaving zero to divide by in the
  // perspective step.
  TransformSpritePoint(p, id, Vec3{0, 0, -1000}, 1000);
  EXPECT_TRUE(std::isfinite(p.x));
  EXPECT_TRUE(std::isfinite(p.y));
}

}  // namespace
}  // namespace zv::test

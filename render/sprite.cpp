/*
 * Keeps a set of pictures, each a list of textured frames, and draws them turned and in
 * perspective. Creating, loading or cloning enters an object in the owning list and in the number
 * table, where the setters and draw calls find it by handle. Setters store clip, border and colour
 * on a frame; drawing turns these into corner positions and texture coordinates, writes them into
 * the frame's quad and submits it. Clones share quads, so each draw rewrites coordinates, colour
 * and corners instead of relying on what an earlier draw left. The layer's view rotation applies
 * to every sprite drawn.
 */
#include "render/sprite.h"

#include <cmath>

namespace zv {

SpriteLayer& Sprites = *new SpriteLayer;

namespace {

constexpr double kDegToRad = 0.017453292519943295;

using plat::IsObjectNumber;

// Halves to the even neighbour (the default rounding mode).
int32_t RoundEven(float v) { return static_cast<int32_t>(std::nearbyint(v)); }

void CopyRotation(const float from[9], float to[9]) {
  for (int i = 0; i < 9; ++i) to[i] = from[i];
}

// Also makes the frame current, even when a getter calls it. A missing object or an index outside
// the list gives null and leaves currentFrame as it was.
SpriteFrame* FrameAt(SpriteObject* obj, int32_t frame) {
  if (!obj || frame < 0 || static_cast<size_t>(frame) >= obj->frames.size()) return nullptr;
  obj->currentFrame = static_cast<size_t>(frame);
  return &obj->frames[static_cast<size_t>(frame)];
}

void ApplyClip(SpriteFrame& f) {
  SetQuadTexCoords(f.Corners(), static_cast<float>(f.clipX), static_cast<float>(f.clipY),
                   static_cast<float>(f.clipWidth), static_cast<float>(f.clipHeight));
}

void Corners(plat::QuadId quad, const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d) {
  plat::SetQuadCorners(quad, a.x, a.y, a.z, b.x, b.y, b.z, c.x, c.y, c.z, d.x, d.y, d.z);
}

// Cross product of the top and left edges after projection. With y pointing down, (0,0), (10,0),
// (0,5) give 10 * 5 = 50, the front side; mirrored to (-10,0) it gives -50, the back.
float Orientation(const Vec3& q0, const Vec3& q1, const Vec3& q3) {
  return (q1.x - q0.x) * (q3.y - q0.y) - (q1.y - q0.y) * (q3.x - q0.x);
}

void DrawSingle(SpriteObject& obj, SpriteFrame& f, int32_t alpha) {
  const float w = obj.width, h = obj.height;
  const Vec3 pos{obj.positionX, obj.positionY, obj.positionZ};
  Vec3 q[4];
  // The origin is a fraction of the size: width 100 with origin 0.5 spans -50 to 50, so rotation
  // turns about the middle.
  q[0] = {-w * obj.originX, -h * obj.originY, 0};
  q[1] = {q[0].x + w, q[0].y, 0};
  q[2] = {q[1].x, q[1].y + h, 0};
  q[3] = {q[0].x, q[2].y, 0};
  for (Vec3& p : q) TransformSpritePoint(p, obj.rotation, pos, kSpritePerspective);
  plat::QuadRecord* rec = f.Corners();
  SetQuadColour(rec, static_cast<int32_t>(f.colour & 0xFFFFFF));
  const float cx = static_cast<float>(f.clipX), cy = static_cast<float>(f.clipY);
  const float cw = static_cast<float>(f.clipWidth), ch = static_cast<float>(f.clipHeight);
  if (Orientation(q[0], q[1], q[3]) >= 0) {
    SetQuadTexCoords(rec, cx, cy, cw, ch);
    Corners(f.Quad(), q[0], q[1], q[2], q[3]);
  } else {
    // Seen from behind, the corners are listed from the bottom edge up to keep the same winding.
    // The negative height flips the texture rows to match, so each picture point stays on its own
    // corner.
    SetQuadTexCoords(rec, cx, cy + ch, cw, -ch);
    Corners(f.Quad(), q[3], q[2], q[1], q[0]);
  }
  // The corners already include the sprite's position, so the quad is drawn with no further
  // offset.
  plat::DrawQuad(f.Quad(), 0, 0, alpha);
}

void DrawNinePart(SpriteObject& obj, SpriteFrame& f, int32_t alpha) {
  const float w = obj.width, h = obj.height;
  const Vec3 pos{obj.positionX, obj.positionY, obj.positionZ};
  float X[4], Y[4];
  X[0] = -w * obj.originX;
  X[3] = X[0] + w;
  // Borders keep their pixel size and the middle takes up the rest. A clip 30 wide with borders of
  // 10 on a sprite 100 wide at origin 0 gives X = 0, 10, 90, 100 against TX = 0, 10, 20, 30.
  X[1] = X[0] + static_cast<float>(f.borderLeft);
  X[2] = X[3] - static_cast<float>(f.borderRight);
  Y[0] = -h * obj.originY;
  Y[3] = Y[0] + h;
  Y[1] = Y[0] + static_cast<float>(f.borderTop);
  Y[2] = Y[3] - static_cast<float>(f.borderBottom);
  const float TX[4] = {static_cast<float>(f.clipX), static_cast<float>(f.clipX + f.borderLeft),
                       static_cast<float>(f.clipX + f.clipWidth - f.borderRight),
                       static_cast<float>(f.clipX + f.clipWidth)};
  const float TY[4] = {static_cast<float>(f.clipY), static_cast<float>(f.clipY + f.borderTop),
                       static_cast<float>(f.clipY + f.clipHeight - f.borderBottom),
                       static_cast<float>(f.clipY + f.clipHeight)};
  plat::QuadRecord* rec = f.Corners();
  SetQuadColour(rec, static_cast<int32_t>(f.colour & 0xFFFFFF));
  // The 16 grid points are transformed once, so neighbouring parts use identical corners and leave
  // no seams between them.
  Vec3 P[4][4];
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      P[r][c] = {X[c], Y[r], 0};
      TransformSpritePoint(P[r][c], obj.rotation, pos, kSpritePerspective);
    }
  const bool front = Orientation(P[0][0], P[0][3], P[3][0]) >= 0;
  // One quad serves all nine parts: it is refilled and drawn before the next part overwrites it.
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      if (front) {
        SetQuadTexCoords(rec, TX[c], TY[r], TX[c + 1] - TX[c], TY[r + 1] - TY[r]);
        Corners(f.Quad(), P[r][c], P[r][c + 1], P[r + 1][c + 1], P[r + 1][c]);
      } else {
        SetQuadTexCoords(rec, TX[c], TY[r + 1], TX[c + 1] - TX[c], TY[r] - TY[r + 1]);
        Corners(f.Quad(), P[r + 1][c], P[r + 1][c + 1], P[r][c + 1], P[r][c]);
      }
      plat::DrawQuad(f.Quad(), 0, 0, alpha);
    }
}

}  // namespace

FrameGpu::~FrameGpu() {
  // The quad goes before the texture it was created on; an id of 0 means there is nothing to free.
  if (quad) plat::FreeQuad(quad);
  if (texture) plat::FreeTexture(texture);
}

plat::QuadRecord* SpriteFrame::Corners() const {
  return Quad() ? plat::FindQuad(Quad()) : nullptr;
}

void ResetSpriteLayer() {
  // The table is emptied first, so it holds no pointers to sprites that the next line destroys.
  Sprites.numberTable.Clear();
  Sprites.sprites.clear();
  Sprites.defaultObject = SpriteObject{};
  SetViewRotation(0, 0, 0);
}

SpriteObject* CreateSprite(int32_t number) {
  if (number != -1 && !IsObjectNumber(number)) return nullptr;
  auto owned = std::make_unique<SpriteObject>();
  SpriteObject* obj = owned.get();
  if (number == -1) {
    obj->number = Sprites.numberTable.PutUnnumbered(obj);
    if (obj->number == 0) return nullptr;  // every handle in use
  } else {
    obj->number = number;
    // Any sprite already holding the number is freed before Put, because FreeSprite finds its
    // target through the table and would otherwise find the new object.
    FreeSprite(number);
    Sprites.numberTable.Put(number, obj);
  }
  // Origin and rotation are the only settings inherited from the default object.
  obj->originX = Sprites.defaultObject.originX;
  obj->originY = Sprites.defaultObject.originY;
  CopyRotation(Sprites.defaultObject.rotation, obj->rotation);
  Sprites.sprites.push_back(std::move(owned));
  return obj;
}

// The new frame takes over the texture; with a null object it stays with the caller. The returned
// pointer lasts until the next frame is added, since the vector may move its elements.
SpriteFrame* AddSpriteFrame(SpriteObject* object, plat::TextureId texture) {
  if (!object) return nullptr;
  SpriteFrame f;
  f.gpu = std::make_shared<FrameGpu>();
  f.gpu->texture = texture;
  f.gpu->quad = plat::CreateQuad(texture);
  f.imageWidth = plat::GetTextureWidth(texture);
  f.imageHeight = plat::GetTextureHeight(texture);
  f.clipWidth = f.imageWidth;
  f.clipHeight = f.imageHeight;
  ApplyClip(f);
  object->frames.push_back(std::move(f));
  object->currentFrame = object->frames.size() - 1;
  // The first frame sets the sprite's size; later frames are drawn at that size whatever their own
  // image measures.
  if (object->frames.size() == 1) {
    object->width = static_cast<float>(object->frames[0].imageWidth);
    object->height = static_cast<float>(object->frames[0].imageHeight);
  }
  return &object->frames.back();
}

SpriteObject* LoadSpriteFromMemory(int32_t number, const void* data, size_t size) {
  if (number != -1 && !IsObjectNumber(number)) return nullptr;
  // Decoded before the object is made, so a picture that fails leaves no
  // empty object behind.
  plat::TextureId tex = data && size ? plat::LoadTextureFromMemory(data, size) : 0;
  if (!tex) return nullptr;
  SpriteObject* obj = CreateSprite(number);
  if (!obj) {
    // No frame owns the texture yet, so it has to be freed here.
    plat::FreeTexture(tex);
    return nullptr;
  }
  AddSpriteFrame(obj, tex);
  return obj;
}

SpriteObject* CloneSprite(int32_t source, int32_t number) {
  SpriteObject* src = SpriteById(source);
  if (!src) return nullptr;
  // Copied first: creating under the source's own number frees the source.
  SpriteObject copy = *src;
  SpriteObject* obj = CreateSprite(number);
  if (!obj) return nullptr;
  // The assignment below overwrites the number too, so the one just registered is saved and put
  // back. The copied frames share the source's textures and quads, which keeps them alive even if
  // the source was just freed.
  const int32_t own = obj->number;
  *obj = std::move(copy);
  obj->number = own;
  return obj;
}

void FreeSprite(int32_t sprite) {
  SpriteObject* obj = SpriteById(sprite);
  // The default object is not in the list and cannot be freed.
  if (!obj || obj == &Sprites.defaultObject) return;
  Sprites.numberTable.Remove(obj->number, obj);
  for (auto it = Sprites.sprites.begin(); it != Sprites.sprites.end(); ++it) {
    if (it->get() == obj) {
      Sprites.sprites.erase(it);  // frames release their shared quads and textures
      break;
    }
  }
}

SpriteObject* SpriteById(int32_t sprite) {
  if (sprite == -1) return &Sprites.defaultObject;
  return Sprites.numberTable.Find(sprite);
}

int32_t GetSpriteFrameWidth(int32_t sprite, int32_t frame) {
  SpriteFrame* f = FrameAt(SpriteById(sprite), frame);
  return f ? f->imageWidth : 0;
}

int32_t GetSpriteFrameHeight(int32_t sprite, int32_t frame) {
  SpriteFrame* f = FrameAt(SpriteById(sprite), frame);
  return f ? f->imageHeight : 0;
}

int32_t SetSpriteOrigin(int32_t sprite, float x, float y) {
  SpriteObject* obj = SpriteById(sprite);
  if (!obj) return 0;
  // A y of -1 repeats x. This runs before the unset checks, so an unset x with y = -1 changes
  // neither.
  if (y == -1.0f) y = x;
  if (x != kUnsetFloat) obj->originX = x;
  if (y != kUnsetFloat) obj->originY = y;
  return 0;
}

int32_t SetSpriteSize(int32_t sprite, float width, float height) {
  SpriteObject* obj = SpriteById(sprite);
  if (!obj) return 0;
  obj->width = width;
  obj->height = height == -1.0f ? width : height;
  return 0;
}

int32_t SetSpriteBorders(int32_t sprite, float top, float right, float bottom, float left,
                         int32_t frame) {
  if (right == -1.0f) right = top;
  if (bottom == -1.0f) bottom = top;
  // Left copies right after right has fallen back to top, so top 5 with the rest at -1 gives 5 on
  // each side.
  if (left == -1.0f) left = right;
  SpriteFrame* f = FrameAt(SpriteById(sprite), frame);
  if (!f) return 0;
  // Tested before rounding: a border of 0.4 still turns nine-part drawing on, with a width of 0.
  if (top == 0 && right == 0 && bottom == 0 && left == 0) {
    f->bordersOn = 0;
    ApplyClip(*f);
    return 0;
  }
  f->bordersOn = 1;
  f->borderTop = RoundEven(top);
  f->borderRight = RoundEven(right);
  f->borderBottom = RoundEven(bottom);
  f->borderLeft = RoundEven(left);
  return 0;
}

int32_t SetSpriteClip(int32_t sprite, float x, float y, float width, float height,
                      int32_t frame) {
  SpriteFrame* f = FrameAt(SpriteById(sprite), frame);
  if (!f) return 0;
  // An x of -1 restores the whole image and ignores the other three values.
  if (x == -1.0f) {
    f->clipX = 0;
    f->clipY = 0;
    f->clipWidth = f->imageWidth;
    f->clipHeight = f->imageHeight;
  } else {
    f->clipX = RoundEven(x);
    f->clipY = RoundEven(y);
    f->clipWidth = RoundEven(width);
    f->clipHeight = RoundEven(height);
  }
  ApplyClip(*f);
  return 0;
}

int32_t SetSpriteColour(int32_t sprite, int64_t colour, int32_t frame) {
  SpriteFrame* f = FrameAt(SpriteById(sprite), frame);
  // Only stored here; the quad receives it at the next draw.
  if (f) f->colour = colour;
  return 0;
}

void SetQuadTexCoords(plat::QuadRecord* q, float x, float y, float w, float h) {
  if (!q) return;
  // A texture without size would divide by zero: its coordinates stay 0.
  const float W = q->textureWidth > 0 ? static_cast<float>(q->textureWidth) : 0.0f;
  const float H = q->textureHeight > 0 ? static_cast<float>(q->textureHeight) : 0.0f;
  // Pixels become fractions of the texture: in a texture 200 wide, x 50 and w 100 give u from 0.25
  // to 0.75.
  auto U = [W](float px) { return W > 0 ? px / W : 0.0f; };
  auto V = [H](float px) { return H > 0 ? px / H : 0.0f; };
  // The record runs top-left, top-right, bottom-left, bottom-right, unlike the order around the
  // edge used for corner positions.
  q->corner[0].u = U(x);
  q->corner[0].v = V(y);
  q->corner[1].u = U(x + w);
  q->corner[1].v = V(y);
  q->corner[2].u = U(x);
  q->corner[2].v = V(y + h);
  q->corner[3].u = U(x + w);
  q->corner[3].v = V(y + h);
  q->displayWidth = static_cast<int>(std::lround(w));
  q->displayHeight = static_cast<int>(std::lround(h));
}

void SetQuadColour(plat::QuadRecord* q, int32_t colour) {
  if (!q) return;
  const uint32_t c = static_cast<uint32_t>(colour);
  // Swaps the outer bytes, 0xBBGGRR to 0xRRGGBB: 0x0000FF becomes 0xFF0000. The top byte is
  // dropped.
  const uint32_t rgb = ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
  for (plat::QuadCorner& k : q->corner) k.color = rgb;
}

int32_t DrawSprite(int32_t sprite, float x, float y, int32_t alpha) {
  SpriteObject* obj = SpriteById(sprite);
  if (!obj) return 0;
  // The position is stored on the object because the draw helpers read it from there. Frames then
  // draw in the order they were added, later ones on top.
  obj->positionX = x;
  obj->positionY = y;
  for (SpriteFrame& f : obj->frames) {
    if (!f.Quad()) continue;
    if (f.bordersOn)
      DrawNinePart(*obj, f, alpha);
    else
      DrawSingle(*obj, f, alpha);
  }
  return 0;
}

void BuildRotationMatrix(float a, float b, float c, float m[9]) {
  const double ra = a * kDegToRad, rb = b * kDegToRad, rc = c * kDegToRad;
  const float ca = static_cast<float>(std::cos(ra)), sa = static_cast<float>(std::sin(ra));
  const float cb = static_cast<float>(std::cos(rb)), sb = static_cast<float>(std::sin(rb));
  const float cc = static_cast<float>(std::cos(rc)), sc = static_cast<float>(std::sin(rc));
  // Product of three turns applied to a point in the order a, b, c. With a = 90 and the others 0,
  // (1, 0, 0) goes to (0, 1, 0).
  m[0] = cb * ca;
  m[1] = -cb * sa;
  m[2] = sb;
  m[3] = sc * sb * ca + cc * sa;
  m[4] = -sc * sb * sa + cc * ca;
  m[5] = -sc * cb;
  m[6] = -cc * sb * ca + sc * sa;
  m[7] = cc * sb * sa + sc * ca;
  m[8] = cc * cb;
}

int32_t SetViewRotation(float a, float b, float c) {
  BuildRotationMatrix(a, b, c, Sprites.viewRotation);
  return 0;
}

int32_t TransformSpritePoint(Vec3& p, const float m[9], const Vec3& o, float d) {
  const Vec3 r{m[0] * p.x + m[1] * p.y + m[2] * p.z + o.x,
               m[3] * p.x + m[4] * p.y + m[5] * p.z + o.y,
               m[6] * p.x + m[7] * p.y + m[8] * p.z + o.z};
  const float* v = Sprites.viewRotation;
  // The view turns the point after the offset is added, so sprites swing about the screen's origin
  // and not about their own.
  const float qx = v[0] * r.x + v[1] * r.y + v[2] * r.z;
  const float qy = v[3] * r.x + v[4] * r.y + v[5] * r.z;
  const float qz = v[6] * r.x + v[7] * r.y + v[8] * r.z;
  // With d = 1000, a point at depth 0 keeps its place and one at depth 1000 is scaled by 0.5. The
  // z handed back includes d.
  const float z = qz + d;
  // A point on the viewer's plane has no projection; keep it unprojected
  // rather than dividing by zero.
  const float k = z != 0 ? d / z : 1.0f;
  p = {qx * k, qy * k, z};
  return 0;
}

void RotatePoint(float& x, float& y, float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  // Both results are computed from the old x and y before either is overwritten.
  const float nx = x * c - y * s;
  const float ny = x * s + y * c;
  x = nx;
  y = ny;
}

}  // namespace zv

#pragma once
// Sprite objects: numbered pictures made of textured quads, and their drawing.
//
// Handles: 0..0xFFFF address the number table, -1 the default object, and
// values above 0xFFFF the objects created without a number. Those are opaque
// handles checked against a table, never memory addresses; an unknown handle
// finds nothing and the operation does nothing.
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <vector>

#include "platform/gfx.h"
#include "platform/numbered_table.h"

namespace zv {

// Unset arguments of the setters and drawing calls.
inline constexpr int32_t kUnsetInt = -65535;
inline constexpr float kUnsetFloat = -65535.0f;
inline constexpr float kSpritePerspective = 1000.0f;

// Texture and quad of a frame, shared by a sprite and its clones; freed when
// the last frame referring to it goes.
struct FrameGpu {
  plat::TextureId texture = 0;
  plat::QuadId quad = 0;
  FrameGpu() = default;
  FrameGpu(const FrameGpu&) = delete;
  FrameGpu& operator=(const FrameGpu&) = delete;
  ~FrameGpu();
};

struct SpriteFrame {
  std::shared_ptr<FrameGpu> gpu;
  int32_t imageWidth = 0, imageHeight = 0;
  int32_t clipX = 0, clipY = 0, clipWidth = 0, clipHeight = 0;
  int32_t bordersOn = 0;
  int32_t borderTop = 0, borderRight = 0, borderBottom = 0, borderLeft = 0;
  int64_t colour = -1;  // low 24 bits 0xBBGGRR; all bits set = white

  plat::TextureId Texture() const { return gpu ? gpu->texture : 0; }
  plat::QuadId Quad() const { return gpu ? gpu->quad : 0; }
  // The quad's corner record, looked up fresh (null without a quad).
  plat::QuadRecord* Corners() const;
};

struct SpriteObject {
  int32_t number = -1;
  std::vector<SpriteFrame> frames;
  size_t currentFrame = 0;
  float originX = 0, originY = 0;
  float width = 0, height = 0;
  float positionX = 0, positionY = 0, positionZ = 0;
  float rotation[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
};

struct SpriteLayer {
  std::list<std::unique_ptr<SpriteObject>> sprites;
  plat::NumberedTable<SpriteObject> numberTable;
  SpriteObject defaultObject;
  float viewRotation[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
};

// Never destroyed: objects outlive the platform at process exit.
extern SpriteLayer& Sprites;

// Frees every sprite and puts the layer back to its start-up state (default
// origin (0, 0), identity rotations).
void ResetSpriteLayer();

SpriteObject* CreateSprite(int32_t number);
SpriteFrame* AddSpriteFrame(SpriteObject* object, plat::TextureId texture);
// A whole PNG, JPEG or BMP file held in memory; null when it does not decode.
SpriteObject* LoadSpriteFromMemory(int32_t number, const void* data, size_t size);
SpriteObject* CloneSprite(int32_t source, int32_t number);
void FreeSprite(int32_t sprite);
SpriteObject* SpriteById(int32_t sprite);
int32_t GetSpriteFrameWidth(int32_t sprite, int32_t frame = 0);
int32_t GetSpriteFrameHeight(int32_t sprite, int32_t frame = 0);

int32_t SetSpriteOrigin(int32_t sprite, float x, float y);
int32_t SetSpriteSize(int32_t sprite, float width, float height);
int32_t SetSpriteBorders(int32_t sprite, float top, float right, float bottom, float left,
                         int32_t frame = 0);
int32_t SetSpriteClip(int32_t sprite, float x, float y, float width, float height,
                      int32_t frame = 0);
int32_t SetSpriteColour(int32_t sprite, int64_t colour, int32_t frame = 0);

// Quad helpers, also used by text drawing.
void SetQuadTexCoords(plat::QuadRecord* corners, float x, float y, float width, float height);
void SetQuadColour(plat::QuadRecord* corners, int32_t colour);

struct Vec3 {
  float x = 0, y = 0, z = 0;
};

// Draws every frame of the sprite with its origin at (x, y). Alpha 0..255.
int32_t DrawSprite(int32_t sprite, float x, float y, int32_t alpha);
// Angles in degrees: a within the screen (clockwise), b about the vertical
// axis, c about the horizontal axis.
int32_t SetViewRotation(float a, float b, float c);
// Builds the matrix SetViewRotation uses, row by row.
void BuildRotationMatrix(float a, float b, float c, float out[9]);
int32_t TransformSpritePoint(Vec3& p, const float m[9], const Vec3& offset, float distance);
// Turns (x, y) about the origin by `angle` radians, clockwise on the screen.
void RotatePoint(float& x, float& y, float angle);

}  // namespace zv

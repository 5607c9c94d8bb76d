// Drawing of the controls: each shown control's current design, item by item,
// with every expression evaluated anew on the control's own variables.
#include <bit>
#include <cmath>

#include "controls/controls.h"
#include "controls/layer.h"
#include "platform/gfx.h"
#include "render/font.h"
#include "render/sprite.h"

namespace zv {

namespace {

// An item whose loop never ends stops after this many copies in a frame.
constexpr int32_t kMaxItemRepeats = 4096;

void DrawGraphic(const DesignItem& item, VariableMemory* mem, float x, float y) {
  const GraphicResource& g = *item.Graphic;
  const int32_t ix = EvalScriptNodeInt(item.X, mem);
  const int32_t iy = EvalScriptNodeInt(item.Y, mem);
  int32_t width = EvalScriptNodeInt(item.Width, mem);
  int32_t height = EvalScriptNodeInt(item.Height, mem);
  int32_t color = EvalScriptNodeInt(item.Color, mem);
  const int32_t alpha = EvalScriptNodeInt(item.Transparency, mem);
  // Left unset, a graphic keeps its own colour and size from the design file.
  if (color == kUnsetInt) color = g.Color;
  if (width == -1) width = g.Width;
  if (height == -1) height = g.Height;
  SetSpriteColour(g.Sprite, static_cast<int64_t>(color), 0);
  SetSpriteSize(g.Sprite, static_cast<float>(width), static_cast<float>(height));
  if (item.Flags & kClipSet) {
    const int32_t cw = EvalScriptNodeInt(item.ClipWidthOrAlignH, mem);
    const int32_t ch = EvalScriptNodeInt(item.ClipHeightOrAlignV, mem);
    const int32_t cx = EvalScriptNodeInt(item.ClipXOrItalic, mem);
    const int32_t cy = EvalScriptNodeInt(item.ClipYOrSize, mem);
    SetSpriteClip(g.Sprite, static_cast<float>(cx), static_cast<float>(cy), static_cast<float>(cw),
                  static_cast<float>(ch), 0);
    DrawSprite(g.Sprite, x + static_cast<float>(ix), y + static_cast<float>(iy), alpha);
    SetSpriteClip(g.Sprite, static_cast<float>(g.X), static_cast<float>(g.Y), static_cast<float>(g.Width),
                  static_cast<float>(g.Height), 0);
  } else {
    DrawSprite(g.Sprite, x + static_cast<float>(ix), y + static_cast<float>(iy), alpha);
  }
}

void DrawTypeface(const DesignItem& item, VariableMemory* mem, float x, float y) {
  const int32_t font = item.Typeface->Font;
  SetFontSpacing(font, EvalScriptNodeFloat(item.LetterSpace, mem), kUnsetFloat);
  const std::string text = EvalScriptNodeText(item.Text, mem);
  const float size = EvalScriptNodeFloat(item.ClipYOrSize, mem);
  const float italic = EvalScriptNodeFloat(item.ClipXOrItalic, mem);
  const float alignH = item.Flags & kClipSet ? 0.0f : EvalScriptNodeFloat(item.ClipWidthOrAlignH, mem);
  const float alignV = item.Flags & kClipSet ? 0.0f : EvalScriptNodeFloat(item.ClipHeightOrAlignV, mem);
  const float px = x + static_cast<float>(EvalScriptNodeInt(item.X, mem)) - alignH * GetTextWidth(font, text, size);
  const float py = y + static_cast<float>(EvalScriptNodeInt(item.Y, mem)) - alignV * GetTextHeight(font, text, size);
  const int32_t color = EvalScriptNodeInt(item.Color, mem);
  const int32_t alpha = EvalScriptNodeInt(item.Transparency, mem);
  DrawText(font, std::trunc(px), std::trunc(py), text, alpha, color, size, italic);
  SetFontSpacing(font, 0.0f, kUnsetFloat);
}

void DrawQuadItem(const DesignItem& item, VariableMemory* mem, float x, float y) {
  const int32_t ix = EvalScriptNodeInt(item.X, mem);
  const int32_t iy = EvalScriptNodeInt(item.Y, mem);
  const int32_t quad = EvalScriptNodeInt(item.Quad, mem);
  const int32_t alpha = EvalScriptNodeInt(item.Transparency, mem);
  plat::DrawQuad(quad, std::round(x + static_cast<float>(ix)), std::round(y + static_cast<float>(iy)), alpha);
}

void DrawItem(const DesignItem& item, VariableMemory* mem, float x, float y) {
  if (!item.HasSource) return;
  switch (item.Kind) {
    case kItemGraphic: DrawGraphic(item, mem, x, y); break;
    case kItemTypeface: DrawTypeface(item, mem, x, y); break;
    case kItemSprite3D: DrawQuadItem(item, mem, x, y); break;
    default: break;
  }
}

void DrawHolder(ControlHolder* holder, float x, float y) {
  if (!holder) return;
  int32_t position = 0;
  for (auto& owned : holder->Controls) {
    ControlInstance* c = owned.get();
    ControlType* type = c->Type;
    VariableMemory* mem = c->Memory;
    if (type->ItemSlot != 0 && type->ItemSlot < mem->Size())
      mem->Slots[static_cast<size_t>(type->ItemSlot)].Value = static_cast<uint32_t>(position);
    ++position;
    ControlLayer.CurrentControl = c;
    if (c->State == 1) continue;
    if (type->Evaluate) EvalScriptNodeAny(type->Evaluate, mem);
    if (type->Condition && EvalScriptNodeInt(type->Condition, mem) == 0) continue;
    if (c->CurrentDesign) {
      for (const DesignItem& item : *c->CurrentDesign) {
        if (item.Begin) EvalScriptNodeAny(item.Begin, mem);
        for (int32_t n = 0; n < kMaxItemRepeats; ++n) {
          if (item.Condition && EvalScriptNodeInt(item.Condition, mem) == 0) break;
          DrawItem(item, mem, x, y);
          if (!item.Iteration) break;
          EvalScriptNodeAny(item.Iteration, mem);
        }
      }
    }
    if (c->ChildHolder)
      DrawHolder(c->ChildHolder, x + static_cast<float>(EvalScriptNodeInt(type->ContentX, mem)),
                 y + static_cast<float>(EvalScriptNodeInt(type->ContentY, mem)));
    if (c->ItemHolder) DrawHolder(c->ItemHolder, x, y);
  }
}

}  // namespace

void DrawControl(int32_t holder, float x, float y) { DrawHolder(HolderById(holder), x, y); }

}  // namespace zv

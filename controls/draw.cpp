// Drawing of the controls: each shown control's current design, item by item,
// with every expression evaluated anew on the control's own variables. The
// step runs the scripts and notes what each item draws; the draw only draws.
#include <bit>
#include <cmath>
#include <utility>

#include "controls/controls.h"
#include "controls/layer.h"
#include "platform/gfx.h"
#include "render/font.h"
#include "render/sprite.h"

namespace zv {

namespace {

// An item whose loop never ends stops after this many copies in a frame.
constexpr int32_t kMaxItemRepeats = 4096;

void StepGraphic(const DesignItem& item, VariableMemory* mem, float x, float y, ControlPicture& out) {
  const GraphicResource& g = *item.Graphic;
  ControlDrawCommand d;
  d.Kind = kItemGraphic;
  d.Target = g.Sprite;
  const int32_t ix = EvalScriptNodeInt(item.X, mem);
  const int32_t iy = EvalScriptNodeInt(item.Y, mem);
  int32_t width = EvalScriptNodeInt(item.Width, mem);
  int32_t height = EvalScriptNodeInt(item.Height, mem);
  int32_t color = EvalScriptNodeInt(item.Color, mem);
  d.Alpha = EvalScriptNodeInt(item.Transparency, mem);
  // Left unset, a graphic keeps its own colour and size from the design file.
  if (color == kUnsetInt) color = g.Color;
  // -1 is also the default text of Width and Height, so an item that names no size takes that of
  // its resource.
  if (width == -1) width = g.Width;
  if (height == -1) height = g.Height;
  d.Color = color;
  d.Width = static_cast<float>(width);
  d.Height = static_cast<float>(height);
  if (item.Flags & kClipSet) {
    d.Clipped = true;
    d.ClipWidth = static_cast<float>(EvalScriptNodeInt(item.ClipWidthOrAlignH, mem));
    d.ClipHeight = static_cast<float>(EvalScriptNodeInt(item.ClipHeightOrAlignV, mem));
    d.ClipX = static_cast<float>(EvalScriptNodeInt(item.ClipXOrItalic, mem));
    d.ClipY = static_cast<float>(EvalScriptNodeInt(item.ClipYOrSize, mem));
    // The sprite belongs to the resource, and other items may draw it too. The resource's own clip
    // travels with the command so that DrawCommand can put it back.
    d.OwnClip = {static_cast<float>(g.X), static_cast<float>(g.Y), static_cast<float>(g.Width),
                 static_cast<float>(g.Height)};
  }
  d.X = x + static_cast<float>(ix);
  d.Y = y + static_cast<float>(iy);
  out.Commands.push_back(std::move(d));
}

// The spacing is set while the text is evaluated and measured, as a script's
// TextWidth reads it, and again while it is drawn.
void StepTypeface(const DesignItem& item, VariableMemory* mem, float x, float y, ControlPicture& out) {
  ControlDrawCommand d;
  d.Kind = kItemTypeface;
  const int32_t font = item.Typeface->Font;
  d.Target = font;
  d.LetterSpace = EvalScriptNodeFloat(item.LetterSpace, mem);
  SetFontSpacing(font, d.LetterSpace, kUnsetFloat);
  d.Text = EvalScriptNodeText(item.Text, mem);
  d.Size = EvalScriptNodeFloat(item.ClipYOrSize, mem);
  d.Italic = EvalScriptNodeFloat(item.ClipXOrItalic, mem);
  // With kClipSet these fields hold clip expressions instead of alignments, so the text is then
  // placed without any.
  const float alignH = item.Flags & kClipSet ? 0.0f : EvalScriptNodeFloat(item.ClipWidthOrAlignH, mem);
  const float alignV = item.Flags & kClipSet ? 0.0f : EvalScriptNodeFloat(item.ClipHeightOrAlignV, mem);
  // Alignment moves the text back by a share of its measured size: with x 100, X 10, AlignH 0.5
  // and a text 80 wide, it starts at 110 - 40 = 70.
  const float px = x + static_cast<float>(EvalScriptNodeInt(item.X, mem)) - alignH * GetTextWidth(font, d.Text, d.Size);
  const float py = y + static_cast<float>(EvalScriptNodeInt(item.Y, mem)) - alignV * GetTextHeight(font, d.Text, d.Size);
  // Cut toward zero to whole positions: 70.8 becomes 70 and -3.7 becomes -3.
  d.X = std::trunc(px);
  d.Y = std::trunc(py);
  d.Color = EvalScriptNodeInt(item.Color, mem);
  d.Alpha = EvalScriptNodeInt(item.Transparency, mem);
  // The font is shared by all items of this typeface, so the spacing must not stay on it for the
  // next measurement.
  SetFontSpacing(font, 0.0f, kUnsetFloat);
  out.Commands.push_back(std::move(d));
}

void StepQuadItem(const DesignItem& item, VariableMemory* mem, float x, float y, ControlPicture& out) {
  ControlDrawCommand d;
  d.Kind = kItemSprite3D;
  const int32_t ix = EvalScriptNodeInt(item.X, mem);
  const int32_t iy = EvalScriptNodeInt(item.Y, mem);
  // The quad's number is an expression too, so a script can show a different one from frame to
  // frame.
  d.Target = EvalScriptNodeInt(item.Quad, mem);
  d.Alpha = EvalScriptNodeInt(item.Transparency, mem);
  d.X = std::round(x + static_cast<float>(ix));
  d.Y = std::round(y + static_cast<float>(iy));
  out.Commands.push_back(std::move(d));
}

void StepItem(const DesignItem& item, VariableMemory* mem, float x, float y, ControlPicture& out) {
  // Protects the steps below, which follow item.Graphic and item.Typeface without a null test.
  if (!item.HasSource) return;
  switch (item.Kind) {
    case kItemGraphic: StepGraphic(item, mem, x, y, out); break;
    case kItemTypeface: StepTypeface(item, mem, x, y, out); break;
    case kItemSprite3D: StepQuadItem(item, mem, x, y, out); break;
    default: break;
  }
}

void DrawCommand(const ControlDrawCommand& d) {
  switch (d.Kind) {
    case kItemGraphic:
      // Colour and size are set anew for each command, as an earlier one may have left other
      // values on the same sprite.
      SetSpriteColour(d.Target, static_cast<int64_t>(d.Color), 0);
      SetSpriteSize(d.Target, d.Width, d.Height);
      if (d.Clipped) {
        SetSpriteClip(d.Target, d.ClipX, d.ClipY, d.ClipWidth, d.ClipHeight, 0);
        DrawSprite(d.Target, d.X, d.Y, d.Alpha);
        SetSpriteClip(d.Target, d.OwnClip[0], d.OwnClip[1], d.OwnClip[2], d.OwnClip[3], 0);
      } else {
        DrawSprite(d.Target, d.X, d.Y, d.Alpha);
      }
      break;
    case kItemTypeface:
      SetFontSpacing(d.Target, d.LetterSpace, kUnsetFloat);
      DrawText(d.Target, d.X, d.Y, d.Text, d.Alpha, d.Color, d.Size, d.Italic);
      SetFontSpacing(d.Target, 0.0f, kUnsetFloat);
      break;
    case kItemSprite3D:
      plat::DrawQuad(d.Target, d.X, d.Y, d.Alpha);
      break;
    default:
      break;
  }
}

// Goes depth first: a control's own items, then its child controls, then its list items. Commands
// are drawn in that order, so children come out on top of their parent.
void StepHolder(ControlHolder* holder, float x, float y, ControlPicture& out) {
  if (!holder) return;
  int32_t position = 0;
  for (auto& owned : holder->Controls) {
    ControlInstance* c = owned.get();
    ControlType* type = c->Type;
    VariableMemory* mem = c->Memory;
    // Slot 0 stands for a type without an Item variable. The position is written and counted
    // before the hidden test, so hidden items keep their place: with the second of three hidden,
    // the third still gets 2.
    if (type->ItemSlot != 0 && type->ItemSlot < mem->Size())
      mem->Slots[static_cast<size_t>(type->ItemSlot)].Value = static_cast<uint32_t>(position);
    ++position;
    // Set before any script of this control runs, so that code reached from its expressions can
    // tell which control is being stepped.
    ControlLayer.CurrentControl = c;
    // Leaving here, or at a false condition below, also skips the child controls and items.
    // Evaluate runs ahead of the condition, which can thus test what it has just computed.
    if (c->State == 1) continue;
    if (type->Evaluate) EvalScriptNodeAny(type->Evaluate, mem);
    if (type->Condition && EvalScriptNodeInt(type->Condition, mem) == 0) continue;
    if (c->CurrentDesign) {
      for (const DesignItem& item : *c->CurrentDesign) {
        if (item.Begin) EvalScriptNodeAny(item.Begin, mem);
        // Works like a for loop: Begin once, then condition, item, Iteration. A counter set to 0,
        // tested for less than 3 and raised by 1 gives three copies. Without an Iteration the item
        // is drawn at most once.
        for (int32_t n = 0; n < kMaxItemRepeats; ++n) {
          if (item.Condition && EvalScriptNodeInt(item.Condition, mem) == 0) break;
          StepItem(item, mem, x, y, out);
          if (!item.Iteration) break;
          EvalScriptNodeAny(item.Iteration, mem);
        }
      }
    }
    if (c->ChildHolder)
      StepHolder(c->ChildHolder, x + static_cast<float>(EvalScriptNodeInt(type->ContentX, mem)),
                 y + static_cast<float>(EvalScriptNodeInt(type->ContentY, mem)), out);
    // List items get the control's own origin, without the content offset; they can place
    // themselves by their Item variable.
    if (c->ItemHolder) StepHolder(c->ItemHolder, x, y, out);
  }
}

}  // namespace

ControlPicture StepControlDrawing(int32_t holder, float x, float y) {
  ControlPicture picture;
  // A holder that is not found gives an empty picture, as StepHolder returns at once on null.
  StepHolder(HolderById(holder), x, y, picture);
  return picture;
}

void DrawControlPicture(const ControlPicture& picture) {
  // No script runs here, so the same picture can be drawn again without advancing any control's
  // variables.
  for (const ControlDrawCommand& d : picture.Commands) DrawCommand(d);
}

void DrawControl(int32_t holder, float x, float y) { DrawControlPicture(StepControlDrawing(holder, x, y)); }

}  // namespace zv

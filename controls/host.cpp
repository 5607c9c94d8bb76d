// The control layer's side of the script built-ins: typeface measuring, the
// text-edit state, the mouse as the controls see it, and item counts.
#include "controls/controls.h"
#include "controls/layer.h"
#include "render/font.h"
#include "render/sprite.h"
#include "script/host.h"

namespace zv {

namespace {

// Answers script built-ins from the shared ControlLayer record, so a result depends on where the
// control walk stands when the script runs. UpdateControlEvents sets CurrentControl as it reaches
// a control, and the edit and item calls act on that one. The object holds no data of its own, so
// ControlScriptHost hands out a single static instance.
class ControlHost : public ScriptHost {
 public:
  float TextWidth(int32_t typefaceId, const std::string& text) override {
    const auto& table = ControlLayer.TypefaceIdTable;
    // An ID no typeface declared measures nothing.
    if (typefaceId < 0 || static_cast<size_t>(typefaceId) >= table.size() || !table[static_cast<size_t>(typefaceId)])
      return 0.0f;
    return GetTextWidth(table[static_cast<size_t>(typefaceId)]->Font, text, kUnsetFloat);
  }
  int32_t EditCursor() override { return ControlLayer.EditCursor; }
  void SetEditCursor(int32_t cursor) override { ControlLayer.EditCursor = cursor; }
  int32_t IsEdit() override {
    return ControlLayer.CurrentControl && ControlLayer.CurrentControl == ControlLayer.EditControl ? 1 : 0;
  }
  void StartEdit(const std::string& variable) override {
    ControlLayerRecord& L = ControlLayer;
    L.EditControl = L.CurrentControl;
    // The variable is looked up once, here; later keystrokes go by the slot number. Without a
    // current control the edit control is null too, so EditedText returns before it looks at the
    // 0.
    L.EditVariableSlot = L.CurrentControl ? GetVariableIndex(L.CurrentControl->Type->Scope, variable,
                                                             L.CurrentControl->Memory)
                                          : 0;
    L.EditCursor = 0;
  }
  void StopEdit() override {
    // A script of another control cannot end the edit: the call counts only while the edited
    // control is the current one.
    if (ControlLayer.CurrentControl == ControlLayer.EditControl) ControlLayer.EditControl = nullptr;
  }
  int32_t MouseX() override { return ControlLayer.MouseLocalX; }
  int32_t MouseY() override { return ControlLayer.MouseLocalY; }
  int32_t MouseWheel() override { return ControlLayer.WheelNotches; }
  int32_t CountItems() override {
    ControlInstance* c = ControlLayer.CurrentControl;
    return c && c->ItemHolder ? static_cast<int32_t>(c->ItemHolder->Controls.size()) : 0;
  }
};

}  // namespace

ScriptHost* ControlScriptHost() {
  static ControlHost host;
  return &host;
}

}  // namespace zv

#pragma once
// What the control layer's built-ins ask of their host. The control layer
// implements this; scripts reach nothing else outside the language.
#include <cstdint>
#include <string>

namespace zv {

class ScriptHost {
 public:
  virtual ~ScriptHost() = default;
  // Width in pixels of the widest line of the text in the typeface with that ID,
  // at the typeface's own size.
  virtual float TextWidth(int32_t typefaceId, const std::string& text) = 0;
  virtual int32_t EditCursor() = 0;
  virtual void SetEditCursor(int32_t cursor) = 0;
  // 1 when the current control is the edited one.
  virtual int32_t IsEdit() = 0;
  // Makes the current control the edited one, editing the named variable of its
  // type, with the cursor at 0.
  virtual void StartEdit(const std::string& variable) = 0;
  // Ends editing when the current control is the edited one.
  virtual void StopEdit() = 0;
  virtual int32_t MouseX() = 0;
  virtual int32_t MouseY() = 0;
  virtual int32_t MouseWheel() = 0;
  virtual int32_t CountItems() = 0;
};

ScriptHost* CurrentScriptHost();

}  // namespace zv
